// kelvarro_demo: works Kelvarro's window by itself for scripts/demo.sh, the
// way a user would on a first run, and reports every step on standard output:
//   start (narrow window), import of the Viewer scan, the ".tpl" export over
//   CNO's active list (answering Yes, so that CNO is restarted), the ".reg"
//   and ".ini" exports, the wide window with CNO's status, the ".csv" export,
//   the About window, and Exit.
// The ".reg", ".ini" and ".csv" files are saved under the names Kelvarro
// proposes, in the output folder; screenshots of the windows go there too.
//
// usage: kelvarro_demo --kelvarro <path of Kelvarro.exe> --out <Unix folder>
//                      --cno-log <Unix path of the stand-in CNO's cno-starts.log>
// Exits 0 when every step did what it should, 1 otherwise.
#include "testing/driver/driver.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using kdriver::App;
using kdriver::DriverError;
using kdriver::MessageBoxInfo;
using kdriver::SaveDialogInfo;
namespace ids = kdriver::ids;

// The program's texts are in the ANSI code page; the terminal wants UTF-8.
std::string Utf8(const std::string& ansi)
{
    if (ansi.empty()) {
        return ansi;
    }
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    if (wideLength <= 0) {
        return ansi;
    }
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &wide[0], wideLength);
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return ansi;
    }
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, &utf8[0], length, nullptr, nullptr);
    return utf8;
}

// Lines are indented to sit under the demo script's own headings.
void Say(const std::string& ansiLine)
{
    std::printf("   %s\n", Utf8(ansiLine).c_str());
    std::fflush(stdout);
}

// A message box's text, one indented line per line of the box.
void SayBox(const MessageBoxInfo& box)
{
    Say("  [" + box.title + ", " + kdriver::IconName(box.icon) + " icon]");
    std::istringstream lines(box.text);
    std::string line;
    while (std::getline(lines, line, '\r')) {
        Say("    " + line);
    }
}

struct Options {
    std::string kelvarro;
    std::string outUnix;
    std::string cnoLogUnix;
};

bool ParseOptions(int argc, char** argv, Options* options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--kelvarro") {
            options->kelvarro = value;
        } else if (name == "--out") {
            options->outUnix = value;
        } else if (name == "--cno-log") {
            options->cnoLogUnix = value;
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && !options->kelvarro.empty() && !options->outUnix.empty() && !options->cnoLogUnix.empty();
}

class Demo {
public:
    explicit Demo(Options options) : options_(std::move(options)) {}

    void Run()
    {
        Step("Starting Kelvarro");
        App app(options_.kelvarro);
        Say("  caption \"" + app.Caption() + "\", window " + std::to_string(app.Width()) + " pixels wide (narrow)");
        Shot(app.MainWindow(), "main-narrow.png");

        Step("Import from Anysee Viewer");
        app.Click(ids::Button1);
        const MessageBoxInfo summary = app.WaitForMessageBox();
        SayBox(summary);
        Shot(summary.window, "import-summary.png");
        Expect(summary.title == "Import successful", "the import reports success");
        app.Answer(summary, ids::IdOk);
        const std::vector<std::string> networks = app.NetworkItems();
        Expect(networks.size() == 2, "the network box lists the sample scan's two networks");
        for (std::size_t i = 0; i < networks.size(); ++i) {
            Say("  network box item " + std::to_string(i) + ": " + networks[i]);
        }
        Expect(app.IsEnabled(ids::Button3) && app.IsEnabled(ids::Button4) && app.IsEnabled(ids::Button6),
               "the three transponder-list exports are enabled for a cable scan");

        Step("Create Anysee .tpl for " + networks.at(0) + ", over CNO's active list");
        app.SelectNetwork(0);
        const std::size_t startsBefore = CountLines("start");
        app.Click(ids::Button3);
        const MessageBoxInfo question = app.WaitForMessageBox();
        SayBox(question);
        Shot(question.window, "tpl-overwrite-question.png");
        Expect(question.HasButton(ids::IdYes), "Kelvarro asks whether to overwrite CNO's list");
        Say("  answering Yes");
        app.Answer(question, ids::IdYes);
        const MessageBoxInfo activated = app.WaitForMessageBox();
        SayBox(activated);
        app.Answer(activated, ids::IdOk);
        const bool restarted = kdriver::WaitUntil(
            [&] { return CountLines("start") > startsBefore && CountLines("end") >= 1; }, 10000, 100);
        Expect(restarted, "the stand-in CNO was ended and started again (cno-starts.log)");
        Say("  CNO was ended and started again (cno-starts.log: " + std::to_string(CountLines("start")) + " starts, " +
            std::to_string(CountLines("end")) + " end)");

        Step("Create Digital Everywhere .reg for " + networks.at(0));
        SaveExport(app, ids::Button4, true);

        Step("Create DVBLogic .ini for " + networks.at(1));
        app.SelectNetwork(1);
        SaveExport(app, ids::Button6, true);

        Step("Double-click the bottom-left corner: the wide window");
        const int wide = app.ToggleWidth();
        Say("  window " + std::to_string(wide) + " pixels wide");
        Say("  Active broadcast system: " + app.Text(ids::StaticText3));
        Say("  Active transponderlist:  " + app.Text(ids::StaticText1));
        Say("  CNO version:             " + app.Text(ids::StaticText2));
        Shot(app.MainWindow(), "main-wide.png");

        Step(".csv: every channel of both networks");
        SaveExport(app, ids::Button5, false);

        Step("About");
        const HWND about = app.OpenAbout();
        Say("  " + kdriver::WindowText(about) + ": " + kdriver::WindowText(app.AboutControl(ids::AboutStaticText1)) +
            " " + kdriver::WindowText(app.AboutControl(ids::AboutStaticText2)));
        Shot(about, "about.png");
        PostMessageA(about, WM_CLOSE, 0, 0);
        kdriver::WaitUntil([&] { return !kdriver::IsVisible(about); }, 5000);

        Step("Exit");
        app.Click(ids::Button7);
        Expect(kdriver::WaitUntil([&] { return !app.IsRunning(); }, 10000), "Kelvarro ends on Exit");
        Say("  Kelvarro ended with exit code " + std::to_string(app.ExitCode()));
    }

