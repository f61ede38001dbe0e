#include "channellist/viewer/regfilelines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t kPieceSize = 65536;
constexpr unsigned kUtf8CodePage = 65001;

bool IsAscii(const std::string& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether `bytes` is well-formed UTF-8: no stray or missing continuation
// byte, no overlong form, no surrogate, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[at]);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF; // the range of the byte after the lead
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // The leads C0 and C1 are left out, as they could only begin overlong forms of ASCII
            // characters.
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            // After ED the next byte ends at 9F, since ED A0 80 would already be the surrogate
            // U+D800. The narrowed range applies to this one byte; later ones may be anything from
            // 80 to BF.
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (bytes.size() - at < length) {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            const unsigned char next = static_cast<unsigned char>(bytes[at + i]);
            if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
                return false;
            }
        }
        at += length;
    }
    return true;
}

// Which byte of a char16_t in memory holds its high bits on this machine.
const std::size_t kHostHighByte = [] {
    const char16_t unit = 0x0100;
    unsigned char bytes[2] = {};
    std::memcpy(bytes, &unit, sizeof bytes);
    return bytes[1] == 1 ? std::size_t(1) : std::size_t(0);
}();

// Whether one of the four 16-bit units of `word` is zero (an exact answer:
// a wrong lane is only ever flagged above a zero one).
bool HasZeroUnit(uint64_t word)
{
    return ((word - 0x0001000100010001u) & ~word & 0x8000800080008000u) != 0;
}

std::string LineTooLongText()
{
    return "the line is longer than " + std::to_string(kMaxRegFileLineBytes >> 20) +
           " MiB, which no export of the Viewer's keys holds; the file is read no further";
}

} // namespace

std::string CodePageMissingText(const sTextCodec& codec)
{
    return "the code page " + std::to_string(codec.ansiCodePage) + " is not available on this system";
}

cRegFileLines::cRegFileLines(cByteSource& source_, const sTextCodec& codec_) : source(source_), codec(codec_)
{}

// Returns false so that a caller can record the failure and leave in one statement.
bool cRegFileLines::Fail(int line, const std::string& text)
{
    failureLine = line;
    failureText = text;
    return false;
}

bool cRegFileLines::Refill()
{
    if (atEnd || Failed()) {
        return false;
    }
    if (units.empty()) {
        units.resize(kPieceSize / 2);
    }
    // What stays is at most the start of a byte order mark, or a byte of half
    // a UTF-16 character.
    const std::size_t kept = filled - position;
    std::memmove(Bytes(), Bytes() + position, kept);
    position = 0;
    std::size_t got = 0;
    const bool read = source.Read(Bytes() + kept, units.size() * 2 - kept, got);
    filled = kept + got;
    if (!read) {
        return Fail(lineNumber + 1, source.FailureText());
    }
    atEnd = got == 0;
    return !atEnd;
}

