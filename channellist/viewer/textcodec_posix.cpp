#include "channellist/viewer/textcodec.h"

#include <iconv.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

constexpr unsigned kDefaultAnsiCodePage = 1252;
constexpr char16_t kReplacement = 0xFFFD;

std::string IconvName(unsigned codePage)
{
    return codePage == 65001 ? std::string("UTF-8") : "CP" + std::to_string(codePage);
}

// An iconv conversion descriptor, closed with its owner.
class cIconv {
public:
    cIconv(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~cIconv()
    {
        if (IsOpen()) {
            iconv_close(cd);
        }
    }
    cIconv(const cIconv&) = delete;
    cIconv& operator=(const cIconv&) = delete;

    bool IsOpen() const { return cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return cd; }

private:
    iconv_t cd;
};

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

} // namespace

bool AnsiToUtf16(const sTextCodec& codec, const std::string& bytes, std::u16string& text)
{
    const unsigned codePage = codec.ansiCodePage == 0 ? kDefaultAnsiCodePage : codec.ansiCodePage;
    cIconv converter("UTF-16LE", IconvName(codePage).c_str());
    if (!converter.IsOpen()) {
        return false;
    }
    text.clear();
    text.reserve(bytes.size());
    // Converted in pieces through a fixed buffer; an undefined or cut sequence
    // becomes U+FFFD and the conversion goes on after its first byte.
    std::vector<char> buffer(8192);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t result = iconv(converter.Get(), &in, &inLeft, &out, &outLeft);
        const int error = errno;
        for (const char* unit = buffer.data(); unit + 1 < out; unit += 2) {
            text +=
                static_cast<char16_t>(static_cast<unsigned char>(unit[0]) | static_cast<unsigned char>(unit[1]) << 8);
        }
        if (result == static_cast<std::size_t>(-1) && error != E2BIG) {
            text += kReplacement;
            ++in;
            --inLeft;
            iconv(converter.Get(), nullptr, nullptr, nullptr, nullptr); // back to the initial state
        }
    }
    return true;
}

std::string Utf16ToNarrow(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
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
