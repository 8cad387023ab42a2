// The left button on the view: free drawing, armed tools and the rubber band,
// driven through the mouse handlers with a fake window.
#include <gtest/gtest.h>

#include "editor/commands/CommandIds.h"
#include "editor/doc/TevixDoc.h"
#include "editor/view/TevixView.h"
#include "platform/fakes/FakeViewWindow.h"

namespace {

using namespace editor;
using platform::Cursor;
using platform::Rect;
using platform::fakes::FakeViewWindow;

// Mouse events go straight to the view's handlers, and the outcome is read from the view's state,
// the document's modified flag and what the fake window recorded. Nothing is painted here, so the
// invalid area and m_bFullRedraw stay as the handlers left them for a test to read. Pixel-to-dot
// mapping comes first, then free drawing, then the tools armed by BeginDotTool and BeginAreaTool,
// which are dropped again once used.
constexpr unsigned kHeld = kMouseLeftButton;

// The client point in the middle of dot (x, y).
ViewPoint At(int x, int y) {
    // Dots lie 9 pixels apart from (10, 5), 8 of square and 1 of gap, so the added 4 lands inside
    // the square: At(3, 4) is (41, 45).
    return {10 + 9 * x + 4, 5 + 9 * y + 4};
}

class ViewMouse : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.OnNewDocument());
        view = std::make_unique<CTevixView>(doc);
        ASSERT_TRUE(view->InitLayout());
        view->AttachWindow(&window);
    }

    void Click(ViewPoint p) {
        view->OnLButtonDown(kHeld, p);
        view->OnLButtonUp(0, p);
    }

    // The path needs at least one point: the first is the press, the others are moves with the
    // button held, and the release repeats the last.
    void Drag(std::initializer_list<ViewPoint> path) {
        auto it = path.begin();
        view->OnLButtonDown(kHeld, *it);
        ViewPoint last = *it;
        for (++it; it != path.end(); ++it) {
            view->OnMouseMove(kHeld, *it);
            last = *it;
        }
        view->OnLButtonUp(0, last);
    }

    // The black dots as "x,y" strings, row by row.
    std::vector<std::string> Black() const {
        std::vector<std::string> dots;
        // Row order matters to callers: they compare whole vectors, so expected dots must be
        // listed by y first, then x.
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                if (view->m_matrix(x, y)) {
                    dots.push_back(std::to_string(x) + "," + std::to_string(y));
                }
            }
        }
        return dots;
    }

    // Declared before the view, which is built on it, so the view is destroyed first.
    CTevixDoc doc;
    std::unique_ptr<CTevixView> view;
    FakeViewWindow window;
};

using Dots = std::vector<std::string>;

// Division must round down, not toward zero: x = 9 is -1 pixel from the origin and has to give dot
// -1, where truncation would give 0. The results are not clamped, so -2 and 24 come back as they
// are and callers must check the range.
TEST_F(ViewMouse, PixelsMapToDotsRoundingDown) {
    struct Case {
        ViewPoint p;
        ViewPoint dot;
    } cases[] = {{{10, 5}, {0, 0}},      {{18, 13}, {0, 0}},    {{19, 14}, {1, 1}},
                 {{9, 5}, {-1, 0}},      {{1, 4}, {-1, -1}},    {{0, 5}, {-2, 0}},
                 {{225, 220}, {23, 23}}, {{226, 221}, {24, 24}}};
    for (const Case& c : cases) {
        const ViewPoint d = view->DotFromPoint(c.p);
        EXPECT_EQ(d.x, c.dot.x) << c.p.x << "," << c.p.y;
        EXPECT_EQ(d.y, c.dot.y) << c.p.x << "," << c.p.y;
    }
}

