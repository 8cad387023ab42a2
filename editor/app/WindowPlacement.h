// Where document windows go in the main window's workspace: a new window,
// and the windows that Cascade (重ねて表示) lays over one another. Both keep
// every window whole inside the workspace and large enough to work in, and
// offset each from the one before by a step, a title bar's height, so that
// every title bar shows, as the desktop's multiple-document windows do.
// Positions are in the workspace's own pixels, from its top-left corner.
#pragma once

#include <optional>
#include <vector>

namespace editor {

struct WindowSize {
    int width;
    int height;
    bool operator==(const WindowSize&) const = default;
};

struct WindowRect {
    int x;
    int y;
    int width;
    int height;
    bool operator==(const WindowRect&) const = default;
};

// The least a document window is made, where the workspace has room for it.
inline constexpr WindowSize kUsableWindow{400, 300};

// A new window of `natural` size: offset by `step` from `active`, the
// active window, when there is one; sized down to the room left there, or
// to the workspace where that is smaller; back at the top-left corner when
// the room left at the offset is less than a usable window.
WindowRect PlaceNewWindow(WindowSize workspace, const std::optional<WindowRect>& active, int step,
                          WindowSize natural);

// Cascade of `count` windows, from the bottom of the stack to the top: each
// one `step` below and to the right of the one before, all of one size, the
// largest that lets every one of a run lie whole inside the workspace and
// still no less than a usable window. Where more windows come than one run
// down the workspace holds, the next run starts again at the top, moved
// right by half a step.
std::vector<WindowRect> CascadeWindows(WindowSize workspace, int count, int step);

}  // namespace editor
