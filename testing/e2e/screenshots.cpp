// Takes the screenshots of the documentation: the main window narrow and
// wide (after a cable import, CNO installed on DVB-C) and the About window.
//   kelvarro_screenshots <Unix folder for the PNG files>
// Runs under Wine on the build's Xvfb display; leaves the prefix clean.
#include <cstdio>
#include <exception>
#include <string>

#include "testing/driver/driver.h"
#include "testing/e2e/prefix.h"

namespace {

void Clear()
{
    e2e::EndCnoWindows();
    e2e::DeleteViewerScan();
    e2e::RemoveCno();
}

void Take(HWND window, const std::string& folder, const char* name)
{
    // The window in front and active, as the user looks at it.
    SetForegroundWindow(window);
    kdriver::WaitIdle(window);
    const std::string path = folder + "/" + name;
    kdriver::Screenshot(window, path);
    std::printf("%s\n", path.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvarro_screenshots <unix folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    int result = 0;
    try {
        Clear();
        e2e::InstallCno(e2e::CnoCopy::V1271);
        e2e::WriteFileBytes(e2e::CnoConfigInCommonAppData(),
                            e2e::CrLf("[CNO]\nBroadcast-System=DVBC\nDVBC-TPList=.\\Lists\\KABEL.TPL\n"));
        e2e::ImportRegistryFixture("cable-two-networks.reg");
        {
            kdriver::App app(e2e::KelvarroExe());
            Take(app.MainWindow(), folder, "main-narrow.png");
            app.Click(kdriver::ids::Button1);
            app.Answer(app.WaitForMessageBox(), kdriver::ids::IdOk);
            app.WaitIdle();
            app.ToggleWidth();
            Take(app.MainWindow(), folder, "main-wide.png");
            Take(app.OpenAbout(), folder, "about.png");
            app.Stop();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelvarro_screenshots: %s\n", error.what());
        result = 1;
    }
    try {
        Clear();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelvarro_screenshots: cleaning up: %s\n", error.what());
        result = 1;
    }
    return result;
}
