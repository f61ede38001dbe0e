// Decimal number formatting of the exported files.
#include "channellist/formats/textoutput.h"

cTextOutput& cTextOutput::Unsigned(uint32_t value)
{
    char digits[10];
    unsigned count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10u);
        value /= 10u;
    } while (value != 0);
    while (count > 0) {
        content += digits[--count];
    }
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
