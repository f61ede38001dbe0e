// The conversions that are the same on every system.
#include "channellist/viewer/textcodec.h"

namespace {

constexpr unsigned kUtf8 = 65001;
constexpr char32_t kReplacement = 0xFFFD;

// Writes the lead byte, whose high bits tell the length, then six bits per following byte. The
// shift binds before the OR: U+20AC gives 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C, that is E2 82 AC.
// Surrogates are not filtered here; the caller must replace them first.
void AppendUtf8(std::string& out, char32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | point >> 6);
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | point >> 12);
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | point >> 18);
        out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool IsAscii(const std::string& text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The code page of `codec` when it is known here to be one of single bytes
// that convert byte by byte; 0 otherwise. The converters of 1255 and 1258
// join a letter with the accent after it; the system's own code page on
// Windows is not looked into.
unsigned ByteByByteCodePage(const sTextCodec& codec)
{
#ifdef _WIN32
    const unsigned codePage = codec.ansiCodePage;
#else
    const unsigned codePage = codec.ansiCodePage == 0 ? kDefaultAnsiCodePage : codec.ansiCodePage;
#endif
    if (codePage == 0 || codePage == kUtf8 || codePage == 1255 || codePage == 1258 ||
        !CodecLeadBytes(sTextCodec{codePage}).leadBytes.empty()) {
        return 0;
    }
    return codePage;
}

// The UTF-8 of the 128 bytes above ASCII of one such code page, made once:
// a tuning file converts every channel's name.
class cUpperBytesInUtf8 {
public:
    // False when the code page is not available.
    bool Convert(unsigned codePage, const std::string& text, std::string& out)
    {
        if (codePage != madeFor && !Make(codePage)) {
            return false;
        }
        out.clear();
        out.reserve(text.size() + text.size() / 2);
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) {
                out += c;
            } else {
                out += upper[byte - 0x80];
            }
        }
        return true;
    }

private:
    bool Make(unsigned codePage)
    {
        madeFor = 0;
        for (unsigned byte = 0x80; byte < 0x100; ++byte) {
            std::u16string wide;
            if (!AnsiToUtf16(sTextCodec{codePage}, std::string(1, static_cast<char>(byte)), wide)) {
                return false;
            }
            upper[byte - 0x80] = Utf16ToUtf8(wide);
        }
        madeFor = codePage;
        return true;
    }

    unsigned madeFor = 0;
    std::string upper[0x80];
};

} // namespace

std::string Utf16ToUtf8(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // A pair carries ten bits in each half above 0x10000: D83D DE00 gives 0x10000 + 0xF400
            // + 0x200 = U+1F600. The extra increment below skips the low half, which would
            // otherwise be written again as a lone surrogate.
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

// Most texts are ASCII, which every code page the program takes holds as
// UTF-8 does: they pass unconverted.
std::string NarrowToUtf8(const sTextCodec& codec, const std::string& text)
{
    if (IsAscii(text) || codec.ansiCodePage == kUtf8) {
        return text;
    }
    if (const unsigned codePage = ByteByByteCodePage(codec)) {
        static thread_local cUpperBytesInUtf8 table;
        std::string converted;
        if (table.Convert(codePage, text, converted)) {
            return converted;
        }
    }
    std::u16string wide;
    if (!AnsiToUtf16(codec, text, wide)) {
        return text;
    }
    return Utf16ToUtf8(wide);
}

std::string Utf8ToNarrow(const sTextCodec& codec, const std::string& text)
{
    std::u16string wide;
    // The same shortcuts as in NarrowToUtf8, but the text is decoded as UTF-8 here; the codec's
    // own code page is used only for the way back.
    if (IsAscii(text) || codec.ansiCodePage == kUtf8 || !AnsiToUtf16(sTextCodec{kUtf8}, text, wide)) {
        return text;
    }
    return Utf16ToNarrow(wide, codec);
}
