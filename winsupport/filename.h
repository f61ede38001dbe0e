#pragma once
// The base name of a file: what the writers put into a DVBLogic list and what
// the window library titles an application without a title of its own.
// Header only and portable, so that any library of any lane can use it.

#include <string>

// Last component of the path (after '\' or '/') without the extension from its last dot.
inline std::string GetBaseName(const std::string& path)
{
    const std::size_t separator = path.find_last_of("\\/");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}
