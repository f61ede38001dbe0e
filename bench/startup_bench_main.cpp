// kelvarro_startup_bench [rounds [other Kelvarro.exe ...]]: start-up time of
// the build's Kelvarro.exe, and of other builds named (say, the one before a
// change), against the bare window (see startup_bench.h). Run it under Wine
// with a display, e.g.
//     bash scripts/wine-session.sh start build/win64
//     build/win64/wine-run build/win64/bench/kelvarro_startup_bench.exe 20
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/startup_bench.h"

namespace {

// The programs are found where the build put them: a Unix path under Wine's
// drive Z:.
std::string WindowsPathOfBuildFile(const char* unixPath)
{
    std::string path = unixPath;
    if (!path.empty() && path[0] == '/') {
        path = "Z:" + path;
    }
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    std::vector<sStartupProgram> programs{{"Kelvarro", WindowsPathOfBuildFile(KELVARRO_EXE_PATH), "TFMain"}};
    for (int i = 2; i < argc; ++i) {
        programs.push_back({"other " + std::to_string(i - 1), WindowsPathOfBuildFile(argv[i]), "TFMain"});
    }
    const sStartupProgram peer{"bare window", WindowsPathOfBuildFile(BARE_WINDOW_EXE_PATH), "KelvarroBareWindow"};
    return RunStartupBenchmark(programs, peer, rounds > 0 ? rounds : 20) ? 0 : 1;
}
