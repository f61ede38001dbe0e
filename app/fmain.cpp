/*
 * Turns clicks and drops on the main window into imports, export files and the activation of CNO's
 * list. An import, from the registry or from a dropped file, fills channelList; RefreshWindow then
 * rebuilds the network box and decides which export buttons are enabled. The export commands take
 * their network from the box, get a path from the shared SaveDialog1 or from CNO's configuration,
 * and meet in WriteExport, which makes the content once and writes it. The box's items are bare
 * pointers into channelList, so a change of the list has to be followed by RefreshWindow before an
 * export reads the box.
 */
#include "app/fmain.h"

#include <windows.h>

#include "app/fileimport.h"
#include "app/maindesign.h"
#include "app/maintexts.h"
#include "app/res/resource.h"
#include "app/shellfolders.h"
#include "channellist/formats/networknames.h"
#include "channellist/formats/windowformats.h"
#include "channellist/fileoutput/filewriter.h"
#include "winlib/codepage.h"
#include "winlib/exceptiondisplay.h"
#include "winlib/paths.h"
#include "winlib/waitcursor.h"
#include "winsupport/about/fabout.h"
#include "winsupport/messageboxen.h"

namespace {

const char* const kTitle = "Kelvarro";

// The formats of the four export buttons.
const sExportFormat& TplFormat()
{
    // RefreshWindow asks ExportOffered about the same entry the command later writes with, so a
    // button and its export cannot disagree about the format.
    return WindowFormat("tpl");
}
const sExportFormat& RegFormat()
{
    return WindowFormat("reg");
}
const sExportFormat& IniFormat()
{
    return WindowFormat("ini");
}
const sExportFormat& CsvFormat()
{
    return WindowFormat("csv");
}

// Disables a command's button while the command runs; enables it again on
// every way out of the command.
class ButtonBusy {
public:
    explicit ButtonBusy(winlib::Button* commandButton) : button(commandButton) { button->SetEnabled(false); }
    // Enables without regard to the state the constructor found. That suits a click handler, since
    // a disabled button sends no click.
    ~ButtonBusy() { button->SetEnabled(true); }
    // A copy would enable the button as soon as it died, while the command still runs.
    ButtonBusy(const ButtonBusy&) = delete;
    ButtonBusy& operator=(const ButtonBusy&) = delete;

private:
    // Not owned; the button has to outlive the command.
    winlib::Button* button;
};

// The CNO configuration of the given folders, or of the system's.
cAnyseeCnoConfiguration ReadCnoConfiguration(const std::optional<sCnoFolders>& folders, const sAnsiCodePage& codePage)
{
    // Each arm constructs the result in place, so the configuration is neither copied nor moved on
    // its way into the member.
    return folders ? cAnyseeCnoConfiguration(*folders, codePage) : cAnyseeCnoConfiguration();
}

} // namespace

