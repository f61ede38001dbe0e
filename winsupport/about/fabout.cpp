/*
 * Builds the About form from two tables, one for the window and one for its controls, and turns
 * clicks into links to open. The base class takes both tables first; the constructor then fetches
 * the controls by id and wires the picture and the three links. Their handlers pass a link to
 * openLink, which starts out as OpenWithShell.
 */
#include "winsupport/about/fabout.h"

#include <shellapi.h>

#include <vector>

#include "buildsettings.h"
#include "winlib/application.h"
#include "winsupport/fileversion.h"

namespace {

using winlib::ControlArgs;

winlib::FormArgs AboutFormArgs(const sAboutResources& resources)
{
    winlib::FormArgs args;
    args.className = "TFAbout";
    args.caption = "About";
    args.clientWidth = 338;
    args.clientHeight = 249;
    args.stayOnTop = true;
    args.hideOnClose = true;
    args.iconId = resources.iconId;
    return args;
}

std::vector<ControlArgs> AboutDesign(const sAboutResources& resources)
{
    winlib::FontArgs title;
    title.bold = true;
    title.height = -24;
    // The ids and control types here must agree with the Get calls in the constructor. The picture
    // is centred: 114 + 110 + 114 gives the client width of 338.
    return {
        winlib::StaticTextArgs(kAboutStaticText1, {16, 16, 249, 33}, "Kelvarro").RightAligned().WithFont(title),
        winlib::StaticTextArgs(kAboutStaticText2, {272, 32, 39, 17}, "Version"),
        winlib::StaticTextArgs(kAboutStaticText3, {0, 56, 337, 17}, AboutCreditLine()).Centred(),
        winlib::ImageArgs(kAboutImage1, {114, 136, 110, 23}, resources.donationPictureId),
        winlib::StaticTextArgs(kAboutStaticText4, {64, 184, 58, 17}, "Web:").RightAligned(),
        winlib::StaticTextArgs(kAboutStaticText5, {64, 200, 58, 17}, "Forum:").RightAligned(),
        winlib::StaticTextArgs(kAboutStaticText6, {64, 216, 58, 17}, "E-Mail:").RightAligned(),
        winlib::LinkLabelArgs(kAboutLabel2, {128, 184, 81, 13}, KELVARRO_WEB_URL),
        winlib::LinkLabelArgs(kAboutLabel3, {128, 200, 112, 13}, KELVARRO_FORUM_URL),
        winlib::LinkLabelArgs(kAboutLabel4, {128, 216, 129, 13}, KELVARRO_EMAIL),
    };
}

void OpenWithShell(const std::string& link)
{
    // The shell chooses the program by the link's scheme, so an e-mail address needs its "mailto:"
    // prefix to reach the mail program.
    ShellExecuteA(winlib::ApplicationMainHandle(), "open", link.c_str(), nullptr, nullptr, SW_SHOWDEFAULT);
}

} // namespace

std::string AboutCreditLine()
{
    // Adjacent literals are joined at compile time, so both macros must be string literals.
    return "Kelvarro (c) " KELVARRO_YEARS " " KELVARRO_MAKER_NAME;
}

TFAbout::TFAbout(const sAboutResources& resources)
    : winlib::Form(AboutFormArgs(resources), AboutDesign(resources)),
      StaticText1(Get<winlib::StaticText>(kAboutStaticText1)),
      StaticText2(Get<winlib::StaticText>(kAboutStaticText2)),
      StaticText3(Get<winlib::StaticText>(kAboutStaticText3)),
      StaticText4(Get<winlib::StaticText>(kAboutStaticText4)),
      StaticText5(Get<winlib::StaticText>(kAboutStaticText5)),
      StaticText6(Get<winlib::StaticText>(kAboutStaticText6)),
      Label2(Get<winlib::LinkLabel>(kAboutLabel2)),
      Label3(Get<winlib::LinkLabel>(kAboutLabel3)),
      Label4(Get<winlib::LinkLabel>(kAboutLabel4)),
      Image1(Get<winlib::Image>(kAboutImage1)),
      openLink(OpenWithShell)
{
    // The handlers read openLink at the click, so a function assigned to it later takes effect
    // without wiring the controls again.
    Image1->onClick = [this] { Image1Click(Image1); };
    Label2->onClick = [this] { Label2Click(Label2); };
    Label3->onClick = [this] { Label3Click(Label3); };
    Label4->onClick = [this] { Label4Click(Label4); };
}

void TFAbout::Image1Click(winlib::Control*)
{
    openLink(KELVARRO_DONATE_URL);
}

void TFAbout::Label2Click(winlib::Control*)
{
    openLink(KELVARRO_WEB_URL);
}

void TFAbout::Label3Click(winlib::Control*)
{
    openLink(KELVARRO_FORUM_URL);
}

void TFAbout::Label4Click(winlib::Control*)
{
    openLink(MailLink());
}

std::string TFAbout::MailLink()
{
    const cFileVersion version(nullptr, "%d.%02d.%02d");
    return "mailto:" KELVARRO_EMAIL "?subject=Kelvarro V" + version.GetVersionText();
}
