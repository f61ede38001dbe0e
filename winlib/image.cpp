#include "winlib/image.h"

namespace winlib {

namespace {

// Ternary raster operation "destination AND NOT source": keeps the
// destination where the source is black and makes it black where it is white.
constexpr DWORD kAndNotSource = 0x00220326;

} // namespace

Image::Image(HWND parent, const ControlArgs& args, const Dpi& dpi)
    : Control(parent, args, dpi, "STATIC", SS_OWNERDRAW | SS_NOTIFY)
{
    if (args.pictureId == 0) {
        return;
    }
    BitmapHandle loaded(static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(args.pictureId), IMAGE_BITMAP, 0, 0, 0)));
    BITMAP info{};
    if (!loaded || GetObjectA(loaded.Get(), sizeof info, &info) == 0) {
        return;
    }
    const CreatedDc pictureDc(CreateCompatibleDC(nullptr));
    const CreatedDc maskDc(CreateCompatibleDC(nullptr));
    BitmapHandle monochrome(CreateBitmap(info.bmWidth, info.bmHeight, 1, 1, nullptr));
    if (!pictureDc || !maskDc || !monochrome) {
        return;
    }
    {
        const SelectedObject pictureIn(pictureDc.Get(), loaded.Get());
        const SelectedObject maskIn(maskDc.Get(), monochrome.Get());
        // Copying colour to monochrome makes the background colour white and
        // everything else black: the mask.
        SetBkColor(pictureDc.Get(), GetPixel(pictureDc.Get(), 0, info.bmHeight - 1));
        BitBlt(maskDc.Get(), 0, 0, info.bmWidth, info.bmHeight, pictureDc.Get(), 0, 0, SRCCOPY);
        // The transparent pixels of the picture become black, so that OR-ing
        // the picture onto the masked background leaves the background there.
        SetBkColor(pictureDc.Get(), RGB(255, 255, 255));
        SetTextColor(pictureDc.Get(), RGB(0, 0, 0));
        BitBlt(pictureDc.Get(), 0, 0, info.bmWidth, info.bmHeight, maskDc.Get(), 0, 0, kAndNotSource);
    }
    picture = std::move(loaded);
    mask = std::move(monochrome);
    size = SIZE{info.bmWidth, info.bmHeight};
}

void Image::Draw(HDC dc, const RECT& rect)
{
    if (!picture) {
        return;
    }
    const CreatedDc sourceDc(CreateCompatibleDC(dc));
    if (!sourceDc) {
        return;
    }
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    {
        const SelectedObject maskIn(sourceDc.Get(), mask.Get());
        StretchBlt(dc, rect.left, rect.top, width, height, sourceDc.Get(), 0, 0, size.cx, size.cy, SRCAND);
    }
    {
        const SelectedObject pictureIn(sourceDc.Get(), picture.Get());
        StretchBlt(dc, rect.left, rect.top, width, height, sourceDc.Get(), 0, 0, size.cx, size.cy, SRCPAINT);
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    SetStretchBltMode(dc, oldMode);
}

void Image::OnCommand(WORD notification)
{
    HandleStaticClick(notification, onClick);
}

} // namespace winlib