// The controls are made in the user-interface font at once: giving it to
// them afterwards would make and measure them twice.
TFMain::TFMain(const sMainServices& services)
    : winlib::Form(MainFormArgs(cWindowsVersion().GetUiFontName()), MainFormDesign()),
      Button1(Get<winlib::Button>(kButton1)),
      Button2(Get<winlib::Button>(kButton2)),
      Button3(Get<winlib::Button>(kButton3)),
      Button4(Get<winlib::Button>(kButton4)),
      Button5(Get<winlib::Button>(kButton5)),
      Button6(Get<winlib::Button>(kButton6)),
      Button7(Get<winlib::Button>(kButton7)),
      ComboBox1(Get<winlib::ComboBox>(kComboBox1)),
      StaticText1(Get<winlib::StaticText>(kStaticText1)),
      StaticText2(Get<winlib::StaticText>(kStaticText2)),
      StaticText3(Get<winlib::StaticText>(kStaticText3)),
      Label1(Get<winlib::Label>(kLabel1)),
      Label2(Get<winlib::Label>(kLabel2)),
      Label3(Get<winlib::Label>(kLabel3)),
      Label4(Get<winlib::Label>(kLabel4)),
      Panel1(Get<winlib::Panel>(kPanel1)),
      today(services.today ? services.today : GetLocalDate),
      codePage(winlib::ActiveAnsiCodePage()),
      fileVersion(nullptr, "%d.%02d"),
      windowsVersion(),
      channelList(),
      cnoConfiguration(ReadCnoConfiguration(services.cnoFolders, codePage)),
      fullWidth(DesignWidth())
{
    SetFontName(windowsVersion.GetUiFontName());
    SetCaption(Caption() + " V" + fileVersion.GetVersionText());

    // The handlers capture this, so they are valid just as long as the window that holds them.
    onShow = [this] { FormShow(this); };
    Button1->onClick = [this] { Button1Click(Button1); };
    Button2->onClick = [this] { Button2Click(Button2); };
    Button3->onClick = [this] { Button3Click(Button3); };
    Button4->onClick = [this] { Button4Click(Button4); };
    Button5->onClick = [this] { Button5Click(Button5); };
    Button6->onClick = [this] { Button6Click(Button6); };
    Button7->onClick = [this] { Button7Click(Button7); };
    Panel1->onDblClick = [this] { Panel1DblClick(Panel1); };
    onDropFiles = [this](const std::vector<std::string>& paths) { FormDropFiles(paths); };
    // Comes after onDropFiles is set, so that no drop can arrive without a handler.
    AcceptDroppedFiles();
}

TFMain::~TFMain() = default;

// Shortens the text but not the title, and returns the button pressed, which Button3Click compares
// with IDYES.
int TFMain::Message(const std::string& text, const std::string& title, unsigned style)
{
    return ShowMessageBox(Handle(), ShortenLongWords(text, codePage), title, style);
}

cNetwork* TFMain::SelectedNetwork() const
{
    // The cast back is right because RefreshWindow stores a cNetwork pointer with each item. The
    // network still belongs to channelList, and callers test for nullptr before using it.
    return static_cast<cNetwork*>(ComboBox1->ItemObject(ComboBox1->ItemIndex()));
}

void TFMain::FormShow(winlib::Form*)
{
    RefreshWindow();
}

void TFMain::RefreshWindow()
{
    // A file's scan may hold transponders without channels (a dvbv5 scan
    // file); the Viewer's scan holds a channel on each of its transponders.
    bool any = channelList.GetChannelCount() >= 1;
    // Runs on only while nothing exportable is found: a list with 0 channels but one network of 3
    // transponders still counts as exportable.
    for (unsigned i = 0; !any && i < channelList.GetNetworkCount(); ++i) {
        any = channelList.GetNetwork(i)->GetTransportStreamCount() > 0;
    }
    // A button needs both something to export and a format that is offered for the list's
    // broadcast system.
    const int8_t airMode = channelList.GetAirMode();
    Button3->SetEnabled(any && ExportOffered(TplFormat(), airMode));
    Button4->SetEnabled(any && ExportOffered(RegFormat(), airMode));
    Button6->SetEnabled(any && ExportOffered(IniFormat(), airMode));
    Button5->SetEnabled(any && ExportOffered(CsvFormat(), airMode));

    // Read before Clear, which empties the box. The selection is kept by position, not by network:
    // item 2 stays item 2 even if another network is there now, and -1 (nothing selected) becomes
    // 0, the first item.
    const int selected = ComboBox1->ItemIndex();
    ComboBox1->Clear();
    const bool hasNetworks = channelList.GetNetworkCount() != 0;
    Label1->SetEnabled(hasNetworks);
    ComboBox1->SetEnabled(hasNetworks);
    for (unsigned i = 0; i < channelList.GetNetworkCount(); ++i) {
        cNetwork* network = channelList.GetNetwork(i);
        // The pointer stored here is what SelectedNetwork hands to the exports.
        ComboBox1->AddItem(NetworkItemText(*network), network);
    }
    ComboBox1->SetItemIndex(selected < 0 ? 0 : selected);

    StaticText1->SetText(cnoConfiguration.GetActiveListName(255));
    StaticText2->SetText(cnoConfiguration.GetCnoVersion());
    switch (cnoConfiguration.GetBroadcastSystem()) {
    case kAirModeAntenna: StaticText3->SetText("DVB-T"); break;
    case kAirModeCable: StaticText3->SetText("DVB-C"); break;
    // Any other value shows the same dash the design gives the field at the start.
    default: StaticText3->SetText("-"); break;
    }
}

