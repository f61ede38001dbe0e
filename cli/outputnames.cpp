/*
 * Builds file and section names from network names, which are bytes in the scan's code page.
 * CollectionName and NetworkFileName both clean the name with FileNamePart first and fall back to
 * the id when nothing is left of it.
 */
#include "cli/outputnames.h"

#include <cstring>

std::string FileNamePart(const std::string& name, const sAnsiCodePage& codePage)
{
    std::string part;
    part.reserve(name.size());
    std::size_t kept = 0; // the length without full stops at the end
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t size = CharacterSize(name, at, codePage);
        const char c = name[at];
        // Where char is signed, bytes from 0x80 up are negative and would fail the test against
        // 0x20, so accented letters would be lost.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (size > 1) {
            part.append(name, at, size);
        } else if (c == ' ') {
            part += '_';
        } else if (byte >= 0x20 && byte != 0x7F && std::strchr("/\\:*?\"<>|[]", c) == nullptr) {
            part += c;
        }
        kept = size > 1 || (c != '.' && part.size() > kept) ? part.size() : kept;
        at += size;
    }
    part.resize(kept);
    return part;
}

std::string CollectionName(bool cable, const std::string& country, const std::string& networkName, int32_t networkId,
                           bool addId, const sAnsiCodePage& codePage)
{
    const std::string part = FileNamePart(networkName, codePage);
    const std::string id = std::to_string(networkId);
    // An empty part wins over `addId`: the name is then "1234", not "-1234".
    const std::string name = part.empty() ? id : addId ? part + "-" + id : part;
    return std::string(cable ? "dvb-c/" : "dvb-t/") + country + "-" + name;
}

std::string NetworkFileName(const std::string& networkName, int32_t networkId, const std::string& extension,
                            const sAnsiCodePage& codePage)
{
    const std::string part = FileNamePart(networkName, codePage);
    const std::string id = std::to_string(networkId);
    // The id is part of the name even when no other network shares it, so there is no `addId`
    // here.
    return (part.empty() ? id : part + "-" + id) + "." + extension;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61); bytes outside A to Z must match
        // exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}
