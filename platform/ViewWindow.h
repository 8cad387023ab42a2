// The window a view lives in, as the view's behaviour sees it: repaint
// requests, mouse capture and the cursor. The Qt widget implements it; tests
// use platform::fakes::FakeViewWindow.
#pragma once

#include "platform/Canvas.h"

namespace platform {

enum class Cursor { Arrow, Cross };

class ViewWindow {
public:
    virtual ~ViewWindow() = default;

    // Asks for a paint of `r` (client pixels) soon. With `erase` the area is
    // cleared to white before the view paints it; without, the view paints
    // over what stands there.
    virtual void Invalidate(const Rect& r, bool erase) = 0;
    // The same for the whole client area.
    virtual void InvalidateAll(bool erase) = 0;
    // Shows `r` again without asking the view to paint: for what the view
    // draws over its picture (the rubber band) after it has changed.
    virtual void RefreshOverlay(const Rect& r) = 0;

    // While captured, the view receives every move and the button release,
    // even with the pointer outside it.
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;

    // Shows `cursor` and returns the one it replaces.
    virtual Cursor SetCursor(Cursor cursor) = 0;
};

}  // namespace platform