// Loads straight into channelList, unlike a dropped file, which is read into a list of its own
// first. That is why an exception has to empty the list here.
void TFMain::Button1Click(winlib::Control*)
{
    try {
        bool loaded = false;
        {
            // The inner block ends the wait cursor before a message box opens.
            const winlib::WaitCursor hourglass;
            loaded = channelList.LoadFromViewer();
        }
        if (!loaded) {
            Message(kNoScanText, kImportFailedTitle, MB_OK | MB_ICONERROR);
        } else if (channelList.GetAirMode() == kAirModeAntenna) {
            // An antenna scan gets a fixed text; any other gets the summary with a line for each
            // network.
            Message(kAntennaScanText, kImportSuccessfulTitle, MB_OK | MB_ICONINFORMATION);
        } else {
            Message(ImportSummary(channelList, codePage), kImportSuccessfulTitle, MB_OK | MB_ICONINFORMATION);
        }
    } catch (...) {
        // A half-read scan (a missing or mistyped registry value) is not kept:
        // it could be exported as if it were complete.
        winlib::ShowCurrentException();
        channelList.Clear();
    }
    // Reached after success, refusal and exception alike, so the box and the buttons match
    // whatever the list now holds.
    RefreshWindow();
}

void TFMain::FormDropFiles(const std::vector<std::string>& paths)
{
    // Further paths are ignored. The vector must not be empty, as front() has no defined result
    // then.
    const std::string& path = paths.front();
    // Read aside: a file that is no scan leaves the list and the box as they were.
    cChannelList dropped;
    std::string refusal;
    bool read = false;
    {
        const winlib::WaitCursor hourglass;
        read = ReadScanFile(path, codePage, dropped, refusal);
    }
    if (!read) {
        Message(refusal, kImportFailedTitle, MB_OK | MB_ICONERROR);
        // Neither the list nor the box has changed, so no refresh is needed.
        return;
    }
    // The old networks stay alive until the box is rebuilt, as the box's
    // items refer to them.
    channelList.Swap(dropped);
    // Needs the swap before it, since the summary is composed from channelList.
    Message(ImportSummary(channelList, codePage, LastPathPart(path, codePage)), kImportSuccessfulTitle,
            MB_OK | MB_ICONINFORMATION);
    // Has to run before the function ends: there `dropped` destroys the old networks, to which the
    // box's items refer until this call.
    RefreshWindow();
}

void TFMain::Button2Click(winlib::Control*)
{
    // The pointer stays null until main has made the About window, which happens after this window
    // is shown, and is null again once the message loop has ended.
    if (FAbout == nullptr) {
        return;
    }
    const std::string fontName = windowsVersion.GetUiFontName();
    FAbout->SetFontName(fontName);
    FAbout->StaticText1->SetFontName(fontName);
    FAbout->Label2->SetFontName(fontName);
    FAbout->Label3->SetFontName(fontName);
    FAbout->Label4->SetFontName(fontName);
    FAbout->StaticText2->SetText("V" + fileVersion.GetVersionText());
    FAbout->Show();
}

// Hands its argument back, so that a caller can report a failure and branch on the result in one
// expression.
bool TFMain::CheckWritten(bool written, const std::string& path)
{
    if (!written) {
        Message(WriteFailedText(path), kTitle, MB_OK | MB_ICONERROR);
    }
    return written;
}

