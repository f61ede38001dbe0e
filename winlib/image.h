// Image: a bitmap from the program's resources, drawn transparent and
// stretched to the designed size by an owner-drawn "STATIC"; hand cursor;
// reports clicks. As with a picture of the original window library, the
// colour of the bitmap's bottom-left pixel is the transparent one: there the
// form's background shows through, whatever the system's colours. The image
// owns its bitmap and the mask made from it. A missing resource leaves the
// image empty.
#pragma once

#include <functional>

#include "winlib/control.h"
#include "winlib/handles.h"

namespace winlib {

class Image : public Control {
public:
    Image(HWND parent, const ControlArgs& args, const Dpi& dpi);

    bool HasPicture() const { return picture.IsValid(); }

    std::function<void()> onClick;

    void OnCommand(WORD notification) override;
    // Draws the picture into rect of dc, leaving the transparent pixels alone.
    void Draw(HDC dc, const RECT& rect) override;
    bool HasHandCursor() const override { return true; }

private:
    BitmapHandle picture; // the transparent pixels made black
    BitmapHandle mask;    // monochrome: white where transparent
    SIZE size{0, 0};
};

} // namespace winlib
