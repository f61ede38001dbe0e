// The name lists of a list of formats: kelvarro-cli's
// messages and input, never the window's (kept apart from formattable.cpp so
// that the window does not link them).
#include "channellist/formats/formattable.h"

std::string FormatNames(const FormatList& formats, const std::function<bool(const sExportFormat&)>& which,
                        const char* last)
{
    std::vector<const char*> names;
    for (const sExportFormat& format : formats) {
        if (!which || which(format)) {
            names.push_back(format.name);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? last : ", ") + std::string(names[i]);
    }
    return text;
}