// An existing active list may be overwritten after a question; otherwise the save dialog asks for
// a path. Writing to CNO's active path leads on to ActivateInCno, writing elsewhere just to a
// message.
void TFMain::Button3Click(winlib::Control*)
{
    ButtonBusy busy(Button3);
    cNetwork* network = SelectedNetwork();
    if (network == nullptr) {
        return;
    }
    const uint8_t code = static_cast<uint8_t>(channelList.GetAirMode());
    const std::string listPath = cnoConfiguration.GetActiveListPath(code);

    bool attempted = false;
    bool written = false;
    // The dialog is shared by the exports, so a name left by an earlier one must not be proposed
    // here.
    SaveDialog1.fileName.clear();
    if (winlib::FileExists(listPath)) {
        // Set before the question because both answers use it: after Yes it is the path compared
        // with CNO's active one below, after No it is the name the dialog proposes.
        SaveDialog1.fileName = listPath;
        const int answer =
            Message(OverwriteQuestion(cnoConfiguration.GetActiveListName(code)), kTitle, MB_YESNO | MB_ICONQUESTION);
        if (answer == IDYES) {
            attempted = true;
            written = WriteCnoList(*network, listPath);
        }
    }
    // True when there was no file or the answer was No. A failed overwrite counts as attempted, so
    // it does not open the dialog as well.
    if (!attempted) {
        SaveDialog1.defaultExt = TplFormat().dialogExtension;
        SaveDialog1.filter = TplFormat().dialogFilter;
        SaveDialog1.initialDir = listPath;
        if (SaveDialog1.Execute(Handle())) {
            attempted = true;
            written = WriteCnoList(*network, SaveDialog1.fileName);
        }
    }
    // Covers a cancelled dialog, which needs no message, and a failed write, which WriteCnoList
    // has already reported.
    if (!attempted || !written) {
        return;
    }
    // Windows file names ignore case, so "List.tpl" and "LIST.TPL" have to compare equal.
    if (UpperCaseAnsi(cnoConfiguration.GetActiveListPath(255)) == UpperCaseAnsi(SaveDialog1.fileName)) {
        ActivateInCno();
    } else {
        Message(kWrittenText, kTitle, MB_OK | MB_ICONINFORMATION);
    }
}

bool TFMain::WriteCnoList(cNetwork& network, const std::string& path)
{
    // An elevated program writes the real file below Program Files, while a
    // CNO started again reads its VirtualStore copy first when one exists: the
    // copy gets the same list.
    const std::vector<std::string> files = cnoConfiguration.GetListFilesCnoReads(path);
    std::size_t written = 0;
    {
        const winlib::WaitCursor hourglass;
        written = WriteExport(TplFormat(), &network, files);
    }
    // The count of files written is also the index of the one that failed: with 2 files and a
    // count of 1, files[1] is reported. When the counts are equal, path is passed but not shown.
    return CheckWritten(written == files.size(), written < files.size() ? files[written] : path);
}

// Expects the new list to be on disk already, since a CNO started here reads it at once.
void TFMain::ActivateInCno()
{
    const cAnyseeCnoConfiguration::eCloseCno closing = cnoConfiguration.CloseCnoWindow();
    if (closing == cAnyseeCnoConfiguration::eCloseCno::NotClosed) {
        // CNO still runs on the old list; a second CNO next to it would not help.
        Message("Updated the transponderlist, but anysee CNO could not be closed. Close and start anysee CNO to use "
                "the new list.",
                kTitle, MB_OK | MB_ICONWARNING);
        return;
    }
    // Leaves half a second between the closing and the new start.
    Sleep(500);
    // CNO is started only if it was closed here. The remaining outcome counts as started, so it
    // ends in the success message.
    const bool started = closing == cAnyseeCnoConfiguration::eCloseCno::Closed ? cnoConfiguration.StartCno() : true;
    if (!started) {
        Message("Updated the transponderlist, but anysee CNO could not be started again.", kTitle,
                MB_OK | MB_ICONWARNING);
    } else {
        Message("Updated and activated transponderlist.", kTitle, MB_OK | MB_ICONINFORMATION);
    }
}

