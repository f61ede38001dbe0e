#include "app/maindesign.h"

#include "app/mainids.h"

using namespace winlib;

FormSpec MainFormSpec()
{
    FormSpec spec;
    spec.className = "TFMain";
    spec.caption = "Kelvarro";
    spec.clientWidth = 409;
    spec.clientHeight = 297;
    spec.iconId = 1;
    return spec;
}

std::vector<ControlSpec> MainFormDesign()
{
    const Point96 import{8, 8};
    const Point96 exportBox{8, 80};
    return {
        GroupBoxSpec(kGroupBox1, {8, 8, 217, 65}, "Import"),
        GroupBoxSpec(kGroupBox2, {8, 80, 217, 177}, "Export"),
        ButtonSpec(kButton1, Inside(import, {24, 24, 169, 25}), "Import from Anysee Viewer").Default(),
        LabelSpec(kLabel1, Inside(exportBox, {16, 24, 43, 13}), "Network:"),
        ComboBoxSpec(kComboBox1, Inside(exportBox, {16, 40, 185, 21})),
        ButtonSpec(kButton3, Inside(exportBox, {24, 72, 169, 25}), "Create Anysee .tpl"),
        ButtonSpec(kButton4, Inside(exportBox, {24, 104, 169, 25}), "Create Digital Everywhere .reg"),
        ButtonSpec(kButton6, Inside(exportBox, {24, 136, 169, 25}), "Create DVBLogic .ini"),
        ButtonSpec(kButton2, {88, 264, 65, 25}, "&About"),
        ButtonSpec(kButton7, {160, 264, 65, 25}, "E&xit").Default(),
        LabelSpec(kLabel4, {240, 16, 115, 13}, "Active broadcast system"),
        StaticTextSpec(kStaticText3, {240, 32, 153, 17}, "-").Centred().WithBorder(Border::Sunken),
        LabelSpec(kLabel2, {240, 56, 104, 13}, "Active transponderlist:"),
        StaticTextSpec(kStaticText1, {240, 72, 153, 17}, "-").Centred().WithBorder(Border::Sunken),
        LabelSpec(kLabel3, {240, 96, 63, 13}, "CNO version:"),
        StaticTextSpec(kStaticText2, {240, 112, 153, 17}, "-").Centred().WithBorder(Border::Sunken),
        ButtonSpec(kButton5, {296, 144, 41, 25}, ".csv").NoTabStop(),
        PanelSpec(kPanel1, {0, 288, 9, 9}),
    };
}
