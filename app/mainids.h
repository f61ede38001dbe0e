// Control ids of the main window (GetDlgItem).
#pragma once

enum : int {
    kButton1 = 101,  // Import from Anysee Viewer
    kButton2 = 102,  // About
    kButton3 = 103,  // .tpl
    kButton4 = 104,  // .reg
    kButton5 = 105,  // .csv
    kButton6 = 106,  // .ini
    kButton7 = 107,  // Exit
    kComboBox1 = 201,
    kStaticText1 = 301,
    kStaticText2 = 302,
    kStaticText3 = 303,
    kLabel1 = 401,
    kLabel2 = 402,
    kLabel3 = 403,
    kLabel4 = 404,
    kGroupBox1 = 501,
    kGroupBox2 = 502,
    kPanel1 = 601,
};
