// The text of kelvarro-cli --help. It is also the source of the manual page
// (help2man), so it keeps that program's form: a "Usage:" line, option lists
// with entries indented by two blanks, an "Examples:" section.
#include "channellist/formats/exportformats.h"
#include "channellist/formats/inputformats.h"
#include "cli/clirun.h"

namespace {

// "  name                description": the formats as the table describes them,
// in the column of the other sections, at least two blanks after the names
// (help2man, which makes the manual page of this text, tells the two apart
// by them).
std::string FormatLines()
{
    // The width that FormatLines pads to, in characters from the start of the line. It has to
    // equal the indent written out by hand in CliHelpText, where "  -i, --input FILE" is 18
    // characters and 4 blanks follow it, so its description also starts after 22. Changing the
    // number here alone would move the formats out of line with the options.
    constexpr std::size_t kColumn = 22;
    std::string lines;
    // The entries keep the order of ExportFormats(), and a format added to that table shows up in
    // this section without a change here. The sentences elsewhere in the text that speak of single
    // formats, such as the file names under --output-dir or the examples, are fixed text and have
    // to be edited by hand.
    for (const sExportFormat& format : ExportFormats()) {
        // The line is built up to its padding first, because the number of blanks depends on how
        // long the name and its aliases turn out together.
        std::string line = std::string("  ") + format.name;
        for (const char* alias : format.aliases) {
            // The comma goes in front of each alias, so a format without aliases needs no special
            // case and no separator is left over at the end. The std::string is needed because ",
            // " and alias are both plain character pointers, which + cannot join. The alias must
            // not be null, since it is read up to its terminating zero.
            line += std::string(", ") + alias;
        }
        // A line of 5 characters gets 17 blanks and one of 20 gets 2, both ending at 22. From 21
        // on the description starts later instead, after exactly 2 blanks: 21 would otherwise
        // leave a single blank, and at 25 the unsigned subtraction 22 - 25 would wrap to a huge
        // count that std::string refuses with an exception. The length is counted in bytes, so the
        // column holds for names in ASCII.
        line += std::string(line.size() + 2 <= kColumn ? kColumn - line.size() : 2, ' ');
        // Every entry ends its own line, the last one too, so the caller adds one more line end
        // only to get the blank line before the next section. A description is expected to fit one
        // line: a line break inside it would continue at the left edge, as nothing here indents
        // the rest.
        lines += line + format.description + "\n";
    }
    return lines;
}

} // namespace

