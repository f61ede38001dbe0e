#include "app/maintexts.h"

#include <cstdio>

std::string NetworkItemText(const cNetwork& network)
{
    return network.GetName() + " (" + std::to_string(network.GetNetworkId()) + ")";
}

std::string DatedFileName(const std::string& networkName, int32_t networkId, const sLocalDate& date)
{
    char day[16];
    std::snprintf(day, sizeof day, "%04u%02u%02u", static_cast<unsigned>(date.year), static_cast<unsigned>(date.month),
                  static_cast<unsigned>(date.day));
    return networkName + "_" + std::to_string(static_cast<uint32_t>(networkId)) + "_" + day;
}

std::string OverwriteQuestion(const std::string& listName)
{
    return "Overwrite the currently active transponderlist (" + listName +
           ")?\r\rChoose \"No\" to use a different filename.";
}

std::string ShortenLongWords(const std::string& text, std::size_t longest)
{
    const char* const breaks = " \t\r\n";
    std::string shortened;
    shortened.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t wordStart = text.find_first_not_of(breaks, position);
        shortened.append(text, position, (wordStart == std::string::npos ? text.size() : wordStart) - position);
        if (wordStart == std::string::npos) {
            break;
        }
        std::size_t wordEnd = text.find_first_of(breaks, wordStart);
        if (wordEnd == std::string::npos) {
            wordEnd = text.size();
        }
        const std::size_t length = wordEnd - wordStart;
        if (length > longest) {
            const std::size_t kept = longest / 2;
            shortened.append(text, wordStart, kept);
            shortened += "...";
            shortened.append(text, wordEnd - kept, kept);
        } else {
            shortened.append(text, wordStart, length);
        }
        position = wordEnd;
    }
    return shortened;
}
