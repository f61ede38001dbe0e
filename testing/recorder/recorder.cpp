// Records how it was started, for the launcher tests. Writes to the file
// named by the environment variable RECORDER_OUT (else recorder-out.txt next
// to its own executable), one item per line (LF):
//   cmdline|<GetCommandLineA()>
//   argc|<n>
//   argv|<i>|<argument i>      (one line per argument)
//   cwd|<current directory>
//   done
// The file appears complete at once (written beside it, then moved into
// place). Prints "recorder stdout line" to standard output and "recorder
// stderr line" to standard error, and exits with the code in RECORDER_EXIT
// (default 0).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string OwnFolder()
{
    std::vector<char> path(32768);
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    const std::string exe(path.data(), length);
    const std::size_t slash = exe.find_last_of('\\');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

std::string CurrentDirectory()
{
    const DWORD size = GetCurrentDirectoryA(0, nullptr);
    std::vector<char> folder(size + 1);
    const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(folder.size()), folder.data());
    return std::string(folder.data(), length);
}

} // namespace

int main(int argc, char** argv)
{
    std::string record = std::string("cmdline|") + GetCommandLineA() + "\n";
    record += "argc|" + std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i) {
        record += "argv|" + std::to_string(i) + "|" + argv[i] + "\n";
    }
    record += "cwd|" + CurrentDirectory() + "\n";
    record += "done\n";

    const char* named = std::getenv("RECORDER_OUT");
    const std::string outPath =
        (named != nullptr && *named != '\0') ? std::string(named) : OwnFolder() + "recorder-out.txt";
    const std::string partPath = outPath + ".part";
    std::FILE* out = std::fopen(partPath.c_str(), "wb");
    if (out != nullptr) {
        std::fwrite(record.data(), 1, record.size(), out);
        std::fclose(out);
        MoveFileExA(partPath.c_str(), outPath.c_str(), MOVEFILE_REPLACE_EXISTING);
    }

    std::fputs("recorder stdout line\n", stdout);
    std::fflush(stdout);
    std::fputs("recorder stderr line\n", stderr);
    std::fflush(stderr);

    const char* exitCode = std::getenv("RECORDER_EXIT");
    return exitCode != nullptr ? std::atoi(exitCode) : 0;
}