// RunCli asks for this text before it picks a code page or imports a scan, so it can rely on
// neither. Three parts come from the format tables: the input names, the format lines and the
// names that take a channel filter. Everything else is typed in, including values that are set
// elsewhere, such as the country "xx" of sCliArgs and the exit codes 0, 1 and 2 of exitcodes.h.
// Nothing compares them, so a change there needs the same change here.
std::string CliHelpText()
{
    // Fetched once because two entries show it, --tv with --radio and --free, which therefore
    // always name the same formats.
    const std::string filtered = ChannelFilterFormatNames();
    // Neighbouring literals are joined by the compiler without +, and a + stands only where a
    // computed string begins or ends; between two literals alone it would not compile. The "\n"
    // after InputFormatNames() ends that line, while the one after FormatLines() makes a blank
    // line. Backslashes meant for the reader are doubled: "\\xNN" shows \xNN, and "\\\n" shows a
    // backslash at the line's end, so that an example over two lines can be pasted into a shell.
    // An entry too long for the column, such as "-I, --input-format NAME", has its description on
    // the next line behind 22 blanks.
    return "Usage: kelvarro-cli [INPUT] list [--format table|tsv]\n"
           "  or:  kelvarro-cli [INPUT] export FORMAT [-o FILE] [OPTIONS]\n"
           "  or:  kelvarro-cli [INPUT] export -O FORMAT -o FILE [-O FORMAT -o FILE ...] [OPTIONS]\n"
           "  or:  kelvarro-cli [INPUT] export -O FORMAT [-O FORMAT ...] --output-dir DIR [OPTIONS]\n"
           "\n"
           "Reads the channel scan of the anysee Viewer and lists its networks or writes\n"
           "them as transponder lists and channel files.\n"
           "\n"
           "Input:\n"
           "  -i, --input FILE    a file of any format read, told by its content:\n"
           "                      " +
           InputFormatNames() +
           "\n"
           "                      (viewer: a registry export of the Viewer's scan; - reads\n"
           "                      standard input; at most 64 MiB, an export line by line)\n"
           "  -I, --input-format NAME\n"
           "                      reads --input's FILE as that format (a name of Formats, or\n"
           "                      viewer); a file whose content shows another one is refused\n"
           "  --registry          the Viewer's scan in the registry (Windows only; the default there)\n"
           "  --reg FILE          a registry export of the Viewer's key, as regedit writes it\n"
           "                      (- reads it from standard input)\n"
           "  --view 32|64        the registry view of an export that holds both: 32 (Wow6432Node,\n"
           "                      where the 32-bit Viewer writes; the default) or 64\n"
           "  --dvbv5 FILE        a dvbv5 scan or channel file (its DVBC/ANNEX_A, DVBT and DVBT2 entries;\n"
           "                      - reads standard input; at most 64 MiB)\n"
           "  --channels FILE     initial-tuning lines (its C, T and T2 lines; - reads standard input;\n"
           "                      at most 64 MiB)\n"
           "                      --reg, --dvbv5 and --channels refuse a file of another format\n"
           "                      and name it, and the option that reads it\n"
           "  --network-name NAME\n"
           "                      the network's name for --dvbv5, --channels and --input\n"
           "                      (default: the file's name without its country prefix and\n"
           "                      extension:\n"
           "                      \"de-Kabel_BW\" gives \"Kabel BW\"; \"Network ID\" for a file\n"
           "                      such as channels.conf, \"standard input\" for -)\n"
           "  --network-id ID     the network's id for --dvbv5, --channels and --input\n"
           "                      (default: the entries' NETWORK_ID, else 0)\n"
           "  --codepage N        the Windows ANSI code page of the scan's names (default 1252;\n"
           "                      on Windows the system's, the only one it takes there): the\n"
           "                      window's formats are written in it, as the window writes them;\n"
           "                      the tuning files, list and messages are UTF-8\n"
           "\n"
           "Commands:\n"
           "  list                the networks: id, name, air mode, transponders, channels\n"
           "                      (--format tsv: tab-separated, no heading, for scripts)\n"
           "  export FORMAT       writes one file; -O FORMAT -o FILE pairs write several in one run\n"
           "\n"
           "Formats (names in any case):\n" +
           FormatLines() +
           "\n"
           "Options of export:\n"
           "  -O, --output-format FORMAT\n"
           "                      one more file of that format\n"
           "  -o, --output FILE   where the format before it goes; - or no -o: standard output\n"
           "  -d, --output-dir DIR\n"
           "                      one file per network and format in DIR, named as the\n"
           "                      dtv-scan-tables collection names them: DIR/dvb-c/CC-NAME or\n"
           "                      DIR/dvb-t/CC-NAME for dvbv5 and channels (NAME: the network's\n"
           "                      name, blanks as _), NAME-ID.EXT for the others, channels.csv\n"
           "                      for csv; two networks of one name get -ID after it\n"
           "  --force             lets --output-dir write over files that are there\n"
           "  --country CC        the country code of the collection's names and of Kaffeine's\n"
           "                      sections (default: xx)\n"
           "  --merge FILE        kaffeine: adds each section to FILE or puts it in place of the\n"
           "                      section of that name, sets the file's [date] to the header's\n"
           "                      date and keeps every other line; a FILE that is not there\n"
           "                      is made, in a folder that must be there; a FILE of anything\n"
           "                      but Kaffeine's scan file is refused (exit 1); usually\n"
           "                      ~/.local/share/kaffeine/scanfile.dvb (its folder is there once\n"
           "                      Kaffeine ran; else mkdir -p ~/.local/share/kaffeine)\n"
           "  --network ID|NAME|all\n"
           "                      the network to write (needed when the scan holds several),\n"
           "                      by its id or its name in any case, or every network;\n"
           "                      csv holds every network's channels, as the window's does\n"
           "  --version-text TEXT the version written into the files' headers\n"
           "  --date YYYYMMDD     the date written into the files' headers (default: today)\n"
           "  --tv, --radio       " +
           filtered + ": only TV or only radio channels\n" + "  --free              " + filtered +
           ": only free-to-air channels\n"
           "\n"
           "The window's formats hold every transponder of the scan, as the window writes\n"
           "them. The tuning files leave out transponders at 0 Hz or below and cable\n"
           "transponders without a symbol rate; a warning names each one left out.\n"
           "The argument -- ends the options: every argument after it is a word.\n"
           "An option that takes one value may be given once. Names from the scan and the\n"
           "command line are shown with control characters as \\xNN.\n"
           "Messages go to standard error. Exit status: 0 done (warnings included), 1 the\n"
           "input could not be read (a file of no format read, or of another format than\n"
           "its option reads, included), a format refused the scan or a file could not be\n"
           "written (nothing was written then), 2 the command line is wrong, 130, 143 or\n"
           "129 a signal (Ctrl-C, SIGTERM, SIGHUP) ended the run: every file was written\n"
           "or none was changed, as the last line says.\n"
           "\n"
           "Other options:\n"
           "  -h, --help          shows this text\n"
           "  --version           shows the program's name and version\n"
           "\n"
           "Where Linux programs read the files:\n"
           "  tvheadend           the dvbv5 files of --output-dir DIR, once its \"DVB scan files\n"
           "                      path\" (Configuration, General, Base, expert view) is DIR; it\n"
           "                      takes only DIR/dvb-c/CC-NAME and DIR/dvb-t/CC-NAME files.\n"
           "  dvbv5-scan          a dvbv5 file: dvbv5-scan de-Kabelnetz\n"
           "  w_scan              the channels format only: w_scan -fc -I kabel.initial\n"
           "  Kaffeine            no dvbv5 file: its own scan file, through export kaffeine\n"
           "                      --merge ~/.local/share/kaffeine/scanfile.dvb\n"
           "\n"
           "Examples:\n"
           "  # scan.reg: a registry export of the Viewer's scan, as demo/sample-scan.reg\n"
           "  kelvarro-cli --reg scan.reg list\n"
           "  kelvarro-cli --reg scan.reg export -O tpl -o kabel.tpl -O reg -o kabel.reg \\\n"
           "               -O ini -o 5999.ini -O csv -o kabel.csv --network 1002\n"
           "  kelvarro-cli --reg scan.reg export dvbv5 --network 1002 -o de-Kabelnetz\n"
           "  kelvarro-cli --reg scan.reg export -O dvbv5 -O tpl --network all \\\n"
           "               --country de --output-dir scan-tables\n"
           "  kelvarro-cli --reg scan.reg export kaffeine --network all --country de \\\n"
           "               --merge ~/.local/share/kaffeine/scanfile.dvb\n"
           "  kelvarro-cli --reg scan.reg export dvbv5-channels --network 1002 --tv --free \\\n"
           "               -o channels.conf\n"
           "  kelvarro-cli --dvbv5 /usr/share/dvb/dvb-c/de-Kabel_BW export tpl -o Kabel_BW.TPL\n"
           "  kelvarro-cli --input /usr/share/dvb/dvb-c/de-Kabel_BW list\n"
           "  kelvarro-cli -i scan.reg export csv -o kabel.csv\n"
           "  kelvarro-cli --reg scan.reg export dvbv5 --network all --country de -d ~/tables\n"
           "  kelvarro-cli --reg scan.reg export channels --network 1002 -o kabel.initial\n";
}