TEST_F(ViewMouse, AClickTogglesTheDotUnderItAndRepaintsOnlyIt) {
    for (ViewPoint p : {ViewPoint{10, 5}, ViewPoint{18, 13}}) {  // square and gap pixel
        view->m_matrix(0, 0) = 0;
        window.Validate();
        doc.SetModifiedFlag(false);
        view->OnLButtonDown(kHeld, p);
        EXPECT_TRUE(window.captured);
        view->OnLButtonUp(0, p);
        EXPECT_FALSE(window.captured);
        EXPECT_EQ(Black(), Dots{"0,0"});
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(view->m_nUndoState, kUndoMatrix);
        // The invalid area is the whole matrix region with its preview, even for one dot;
        // m_bFullRedraw at 0 is what marks the pending repaint as a single dot's.
        EXPECT_EQ(window.invalid, (Rect{0, 0, 228, 263}));
        EXPECT_FALSE(window.erasePending);
        EXPECT_EQ(view->m_bFullRedraw, 0);
    }
    Click({18, 13});
    EXPECT_TRUE(Black().empty());

    // Left of or above the matrix, by one to eight pixels: no dot.
    doc.SetModifiedFlag(false);
    // These are the distances that truncating division would map to dot 0. The sixteen clicks
    // could toggle a dot back to white, so the modified flag is checked as well as the matrix.
    for (int d = 1; d <= 8; ++d) {
        Click({10 - d, 5});
        Click({10, 5 - d});
    }
    EXPECT_TRUE(Black().empty());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ViewMouse, ADragPaintsTheValueOfItsFirstDot) {
    view->m_matrix(2, 0) = 1;
    // The first dot is white, so the stroke paints black and leaves the already black (2, 0)
    // alone. The point at x = 300 is outside, and the dots between it and (3, 0) stay white: moves
    // are not joined by a line.
    Drag({At(0, 0), At(1, 0), At(2, 0), {300, 5}, At(3, 0)});  // out and back in
    EXPECT_EQ(Black(), (Dots{"0,0", "1,0", "2,0", "3,0"}));
    Drag({At(1, 0), At(2, 0), At(2, 1)});  // from a black dot: erases
    EXPECT_EQ(Black(), (Dots{"0,0", "3,0"}));
}

TEST_F(ViewMouse, EditsFasterThanPaintsRepaintEveryEditedDot) {
    view->OnLButtonDown(kHeld, At(0, 0));
    EXPECT_EQ(view->m_bFullRedraw, 0);
    view->OnMouseMove(kHeld, At(0, 0));  // the same dot again: still one
    EXPECT_EQ(view->m_bFullRedraw, 0);
    // One pending dot can be repainted alone, but a second one before the paint needs the full
    // redraw, or the first would be missed.
    view->OnMouseMove(kHeld, At(1, 0));  // a second dot before any paint
    view->OnMouseMove(kHeld, At(1, 0));
    EXPECT_EQ(view->m_bFullRedraw, 1);
    view->OnLButtonUp(0, At(1, 0));
}

TEST_F(ViewMouse, ADragThatStartsOutsideTheMatrixPaintsNothing) {
    Drag({At(0, 0), At(1, 0)});  // a stroke that leaves a paint value behind
    doc.SetModifiedFlag(false);
    Drag({{5, 100}, At(5, 5), At(6, 5)});
    EXPECT_EQ(Black(), (Dots{"0,0", "1,0"}));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ViewMouse, ADoubleClickTogglesOnce) {
    view->OnLButtonDown(kHeld, At(4, 4));
    view->OnLButtonUp(0, At(4, 4));
    // The second press of a double click arrives through this handler instead of OnLButtonDown;
    // toggling here too would undo the first press.
    view->OnLButtonDblClk(kHeld, At(4, 4));
    view->OnLButtonUp(0, At(4, 4));
    EXPECT_EQ(Black(), Dots{"4,4"});
}

TEST_F(ViewMouse, ADotToolRunsOnceThenFreeDrawingResumes) {
    CTevixView reference(doc);
    for (CTevixView* v : {view.get(), &reference}) {
        v->m_matrix(5, 7) = 1;
        v->m_matrix(9, 7) = 1;
    }
    // The expected matrix comes from calling the operation directly on a second view with the same
    // dots, so this test checks the mouse path and not the insertion itself.
    reference.InsertDot(5, 7);

    view->BeginDotTool(ID_DOT_INSERT);
    EXPECT_EQ(window.cursor, Cursor::Cross);
    view->OnLButtonDown(kHeld, At(5, 7));
    EXPECT_EQ(view->m_nTool, 0);
    EXPECT_EQ(window.cursor, Cursor::Arrow);
    view->OnMouseMove(kHeld, At(12, 12));  // the drag after the tool paints nothing
    view->OnLButtonUp(0, At(12, 12));
    EXPECT_EQ(view->m_matrix, reference.m_matrix);
    EXPECT_EQ(view->m_nUndoState, kUndoMatrix);

    Click(At(12, 12));
    EXPECT_EQ(view->m_matrix(12, 12), 1);
}

