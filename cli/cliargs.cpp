/*
 * Turns the words of a command line into an sCliArgs, or into one message saying what is wrong
 * with them. ParseCliArgs resets the result and lets a cArgReader walk the arguments from left to
 * right: words with a leading dash go to Option, the others to Word, and both store what they read
 * in the shared sCliArgs. Rules about combinations wait for Check and CheckExport, since options
 * and command may come in either order. The first fault ends the storing; after it the arguments
 * are only searched for a wish for help or the version.
 */
#include "cli/cliargs.h"

#include <cstdlib>
#include <set>
#include <utility>

#include "channellist/formats/inputformats.h"
#include "cli/terminaltext.h"

namespace {

// Callers rely on this before std::stoul or std::stoll, which throw on text without digits and
// would accept leading blanks or a sign. They bound the length as well, so the number cannot
// overflow.
bool IsDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string UnknownFormat(const std::string& name)
{
    return "unknown format \"" + name + "\" (the formats: " + ExportFormatNames() + ")";
}

// 2024 and 2000 are leap years; 1900 is not, being divisible by 100 but not by 400.
bool IsLeapYear(unsigned year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The one name of an option that has several spellings.
std::string CanonicalOption(const std::string& name)
{
    // Each pair is a spelling and the name used from then on, which is the short one for some
    // options and the long one for others. A new alias must lead to the name that Option compares
    // with.
    static const std::pair<const char*, const char*> aliases[] = {{"-h", "--help"},          {"--output", "-o"},
                                                                  {"--output-format", "-O"}, {"-d", "--output-dir"},
                                                                  {"-i", "--input"},         {"--input-format", "-I"}};
    for (const auto& alias : aliases) {
        if (name == alias.first) {
            return alias.second;
        }
    }
    return name;
}

// Options that may be given more than once: each -O FORMAT -o FILE pair is
// one more file. Every other option that takes a value takes one.
bool IsRepeatable(const std::string& name)
{
    // Expects the canonical name: --output has already become -o here.
    return name == "-O" || name == "-o";
}

// Reads the arguments one by one; every option's checks in one place.
class cArgReader {
public:
    // Only references are kept, so both the arguments and the result must outlive the reader.
    cArgReader(const std::vector<std::string>& args_, sCliArgs& parsed_) : args(args_), parsed(parsed_) {}

    bool Read(std::string& error);

private:
    // Returns false so that a check can end with one return statement. A second call would replace
    // the first message; Read prevents that by handling no further argument after a failure.
    bool Fail(const std::string& text)
    {
        message = text;
        return false;
    }
    // The value of the option at `index`: "--name=value" or the next argument.
    bool Value(std::size_t& index, const std::string& name, const std::string& inlineValue, bool hasInline,
               std::string& value);
    bool Option(std::size_t& index);
    bool Word(const std::string& word);
    bool CheckOutputNames();
    bool CheckExport();
    bool Check();

    const std::vector<std::string>& args;
    sCliArgs& parsed;
    std::string message;
    std::set<std::string> given; // the single-valued options seen
    bool commandSeen = false;
    bool help = false;
    bool version = false;
    // Set for either value of --format, so that CheckExport can refuse the option itself and not
    // just one layout.
    bool formatOption = false;
    // An option may stand before the command, as in "--tv list", so its use is only noted here and
    // judged in Check. The name kept is that of the last such option.
    bool exportOnlyOption = false;
    std::string exportOnlyName;
    bool countryGiven = false;
};

// Moves `index` onto the argument it consumes, so that the loop in Read goes on behind it: with
// "--reg a.reg list", index 0 becomes 1 and "list" is read next. The next argument is taken
// whatever it begins with, which lets --network-id take -5.
bool cArgReader::Value(std::size_t& index, const std::string& name, const std::string& inlineValue, bool hasInline,
                       std::string& value)
{
    if (hasInline) {
        // "--merge=" counts as a value that is empty, not as a missing one; options that cannot
        // use an empty text test for it themselves.
        value = inlineValue;
    } else if (index + 1 >= args.size()) {
        return Fail(args[index] + " needs a value");
    } else {
        value = args[++index];
    }
    // insert reports false when the name is already in the set. As names are canonical, "-i a
    // --input b" is caught too.
    if (!IsRepeatable(name) && !given.insert(name).second) {
        return Fail(name + " is given twice");
    }
    return true;
}

bool cArgReader::Option(std::size_t& index)
{
    std::string name = args[index];
    std::string inlineValue;
    bool hasInline = false;
    const std::size_t equals = name.find('=');
    // Only long options are split, at the first equals sign: "--reg=a=b" has the value "a=b",
    // while "-o=x" stays whole and ends as an unknown option.
    if (name.compare(0, 2, "--") == 0 && equals != std::string::npos) {
        inlineValue = name.substr(equals + 1);
        name.erase(equals);
        hasInline = true;
    }
    // Must follow the split: "--output=x" matches its alias only once "=x" is cut off.
    name = CanonicalOption(name);
    const auto exportOnly = [this, &name] {
        exportOnlyOption = true;
        exportOnlyName = name;
    };
    const auto value = [&](std::string& text) { return Value(index, name, inlineValue, hasInline, text); };
    std::string text;

    if (name == "--help" || name == "--version" || name == "--registry" || name == "--tv" || name == "--radio" ||
        name == "--free" || name == "--force") {
        // "--tv=no" would otherwise switch the filter on.
        if (hasInline) {
            return Fail(name + " takes no value");
        }
        if (name == "--help") {
            help = true;
        } else if (name == "--version") {
            version = true;
        } else if (name == "--registry") {
            parsed.registry = true;
        } else {
            // The conditional yields the member itself, so the assignment sets the chosen flag.
            // Its last branch stands for --force: a flag added to the list above needs a branch of
            // its own, or it would set `force`.
            exportOnly();
            (name == "--tv"      ? parsed.tv
             : name == "--radio" ? parsed.radio
             : name == "--free"  ? parsed.freeToAirOnly
                                 : parsed.force) = true;
        }
    } else if (name == "--reg") {
        if (!value(text)) {
            return false;
        }
        parsed.regFile = text;
    } else if (name == "--dvbv5" || name == "--channels") {
        if (!value(text)) {
            return false;
        }
        if (text.empty()) {
            return Fail(name + " needs a file name, or - for standard input");
        }
        (name == "--dvbv5" ? parsed.dvbv5File : parsed.channelsFile) = text;
    } else if (name == "--input") {
        if (!value(text)) {
            return false;
        }
        if (text.empty()) {
            return Fail("--input needs a file name, or - for standard input");
        }
        parsed.inputFile = text;
    } else if (name == "-I") {
        if (!value(text)) {
            return false;
        }
        // A name is accepted if the format table has it or if it is the Viewer's export format in
        // any case. When the latter does not hold, the check below ensures that `format` is not
        // null where its name is read.
        const sExportFormat* format = FindExportFormat(text);
        const bool viewer = EqualsIgnoringCase(text, kViewerExportFormat);
        if (format == nullptr && !viewer) {
            return Fail("-I takes the name of a format (" + ExportFormatNames() + ") or " + kViewerExportFormat +
                        " for a registry export of the Viewer's scan, not \"" + text + "\"");
        }
        // Keeps the program's own spelling instead of the typed one, because Check compares it
        // exactly with kViewerExportFormat.
        parsed.inputFormat = viewer ? kViewerExportFormat : format->name;
    } else if (name == "--network-name") {
        if (!value(text)) {
            return false;
        }
        parsed.networkName = text;
    } else if (name == "--network-id") {
        if (!value(text)) {
            return false;
        }
        parsed.fileNetworkId = ParseNetworkId(text);
        // Tests whether there is an id, not its value: 0 is a valid one.
        if (!parsed.fileNetworkId) {
            return Fail("--network-id takes a network id from 0 to 4294967295 (or a negative one as list shows it), "
                        "not \"" +
                        text + "\"");
        }
    } else if (name == "--view") {
        // Which registry view of an export to read: 32 (Wow6432Node) or 64.
        if (!value(text)) {
            return false;
        }
        if (text != "32" && text != "64") {
            return Fail("--view takes 32 or 64, not \"" + text + "\"");
        }
        parsed.registryView = text == "32" ? eRegistryView::k32 : eRegistryView::k64;
    } else if (name == "--format") {
        if (!value(text)) {
            return false;
        }
        if (text != "table" && text != "tsv") {
            return Fail("--format takes table or tsv, not \"" + text + "\"");
        }
        parsed.layout = text == "tsv" ? eListLayout::Tsv : eListLayout::Table;
        formatOption = true;
    } else if (name == "-O") {
        if (!value(text)) {
            return false;
        }
        exportOnly();
        const sExportFormat* format = FindExportFormat(text);
        if (format == nullptr) {
            return Fail(UnknownFormat(text));
        }
        // The output starts without a path, and a following -o fills it in. "-O A -o x -O B" gives
        // A the file x and leaves B without one.
        parsed.outputs.push_back({format, std::nullopt});
    } else if (name == "-o") {
        if (!value(text)) {
            return false;
        }
        exportOnly();
        // A file name belongs to the last format given, either by -O or as the word after export,
        // so there must be one already.
        if (parsed.outputs.empty()) {
            return Fail("-o " + text + " comes before any format");
        }
        if (parsed.outputs.back().path) {
            return Fail("-o " + text + " follows another -o: give each file its own -O FORMAT");
        }
        if (text.empty()) {
            return Fail("-o needs a file name, or - for standard output");
        }
        parsed.outputs.back().path = text;
    } else if (name == "--network") {
        if (!value(text)) {
            return false;
        }
        exportOnly();
        if (text.empty()) {
            return Fail("--network takes a network id or name as list shows it, or all");
        }
        parsed.network = text;
    } else if (name == "--version-text") {
        if (!value(text)) {
            return false;
        }
        exportOnly();
        parsed.versionText = text;
    } else if (name == "--date") {
        if (!value(text)) {
            return false;
        }
        exportOnly();
        parsed.date = ParseDate(text);
        if (!parsed.date) {
            return Fail("--date takes a day as YYYYMMDD, not \"" + text + "\"");
        }
    } else if (name == "--codepage") {
        if (!value(text)) {
            return false;
        }
        // The order matters: digits and length are tested before std::stoul runs, so it neither
        // throws nor overflows. "65535" passes, "65536" and "0" do not.
        if (!IsDigits(text) || text.size() > 5 || std::stoul(text) == 0 || std::stoul(text) > 65535) {
            return Fail("--codepage takes the number of a Windows code page, as 1252, not \"" + text + "\"");
        }
        parsed.codePage = static_cast<unsigned>(std::stoul(text));
    } else if (name == "--output-dir") {
        if (!value(text)) {
            return false;
        }
        exportOnly();
        if (text.empty()) {
            return Fail("--output-dir needs a folder");
        }
        parsed.outputDir = text;
    } else if (name == "--country") {
        if (!value(text)) {
            return false;
        }
        exportOnly();
        const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
        // The size is tested first, so both letters exist when they are looked at.
        if (text.size() != 2 || !letter(text[0]) || !letter(text[1])) {
            return Fail("--country takes a country code of two letters, as de or at, not \"" + text + "\"");
        }
        for (char& c : text) {
            // Setting this bit turns 'D' (0x44) into 'd' (0x64) and leaves a lower-case letter as
            // it is. It holds for ASCII letters only, which the check above ensures.
            c = static_cast<char>(c | 0x20); // lower case, as the collection's file names have it
        }
        parsed.country = text;
        countryGiven = true;
    } else if (name == "--merge") {
        if (!value(text)) {
            return false;
        }
        exportOnly();
        if (text.empty()) {
            return Fail("--merge needs a file, as ~/.local/share/kaffeine/scanfile.dvb");
        }
        parsed.mergeFile = text;
    } else {
        // Shows the argument as typed, with its value, and not the canonical name.
        return Fail("unknown option " + args[index]);
    }
    return true;
}

// The first word is the command. After export one more word may name the first format, but only
// while no format is known: "export A" is the same as "export -O A", whereas "export A B" fails at
// B. list takes no further word.
bool cArgReader::Word(const std::string& word)
{
    if (!commandSeen) {
        commandSeen = true;
        if (word == "list") {
            parsed.command = eCliCommand::List;
            return true;
        }
        if (word == "export") {
            parsed.command = eCliCommand::Export;
            return true;
        }
        return Fail("unknown command \"" + word + "\"");
    }
    if (parsed.command == eCliCommand::Export && parsed.outputs.empty()) {
        const sExportFormat* format = FindExportFormat(word);
        if (format == nullptr) {
            return Fail(UnknownFormat(word));
        }
        parsed.outputs.push_back({format, std::nullopt});
        return true;
    }
    return Fail("unexpected argument \"" + word + "\"");
}

// A file name with a control character would show as something else in every
// message, and the ".ini" writes its base name into a line of its own.
bool cArgReader::CheckOutputNames()
{
    // The pointers lead into `parsed`, which does not change while this list is in use.
    std::vector<std::pair<const char*, const std::string*>> names;
    for (const sCliOutput& output : parsed.outputs) {
        if (output.path) {
            names.emplace_back("-o", &*output.path);
        }
    }
    if (parsed.outputDir) {
        names.emplace_back("--output-dir", &*parsed.outputDir);
    }
    if (parsed.mergeFile) {
        names.emplace_back("--merge", &*parsed.mergeFile);
    }
    for (const auto& name : names) {
        if (HoldsControlCharacter(*name.second)) {
            return Fail(std::string(name.first) + " " + ShownText(*name.second) +
                        ": a file name with a control character is not written");
        }
    }
    return true;
}

// Besides checking, this completes the outputs: a format that can merge gets the merge file as its
// path. The names are checked last, when the paths are settled.
bool cArgReader::CheckExport()
{
    if (formatOption) {
        return Fail("--format belongs to list; export names its formats");
    }
    if (parsed.outputs.empty()) {
        return Fail("export needs a format");
    }
    if (parsed.force && !parsed.outputDir) {
        return Fail("--force lets --output-dir write over files; -o always does");
    }
    bool standardOutput = false;
    bool channelFormat = false;
    bool sectionFormat = false;
    int collectionFormats = 0;
    for (std::size_t i = 0; i < parsed.outputs.size(); ++i) {
        sCliOutput& output = parsed.outputs[i];
        channelFormat = channelFormat || output.format->takesChannelFilter;
        const bool merges = output.format->merge != nullptr;
        sectionFormat = sectionFormat || output.format->scope == eFileScope::Sections;
        // The comparison adds 0 or 1, which counts the formats that share the collection's file
        // naming.
        collectionFormats += output.format->dirNaming == eDirNaming::Collection;
        if (merges && parsed.mergeFile) {
            if (output.path) {
                return Fail(std::string(output.format->name) +
                            " with --merge writes into the merge file: give it no -o");
            }
            output.path = parsed.mergeFile;
            // Skips the rules below, so a merging format goes into the merge file even when
            // --output-dir takes the other formats.
            continue;
        }
        if (parsed.outputDir) {
            if (output.path) {
                return Fail("-o " + *output.path + " and --output-dir exclude each other");
            }
            // The folder decides where this format goes, so several formats without -o are no
            // conflict here.
            continue;
        }
        if (output.ToStandardOutput()) {
            if (standardOutput) {
                return Fail("only one format can go to standard output: give the others -o FILE");
            }
            standardOutput = true;
            continue;
        }
        // Looking back at earlier outputs is enough to meet each pair once. An earlier output
        // without a path never equals one that has a path.
        for (std::size_t j = 0; j < i; ++j) {
            if (parsed.outputs[j].path == output.path) {
                return Fail("two formats are to be written to " + *output.path);
            }
        }
    }
    // Two such formats in one folder would use the same file names, and one would replace the
    // other's files.
    if (parsed.outputDir && collectionFormats > 1) {
        return Fail(FormatNames(
                        ExportFormats(),
                        [](const sExportFormat& format) { return format.dirNaming == eDirNaming::Collection; },
                        " and ") +
                    " both name their files DIR/dvb-c/CC-NAME: give each its own --output-dir in a run of its own");
    }
    // Taken from the format table, so the messages below follow it when a format is added.
    const std::string sectionFormats = FormatNames(
        ExportFormats(), [](const sExportFormat& format) { return format.scope == eFileScope::Sections; }, " and ");
    if (parsed.mergeFile && !sectionFormat) {
        return Fail("--merge adds " + sectionFormats + " sections to a file: give the format " + sectionFormats);
    }
    if (countryGiven && !parsed.outputDir && !sectionFormat) {
        return Fail("--country names the files of --output-dir and the " + sectionFormats + " sections");
    }
    if (parsed.tv && parsed.radio) {
        return Fail("--tv and --radio exclude each other: give neither for every channel");
    }
    // One format that takes the filter is enough, even if others are exported in the same run.
    if ((parsed.tv || parsed.radio || parsed.freeToAirOnly) && !channelFormat) {
        return Fail("--tv, --radio and --free choose channels for " + ChannelFilterFormatNames() + " only");
    }
    return CheckOutputNames();
}

// Runs after every argument has been read, so the order on the command line does not matter. The
// first conflict found is the one reported.
bool cArgReader::Check()
{
    if (parsed.inputFile) {
        for (const auto& other : {std::make_pair("--reg", parsed.regFile.has_value()),
                                  std::make_pair("--dvbv5", parsed.dvbv5File.has_value()),
                                  std::make_pair("--channels", parsed.channelsFile.has_value()),
                                  std::make_pair("--registry", parsed.registry)}) {
            if (other.second) {
                return Fail(std::string("--input and ") + other.first + " exclude each other: give one input");
            }
        }
    } else if (parsed.inputFormat) {
        return Fail("-I names the format of --input FILE: give it with --input");
    }
    if (parsed.registry && parsed.regFile) {
        return Fail("--registry and --reg exclude each other");
    }
    if ((parsed.dvbv5File || parsed.channelsFile) && (parsed.registry || parsed.regFile)) {
        return Fail(std::string(parsed.dvbv5File ? "--dvbv5" : "--channels") +
                    " reads a tuning file: it excludes --registry and --reg");
    }
    if (parsed.dvbv5File && parsed.channelsFile) {
        return Fail("--dvbv5 and --channels exclude each other");
    }
    // True when the options already say that the input is a registry export. For --input without
    // -I that is not known yet, so both --network-name and --view are let through.
    const bool viewerInput = parsed.regFile || (parsed.inputFormat && *parsed.inputFormat == kViewerExportFormat);
    if ((parsed.networkName || parsed.fileNetworkId) &&
        (viewerInput || (!parsed.dvbv5File && !parsed.channelsFile && !parsed.inputFile))) {
        return Fail(std::string(parsed.networkName ? "--network-name" : "--network-id") +
                    " names the network of a tuning file: it goes with --dvbv5, --channels or --input");
    }
    // Asks `given` whether the option was typed. With --input, an -I naming a tuning format rules
    // --view out; no -I or the Viewer's format allows it.
    if (given.count("--view") != 0 && !parsed.regFile &&
        (!parsed.inputFile || (parsed.inputFormat && *parsed.inputFormat != kViewerExportFormat))) {
        return Fail("--view chooses the keys of a registry export: give it with --reg FILE or --input FILE");
    }
    if (parsed.command == eCliCommand::List && exportOnlyOption) {
        return Fail(exportOnlyName + " belongs to export, not to list");
    }
    // For list the first half is already true and CheckExport does not run.
    return parsed.command != eCliCommand::Export || CheckExport();
}

bool cArgReader::Read(std::string& error)
{
    bool ok = true;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is too short to be an option and goes to Word, as does everything after "--".
        const bool option = !optionsEnded && arg.size() > 1 && arg[0] == '-';
        if (option && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // After a fault, words are no longer stored but still searched: "list --bogus -h" shows
        // the help instead of the error. The test for "--" stands before this, so it ends the
        // options here too.
        if (!ok) {
            help = help || (option && CanonicalOption(arg) == "--help");
            version = version || (option && arg == "--version");
            continue;
        }
        // Option may move `i` forward over the value it used.
        ok = option ? Option(i) : Word(arg);
    }
    // --help, then --version, win over every other fault of the line.
    if (help || version) {
        // Returns without Check and leaves `error` alone. The rest of `parsed` may be half read,
        // so only the command counts then.
        parsed.command = help ? eCliCommand::Help : eCliCommand::Version;
        return true;
    }
    // Testing `ok` first keeps an earlier message from being replaced by this one.
    if (ok && !commandSeen) {
        ok = Fail("no command: give list or export");
    }
    ok = ok && Check();
    // On success the message is empty, which also clears an old text in `error`.
    error = message;
    return ok;
}

} // namespace

// The result is reset first, so nothing from an earlier call remains. After a false return it may
// hold the options read before the fault.
bool ParseCliArgs(const std::vector<std::string>& args, sCliArgs& parsed, std::string& error)
{
    parsed = sCliArgs();
    cArgReader reader(args, parsed);
    return reader.Read(error);
}

// Takes exactly eight digits: "20240229" splits into 2024, 02 and 29 and is valid, while
// "20230229" exceeds the 28 days of that month and gives no date.
std::optional<sLocalDate> ParseDate(const std::string& text)
{
    if (text.size() != 8 || !IsDigits(text)) {
        return std::nullopt;
    }
    const unsigned year = static_cast<unsigned>(std::stoul(text.substr(0, 4)));
    const unsigned month = static_cast<unsigned>(std::stoul(text.substr(4, 2)));
    const unsigned day = static_cast<unsigned>(std::stoul(text.substr(6, 2)));
    static const unsigned daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be in range before it is used as an index into daysInMonth below.
    if (year == 0 || month < 1 || month > 12 || day < 1) {
        return std::nullopt;
    }
    const unsigned last = daysInMonth[month - 1] + (month == 2 && IsLeapYear(year) ? 1u : 0u);
    if (day > last) {
        return std::nullopt;
    }
    return sLocalDate{static_cast<uint16_t>(day), static_cast<uint16_t>(month), static_cast<uint16_t>(year)};
}

// Accepts the signed and the unsigned spelling of a 32-bit id: "-1" and "4294967295" both give -1.
// A lone "-" leaves no digits and is refused.
std::optional<int32_t> ParseNetworkId(const std::string& text)
{
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    // Ten digits are enough for 4294967295 and always fit a long long, so std::stoll cannot throw
    // here.
    if (!IsDigits(digits) || digits.size() > 10) {
        return std::nullopt;
    }
    const long long value = std::stoll(digits);
    // The limits differ by sign: down to -2147483648, the smallest int32_t, and up to 4294967295,
    // the largest uint32_t.
    if (negative ? value > 2147483648LL : value > 4294967295LL) {
        return std::nullopt;
    }
    // The unsigned spelling of a negative id wraps as the files print it.
    return static_cast<int32_t>(static_cast<uint32_t>(negative ? -value : value));
}
