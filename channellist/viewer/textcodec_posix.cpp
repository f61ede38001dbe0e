#include "channellist/viewer/textcodec.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr unsigned kUtf8 = 65001;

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

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

unsigned CodePageOf(const sTextCodec& codec)
{
    return codec.ansiCodePage == 0 ? kDefaultAnsiCodePage : codec.ansiCodePage;
}

// The converter from UTF-16 to the last code page asked for, kept: the
// import converts every name and value of a scan.
cIconv& NarrowConverter(unsigned codePage)
{
    static thread_local unsigned openFor = 0;
    static thread_local std::unique_ptr<cIconv> converter;
    if (!converter || openFor != codePage) {
        converter = std::make_unique<cIconv>(IconvName(codePage).c_str(), "UTF-16LE");
        openFor = codePage;
    }
    return *converter;
}

// What iconv made of single UTF-16 units (not surrogates) in one code page,
// kept: a scan's names hold the same few letters over and over, and iconv
// costs a call of its own for each. At most kMaxBytes bytes a character
// (two in every ANSI code page).
class cNarrowUnits {
public:
    static constexpr std::size_t kMaxBytes = 3;
    struct sUnit {
        unsigned char size = 0; // 0: not converted yet
        bool failed = false;    // the code page lacks it
        char bytes[kMaxBytes] = {};
    };

    sUnit& Of(unsigned codePage, char16_t unit)
    {
        if (!units || codePage != madeFor) {
            units = std::make_unique<sUnit[]>(0x10000);
            madeFor = codePage;
        }
        return units[unit];
    }

private:
    std::unique_ptr<sUnit[]> units;
    unsigned madeFor = 0;
};

// One character (one unit, or a surrogate pair) through iconv: false when
// the code page lacks it.
bool ConvertCharacter(unsigned codePage, const char16_t* units, std::size_t count, std::string& out)
{
    cIconv& converter = NarrowConverter(codePage);
    char in[4];
    for (std::size_t i = 0; i < count; ++i) {
        in[2 * i] = static_cast<char>(units[i] & 0xFF);
        in[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    char converted[16];
    char* inAt = in;
    std::size_t inLeft = 2 * count;
    char* outAt = converted;
    std::size_t outLeft = sizeof converted;
    const bool ok = converter.IsOpen() &&
                    iconv(converter.Get(), &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1) &&
                    inLeft == 0;
    if (converter.IsOpen()) {
        iconv(converter.Get(), nullptr, nullptr, nullptr, nullptr); // back to the initial state
    }
    if (ok) {
        out.append(converted, static_cast<std::size_t>(outAt - converted));
    }
    return ok;
}

// The converter from the last code page asked for to UTF-16, kept like the
// one above: the tuning files' writers convert every channel's name.
cIconv& WideConverter(unsigned codePage)
{
    static thread_local unsigned openFor = 0;
    static thread_local std::unique_ptr<cIconv> converter;
    if (!converter || openFor != codePage) {
        converter = std::make_unique<cIconv>("UTF-16LE", IconvName(codePage).c_str());
        openFor = codePage;
    }
    return *converter;
}

} // namespace

bool AnsiToUtf16(const sTextCodec& codec, const std::string& bytes, std::u16string& text)
{
    cIconv& converter = WideConverter(CodePageOf(codec));
    if (!converter.IsOpen()) {
        return false;
    }
    iconv(converter.Get(), nullptr, nullptr, nullptr, nullptr); // from the initial state
    text.clear();
    text.reserve(bytes.size());
    // Converted in pieces through a fixed buffer; an undefined or cut sequence
    // becomes U+FFFD and the conversion goes on after its first byte.
    char buffer[8192];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter.Get(), &in, &inLeft, &out, &outLeft);
        const int error = errno;
        for (const char* unit = buffer; unit + 1 < out; unit += 2) {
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

bool CodePageAvailable(const sTextCodec& codec)
{
    return cIconv("UTF-16LE", IconvName(CodePageOf(codec)).c_str()).IsOpen();
}

// The lead bytes Windows gives for its double-byte ANSI code pages.
sAnsiCodePage CodecLeadBytes(const sTextCodec& codec)
{
    switch (CodePageOf(codec)) {
    case 932: return sAnsiCodePage{{{0x81, 0x9F}, {0xE0, 0xFC}}};
    case 936:
    case 949:
    case 950: return sAnsiCodePage{{{0x81, 0xFE}}};
    default: return sAnsiCodePage{};
    }
}

std::string Utf16ToNarrow(const std::u16string& text, const sTextCodec& codec)
{
    const unsigned codePage = CodePageOf(codec);
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    // ASCII goes through as it is; the rest character by character through
    // iconv, '?' for what the code page lacks (a lone surrogate included).
    while (at < text.size()) {
        const char16_t unit = text[at];
        if (unit < 0x80) {
            out += static_cast<char>(unit);
            ++at;
            continue;
        }
        const std::size_t units = IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]) ? 2 : 1;
        if (codePage == kUtf8) {
            out += Utf16ToUtf8(text.substr(at, units));
            at += units;
            continue;
        }
        if (units == 1) {
            static thread_local cNarrowUnits known;
            cNarrowUnits::sUnit& converted = known.Of(codePage, unit);
            if (converted.size == 0 && !converted.failed) {
                std::string bytes;
                converted.failed = !ConvertCharacter(codePage, &unit, 1, bytes);
                if (!converted.failed && bytes.size() <= cNarrowUnits::kMaxBytes) {
                    bytes.copy(converted.bytes, bytes.size());
                    converted.size = static_cast<unsigned char>(bytes.size());
                }
                if (converted.size == 0 && !converted.failed) { // longer than kept: converted each time
                    out += bytes;
                    at += units;
                    continue;
                }
            }
            if (converted.failed) {
                out += '?';
            } else {
                out.append(converted.bytes, converted.size);
            }
            at += units;
            continue;
        }
        if (!ConvertCharacter(codePage, text.data() + at, units, out)) {
            out += '?';
        }
        at += units;
    }
    return out;
}
