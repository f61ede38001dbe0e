#include "winlib/image.h"

#include "winlib/dpi.h"

namespace winlib {

Image::Image(HWND parent, const ControlArgs& args)
    : Control(parent, args, "STATIC", SS_BITMAP | SS_NOTIFY | SS_CENTERIMAGE),
      bitmap(nullptr)
{
    if (args.pictureId != 0) {
        bitmap =
            static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(args.pictureId), IMAGE_BITMAP,
                                            Scale(args.bounds.width), Scale(args.bounds.height), LR_DEFAULTCOLOR));
    }
    if (bitmap != nullptr) {
        SendMessageA(Handle(), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
        // SS_BITMAP may have changed the size: keep the designed one.
        SetWindowPos(Handle(), nullptr, 0, 0, Scale(args.bounds.width), Scale(args.bounds.height),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

Image::~Image()
{
    // The window is gone by now (it dies with the form's window); the static
    // control never owned the bitmap.
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
    }
}

void Image::OnCommand(WORD notification)
{
    if (notification == STN_CLICKED && onClick) {
        onClick();
    }
}

} // namespace winlib
