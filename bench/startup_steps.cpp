// kelvarro_startup_steps: where Kelvarro's start-up time goes. Runs the steps
// of the program's start in the order the program does, once each (the first
// time is what a start costs), and prints the milliseconds of each. The
// configuration objects are made once on their own first, so the main
// window's own share shows in the TFMain line. Start it a
// few times under Wine: the first run of a session also pays for Wine's caches.
#include <windows.h>

#include <cstdio>
#include <memory>

#include "app/fmain.h"
#include "app/maindesign.h"
#include "cno/anyseecnoconfiguration.h"
#include "winlib/application.h"
#include "winsupport/about/fabout.h"
#include "winsupport/fileversion.h"
#include "winsupport/windowsversion.h"

namespace {

class StepTimer {
public:
    StepTimer()
    {
        QueryPerformanceFrequency(&frequency);
        Restart();
    }
    void Report(const char* step)
    {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        std::printf("  %-44s %7.2f ms\n", step,
                    1000.0 * static_cast<double>(now.QuadPart - last.QuadPart) /
                        static_cast<double>(frequency.QuadPart));
        // Each line as its step ends, also when the output is a pipe.
        std::fflush(stdout);
        Restart();
    }

private:
    void Restart() { QueryPerformanceCounter(&last); }
    LARGE_INTEGER frequency{};
    LARGE_INTEGER last{};
};

} // namespace

int main()
{
    StepTimer timer;
    winlib::Application application("Kelvarro");
    timer.Report("application (DPI awareness, common controls)");
    {
        const cFileVersion own(nullptr, "%d.%02d");
        timer.Report("own file version");
        const cWindowsVersion windows;
        timer.Report("Windows version");
        const cAnyseeCnoConfiguration cno;
        timer.Report("CNO configuration");
    }
    auto FMain = std::make_unique<TFMain>();
    timer.Report("TFMain (form, controls, members)");
    application.ShowMainForm();
    timer.Report("main window shown, painted, then its right column");
    auto FAbout = std::make_unique<TFAbout>(AboutWindowResources());
    timer.Report("TFAbout (after the main window shows)");
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
    timer.Report("first messages");
    return 0;
}
