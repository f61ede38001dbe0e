// The program entry: the application, the main window, the hidden About
// window, and the message loop until the main window is closed.
#include <windows.h>

#include <memory>

#include "app/fmain.h"
#include "app/maindesign.h"
#include "winlib/application.h"
#include "winlib/exceptiondisplay.h"
#include "winsupport/about/fabout.h"
#include "winsupport/messageboxen.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Every box of the program, the exception display's too, goes through
    // ShowMessageBox.
    winlib::SetMessageBoxFunction(&ShowMessageBox);
    try {
        winlib::Application application("Kelvarro");
        // Made in this order and destroyed in the reverse one: FMain is the
        // main window, FAbout is owned by it. The main window is shown before
        // the hidden About window is made, so that the user sees it sooner.
        auto FMain = std::make_unique<TFMain>();
        application.ShowMainForm();
        auto FAbout = std::make_unique<TFAbout>(AboutWindowResources());
        FMain->SetAboutForm(FAbout.get());
        application.Run();
        FMain->SetAboutForm(nullptr);
    } catch (...) {
        winlib::ShowCurrentException();
    }
    return 0;
}
