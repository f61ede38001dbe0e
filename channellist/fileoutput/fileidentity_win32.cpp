/*
 * Identifies a path by opening it and asking the handle for volume and file index. When the file
 * is missing, its folder is opened instead and the normalised file name is added. Two spellings of
 * a file yet to be made thus compare equal.
 */
#include "channellist/fileoutput/fileidentity.h"
#include "channellist/fileoutput/filewriter_win32.h"
#include "winlib/codepage.h"

namespace {

// Opens a file or a folder (links followed) just to ask what it is.
winlib::KernelHandle OpenToIdentify(const std::string& path)
{
    // Zero access asks for metadata only, so another program's sharing mode does not block it.
    // Opening a folder requires FILE_FLAG_BACKUP_SEMANTICS.
    return winlib::KernelHandle(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

std::optional<sFileIdentity> IdentityOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file, &information)) {
        return std::nullopt;
    }
    // The halves form one 64-bit index: high 1 and low 2 give 0x100000002.
    return sFileIdentity{information.dwVolumeSerialNumber,
                         (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow,
                         std::string()};
}

// A name as Windows' file systems compare it: without trailing dots and
// blanks, and without regard to case (upper-cased as UTF-16, kept as UTF-8).
std::string ComparableName(std::string name)
{
    // "a.txt. " becomes "a.txt"; a name of dots and blanks alone becomes empty.
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) {
        name.pop_back();
    }
    // The first call only measures. It gives 0 for an empty name or a failed conversion, and the
    // trimmed name is then returned without case folding.
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    if (wideLength <= 0) {
        return name;
    }
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), &wide[0], wideLength);
    CharUpperBuffW(&wide[0], static_cast<DWORD>(wide.size()));
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string comparable(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, &comparable[0], length, nullptr, nullptr);
    }
    return comparable;
}

} // namespace

std::optional<sFileIdentity> IdentifyFile(const std::string& path)
{
    const winlib::KernelHandle file = OpenToIdentify(path);
    if (file) {
        if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
            return std::nullopt; // "NUL", "CON", a pipe
        }
        return IdentityOf(file.Get());
    }
    // Read at once, before another system call can replace the error.
    const DWORD error = GetLastError();
    // A missing folder reports a different error (ERROR_PATH_NOT_FOUND) and so ends here.
    if (error != ERROR_FILE_NOT_FOUND) {
        return std::nullopt;
    }
    const std::size_t nameStart = FileNameStart(path, winlib::ActiveAnsiCodePage());
    std::string folder = path.substr(0, nameStart);
    if (folder.empty()) {
        folder = ".";
    } else if (folder.back() == ':') {
        folder += '.'; // "C:name" is in the drive's current folder
    }
    const winlib::KernelHandle parent = OpenToIdentify(folder);
    std::optional<sFileIdentity> identity = parent ? IdentityOf(parent.Get()) : std::nullopt;
    if (identity) {
        // IdentityOf left the name empty; without this the new file would equal its own folder.
        identity->name = ComparableName(path.substr(nameStart));
    }
    return identity;
}