void TFMain::Button4Click(winlib::Control*)
{
    // Lives to the end of the function, so the button stays disabled through the dialog, the
    // writing and the messages.
    ButtonBusy busy(Button4);
    ExportNetworkToChosenFile(RegFormat());
}

// The selected network serves for the proposed name, while the file covers the whole list. Success
// is silent here; only a failure brings a message.
void TFMain::Button5Click(winlib::Control*)
{
    cNetwork* network = SelectedNetwork();
    if (network == nullptr) {
        return;
    }
    const sExportFormat& format = CsvFormat();
    SaveDialog1.defaultExt = format.dialogExtension;
    SaveDialog1.filter = format.dialogFilter;
    SaveDialog1.initialDir = DesktopFolder();
    SaveDialog1.fileName = ProposedFileName(format, *network, today());
    if (!SaveDialog1.Execute(Handle())) {
        return;
    }
    bool written = false;
    {
        const winlib::WaitCursor hourglass;
        written = WriteExport(format, network, {SaveDialog1.fileName}) == 1;
    }
    CheckWritten(written, SaveDialog1.fileName);
}

void TFMain::Button6Click(winlib::Control*)
{
    ButtonBusy busy(Button6);
    ExportNetworkToChosenFile(IniFormat());
}

void TFMain::ExportNetworkToChosenFile(const sExportFormat& format)
{
    cNetwork* network = SelectedNetwork();
    if (network == nullptr) {
        return;
    }
    // A refusal (the FireDTV list's 150 transponders) comes before the dialog.
    if (const std::optional<std::string> refusal = ExportRefusal(format, channelList, network)) {
        Message(*refusal, kTitle, MB_OK | MB_ICONERROR);
        return;
    }
    // Each field is set anew, because the dialog still holds what the previous export left in it.
    SaveDialog1.defaultExt = format.dialogExtension;
    SaveDialog1.filter = format.dialogFilter;
    SaveDialog1.initialDir = DesktopFolder();
    SaveDialog1.fileName = ProposedFileName(format, *network, today());
    // Cancelling ends the command without a message.
    if (!SaveDialog1.Execute(Handle())) {
        return;
    }
    bool written = false;
    {
        const winlib::WaitCursor hourglass;
        // One path is given, so a count of 1 is success and 0 is failure.
        written = WriteExport(format, network, {SaveDialog1.fileName}) == 1;
    }
    if (CheckWritten(written, SaveDialog1.fileName)) {
        Message(kWrittenText, kTitle, MB_OK | MB_ICONINFORMATION);
    }
}

std::size_t TFMain::WriteExport(const sExportFormat& format, cNetwork* network, const std::vector<std::string>& paths)
{
    // Guards the paths.front() below.
    if (paths.empty()) {
        return 0;
    }
    // Made once, so that every file holds the same bytes, the date included;
    // the ".ini" names itself after the first file.
    sExportSettings settings;
    settings.version = fileVersion.GetVersionText();
    settings.date = GetLocalDate();
    settings.codePage = codePage;
    settings.path = paths.front();
    const sExportResult result = ExportContent(format, channelList, network, settings);
    std::size_t written = 0;
    // The order of the tests matters: content is checked before it is dereferenced, and the count
    // before it is used as an index. Without content nothing is written and the result is 0.
    while (result.content && written < paths.size() && WriteFileReplacing(paths[written], *result.content)) {
        ++written;
    }
    return written;
}

void TFMain::Button7Click(winlib::Control*)
{
    Close();
}

void TFMain::Panel1DblClick(winlib::Control*)
{
    // Any width other than the full one goes to full, so the first double-click widens the window,
    // which opens narrow. kNarrowWidth is given at 96 dpi and has to be scaled before use;
    // fullWidth is used as it is.
    SetWidth(Width() == fullWidth ? Resolution().Scale(kNarrowWidth) : fullWidth);
}
