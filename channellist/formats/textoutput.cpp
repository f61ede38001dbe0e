// Decimal number formatting of the exported files.
#include "channellist/formats/textoutput.h"

cTextOutput& cTextOutput::Unsigned(uint32_t value)
{
    // Written from the last digit back, then appended at once.
    char digits[10];
    char* first = digits + sizeof digits;
    do {
        *--first = static_cast<char>('0' + value % 10u);
        value /= 10u;
    } while (value != 0);
    content.append(first, static_cast<std::size_t>(digits + sizeof digits - first));
    return *this;
}

cTextOutput& cTextOutput::Signed(int32_t value)
{
    if (value < 0) {
        content += '-';
        // Negate in unsigned arithmetic so that INT32_MIN has a magnitude too.
        return Unsigned(0u - static_cast<uint32_t>(value));
    }
    return Unsigned(static_cast<uint32_t>(value));
}

cTextOutput& cTextOutput::InLine(const std::string& text)
{
    for (char c : text) {
        content += c == '\r' || c == '\n' ? ' ' : c;
    }
    return *this;
}
