#include "app/fileimport.h"

#include <windows.h>

#include <vector>

#include "channellist/formats/networknames.h"
#include "channellist/formats/readinput.h"
#include "winlib/handles.h"

namespace {

// A file read as it comes, through its own handle.
class cFileSource : public cByteSource {
public:
    explicit cFileSource(winlib::KernelHandle file_) : file(std::move(file_)) {}

    bool Read(char* buffer, std::size_t capacity, std::size_t& got) override
    {
        DWORD read = 0;
        const DWORD wanted = capacity > 0x100000 ? 0x100000 : static_cast<DWORD>(capacity);
        got = 0;
        if (!ReadFile(file.Get(), buffer, wanted, &read, nullptr)) {
            return false;
        }
        got = read;
        return true;
    }
    std::string FailureText() const override { return "it cannot be read"; }

private:
    winlib::KernelHandle file;
};

// UTF-8 text (the tuning files' names, the readers' messages) in the
// system's ANSI code page, as the window shows and writes names; what the
// code page lacks, and bytes that are no UTF-8, become what Windows gives.
std::string Utf8ToAnsi(const std::string& utf8)
{
    const int size = static_cast<int>(utf8.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (units <= 0) {
        return utf8;
    }
    std::vector<wchar_t> wide(static_cast<std::size_t>(units));
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), units);
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), units, &narrow[0], bytes, nullptr, nullptr);
    return narrow;
}

} // namespace

bool ReadScanFile(const std::string& path, const sAnsiCodePage& codePage, cChannelList& scan, std::string& refusal)
{
    const std::string name = LastPathPart(path, codePage);
    // Shared with every other use, deletion and renaming too: a file another
    // program (or this one's file output) still holds is read all the same.
    winlib::KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        refusal = name + " cannot be read.";
        return false;
    }
    cFileSource source(std::move(file));
    sInputRequest request;
    request.name = name;
    request.program = "Kelvarro";
    // The Viewer's registry export is not read here: the window imports the
    // Viewer's scan from the registry itself, and the export's reader would
    // take a quarter of the program's size; it is refused, named for what it is.
    request.options.networkName = NetworkNameOfFile(path, codePage);
    request.options.nameFromUtf8 = Utf8ToAnsi;
    const sInputResult result = ReadInput(source, request, scan);
    if (result.outcome == eInputOutcome::Refused) {
        refusal = result.refusal;
        return false;
    }
    if (result.outcome == eInputOutcome::ReaderFailed) {
        // The readers quote the file's text in UTF-8; the box shows the code page's.
        const std::string text = Utf8ToAnsi(result.error.text);
        refusal = name + (result.error.line > 0 ? ", line " + std::to_string(result.error.line) : std::string()) +
                  ": " + text;
        return false;
    }
    if (scan.GetNetworkCount() == 0) {
        refusal = name + " holds no cable (DVB-C) or antenna (DVB-T, DVB-T2) transponder.";
        return false;
    }
    if (request.options.networkName.empty() && !result.row->namesNetworks) {
        NameUnnamedNetworks(scan, false);
    }
    return true;
}
