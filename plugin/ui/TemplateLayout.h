// Fitting a template's controls to the widgets that draw them. A template
// sizes its controls for the desktop's own check boxes, radio buttons and
// edits; Qt's indicators and edit margins take more room, so a caption or a
// number can come out cut short in the template's rectangle. This pass
// gives such a control the room it wants out of the free space beside it:
// it grows to the right, and a caption that still lacks room moves left into
// free space; no control is pushed onto another one or out of its frame.
// What cannot be found is left to the control, which shortens its caption
// with an ellipsis.
#pragma once

#include <QRect>
#include <vector>

namespace lanvex::ui {

struct LayoutItem {
    enum class Role {
        Frame,    // surrounds the controls whose centre lies inside it
        Fixed,    // keeps its rectangle
        Caption,  // a check box, radio button or label
        Edit,     // an edit, with its up-down arrows when it has them
    };
    Role role;
    QRect rect;
    // Frame: the area inside its line, in the page's coordinates.
    QRect interior;
    // Caption: the width at which its text shows whole. Edit: the width at
    // which its widest text does.
    int want = 0;
};

struct LayoutSpacing {
    int gap;     // between the end of a caption and the next control
    int minGap;  // the least of that gap, before a caption is shortened
    int inset;   // between a frame's line and what it surrounds
};

// The rectangles of `items` in `page`, in the items' order. Frames and fixed
// controls keep theirs.
std::vector<QRect> FitControls(const std::vector<LayoutItem>& items, const QRect& page,
                               const LayoutSpacing& spacing);

// The innermost frame among `items` that surrounds item `index`, or -1.
int HoldingFrame(const std::vector<LayoutItem>& items, std::size_t index);

}  // namespace lanvex::ui
