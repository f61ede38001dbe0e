/*
 * Turns bytes from outside into text that a terminal prints without acting on it. Shown walks the
 * text once and either copies what it finds or hands it to AppendEscaped; where the console reads
 * UTF-8, Utf8Length tells it where a character ends. ShownText and ShownMessage differ only in
 * whether a line feed survives. The two predicates use the same decoder and change nothing.
 */
#include "cli/terminaltext.h"

#include <cstdint>

namespace {

// Only the low eight bits are written, so a caller passes a byte or a code up to 0x9F. 0x1B gives
// \x1B: the high half is 1, the low half 11, the digit B.
void AppendEscaped(std::string& shown, uint32_t code)
{
    static const char digits[] = "0123456789ABCDEF";
    shown += "\\x";
    shown += digits[(code >> 4) & 0xFu];
    shown += digits[code & 0xFu];
}

// The length of the UTF-8 character at `at`, 0 when the bytes there are not
// one (a stray continuation byte, a cut or overlong sequence, a surrogate).
std::size_t Utf8Length(const std::string& text, std::size_t at, uint32_t& code)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    uint32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    // The lead byte alone does not rule out overlong forms: E0 80 80 decodes to 0, below the
    // minimum 0x800.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

std::string Shown(const std::string& text, bool utf8, bool keepLineFeeds)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80 || !utf8) {
            const bool control = (c < 0x20 && c != '\t' && !(keepLineFeeds && c == '\n')) || c == 0x7F;
            if (control) {
                AppendEscaped(shown, c);
            } else {
                shown += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        uint32_t code = 0;
        const std::size_t length = Utf8Length(text, i, code);
        // Only one byte is consumed, so that reading resumes at the next: E2 82 41 is shown as
        // \xE2\x82A.
        if (length == 0) {
            AppendEscaped(shown, c);
            ++i;
        } else if (code <= 0x9F) {
            AppendEscaped(shown, code);
            i += length;
        } else {
            shown.append(text, i, length);
            i += length;
        }
    }
    return shown;
}

} // namespace

std::string ShownText(const std::string& text, bool utf8)
{
    return Shown(text, utf8, false);
}

std::string ShownMessage(const std::string& text, bool utf8)
{
    return Shown(text, utf8, true);
}

bool HoldsControlCharacter(const std::string& text, bool utf8)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t code = 0;
        // Stepping by single bytes is enough: a continuation byte inside a longer character is no
        // lead byte, so Utf8Length gives 0 there.
        if ((c < 0x20 && c != '\t') || c == 0x7F || (utf8 && Utf8Length(text, i, code) == 2 && code <= 0x9F)) {
            return true;
        }
    }
    return false;
}

bool IsUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        uint32_t code = 0;
        const std::size_t length = static_cast<unsigned char>(text[i]) < 0x80 ? 1 : Utf8Length(text, i, code);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}
