// Test double of a view's window: collects the repaint requests (their
// bounding rectangle and whether any asked for erasing), the capture and the
// cursor, so a test can check them and then run the paint itself.
#pragma once

#include <vector>

#include "platform/ViewWindow.h"

namespace platform::fakes {

class FakeViewWindow final : public ViewWindow {
public:
    explicit FakeViewWindow(int width = 776, int height = 456) : client{0, 0, width, height} {}

    void Invalidate(const Rect& r, bool erase) override {
        invalid = invalid.Union(r.Intersect(client));
        erasePending = erasePending || erase;
        invalidations.push_back(r);
    }
    void InvalidateAll(bool erase) override { Invalidate(client, erase); }
    void RefreshOverlay(const Rect& r) override { overlays.push_back(r); }
    void SetCapture() override { captured = true; }
    void ReleaseCapture() override { captured = false; }
    Cursor SetCursor(Cursor c) override {
        const Cursor old = cursor;
        cursor = c;
        return old;
    }

    // Forgets the pending repaint, as a paint does.
    void Validate() {
        invalid = {};
        erasePending = false;
    }

    Rect client;
    Rect invalid;  // bounding rectangle of the pending requests
    bool erasePending = false;
    std::vector<Rect> invalidations;
    std::vector<Rect> overlays;
    bool captured = false;
    Cursor cursor = Cursor::Arrow;
};

}  // namespace platform::fakes
