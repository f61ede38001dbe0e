#include "testing/support/registryfixture.h"

#include <fstream>
#include <vector>

#include "testing/support/processes.h"
#include "winlib/handles.h"

namespace testsupport {
namespace registry {
namespace {

// Deletes the subkey `name` of `parent` with all its subkeys. Works from open
// handles, so names of any length and depth are fine.
bool DeleteSubtree(HKEY parent, const std::string& name, REGSAM view)
{
    winlib::RegistryKeyHandle key;
    const LONG opened = RegOpenKeyExA(parent, name.c_str(), 0, KEY_ALL_ACCESS | view, key.Receive());
    if (opened == ERROR_FILE_NOT_FOUND) {
        return true;
    }
    if (opened != ERROR_SUCCESS) {
        return false;
    }
    // All names are collected before anything is deleted, because deleting during the enumeration
    // would shift the indexes and skip keys.
    std::vector<std::string> children;
    std::vector<char> child(32768);
    for (DWORD index = 0;; ++index) {
        // RegEnumKeyExA overwrites the length with that of the name it found, so it must be set to
        // the full buffer size each time.
        DWORD length = static_cast<DWORD>(child.size());
        if (RegEnumKeyExA(key.Get(), index, child.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        children.emplace_back(child.data(), length);
    }
    bool ok = true;
    for (const std::string& c : children) {
        // The recursive call stands before "&& ok" so that the remaining children are still
        // deleted after one has failed.
        ok = DeleteSubtree(key.Get(), c, view) && ok;
    }
    key.Close();
    // RegDeleteKeyA refuses a key that has subkeys, so the children had to go first. It takes no
    // view argument; the name is relative to parent, which was opened in the wanted view. A key
    // that vanished in the meantime counts as deleted.
    const LONG deleted = RegDeleteKeyA(parent, name.c_str());
    return ok && (deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND);
}

// reg.exe reads UTF-16LE with a byte order mark and CR LF line ends.
long ImportWide(const std::wstring& text)
{
    char folder[MAX_PATH + 1];
    char file[MAX_PATH + 1];
    // GetTempFileNameA, given 0 as its number, also creates the file, so it has to be deleted
    // again after use.
    if (GetTempPathA(sizeof(folder), folder) == 0 || GetTempFileNameA(folder, "kvr", 0, file) == 0) {
        return -1;
    }
    std::wstring crlf;
    for (wchar_t c : text) {
        // Only an LF without a CR before it gets one: "a\nb" becomes "a\r\nb", while "a\r\nb"
        // stays as it is.
        if (c == L'\n' && (crlf.empty() || crlf.back() != L'\r')) {
            crlf += L'\r';
        }
        crlf += c;
    }
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : crlf) {
        // Low byte first, as UTF-16LE wants it: 'A' is written as 41 00.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            DeleteFileA(file);
            return -1;
        }
    }
    // The stream was closed at the end of the block above, so reg.exe finds the whole text in the
    // file.
    const long code = ImportFile(file);
    DeleteFileA(file);
    return code;
}

// Wine's reg.exe carries out a "[-HKEY_LOCAL_MACHINE\key]" line in the 64-bit
// view even under /reg:32: such deletions are done here first, in the 32-bit view.
void DeleteKeysNamedForDeletion(const std::wstring& text)
{
    const std::wstring marker = L"[-HKEY_LOCAL_MACHINE\\";
    // For "[-HKEY_LOCAL_MACHINE\SOFTWARE\A]" the path handed to DeleteTree is "SOFTWARE\A". The
    // search is for exactly this spelling, letter case included.
    for (size_t at = text.find(marker); at != std::wstring::npos; at = text.find(marker, at + 1)) {
        const size_t start = at + marker.size();
        const size_t end = text.find(L']', start);
        if (end == std::wstring::npos) {
            break;
        }
        std::string path;
        for (size_t i = start; i < end; ++i) {
            path += static_cast<char>(text[i] < 0x80 ? text[i] : L'?');
        }
        DeleteTree(path);
    }
}

} // namespace

bool DeleteTree(const std::string& path, REGSAM view)
{
    const std::string::size_type slash = path.rfind('\\');
    // "SOFTWARE\A\B" splits into the parent "SOFTWARE\A" and the leaf "B". Without a backslash the
    // parent path is empty, which opens HKEY_LOCAL_MACHINE itself.
    const std::string parentPath = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    winlib::RegistryKeyHandle parent;
    const LONG result =
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, parentPath.c_str(), 0, KEY_ALL_ACCESS | view, parent.Receive());
    // Without the parent the key cannot exist either, so the goal is already reached.
    if (result == ERROR_FILE_NOT_FOUND) {
        return true;
    }
    if (result != ERROR_SUCCESS) {
        return false;
    }
    return DeleteSubtree(parent.Get(), leaf, view);
}

bool ViewsAreSeparate()
{
    return sizeof(void*) == 8 || RunsUnderWow64(GetCurrentProcess());
}

bool KeyExists(const std::string& path, REGSAM view)
{
    winlib::RegistryKeyHandle key;
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | view, key.Receive()) == ERROR_SUCCESS;
}

bool CreateKey(const std::string& path, REGSAM view)
{
    winlib::RegistryKeyHandle key;
    return RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr,
                           key.Receive(), nullptr) == ERROR_SUCCESS;
}

bool SetValue(const std::string& path, const std::string& name, DWORD type, const std::string& bytes)
{
    winlib::RegistryKeyHandle key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | kView32, nullptr,
                        key.Receive(), nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // The bytes go in unchanged: for string types the caller includes the terminating null in them
    // if the stored data is to have one.
    return RegSetValueExA(key.Get(), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

long ImportFile(const std::string& windowsPath)
{
    return RunAndWait("reg import \"" + windowsPath + "\" /reg:32");
}

long ImportText(const std::string& text)
{
    std::wstring wide = L"Windows Registry Editor Version 5.00\n\n";
    for (char c : text) {
        // Going through unsigned char keeps bytes above 0x7F from being sign-extended: 0xE9
        // becomes U+00E9 and not U+FFE9.
        wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    wide += L"\n";
    // Must run before the import, or it would delete keys that the same text has just created.
    DeleteKeysNamedForDeletion(wide);
    return ImportWide(wide);
}

long ImportUtf8File(const std::string& utf8Text)
{
    // This first call only measures. As the length is passed explicitly, no terminating null is
    // counted or written.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8Text.data(), static_cast<int>(utf8Text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8Text.data(), static_cast<int>(utf8Text.size()), &wide[0], size);
    DeleteKeysNamedForDeletion(wide);
    return ImportWide(wide);
}

} // namespace registry
} // namespace testsupport