bool cRegFileLines::Start()
{
    while (filled < 3 && Refill()) {
    }
    if (Failed()) {
        return false;
    }
    const auto startsWith = [this](const char* mark, std::size_t size) {
        return filled >= size && std::equal(mark, mark + size, Bytes());
    };
    if (startsWith("\xFF\xFE", 2)) {
        encoding = eRegFileEncoding::kUtf16;
        position = 2;
        return true;
    }
    if (startsWith("\xFE\xFF", 2)) {
        encoding = eRegFileEncoding::kUtf16BigEndian;
        position = 2;
        return true;
    }
    // Without a byte order mark, UTF-16 shows in the header's first letter,
    // an ASCII letter beside a zero byte ('W' of "Windows ...", 'R' of "REGEDIT4").
    const auto isLetter = [](char byte) { return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'); };
    if (filled >= 2 && isLetter(Bytes()[0]) && Bytes()[1] == '\0') {
        encoding = eRegFileEncoding::kUtf16;
        return true;
    }
    if (filled >= 2 && Bytes()[0] == '\0' && isLetter(Bytes()[1])) {
        encoding = eRegFileEncoding::kUtf16BigEndian;
        return true;
    }
    if (startsWith("\xEF\xBB\xBF", 3)) {
        encoding = eRegFileEncoding::kUtf8;
        position = 3;
        return true;
    }
    std::u16string probe;
    if (!AnsiToUtf16(codec, std::string(), probe)) {
        return Fail(0, CodePageMissingText(codec));
    }
    return true;
}

void cRegFileLines::TakeCodePage()
{
    // An encoding fixed by a byte order mark is kept.
    if (encoding == eRegFileEncoding::kUtf8OrCodePage) {
        encoding = eRegFileEncoding::kCodePage;
    }
}

bool cRegFileLines::Next(std::u16string_view& line)
{
    if (Failed()) {
        return false;
    }
    if (!started) {
        started = true;
        if (!Start()) {
            return false;
        }
    }
    const bool utf16 = encoding == eRegFileEncoding::kUtf16 || encoding == eRegFileEncoding::kUtf16BigEndian;
    // The byte of each unit that holds its high bits, in UTF-16.
    const std::size_t high = encoding == eRegFileEncoding::kUtf16BigEndian ? 0 : 1;
    const std::size_t unitSize = utf16 ? 2 : 1;
    if (utf16 && lineFeeds == 0) {
        // Four line feeds and four carriage returns as the file's bytes hold them.
        const char lf[] = {'\n', '\0', '\n', '\0', '\n', '\0', '\n', '\0'};
        const char cr[] = {'\r', '\0', '\r', '\0', '\r', '\0', '\r', '\0'};
        const std::size_t shift = high == 0 ? 1 : 0; // big-endian: the zero byte first
        char lfBytes[sizeof lf] = {};
        char crBytes[sizeof cr] = {};
        std::memcpy(lfBytes + shift, lf, sizeof lf - shift);
        std::memcpy(crBytes + shift, cr, sizeof cr - shift);
        std::memcpy(&lineFeeds, lfBytes, sizeof lineFeeds);
        std::memcpy(&carriageReturns, crBytes, sizeof carriageReturns);
    }
    joined.clear();
    raw.clear();
    bool any = false;
    for (;;) {
        if (filled - position < unitSize) {
            if (Refill()) {
                continue;
            }
            if (Failed()) {
                return false;
            }
            oddByte = position < filled;
            position = filled;
            if (!any) {
                return false;
            }
            lineEnded = false;
            ++lineNumber;
            if (!Decode()) {
                return false;
            }
            line = joined;
            return true;
        }
        // The units up to the next line end, taken in at once.
        const std::size_t begin = position;
        char16_t unit = 0;
        if (utf16) {
            const std::size_t end = position + (filled - position) / 2 * 2;
#if defined(__SSE2__)
            // Eight units at a time where the processor compares them at once
            // (every x86-64): up to the first unit that is a CR or LF.
            const __m128i lf = _mm_set1_epi16(static_cast<short>(lineFeeds & 0xFFFFu));
            const __m128i cr = _mm_set1_epi16(static_cast<short>(carriageReturns & 0xFFFFu));
            for (; end - position >= sizeof(__m128i); position += sizeof(__m128i)) {
                const __m128i units16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Bytes() + position));
                const int ends =
                    _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(units16, lf), _mm_cmpeq_epi16(units16, cr)));
                if (ends != 0) {
                    position += static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(ends)));
                    break;
                }
            }
