// What the About window takes from the program: the resources it shows, and
// the identifiers of its controls (GetDlgItem on the form), which the program's
// own identifiers and the window driver of the tests take from here.
#pragma once

// The program's resources that the About window shows.
struct sAboutResources {
    int iconId = 0;            // the window's icon
    int donationPictureId = 0; // the donation button: a bitmap of 110x23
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
