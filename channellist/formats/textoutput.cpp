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
    return Append(first, static_cast<std::size_t>(digits + sizeof digits - first));
}

cTextOutput& cTextOutput::Signed(int32_t value)
{
    if (value < 0) {
        Char('-');
        // Negate in unsigned arithmetic so that INT32_MIN has a magnitude too.
        return Unsigned(0u - static_cast<uint32_t>(value));
    }
    return Unsigned(static_cast<uint32_t>(value));
}

cTextOutput& cTextOutput::InLine(const std::string& text)
{
    for (char c : text) {
        Char(c == '\r' || c == '\n' ? ' ' : c);
    }
    return *this;
}