    int Failures() const { return failures_; }

private:
    void Step(const std::string& title) { Say(std::to_string(++step_) + ". " + title); }

    void Expect(bool good, const std::string& what)
    {
        if (!good) {
            ++failures_;
            Say("  FAILED: " + what);
        }
    }

    std::string OutWindows(const std::string& name) const
    {
        return kdriver::WindowsPathOfUnix(options_.outUnix + "/" + name);
    }

    void Shot(HWND window, const std::string& name)
    {
        kdriver::Screenshot(window, options_.outUnix + "/" + name);
        Say("  screenshot: " + name);
    }

    // Clicks an export button, saves under the proposed name in the output
    // folder and, for the transponder lists, answers the success message.
    void SaveExport(const App& app, int button, bool expectMessage)
    {
        app.Click(button);
        const SaveDialogInfo dialog = app.WaitForSaveDialog();
        Say("  save dialog proposes \"" + dialog.fileName + "\" (" + dialog.fileType + ")");
        const std::string target = OutWindows(dialog.fileName);
        app.Save(dialog, target);
        if (expectMessage) {
            const MessageBoxInfo done = app.WaitForMessageBox();
            SayBox(done);
            Expect(done.text == "Transponderlist successfully written.", "the export reports the written list");
            app.Answer(done, ids::IdOk);
        } else {
            Expect(app.NoDialogOpen(), "the .csv export shows no message");
        }
        // The dialog adds the default extension; find the file by its name.
        const std::string written = FindWritten(dialog.fileName);
        Expect(!written.empty(), "the file was written to the output folder");
        if (!written.empty()) {
            Say("  written: " + written);
        }
    }

    std::string FindWritten(const std::string& baseName) const
    {
        WIN32_FIND_DATAA found{};
        const HANDLE search = FindFirstFileA(OutWindows(baseName + "*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            return std::string();
        }
        FindClose(search);
        return found.cFileName;
    }

    std::size_t CountLines(const std::string& prefix) const
    {
        std::ifstream log(kdriver::WindowsPathOfUnix(options_.cnoLogUnix));
        std::size_t count = 0;
        std::string line;
        while (std::getline(log, line)) {
            if (line.compare(0, prefix.size(), prefix) == 0) {
                ++count;
            }
        }
        return count;
    }

    Options options_;
    int step_ = 0;
    int failures_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    // Plain LF line ends on the terminal.
    _setmode(_fileno(stdout), _O_BINARY);
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: kelvarro_demo --kelvarro <Kelvarro.exe> --out <Unix folder> --cno-log <Unix file>\n");
        return 2;
    }
    Demo demo(options);
    try {
        demo.Run();
    } catch (const DriverError& error) {
        Say(std::string("  FAILED: ") + error.what());
        return 1;
    } catch (const std::exception& error) {
        Say(std::string("  FAILED: ") + error.what());
        return 1;
    }
    return demo.Failures() == 0 ? 0 : 1;
}
