// Design tables: one ControlSpec per control of a form, in creation order.
// Positions and sizes are pixels at 96 dpi in the form's client coordinates
// (a control drawn inside a group box is placed in form coordinates too; see
// Inside()). Creation order is the tab order and the z-order: group boxes come
// first so that they stay behind the controls drawn on them.
//
//   const std::vector<ControlSpec> design = {
//       GroupBoxSpec(501, {8, 8, 217, 65}, "Import"),
//       ButtonSpec(101, Inside({8, 8}, {24, 24, 169, 25}), "Import").Default(),
//   };
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "winlib/font.h"

namespace winlib {

struct Rect96 {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Point96 {
    int left = 0;
    int top = 0;
};

// A rectangle given relative to a container at origin, in the container's parent's coordinates.
inline Rect96 Inside(Point96 origin, Rect96 rect)
{
    return Rect96{origin.left + rect.left, origin.top + rect.top, rect.width, rect.height};
}

enum class ControlKind { Button, GroupBox, Label, LinkLabel, StaticText, ComboBox, Panel, Image };
enum class TextAlign { Left, Center, Right };
enum class Border { None, Single, Sunken };

struct ControlSpec {
    ControlKind kind = ControlKind::Label;
    int id = 0;                      // the control's id (GetDlgItem)
    Rect96 bounds;
    std::string caption;
    TextAlign align = TextAlign::Left;
    Border border = Border::None;
    bool isDefault = false;          // buttons: pressed by Enter when no other button has the focus
    bool tabStop = true;             // buttons and combo boxes
    bool autoSize = true;            // labels: the size follows the text and the font
    int pictureId = 0;               // images: the bitmap resource
    std::optional<FontSpec> font;    // none: the form's font

    ControlSpec& Default() { isDefault = true; return *this; }
    ControlSpec& NoTabStop() { tabStop = false; return *this; }
    ControlSpec& Centred() { align = TextAlign::Center; return *this; }
    ControlSpec& RightAligned() { align = TextAlign::Right; return *this; }
    ControlSpec& WithBorder(Border b) { border = b; return *this; }
    ControlSpec& FixedSize() { autoSize = false; return *this; }
    ControlSpec& WithFont(const FontSpec& f) { font = f; return *this; }
    ControlSpec& Picture(int resourceId) { pictureId = resourceId; return *this; }
};

inline ControlSpec MakeSpec(ControlKind kind, int id, Rect96 bounds, std::string caption)
{
    ControlSpec spec;
    spec.kind = kind;
    spec.id = id;
    spec.bounds = bounds;
    spec.caption = std::move(caption);
    return spec;
}

inline ControlSpec ButtonSpec(int id, Rect96 b, std::string caption) { return MakeSpec(ControlKind::Button, id, b, std::move(caption)); }
inline ControlSpec GroupBoxSpec(int id, Rect96 b, std::string caption) { return MakeSpec(ControlKind::GroupBox, id, b, std::move(caption)); }
inline ControlSpec LabelSpec(int id, Rect96 b, std::string caption) { return MakeSpec(ControlKind::Label, id, b, std::move(caption)); }
inline ControlSpec StaticTextSpec(int id, Rect96 b, std::string caption) { return MakeSpec(ControlKind::StaticText, id, b, std::move(caption)); }
inline ControlSpec ComboBoxSpec(int id, Rect96 b) { return MakeSpec(ControlKind::ComboBox, id, b, std::string()); }
inline ControlSpec PanelSpec(int id, Rect96 b) { return MakeSpec(ControlKind::Panel, id, b, std::string()); }

// Blue, underlined text in the form's font size, with a hand cursor.
inline ControlSpec LinkLabelSpec(int id, Rect96 b, std::string caption)
{
    ControlSpec spec = MakeSpec(ControlKind::LinkLabel, id, b, std::move(caption));
    FontSpec link;
    link.underline = true;
    link.color = RGB(0, 0, 255);
    spec.font = link;
    return spec;
}

inline ControlSpec ImageSpec(int id, Rect96 b, int pictureId)
{
    return MakeSpec(ControlKind::Image, id, b, std::string()).Picture(pictureId);
}

} // namespace winlib