#endif
            // Four units at a time up to the word that holds a line end, then
            // unit by unit.
            for (; end - position >= sizeof(uint64_t); position += sizeof(uint64_t)) {
                uint64_t word = 0;
                std::memcpy(&word, Bytes() + position, sizeof word);
                if (HasZeroUnit(word ^ lineFeeds) || HasZeroUnit(word ^ carriageReturns)) {
                    break;
                }
            }
            for (; position < end; position += 2) {
                if (Bytes()[position + high] == '\0' &&
                    (Bytes()[position + 1 - high] == '\r' || Bytes()[position + 1 - high] == '\n')) {
                    unit = static_cast<char16_t>(Bytes()[position + 1 - high]);
                    break;
                }
            }
        } else {
            const char* const at = Bytes() + position;
            const char* end = at + (filled - position);
            const char* const lf = static_cast<const char*>(std::memchr(at, '\n', end - at));
            const char* const cr = static_cast<const char*>(std::memchr(at, '\r', (lf != nullptr ? lf : end) - at));
            end = cr != nullptr ? cr : lf != nullptr ? lf : end;
            position += static_cast<std::size_t>(end - at);
            unit = position < filled ? static_cast<char16_t>(Bytes()[position]) : 0;
        }
        const bool lineEnd = filled - position >= unitSize;
        // The usual line: whole in the piece, nothing of it taken before, in
        // this machine's byte order. It is handed on where it lies, uncopied.
        const bool inPlace = utf16 && lineEnd && !any && high == kHostHighByte && begin % 2 == 0;
        if (inPlace) {
            line = std::u16string_view(units.data() + begin / 2, (position - begin) / 2);
        } else if (utf16) {
            const std::size_t count = (position - begin) / 2;
            if (high == kHostHighByte && begin % 2 == 0) {
                joined.append(units.data() + begin / 2, count); // the file's byte order is this machine's
            } else {
                const std::size_t old = joined.size();
                joined.resize(old + count);
                const unsigned char* const bytes = reinterpret_cast<const unsigned char*>(Bytes() + begin);
                char16_t* const out = &joined[old];
                for (std::size_t i = 0; i < count; ++i) {
                    out[i] = static_cast<char16_t>(bytes[2 * i + 1 - high] | bytes[2 * i + high] << 8);
                }
            }
        } else {
            raw.append(Bytes() + begin, position - begin);
        }
        any = any || position > begin;
        if (!lineEnd) {
            if ((utf16 ? joined.size() * 2 : raw.size()) > kMaxRegFileLineBytes) {
                return Fail(lineNumber + 1, LineTooLongText());
            }
            continue;
        }
        position += unitSize;
        if (afterCarriageReturn && !any && unit == u'\n') {
            afterCarriageReturn = false; // the second half of CR LF
            continue;
        }
        afterCarriageReturn = unit == u'\r';
        // The LF of a CR LF taken at once when it is at hand.
        if (afterCarriageReturn && filled - position >= unitSize &&
            (utf16 ? Bytes()[position + high] == '\0' && Bytes()[position + 1 - high] == '\n'
                   : Bytes()[position] == '\n')) {
            position += unitSize;
            afterCarriageReturn = false;
        }
        lineEnded = true;
        ++lineNumber;
        if ((utf16 ? (inPlace ? line.size() : joined.size()) * 2 : raw.size()) > kMaxRegFileLineBytes) {
            return Fail(lineNumber, LineTooLongText());
        }
        if (!Decode()) {
            return false;
        }
        if (!inPlace) {
            line = joined;
        }
        return true;
    }
}

// A line of single bytes into `joined`, where Next's view of it lies.
bool cRegFileLines::Decode()
{
    if (encoding == eRegFileEncoding::kUtf16 || encoding == eRegFileEncoding::kUtf16BigEndian) {
        return true;
    }
    if (IsAscii(raw)) {
        joined.assign(raw.begin(), raw.end());
        return true;
    }
    if (encoding == eRegFileEncoding::kUtf8OrCodePage && !IsValidUtf8(raw)) {
        if (firstUtf8Line != 0) {
            return Fail(lineNumber, "this line is not UTF-8, while line " + std::to_string(firstUtf8Line) +
                                        " before it was read as UTF-8: the file mixes two encodings");
        }
        encoding = eRegFileEncoding::kCodePage;
    }
    if (encoding == eRegFileEncoding::kCodePage) {
        AnsiToUtf16(codec, raw, joined); // the code page was found available at the start
        return true;
    }
    if (firstUtf8Line == 0) {
        firstUtf8Line = lineNumber;
    }
    AnsiToUtf16(sTextCodec{kUtf8CodePage}, raw, joined);
    return true;
}
