// Identifiers of the program's resources (kelvarro.rc).
#pragma once

#define IDI_KELVARRO 1   // application icon
#define IDB_DONATE 101   // the About window's donation button, 110x23, 24-bit
