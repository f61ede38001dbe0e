// Shell helpers of the main window.
#pragma once

#include <string>

// The current user's desktop folder; "C:\" when the system does not tell it.
std::string DesktopFolder();

// The text in capitals, by the rules of the ANSI code page.
std::string UpperCaseAnsi(std::string text);
