// A dialog or page template as data: each control's id, kind, text and
// rectangle in dialog units, in tab order. The dialog's widgets are built
// from these tables; the rules of a page never look at them.
#pragma once

#include <cstdint>
#include <span>

namespace lanvex {

enum class ControlKind : uint8_t {
    GroupFrame,   // a titled frame around other controls
    EtchedFrame,  // a plain etched rectangle
    Label,
    CheckBox,
    RadioButton,
    PushButton,
    DefaultPushButton,
    Edit,
    DropDownList,  // a list that drops down, no free text
    Icon,          // an image resource shown at its own size
    Bitmap,
    UpDown,  // arrows beside their buddy edit
};

// Style bits that change how a control of a kind behaves.
enum ControlStyle : uint32_t {
    kStyleNone = 0,
    kGroupStart = 1u << 0,   // a radio button that starts a group
    kDigitsOnly = 1u << 1,   // an edit that refuses typed non-digits (pasting is not checked)
    kDisabled = 1u << 2,     // created disabled
    kHidden = 1u << 3,       // created hidden
    kSorted = 1u << 4,       // a list that keeps its items sorted
    kOwnerDrawn = 1u << 5,   // a list whose items the page draws (the font lists)
    kAutoHScroll = 1u << 6,  // an edit that scrolls its text sideways
    kVerticalScroll = 1u << 7,
};

struct ControlTemplate {
    int id;  // -1 for a control without one
    ControlKind kind;
    const char* text;  // UTF-8; for Icon and Bitmap the image's resource name
    int x, y, w, h;    // dialog units
    uint32_t style = kStyleNone;
    // Up-down controls: the buddy edit and the range at creation.
    int buddy = 0;
    int low = 0;
    int high = 0;
};

// A page or dialog: its size in dialog units and its controls in tab order.
struct PageTemplate {
    int width;
    int height;
    std::span<const ControlTemplate> controls;
};

// Every page is a child of 346 by 234 dialog units at 10, 62 of the
// parameter dialog, in "ＭＳ ゴシック" 9.
inline constexpr int kPageX = 10;
inline constexpr int kPageY = 62;
inline constexpr int kPageWidth = 346;
inline constexpr int kPageHeight = 234;

}  // namespace lanvex
