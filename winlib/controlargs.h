// Design tables: one ControlArgs per control of a form, in creation order.
// Positions and sizes are pixels at 96 dpi in the form's client coordinates
// (a control drawn inside a group box is placed in form coordinates too; see
// Inside()). Creation order is the tab order and the z-order: group boxes come
// first so that they stay behind the controls drawn on them.
//
//   const std::vector<ControlArgs> design = {
//       GroupBoxArgs(501, {8, 8, 217, 65}, "Import"),
//       ButtonArgs(101, Inside({8, 8}, {24, 24, 169, 25}), "Import").Default(),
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
enum class Border { None, Single }; // Single: a flat one-pixel frame

struct ControlArgs {
    ControlKind kind = ControlKind::Label;
    int id = 0; // the control's id (GetDlgItem)
    Rect96 bounds;
    std::string caption;
    TextAlign align = TextAlign::Left;
    Border border = Border::None;
    bool isDefault = false; // buttons: pressed by Enter when no other button has the focus
    bool tabStop = true;    // buttons and combo boxes
    bool enabled = true;    // false: made disabled
    // Labels, static texts, buttons, group boxes, panels and combo boxes: the
    // window is made right after the form first shows (Form::Show); until then
    // the control keeps its text and enabled state (a combo box its items and
    // selection too, a panel its double-click handler) itself. For controls out of view at start, and for those costly to make.
    bool windowWhenShown = false;
    int pictureId = 0;            // images: the bitmap resource
    std::optional<FontArgs> font; // none: the form's font

    ControlArgs& Default()
    {
        isDefault = true;
        return *this;
    }
    ControlArgs& NoTabStop()
    {
        tabStop = false;
        return *this;
    }
    ControlArgs& Disabled()
    {
        enabled = false;
        return *this;
    }
    ControlArgs& WindowWhenShown()
    {
        windowWhenShown = true;
        return *this;
    }
    ControlArgs& Centred()
    {
        align = TextAlign::Center;
        return *this;
    }
    ControlArgs& RightAligned()
    {
        align = TextAlign::Right;
        return *this;
    }
    ControlArgs& WithBorder(Border b)
    {
        border = b;
        return *this;
    }
    ControlArgs& WithFont(const FontArgs& f)
    {
        font = f;
        return *this;
    }
    ControlArgs& Picture(int resourceId)
    {
        pictureId = resourceId;
        return *this;
    }
};

inline ControlArgs MakeArgs(ControlKind kind, int id, Rect96 bounds, std::string caption)
{
    ControlArgs args;
    args.kind = kind;
    args.id = id;
    args.bounds = bounds;
    args.caption = std::move(caption);
    return args;
}

inline ControlArgs ButtonArgs(int id, Rect96 b, std::string caption)
{
    return MakeArgs(ControlKind::Button, id, b, std::move(caption));
}
inline ControlArgs GroupBoxArgs(int id, Rect96 b, std::string caption)
{
    return MakeArgs(ControlKind::GroupBox, id, b, std::move(caption));
}
inline ControlArgs LabelArgs(int id, Rect96 b, std::string caption)
{
    return MakeArgs(ControlKind::Label, id, b, std::move(caption));
}
inline ControlArgs StaticTextArgs(int id, Rect96 b, std::string caption)
{
    return MakeArgs(ControlKind::StaticText, id, b, std::move(caption));
}
inline ControlArgs ComboBoxArgs(int id, Rect96 b)
{
    return MakeArgs(ControlKind::ComboBox, id, b, std::string());
}
inline ControlArgs PanelArgs(int id, Rect96 b)
{
    return MakeArgs(ControlKind::Panel, id, b, std::string());
}

// Blue, underlined text in the form's font size, with a hand cursor.
inline ControlArgs LinkLabelArgs(int id, Rect96 b, std::string caption)
{
    ControlArgs args = MakeArgs(ControlKind::LinkLabel, id, b, std::move(caption));
    FontArgs link;
    link.underline = true;
    link.color = RGB(0, 0, 255);
    args.font = link;
    return args;
}

inline ControlArgs ImageArgs(int id, Rect96 b, int pictureId)
{
    return MakeArgs(ControlKind::Image, id, b, std::string()).Picture(pictureId);
}

} // namespace winlib
