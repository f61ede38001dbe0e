// Image: a bitmap from the program's resources in a "STATIC" (SS_BITMAP),
// stretched to the designed size, with a hand cursor; reports clicks. The
// image owns its bitmap. A missing resource leaves the image empty.
#pragma once

#include <functional>

#include "winlib/control.h"

namespace winlib {

class Image : public Control {
public:
    Image(HWND parent, const ControlArgs& args);
    ~Image() override;

    bool HasPicture() const { return bitmap != nullptr; }

    std::function<void()> onClick;

    void OnCommand(WORD notification) override;
    bool HasHandCursor() const override { return true; }

private:
    HBITMAP bitmap;
};

} // namespace winlib
