// The About window (form FAbout): the program's name and version, the credit
// line, the donation picture and the links to the maker's web site, forum and
// e-mail. Made hidden at start-up; shown, not modally, by the main window's
// About button; stays on top; closing it hides it, so it lives until the
// program ends.
#pragma once

#include <functional>
#include <string>

#include "winlib/form.h"
#include "winsupport/about/aboutids.h"
#include "winlib/image.h"
#include "winlib/label.h"

class TFAbout : public winlib::Form {
public:
    explicit TFAbout(const sAboutResources& resources);

    // The controls (owned by the form).
    winlib::StaticText* const StaticText1; // "Kelvarro", large and bold
    winlib::StaticText* const StaticText2; // the version, set by the main window
    winlib::StaticText* const StaticText3; // the credit line
    winlib::StaticText* const StaticText4;
    winlib::StaticText* const StaticText5;
    winlib::StaticText* const StaticText6;
    winlib::LinkLabel* const Label2; // web site
    winlib::LinkLabel* const Label3; // forum
    winlib::LinkLabel* const Label4; // e-mail
    winlib::Image* const Image1;     // donation picture

    void Image1Click(winlib::Control* sender);
    void Label2Click(winlib::Control* sender);
    void Label3Click(winlib::Control* sender);
    void Label4Click(winlib::Control* sender);

    // The e-mail link, with the program's version in its subject.
    static std::string MailLink();

    // Opens a link; by default with the shell ("open", SW_SHOWDEFAULT), owned
    // by the application's main window. Its outcome is not examined.
    std::function<void(const std::string& link)> openLink;
};

// The credit line of the About window.
std::string AboutCreditLine();
