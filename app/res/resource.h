// Identifiers of the program: its resources (kelvarro.rc) and the controls of
// its two windows (GetDlgItem on the form). The program, the About window and
// the window driver of the tests all take them from here.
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

// About window "TFAbout".
enum : int {
    kAboutStaticText1 = 301, // "Kelvarro", large and bold
    kAboutStaticText2 = 302, // the version
    kAboutStaticText3 = 303, // the credit line
    kAboutStaticText4 = 304,
    kAboutStaticText5 = 305,
    kAboutStaticText6 = 306,
    kAboutLabel2 = 402, // web site
    kAboutLabel3 = 403, // forum
    kAboutLabel4 = 404, // e-mail
    kAboutImage1 = 701, // donation picture
};

#endif
