/*
 * Composes the main window's texts and keeps them small enough for a message box. ImportSummary
 * cuts long names through SummaryName; ShortenLongWords then works on the finished text, as
 * TFMain::Message applies it to each message. Lengths are counted in bytes, and cuts are left to
 * helpers that know the code page.
 */
#include "app/maintexts.h"

// The id keeps networks of the same name apart in the box.
std::string NetworkItemText(const cNetwork& network)
{
    return network.GetName() + " (" + std::to_string(network.GetNetworkId()) + ")";
}

namespace {

// The summary shows a name whole up to the 200 characters of the Viewer's own
// name fields; a longer one is cut there and marked, so that the box stays
// within the screen (the network box and the files keep the name whole).
constexpr std::size_t kSummaryNameLength = 200;

std::string SummaryName(const std::string& name, const sAnsiCodePage& codePage)
{
    // A name of 200 bytes stays whole; one of 201 is cut and gets the dots.
    return name.size() <= kSummaryNameLength ? name : LeadingCharacters(name, kSummaryNameLength, codePage) + "...";
}

} // namespace

std::string ImportSummary(const cChannelList& channelList, const sAnsiCodePage& codePage, const std::string& fileName)
{
    // This line's closing "\r" and the one that opens each network's line together make the empty
    // line between them.
    std::string summary = std::to_string(channelList.GetNetworkCount()) + " Network(s) found (" +
                          channelList.GetSourceName() + ")" + (fileName.empty() ? "" : " in " + fileName) + "\r";
    for (unsigned i = 0; i < channelList.GetNetworkCount(); ++i) {
        const cNetwork* network = channelList.GetNetwork(i);
        summary += "\r" + std::to_string(network->GetNetworkId()) + ": " + SummaryName(network->GetName(), codePage) +
                   ", " + std::to_string(network->GetChannelCount()) + " channel(s) on " +
                   std::to_string(network->GetTransportStreamCount()) + " transponder(s)";
    }
    return summary;
}

// "No" leads to the save dialog in TFMain::Button3Click.
std::string OverwriteQuestion(const std::string& listName)
{
    return "Overwrite the currently active transponderlist (" + listName +
           ")?\r\rChoose \"No\" to use a different filename.";
}

std::string ShortenLongWords(const std::string& text, const sAnsiCodePage& codePage, std::size_t longest)
{
    std::string shortened;
    shortened.reserve(text.size());
    std::size_t wordStart = 0;
    for (;;) {
        const std::size_t wordBreak = FindFirstCharacterOf(text, " \t\r\n", codePage, wordStart);
        // Without a further break the word runs to the end of the text. Two breaks in a row give
        // an empty word, which adds nothing.
        const std::string word =
            text.substr(wordStart, wordBreak == std::string::npos ? std::string::npos : wordBreak - wordStart);
        if (word.size() > longest) {
            // With the default of 60, a word of 100 single-byte characters becomes 30 + 3 + 30 =
            // 63 bytes.
            shortened += LeadingCharacters(word, longest / 2, codePage) + "..." +
                         TrailingCharacters(word, longest / 2, codePage);
        } else {
            shortened += word;
        }
        if (wordBreak == std::string::npos) {
            return shortened;
        }
        // The break itself is copied unchanged, so the lines stay as composed. After a break at
        // the very end, wordStart equals the text's size, which substr accepts, and the next round
        // returns.
        shortened += text[wordBreak];
        wordStart = wordBreak + 1;
    }
}
