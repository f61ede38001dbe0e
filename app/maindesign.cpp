#include "app/maindesign.h"

#include "app/res/resource.h"

using namespace winlib;

FormArgs MainFormArgs(const std::string& fontName)
{
    FormArgs args;
    args.font.name = fontName;
    args.className = "TFMain";
    args.caption = "Kelvarro";
    args.clientWidth = 409;
    args.clientHeight = 297;
    // The window opens narrow, and the narrow window is the one centred.
    args.openingWidth = kNarrowWidth;
    args.iconId = IDI_KELVARRO;
    return args;
}

std::vector<ControlArgs> MainFormDesign()
{
    const Point96 import{8, 8};
    const Point96 exportBox{8, 80};
    // What an empty list cannot use is made disabled, as the first refresh
    // leaves it, so that the refresh has nothing to change. Only the three
    // buttons that can have the focus or the default frame at start are made
    // before the window shows; every other control is made right after it
    // shows, before its first paint, so that it shows sooner: each window
    // made costs about half a millisecond or more under Wine at start (a
    // drop-down list, whose list is a window of its own, ten times that).
    return {
        GroupBoxArgs(kGroupBox1, {8, 8, 217, 65}, "Import").WindowWhenShown(),
        GroupBoxArgs(kGroupBox2, {8, 80, 217, 177}, "Export").WindowWhenShown(),
        ButtonArgs(kButton1, Inside(import, {24, 24, 169, 25}), "Import from Anysee Viewer").Default(),
        LabelArgs(kLabel1, Inside(exportBox, {16, 24, 43, 13}), "Network:").Disabled().WindowWhenShown(),
        ComboBoxArgs(kComboBox1, Inside(exportBox, {16, 40, 185, 21})).Disabled().WindowWhenShown(),
        ButtonArgs(kButton3, Inside(exportBox, {24, 72, 169, 25}), "Create Anysee .tpl").Disabled().WindowWhenShown(),
        ButtonArgs(kButton4, Inside(exportBox, {24, 104, 169, 25}), "Create Digital Everywhere .reg")
            .Disabled()
            .WindowWhenShown(),
        ButtonArgs(kButton6, Inside(exportBox, {24, 136, 169, 25}), "Create DVBLogic .ini")
            .Disabled()
            .WindowWhenShown(),
        ButtonArgs(kButton2, {88, 264, 65, 25}, "&About"),
        ButtonArgs(kButton7, {160, 264, 65, 25}, "E&xit").Default(),
        LabelArgs(kLabel4, {240, 16, 115, 13}, "Active broadcast system").WindowWhenShown(),
        StaticTextArgs(kStaticText3, {240, 32, 153, 17}, "-").Centred().WithBorder(Border::Single).WindowWhenShown(),
        LabelArgs(kLabel2, {240, 56, 104, 13}, "Active transponderlist:").WindowWhenShown(),
        StaticTextArgs(kStaticText1, {240, 72, 153, 17}, "-").Centred().WithBorder(Border::Single).WindowWhenShown(),
        LabelArgs(kLabel3, {240, 96, 63, 13}, "CNO version:").WindowWhenShown(),
        StaticTextArgs(kStaticText2, {240, 112, 153, 17}, "-").Centred().WithBorder(Border::Single).WindowWhenShown(),
        ButtonArgs(kButton5, {296, 144, 41, 25}, ".csv").NoTabStop().Disabled().WindowWhenShown(),
        PanelArgs(kPanel1, {0, 288, 9, 9}).WindowWhenShown(),
    };
}

sAboutResources AboutWindowResources()
{
    return sAboutResources{IDI_KELVARRO, IDB_DONATE};
}
