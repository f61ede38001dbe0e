// The main window (form FMain): the import, the four exports, the activation
// of a list in anysee CNO, CNO's status and the About command.
//
// The window owns, in this order, fileVersion, windowsVersion, channelList and
// cnoConfiguration, and destroys them in the reverse order before the form.
// The network box's items refer to networks of channelList; the box is rebuilt
// after every import, so it never holds a network the list has deleted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/mainservices.h"
#include "channellist/channellist.h"
#include "channellist/formats/windowformats.h"
#include "cno/anyseecnoconfiguration.h"
#include "winlib/ansitext.h"
#include "winlib/button.h"
#include "winlib/combobox.h"
#include "winlib/form.h"
#include "winlib/label.h"
#include "winlib/panel.h"
#include "winlib/savedialog.h"
#include "winsupport/fileversion.h"
#include "winsupport/windowsversion.h"

class TFAbout;

class TFMain : public winlib::Form {
public:
    explicit TFMain(const sMainServices& services = sMainServices());
    ~TFMain() override;

    // The About window that Button2 dresses and shows (not owned; may be nullptr).
    void SetAboutForm(TFAbout* about) { FAbout = about; }

    void FormShow(winlib::Form* sender);
    // Brings the export buttons, the network box and the status texts up to date.
    void RefreshWindow();
    void Button1Click(winlib::Control* sender);   // Import from Anysee Viewer
    void Button2Click(winlib::Control* sender);   // About
    void Button3Click(winlib::Control* sender);   // .tpl, possibly over CNO's list
    void Button4Click(winlib::Control* sender);   // .reg
    void Button5Click(winlib::Control* sender);   // .csv
    void Button6Click(winlib::Control* sender);   // .ini
    void Button7Click(winlib::Control* sender);   // Exit
    void Panel1DblClick(winlib::Control* sender); // narrow/full width
    // Files dropped on the window: the first is imported as the Viewer's scan
    // is, when it is of a format read; the list stays as it was when not.
    void FormDropFiles(const std::vector<std::string>& paths);

    cChannelList& GetChannelList() { return channelList; }
    int32_t GetFullWidth() const { return fullWidth; }

    // The controls (owned by the form).
    winlib::Button* const Button1;
    winlib::Button* const Button2;
    winlib::Button* const Button3;
    winlib::Button* const Button4;
    winlib::Button* const Button5;
    winlib::Button* const Button6;
    winlib::Button* const Button7;
    winlib::ComboBox* const ComboBox1;
    winlib::StaticText* const StaticText1;
    winlib::StaticText* const StaticText2;
    winlib::StaticText* const StaticText3;
    winlib::Label* const Label1;
    winlib::Label* const Label2;
    winlib::Label* const Label3;
    winlib::Label* const Label4;
    winlib::Panel* const Panel1;
    winlib::SaveDialog SaveDialog1;

private:
    int Message(const std::string& text, const std::string& title, unsigned style);
    // The network of the selected item of the network box, or nullptr.
    cNetwork* SelectedNetwork() const;
    // After a writer ran: a failure is reported; true when the file was written.
    bool CheckWritten(bool written, const std::string& path);
    // Writes the network's ".TPL" list at path and to every other file CNO reads
    // it from; reports the first file that could not be written.
    bool WriteCnoList(cNetwork& network, const std::string& path);
    // Asks a running CNO to end and starts it again, then tells the user.
    void ActivateInCno();
    // The ".reg" and ".ini" commands: the format's refusal, or its save
    // dialog on the desktop, then the file and the message.
    void ExportNetworkToChosenFile(const sExportFormat& format);
    // Writes the format's file of the network (the ".csv": of the whole list)
    // to each path in turn, stopping at the first that fails; returns how
    // many were written.
    std::size_t WriteExport(const sExportFormat& format, cNetwork* network, const std::vector<std::string>& paths);

    TFAbout* FAbout = nullptr;
    std::function<sLocalDate()> today;
    // The system's ANSI code page, read once: the texts of CNO's
    // configuration, the paths chosen and the messages are in it.
    const sAnsiCodePage codePage;

    cFileVersion fileVersion;
    cWindowsVersion windowsVersion;
    cChannelList channelList;
    cAnyseeCnoConfiguration cnoConfiguration;
    int32_t fullWidth;
};
