#include "channellist/fileoutput/journal.h"

namespace {

const std::string kJournalStart = "kelvarro journal 1\n";
const std::string kScratchStart = "kelvarro scratch 1\n";

// "<key> <decimal>\n" at `at`, which moves past it.
bool TakeNumber(const std::string& bytes, std::size_t& at, const std::string& key, uint64_t& value)
{
    const std::string start = key + " ";
    if (bytes.compare(at, start.size(), start) != 0) {
        return false;
    }
    at += start.size();
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos || end == at || end - at > 19) {
        return false;
    }
    value = 0;
    for (; at < end; ++at) {
        if (bytes[at] < '0' || bytes[at] > '9') {
            return false;
        }
        value = value * 10 + static_cast<uint64_t>(bytes[at] - '0');
    }
    ++at;
    return true;
}

// "name <length>\n<name>\n" at `at`: a plain name in a folder.
bool TakeName(const std::string& bytes, std::size_t& at, std::string& name)
{
    uint64_t given = 0;
    if (!TakeNumber(bytes, at, "name", given) || given == 0 || bytes.size() - at <= given) {
        return false;
    }
    const auto length = static_cast<std::size_t>(given); // less than the bytes' size
    if (bytes[at + length] != '\n') {
        return false;
    }
    name = bytes.substr(at, length);
    at += length + 1;
    return name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

std::string NameLines(const std::string& name)
{
    return "name " + std::to_string(name.size()) + "\n" + name + "\n";
}

} // namespace

std::string JournalText(const sJournal& journal)
{
    return kJournalStart + "device " + std::to_string(journal.device) + "\nfile " + std::to_string(journal.file) +
           "\nlength " + std::to_string(journal.oldBytes.size()) + "\n" + NameLines(journal.name) + journal.oldBytes;
}

std::optional<sJournal> ReadJournal(const std::string& bytes)
{
    sJournal journal;
    uint64_t length = 0;
    std::size_t at = kJournalStart.size();
    if (bytes.compare(0, at, kJournalStart) != 0 || !TakeNumber(bytes, at, "device", journal.device) ||
        !TakeNumber(bytes, at, "file", journal.file) || !TakeNumber(bytes, at, "length", length) ||
        !TakeName(bytes, at, journal.name) || bytes.size() - at != length) {
        return std::nullopt;
    }
    journal.oldBytes = bytes.substr(at);
    return journal;
}

bool LooksLikeJournal(const std::string& bytes)
{
    return bytes.compare(0, kJournalStart.size(), kJournalStart) == 0;
}

std::string ScratchNoteText(const std::vector<std::string>& names)
{
    std::string text = kScratchStart;
    for (const std::string& name : names) {
        text += NameLines(name);
    }
    return text;
}

std::optional<std::vector<std::string>> ReadScratchNote(const std::string& bytes)
{
    std::size_t at = kScratchStart.size();
    if (bytes.compare(0, at, kScratchStart) != 0) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (at < bytes.size()) {
        std::string name;
        if (!TakeName(bytes, at, name)) {
            return std::nullopt;
        }
        names.push_back(name);
    }
    return names;
}
