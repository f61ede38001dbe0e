#include "winlib/font.h"

#include "winlib/exception.h"

namespace winlib {

Font::Font(const FontArgs& fontArgs, const Dpi& dpi) : args(fontArgs)
{
    LOGFONTA logFont{};
    logFont.lfHeight = dpi.Scale(args.height);
    logFont.lfWeight = args.bold ? FW_BOLD : FW_NORMAL;
    logFont.lfUnderline = args.underline ? TRUE : FALSE;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont.lfQuality = DEFAULT_QUALITY;
    logFont.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    // A face name has room for LF_FACESIZE - 1 characters; a longer name is no
    // font the system knows, so it is refused rather than shortened.
    if (args.name.size() >= LF_FACESIZE) {
        throw Exception("Invalid font name '" + args.name + "'");
    }
    args.name.copy(logFont.lfFaceName, args.name.size());
    handle.Reset(CreateFontIndirectA(&logFont));
    if (!handle) {
        throw Exception("Failed to create the font '" + args.name + "'");
    }
}

std::string FaceNameOf(HFONT font)
{
    LOGFONTA logFont{};
    if (font == nullptr || GetObjectA(font, sizeof logFont, &logFont) == 0) {
        return std::string();
    }
    return std::string(logFont.lfFaceName);
}

} // namespace winlib
