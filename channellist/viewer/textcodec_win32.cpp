#include "channellist/viewer/textcodec.h"

#include <windows.h>

#include <climits>
#include <string>

namespace {

// The conversions take int lengths: longer texts go in pieces. A piece ends
// before a lead byte or a high surrogate, so no character is cut (a piece
// of an ANSI text ends at a byte that IsDBCSLeadByteEx does not call a lead).
constexpr std::size_t kPiece = 1u << 20;

} // namespace

bool AnsiToUtf16(const sTextCodec& codec, const std::string& bytes, std::u16string& text)
{
    const UINT codePage = codec.ansiCodePage == 0 ? CP_ACP : codec.ansiCodePage;
    CPINFO info;
    if (!GetCPInfo(codePage, &info)) {
        return false;
    }
    text.clear();
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = bytes.size() - at < kPiece ? bytes.size() - at : kPiece;
        if (at + length < bytes.size()) {
            // Step back over lead bytes so that the piece ends on a whole character.
            std::size_t end = at;
            for (std::size_t i = at; i < at + length;) {
                const bool lead = info.MaxCharSize > 1 && IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[i]));
                i += lead ? 2 : 1;
                if (i <= at + length) {
                    end = i;
                }
            }
            length = end - at;
        }
        const int count = MultiByteToWideChar(codePage, 0, bytes.data() + at, static_cast<int>(length), nullptr, 0);
        if (count > 0) {
            std::wstring piece(static_cast<std::size_t>(count), L'\0');
            MultiByteToWideChar(codePage, 0, bytes.data() + at, static_cast<int>(length), &piece[0], count);
            text.append(piece.begin(), piece.end());
        }
        at += length;
    }
    return true;
}

bool CodePageAvailable(const sTextCodec& codec)
{
    CPINFO info;
    return GetCPInfo(codec.ansiCodePage == 0 ? CP_ACP : codec.ansiCodePage, &info) != FALSE;
}

sAnsiCodePage CodecLeadBytes(const sTextCodec& codec)
{
    CPINFO info;
    if (!GetCPInfo(codec.ansiCodePage == 0 ? CP_ACP : codec.ansiCodePage, &info)) {
        return sAnsiCodePage{};
    }
    return AnsiCodePageFromLeadBytes(info.LeadByte, sizeof info.LeadByte);
}

std::string Utf16ToNarrow(const std::u16string& text, const sTextCodec& codec)
{
    const UINT codePage = codec.ansiCodePage == 0 ? CP_ACP : codec.ansiCodePage;
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = text.size() - at < kPiece ? text.size() - at : kPiece;
        if (at + length < text.size() && text[at + length - 1] >= 0xD800 && text[at + length - 1] <= 0xDBFF) {
            --length; // keep a surrogate pair together
        }
        const std::wstring piece(text.begin() + static_cast<std::ptrdiff_t>(at),
                                 text.begin() + static_cast<std::ptrdiff_t>(at + length));
        const int count =
            WideCharToMultiByte(codePage, 0, piece.data(), static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        if (count > 0) {
            std::string converted(static_cast<std::size_t>(count), '\0');
            WideCharToMultiByte(codePage, 0, piece.data(), static_cast<int>(length), &converted[0], count, nullptr,
                                nullptr);
            out += converted;
        }
        at += length;
    }
    return out;
}
