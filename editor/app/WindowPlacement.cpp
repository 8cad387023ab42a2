#include "editor/app/WindowPlacement.h"

#include <algorithm>

namespace editor {
namespace {

// A usable window, or the whole workspace where it is smaller than that.
WindowSize Usable(WindowSize workspace) {
    return {std::min(kUsableWindow.width, workspace.width),
            std::min(kUsableWindow.height, workspace.height)};
}

}  // namespace

WindowRect PlaceNewWindow(WindowSize workspace, const std::optional<WindowRect>& active, int step,
                          WindowSize natural) {
    workspace = {std::max(workspace.width, 1), std::max(workspace.height, 1)};
    const WindowSize usable = Usable(workspace);
    int x = 0;
    int y = 0;
    if (active) {
        // A window dragged partly out over the top or left edge offsets from
        // the edge.
        x = std::max(active->x, 0) + step;
        y = std::max(active->y, 0) + step;
        if (workspace.width - x < usable.width || workspace.height - y < usable.height) {
            x = 0;
            y = 0;
        }
    }
    return {x, y, std::clamp(natural.width, 1, workspace.width - x),
            std::clamp(natural.height, 1, workspace.height - y)};
}

std::vector<WindowRect> CascadeWindows(WindowSize workspace, int count, int step) {
    std::vector<WindowRect> rects;
    if (count <= 0) {
        return rects;
    }
    workspace = {std::max(workspace.width, 1), std::max(workspace.height, 1)};
    step = std::max(step, 1);
    const WindowSize usable = Usable(workspace);
    // How many windows one run down the workspace holds, each usable.
    const int perRun = 1 + std::min((workspace.width - usable.width) / step,
                                    (workspace.height - usable.height) / step);
    const int inRun = std::min(count, perRun);
    const int runs = (count + perRun - 1) / perRun;
    const int shift = std::max(step / 2, 1);
    const WindowSize size{
        std::max(usable.width, workspace.width - (inRun - 1) * step - (runs - 1) * shift),
        std::max(usable.height, workspace.height - (inRun - 1) * step)};
    for (int i = 0; i < count; ++i) {
        const int place = i % perRun;
        const int run = i / perRun;
        const int x = std::min(place * step + run * shift, workspace.width - size.width);
        const int y = std::min(place * step, workspace.height - size.height);
        rects.push_back({x, y, size.width, size.height});
    }
    return rects;
}

}  // namespace editor
