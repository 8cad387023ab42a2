// Where document windows go: a new window beside the active one, and the
// windows of Cascade, each whole inside the workspace and large enough to
// work in.
#include "editor/app/WindowPlacement.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <utility>

namespace editor {
namespace {

// Window placement is checked as plain arithmetic on sizes and rectangles, with no real windows.
// Tables of workspaces go through PlaceNewWindow, compared with exact rectangles, and
// CascadeWindows, checked mostly by properties: inside the workspace, large enough, and at
// distinct places where there is room.
constexpr WindowSize kDocument{776, 456};
constexpr WindowSize kWorkspace{790, 511};  // the main window's at start

bool Inside(const WindowRect& r, WindowSize area) {
    // Edges are exclusive, so a window that ends exactly at the workspace's border counts as
    // inside.
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= area.width && r.y + r.height <= area.height;
}

TEST(WindowPlacement, ANewWindowGoesATitleBarOnFromTheActiveOneAndStaysWhole) {
    struct Case {
        const char* name;
        WindowSize area;
        std::optional<WindowRect> active;
        WindowRect expected;
    };
    // The step is 20 and the least usable size 400 by 300. After a window at (0, 200) the next
    // would start at y = 220 with 291 pixels left, so it returns to the corner. An active window
    // at a negative position counts as being at 0, which gives (20, 20).
    const Case cases[] = {
        {"the first", kWorkspace, std::nullopt, {0, 0, 776, 456}},
        {"the second, sized down to the room left",
         kWorkspace,
         WindowRect{0, 0, 776, 456},
         {20, 20, 770, 456}},
        {"after a sized-down one", kWorkspace, WindowRect{20, 20, 770, 456}, {40, 40, 750, 456}},
        {"no usable room left below: back to the corner",
         kWorkspace,
         WindowRect{0, 200, 776, 300},
         {0, 0, 776, 456}},
        {"no usable room left to the right",
         kWorkspace,
         WindowRect{380, 0, 400, 300},
         {0, 0, 776, 456}},
        {"the active one dragged out over the corner",
         kWorkspace,
         WindowRect{-50, -30, 776, 456},
         {20, 20, 770, 456}},
        {"a workspace smaller than the view", {500, 350}, std::nullopt, {0, 0, 500, 350}},
        {"and the next in it", {500, 350}, WindowRect{0, 0, 500, 350}, {20, 20, 480, 330}},
        {"a workspace smaller than a usable window",
         {300, 200},
         WindowRect{0, 0, 300, 200},
         {0, 0, 300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowRect r = PlaceNewWindow(c.area, c.active, 20, kDocument);
        EXPECT_EQ(r, c.expected);
        EXPECT_TRUE(Inside(r, c.area));
    }
}

TEST(WindowPlacement, CascadeGivesEachWindowAUsableSizeAndAPlaceOfItsOwn) {
    EXPECT_TRUE(CascadeWindows(kWorkspace, 0, 20).empty());
    EXPECT_EQ(CascadeWindows(kWorkspace, 1, 20), (std::vector<WindowRect>{{0, 0, 790, 511}}));
    // The windows share one size, the workspace less the two steps: 790 - 40 by 511 - 40.
    EXPECT_EQ(CascadeWindows(kWorkspace, 3, 20),
              (std::vector<WindowRect>{{0, 0, 750, 471}, {20, 20, 750, 471}, {40, 40, 750, 471}}));

    struct Case {
        const char* name;
        WindowSize area;
        int count;
    };
    // Height limits a run in the start workspace: (511 - 300) / 20 allows 10 steps, so 11 windows.
    // At a height of 320 just 2 fit, so five windows need further runs that start elsewhere.
    const Case cases[] = {
        {"as many as one run holds", kWorkspace, 11},
        {"more than one run holds", kWorkspace, 30},
        {"a wide, low workspace", {1600, 320}, 5},
        {"a workspace smaller than a usable window", {300, 200}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<WindowRect> rects = CascadeWindows(c.area, c.count, 20);
        ASSERT_EQ(rects.size(), static_cast<std::size_t>(c.count));
        std::set<std::pair<int, int>> places;
        for (const WindowRect& r : rects) {
            EXPECT_TRUE(Inside(r, c.area));
            EXPECT_GE(r.width, std::min(400, c.area.width));
            EXPECT_GE(r.height, std::min(300, c.area.height));
            places.emplace(r.x, r.y);
        }
        // In a smaller workspace the size checks above require the full width and height, so the
        // windows can only share the corner.
        if (c.area.width >= 400 && c.area.height >= 300) {
            EXPECT_EQ(places.size(), rects.size());  // no two at one place
        }
    }
}

}  // namespace
}  // namespace editor