TEST_F(ViewMouse, AClickInTheCodeTableMovesTheMarkerAndDropsTheTool) {
    for (std::uint16_t tool : {ID_ROW_DELETE, ID_AREA_FILL}) {
        view->m_nIndex = 0;
        view->BeginAreaTool(tool);
        // Drops requests left from arming the tool or from the previous pass, so the full erase
        // seen below comes from the click.
        window.Validate();
        Click({759, 340});
        EXPECT_EQ(view->m_nIndex, 93);
        EXPECT_EQ(view->m_nTool, 0);
        EXPECT_TRUE(window.erasePending);
        EXPECT_EQ(window.invalid, window.client);
        EXPECT_FALSE(window.captured);
    }
    EXPECT_TRUE(Black().empty());
}

TEST_F(ViewMouse, AnAreaToolFillsTheBandItsDragSpans) {
    view->BeginAreaTool(ID_AREA_FILL);
    view->OnLButtonDown(kHeld, At(3, 4));
    EXPECT_TRUE(view->m_bBandVisible);
    // The band runs one pixel inside the squares it spans, right and bottom excluded. Dot (3, 4)
    // has its square at 37..44 by 41..48, giving 38..43 by 42..47; moving to (5, 5) extends the
    // far edges to 62 and 57.
    EXPECT_EQ(view->m_rcBand, (Rect{38, 42, 44, 48}));  // the anchor's cell frame
    view->OnMouseMove(kHeld, At(5, 5));
    EXPECT_EQ(view->m_rcBand, (Rect{38, 42, 62, 57}));
    EXPECT_FALSE(window.overlays.empty());
    EXPECT_TRUE(Black().empty());  // nothing happens before the release
    view->OnLButtonUp(0, At(5, 5));
    EXPECT_FALSE(view->m_bBandVisible);
    EXPECT_EQ(Black(), (Dots{"3,4", "4,4", "5,4", "3,5", "4,5", "5,5"}));
    EXPECT_EQ(view->m_nTool, 0);
    EXPECT_TRUE(doc.IsModified());

    // Pressed and released on one dot: that dot alone.
    view->BeginAreaTool(ID_AREA_INVERT);
    Click(At(3, 4));
    EXPECT_EQ(view->m_matrix(3, 4), 0);
    EXPECT_EQ(Black().size(), 5u);
}

TEST_F(ViewMouse, ABandClampsToTheMatrix) {
    struct Case {
        std::initializer_list<ViewPoint> path;
        int left, top, right, bottom;  // dots filled
    } cases[] = {
        {{At(20, 20), {500, 400}}, 20, 20, 23, 23},           // past the bottom-right corner
        {{At(20, 20), {500, 400}, {0, 190}}, 0, 20, 20, 20},  // then to the window's left edge
        {{At(20, 20), At(22, 20), {0, 0}}, 0, 0, 20, 20},     // quickly past the anchor
    };
    // Points outside clamp to the nearest dot on each axis: (0, 190) is column -2, row 20, and
    // becomes (0, 20). The band is always measured from the anchor (20, 20), so crossing it swaps
    // the sides and drops dots the earlier moves had covered.
    for (const Case& c : cases) {
        view->ClearMatrix();
        view->BeginAreaTool(ID_AREA_FILL);
        Drag(c.path);
        Dots want;
        for (int y = c.top; y <= c.bottom; ++y) {
            for (int x = c.left; x <= c.right; ++x) {
                want.push_back(std::to_string(x) + "," + std::to_string(y));
            }
        }
        EXPECT_EQ(Black(), want) << c.left << "," << c.top << " " << c.right << "," << c.bottom;
    }
}

TEST_F(ViewMouse, AReleaseWithoutABandAppliesNothing) {
    view->BeginAreaTool(ID_AREA_FILL);
    view->OnLButtonUp(0, At(3, 3));  // the press happened elsewhere
    EXPECT_TRUE(Black().empty());
    EXPECT_EQ(view->m_nTool, ID_AREA_FILL);  // still armed for a real press
    Drag({At(1, 1), At(2, 1)});
    EXPECT_EQ(Black(), (Dots{"1,1", "2,1"}));
}

}  // namespace
