// Identifiers of the program: its resources (kelvarro.rc) and the controls of
// its two windows (GetDlgItem on the form). The program and the window driver
// of the tests take them from here; the About window is handed the resources
// it shows.
#pragma once

// Resources.
#define IDI_KELVARRO 1 // application icon
#define IDB_DONATE 101 // the About window's donation button, 110x23, 24-bit

#ifndef RC_INVOKED

// Main window "TFMain".
enum : int {
    kButton1 = 101, // "Import from Anysee Viewer"
    kButton2 = 102, // "&About"
    kButton3 = 103, // "Create Anysee .tpl"
    kButton4 = 104, // "Create Digital Everywhere .reg"
    kButton5 = 105, // ".csv"
    kButton6 = 106, // "Create DVBLogic .ini"
    kButton7 = 107, // "E&xit"
    kComboBox1 = 201,
    kStaticText1 = 301, // active transponder list
    kStaticText2 = 302, // CNO version
    kStaticText3 = 303, // active broadcast system
    kLabel1 = 401,
    kLabel2 = 402,
    kLabel3 = 403,
    kLabel4 = 404,
    kGroupBox1 = 501,
    kGroupBox2 = 502,
    kPanel1 = 601,
};

// About window "TFAbout": its controls' identifiers are its own.
#include "winsupport/about/aboutids.h"

#endif
