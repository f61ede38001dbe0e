#include "winlib/paths.h"

#include <shlobj.h>

#include <vector>

namespace winlib {

std::string ModuleFileName(HMODULE module)
{
    // Windows cuts the path to the buffer without saying so except through the
    // returned length; grow until it fits (paths are at most 32767 characters).
    constexpr std::size_t kLongestPath = 32768;
    std::vector<char> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD length = GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return std::string();
        }
        if (length < buffer.size()) {
            return std::string(buffer.data(), length);
        }
        if (buffer.size() >= kLongestPath) {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::string> ShellFolderPath(int csidl)
{
    char folder[MAX_PATH] = "";
    if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder))) {
        return std::nullopt;
    }
    return std::string(folder);
}

bool FileExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace winlib
