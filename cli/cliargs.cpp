#include "cli/cliargs.h"

#include <cstdlib>

namespace {

bool IsDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string UnknownFormat(const std::string& name)
{
    return "unknown format \"" + name + "\" (the formats: " + ExportFormatNames() + ")";
}

bool IsLeapYear(unsigned year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Reads the arguments one by one; every option's checks in one place.
class cArgReader {
public:
    cArgReader(const std::vector<std::string>& args_, sCliArgs& parsed_) : args(args_), parsed(parsed_) {}

    bool Read(std::string& error);

private:
    bool Fail(const std::string& text)
    {
        message = text;
        return false;
    }
    // The value of the option at `index`: "--name=value" or the next argument.
    bool Value(std::size_t& index, const std::string& inlineValue, bool hasInline, std::string& value);
    bool Option(std::size_t& index);
    bool Word(const std::string& word);
    bool Check();

    const std::vector<std::string>& args;
    sCliArgs& parsed;
    std::string message;
    bool commandSeen = false;
    bool help = false;
    bool formatOption = false;
    bool exportOnlyOption = false;
    std::string exportOnlyName;
    bool viewOption = false;
};

bool cArgReader::Value(std::size_t& index, const std::string& inlineValue, bool hasInline, std::string& value)
{
    if (hasInline) {
        value = inlineValue;
        return true;
    }
    if (index + 1 >= args.size()) {
        return Fail(args[index] + " needs a value");
    }
    value = args[++index];
    return true;
}

bool cArgReader::Option(std::size_t& index)
{
    std::string name = args[index];
    std::string inlineValue;
    bool hasInline = false;
    const std::size_t equals = name.find('=');
    if (name.compare(0, 2, "--") == 0 && equals != std::string::npos) {
        inlineValue = name.substr(equals + 1);
        name.erase(equals);
        hasInline = true;
    }
    const auto exportOnly = [this, &name] {
        exportOnlyOption = true;
        exportOnlyName = name;
    };
    std::string value;

    if (name == "--help" || name == "-h") {
        help = true;
    } else if (name == "--registry") {
        parsed.registry = true;
    } else if (name == "--reg") {
        if (!Value(index, inlineValue, hasInline, value)) {
            return false;
        }
        if (parsed.regFile) {
            return Fail("--reg is given twice");
        }
        parsed.regFile = value;
    } else if (name == "--dvbv5" || name == "--channels") {
        if (!Value(index, inlineValue, hasInline, value)) {
            return false;
        }
        std::optional<std::string>& file = name == "--dvbv5" ? parsed.dvbv5File : parsed.channelsFile;
        if (file) {
            return Fail(name + " is given twice");
        }
        if (value.empty()) {
            return Fail(name + " needs a file name, or - for standard input");
        }
        file = value;
    } else if (name == "--network-name") {
        if (!Value(index, inlineValue, hasInline, value)) {
            return false;
        }
        if (parsed.networkName) {
            return Fail("--network-name is given twice");
        }
        parsed.networkName = value;
    } else if (name == "--network-id") {
        if (!Value(index, inlineValue, hasInline, value)) {
            return false;
        }
        if (parsed.fileNetworkId) {
            return Fail("--network-id is given twice");
        }
        parsed.fileNetworkId = ParseNetworkId(value);
        if (!parsed.fileNetworkId) {
            return Fail("--network-id takes a network id from 0 to 4294967295 (or a negative one as list shows it), "
                        "not \"" +
                        value + "\"");
        }
    } else if (name == "--view") {
        // Which registry view of an export to read: 32 (Wow6432Node) or 64.
        if (!Value(index, inlineValue, hasInline, value)) {
            return false;
        }
        if (viewOption) {
            return Fail("--view is given twice");
        }
        if (value != "32" && value != "64") {
            return Fail("--view takes 32 or 64, not \"" + value + "\"");
        }
        parsed.registryView = value == "32" ? eRegistryView::k32 : eRegistryView::k64;
        viewOption = true;
    } else if (name == "--format") {
        if (!Value(index, inlineValue, hasInline, value)) {
            return false;
        }
        if (value != "table" && value != "tsv") {
            return Fail("--format takes table or tsv, not \"" + value + "\"");
        }
        parsed.layout = value == "tsv" ? eListLayout::Tsv : eListLayout::Table;
        formatOption = true;
    } else if (name == "-O") {
        if (!Value(index, inlineValue, hasInline, value)) {
            return false;
        }
        exportOnly();
        const sExportFormat* format = FindExportFormat(value);
        if (format == nullptr) {
            return Fail(UnknownFormat(value));
        }
        parsed.outputs.push_back({format, std::nullopt});
    } else if (name == "-o") {
        if (!Value(index, inlineValue, hasInline, value)) {
            return false;
        }
        exportOnly();
        if (parsed.outputs.empty()) {
            return Fail("-o " + value + " comes before any format");
        }
        if (parsed.outputs.back().path) {
            return Fail("-o " + value + " follows another -o: give each file its own -O FORMAT");
        }
        if (value.empty()) {
            return Fail("-o needs a file name, or - for standard output");
        }
        parsed.outputs.back().path = value;
    } else if (name == "--network") {
        if (!Value(index, inlineValue, hasInline, value)) {
            return false;
        }
        exportOnly();
        parsed.networkId = ParseNetworkId(value);
        if (!parsed.networkId) {
            return Fail("--network takes a network id as list shows it, not \"" + value + "\"");
        }
    } else if (name == "--version-text") {
        if (!Value(index, inlineValue, hasInline, value)) {
            return false;
        }
        exportOnly();
        parsed.versionText = value;
    } else if (name == "--date") {
        if (!Value(index, inlineValue, hasInline, value)) {
            return false;
        }
        exportOnly();
        parsed.date = ParseDate(value);
        if (!parsed.date) {
            return Fail("--date takes a day as YYYYMMDD, not \"" + value + "\"");
        }
    } else if (name == "--codepage") {
        if (!Value(index, inlineValue, hasInline, value)) {
            return false;
        }
        if (parsed.codePage) {
            return Fail("--codepage is given twice");
        }
        if (!IsDigits(value) || value.size() > 5 || std::stoul(value) == 0 || std::stoul(value) > 65535) {
            return Fail("--codepage takes the number of a Windows code page, as 1252, not \"" + value + "\"");
        }
        parsed.codePage = static_cast<unsigned>(std::stoul(value));
    } else if (name == "--tv" || name == "--radio" || name == "--free") {
        if (hasInline) {
            return Fail(name + " takes no value");
        }
        exportOnly();
        (name == "--tv" ? parsed.tv : name == "--radio" ? parsed.radio : parsed.freeToAirOnly) = true;
    } else {
        return Fail("unknown option " + args[index]);
    }
    if (hasInline && (name == "--help" || name == "--registry")) {
        return Fail(name + " takes no value");
    }
    return true;
}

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

bool cArgReader::Check()
{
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
    if ((parsed.networkName || parsed.fileNetworkId) && !parsed.dvbv5File && !parsed.channelsFile) {
        return Fail(std::string(parsed.networkName ? "--network-name" : "--network-id") +
                    " names the network of a tuning file: it goes with --dvbv5 or --channels");
    }
    if (viewOption && !parsed.regFile) {
        return Fail("--view chooses the keys of a registry export: give it with --reg FILE");
    }
    if (parsed.command == eCliCommand::List && exportOnlyOption) {
        return Fail(exportOnlyName + " belongs to export, not to list");
    }
    if (parsed.command == eCliCommand::Export) {
        if (formatOption) {
            return Fail("--format belongs to list; export names its formats");
        }
        if (parsed.outputs.empty()) {
            return Fail("export needs a format");
        }
        bool standardOutput = false;
        bool channelFormat = false;
        for (std::size_t i = 0; i < parsed.outputs.size(); ++i) {
            const sCliOutput& output = parsed.outputs[i];
            channelFormat = channelFormat || output.format->takesChannelFilter;
            if (output.ToStandardOutput()) {
                if (standardOutput) {
                    return Fail("only one format can go to standard output: give the others -o FILE");
                }
                standardOutput = true;
                continue;
            }
            for (std::size_t j = 0; j < i; ++j) {
                if (parsed.outputs[j].path == output.path) {
                    return Fail("two formats are to be written to " + *output.path);
                }
            }
        }
        if ((parsed.tv || parsed.radio || parsed.freeToAirOnly) && !channelFormat) {
            return Fail("--tv, --radio and --free choose channels for " + ChannelFilterFormatNames() + " only");
        }
    }
    return true;
}

bool cArgReader::Read(std::string& error)
{
    bool ok = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!ok) {
            help = help || arg == "--help" || arg == "-h";
            continue;
        }
        ok = arg.size() > 1 && arg[0] == '-' ? Option(i) : Word(arg);
    }
    // --help wins over every other fault of the line.
    if (help) {
        parsed.command = eCliCommand::Help;
        return true;
    }
    if (ok && !commandSeen) {
        ok = Fail("no command: give list or export");
    }
    ok = ok && Check();
    error = message;
    return ok;
}

} // namespace

bool ParseCliArgs(const std::vector<std::string>& args, sCliArgs& parsed, std::string& error)
{
    parsed = sCliArgs();
    cArgReader reader(args, parsed);
    return reader.Read(error);
}

std::optional<sLocalDate> ParseDate(const std::string& text)
{
    if (text.size() != 8 || !IsDigits(text)) {
        return std::nullopt;
    }
    const unsigned year = static_cast<unsigned>(std::stoul(text.substr(0, 4)));
    const unsigned month = static_cast<unsigned>(std::stoul(text.substr(4, 2)));
    const unsigned day = static_cast<unsigned>(std::stoul(text.substr(6, 2)));
    static const unsigned daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year == 0 || month < 1 || month > 12 || day < 1) {
        return std::nullopt;
    }
    const unsigned last = daysInMonth[month - 1] + (month == 2 && IsLeapYear(year) ? 1u : 0u);
    if (day > last) {
        return std::nullopt;
    }
    return sLocalDate{static_cast<uint16_t>(day), static_cast<uint16_t>(month), static_cast<uint16_t>(year)};
}

std::optional<int32_t> ParseNetworkId(const std::string& text)
{
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    if (!IsDigits(digits) || digits.size() > 10) {
        return std::nullopt;
    }
    const long long value = std::stoll(digits);
    if (negative ? value > 2147483648LL : value > 4294967295LL) {
        return std::nullopt;
    }
    // The unsigned spelling of a negative id wraps as the files print it.
    return static_cast<int32_t>(static_cast<uint32_t>(negative ? -value : value));
}
