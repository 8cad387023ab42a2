// The view's picture: matrix geometry, partial repaints and the code area,
// painted into a test canvas and read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/doc/TevixDoc.h"
#include "editor/view/TevixView.h"
#include "platform/CodePage.h"
#include "platform/fakes/FakeViewWindow.h"
#include "platform/fakes/RecordingCanvas.h"

namespace {

using namespace editor;
using platform::Color;
using platform::kBlack;
using platform::kGray;
using platform::kWhite;
using platform::Rect;
using platform::fakes::FakeViewWindow;
using platform::fakes::RecordingCanvas;

class ViewDraw : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.OnNewDocument());
        view = std::make_unique<CTevixView>(doc);
        ASSERT_TRUE(view->InitLayout());
        view->AttachWindow(&window);
        window.InvalidateAll(true);
        Paint();
    }

    // What the widget does with the pending requests.
    void Paint() {
        canvas.SetClip(window.invalid);
        if (window.erasePending) {
            canvas.Fill(window.invalid, platform::RasterFill::White);
        }
        canvas.texts.clear();
        view->OnDraw(canvas);
        window.Validate();
    }

    std::vector<Color> Snapshot() const {
        std::vector<Color> pixels;
        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                pixels.push_back(canvas.GetPixel(x, y));
            }
        }
        return pixels;
    }

    // The bounding box of the pixels that differ from `before`.
    Rect Changed(const std::vector<Color>& before) const {
        Rect box;
        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                if (before[y * canvas.Width() + x] != canvas.GetPixel(x, y)) {
                    box = box.Union({x, y, x + 1, y + 1});
                }
            }
        }
        return box;
    }

    std::string Text(int x, int y) const {
        return platform::Cp932ToUtf8(canvas.TextAt(x, y).value_or("<none>"));
    }

    CTevixDoc doc;
    std::unique_ptr<CTevixView> view;
    FakeViewWindow window;
    RecordingCanvas canvas;
};

TEST_F(ViewDraw, DotSquaresSitOnAGrayGridInABlackFrame) {
    view->m_matrix(0, 0) = 1;
    view->m_matrix(23, 23) = 1;
    view->InvalidateMatrix();
    Paint();
    for (int y = 5; y <= 12; ++y) {
        for (int x = 10; x <= 17; ++x) {
            ASSERT_EQ(canvas.GetPixel(x, y), kBlack) << x << "," << y;
        }
    }
    EXPECT_EQ(canvas.GetPixel(9, 5), kGray);
    EXPECT_EQ(canvas.GetPixel(18, 5), kGray);
    EXPECT_EQ(canvas.GetPixel(10, 13), kGray);
    EXPECT_EQ(canvas.GetPixel(19, 5), kWhite);  // dot (1, 0)
    EXPECT_EQ(canvas.GetPixel(8, 3), kBlack);   // frame corner
    EXPECT_EQ(canvas.GetPixel(227, 222), kBlack);
    EXPECT_EQ(canvas.GetPixel(228, 223), kWhite);  // right and bottom excluded
    EXPECT_EQ(canvas.GetPixel(224, 219), kBlack);  // dot (23, 23) ends at 224
    EXPECT_EQ(canvas.GetPixel(225, 220), kGray);

    EXPECT_EQ(canvas.GetPixel(27, 237), kBlack);  // preview of (0, 0)
    EXPECT_EQ(canvas.GetPixel(28, 237), kWhite);
    EXPECT_EQ(canvas.GetPixel(50, 260), kBlack);  // preview of (23, 23)
    EXPECT_EQ(canvas.GetPixel(16, 237), kBlack);  // brackets
    EXPECT_EQ(canvas.GetPixel(16, 261), kBlack);
    EXPECT_EQ(canvas.GetPixel(16, 262), kWhite);
    EXPECT_EQ(canvas.GetPixel(18, 237), kBlack);
    EXPECT_EQ(canvas.GetPixel(19, 237), kWhite);
    EXPECT_EQ(canvas.GetPixel(62, 237), kBlack);
    EXPECT_EQ(canvas.GetPixel(59, 261), kBlack);
}

TEST_F(ViewDraw, TickMarksOnlyEveryFiveDotsOutsideTheFrame) {
    for (int k = 1; k < 24; ++k) {
        const bool tick = k % 5 == 0;
        const int at = 5 + 9 * k - 1;     // row gap before row k
        const int atX = 10 + 9 * k - 1;   // column gap before column k
        for (int x : {6, 7, 228, 229}) {  // two pixels each side
            EXPECT_EQ(canvas.GetPixel(x, at) == kBlack, tick) << "row " << k << " x " << x;
        }
        for (int y : {1, 2, 223, 224}) {
            EXPECT_EQ(canvas.GetPixel(atX, y) == kBlack, tick) << "col " << k << " y " << y;
        }
    }
    EXPECT_EQ(canvas.GetPixel(5, 49), kWhite);
    EXPECT_EQ(canvas.GetPixel(230, 49), kWhite);
}

TEST_F(ViewDraw, MatrixRepaintCoversItsRegionWithoutErasing) {
    const std::vector<Color> before = Snapshot();
    view->InvalidateMatrix();
    EXPECT_EQ(window.invalid, (Rect{0, 0, 228, 263}));
    EXPECT_FALSE(window.erasePending);
    for (int x = 0; x < 24; ++x) {
        for (int y = 0; y < 24; ++y) {
            view->m_matrix(x, y) = 1;
        }
    }
    Paint();
    EXPECT_EQ(Changed(before), (Rect{10, 5, 225, 261}));  // every dot and preview pixel
}

TEST_F(ViewDraw, OneDotRepaintChangesOnlyThatSquareAndPreviewPixel) {
    const std::vector<Color> before = Snapshot();
    view->m_matrix(3, 4) = 1;
    view->m_ptCurrent = {3, 4};
    view->RepaintDot(false);
    EXPECT_EQ(window.invalid, (Rect{0, 0, 228, 263}));
    Paint();
    // Nothing else changes; the only pixels that differ are the square
    // (37..44, 41..48) and the preview pixel (30, 241).
    EXPECT_EQ(Changed(before), (Rect{30, 41, 45, 242}));
    for (int y = 0; y < 263; ++y) {
        for (int x = 0; x < 228; ++x) {
            const bool square = x >= 37 && x <= 44 && y >= 41 && y <= 48;
            const bool preview = x == 30 && y == 241;
            if (!square && !preview) {
                ASSERT_EQ(canvas.GetPixel(x, y), before[y * canvas.Width() + x]) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(view->m_bFullRedraw, 1);

    // An activated view paints everything again even after a mouse edit.
    view->m_matrix(5, 5) = 1;
    view->m_matrix(6, 6) = 1;
    view->m_ptCurrent = {5, 5};
    view->RepaintDot(false);
    view->OnActivateView(true);
    Paint();
    EXPECT_EQ(canvas.GetPixel(10 + 54, 5 + 54), kBlack);
}

TEST_F(ViewDraw, AClickBeforeAPendingPaintKeepsThatPaintWhole) {
    // A command's matrix repaint, then a click before the paint came: the
    // paint shows the command's change as well as the clicked dot.
    view->m_matrix(20, 20) = 1;
    view->FlipVertical();  // (20, 20) -> (20, 3)
    view->InvalidateMatrix();
    view->OnLButtonDown(kMouseLeftButton, {10 + 2, 5 + 2});
    view->OnLButtonUp(0, {10 + 2, 5 + 2});
    Paint();
    EXPECT_EQ(canvas.GetPixel(10, 5), kBlack);              // the clicked dot (0, 0)
    EXPECT_EQ(canvas.GetPixel(10 + 180, 5 + 27), kBlack);   // (20, 3)
    EXPECT_EQ(canvas.GetPixel(10 + 180, 5 + 180), kWhite);  // (20, 20)

    // The whole view erased, then a click before the paint: the matrix is
    // drawn whole again on the erased picture.
    window.InvalidateAll(true);
    view->OnLButtonDown(kMouseLeftButton, {10 + 9 + 2, 5 + 2});
    view->OnLButtonUp(0, {10 + 9 + 2, 5 + 2});
    Paint();
    EXPECT_EQ(canvas.GetPixel(19, 5), kBlack);  // the clicked dot (1, 0)
    EXPECT_EQ(canvas.GetPixel(10, 5), kBlack);
    EXPECT_EQ(canvas.GetPixel(10 + 180, 5 + 27), kBlack);
    EXPECT_EQ(canvas.GetPixel(9, 5), kGray);
    EXPECT_EQ(canvas.GetPixel(8, 3), kBlack);
}

TEST_F(ViewDraw, CodeTableShowsThePageInEachDisplaySystem) {
    view->m_nPage = 7;
    struct Case {
        int disp;
        const char* first;
        const char* last;
        const char* label;
    } cases[] = {{kDispSjis, "F340", "F39E", "(SJIS)"},
                 {kDispJis, "8521", "857E", "(JIS )"},
                 {kDispKuten, "10101", "10194", "(区点)"}};
    for (const Case& c : cases) {
        view->m_nDispCode = c.disp;
        window.InvalidateAll(true);
        Paint();
        EXPECT_EQ(Text(240, 10), c.first);   // cell 0 at (232, 2)
        EXPECT_EQ(Text(680, 348), c.last);   // cell 93 at (672, 340)
        EXPECT_EQ(Text(100, 282), c.first);  // the marker's code in the panel
        EXPECT_EQ(Text(92, 296), c.label);
    }
    EXPECT_EQ(Text(108, 327), " 7");
    EXPECT_EQ(Text(12, 282), "ﾏ-ｶ");
    EXPECT_EQ(Text(12, 327), "ﾍﾟ-ｼﾞ");
    EXPECT_EQ(Text(232, 10), "<");
    EXPECT_EQ(Text(280, 10), ">");

    view->m_nPage = 25;
    view->m_nIndex = 93;
    window.InvalidateAll(true);
    Paint();
    EXPECT_EQ(Text(108, 327), "25");
    EXPECT_EQ(Text(672, 348), "<");
    EXPECT_EQ(Text(720, 348), ">");
    EXPECT_EQ(canvas.TextAt(232, 10), std::nullopt);
    // The panel frame: lines at y = 275, 319 and 349 from x = 4 to 178, and
    // at x = 4, 59 and 179 from y = 275 to 348.
    for (int y : {275, 319, 349}) {
        EXPECT_EQ(canvas.GetPixel(4, y), kBlack) << y;
        EXPECT_EQ(canvas.GetPixel(178, y), kBlack) << y;
        EXPECT_EQ(canvas.GetPixel(180, y), kWhite) << y;
    }
    for (int x : {4, 59, 179}) {
        EXPECT_EQ(canvas.GetPixel(x, 300), kBlack) << x;
        EXPECT_EQ(canvas.GetPixel(x, 348), kBlack) << x;
    }
    EXPECT_EQ(canvas.GetPixel(179, 349), kWhite);
    EXPECT_EQ(canvas.GetPixel(4, 350), kWhite);
}

TEST_F(ViewDraw, ThumbnailsShowRegisteredCharactersOnly) {
    std::memset(doc.Pattern(1), 0, kPatternBytes);
    doc.Pattern(1)[0] = 0x80;   // dot (0, 0)
    doc.Pattern(1)[71] = 0x01;  // dot (23, 23)
    doc.Pattern(2)[0] = 0x80;   // bytes of an unregistered character
    doc.m_pRegistered[1] = 1;
    window.InvalidateAll(true);
    Paint();
    // Cell 1 is at (232, 28); its thumbnail at (293, 30).
    EXPECT_EQ(canvas.GetPixel(293, 30), kBlack);
    EXPECT_EQ(canvas.GetPixel(316, 53), kBlack);
    EXPECT_EQ(canvas.GetPixel(294, 30), kWhite);
    EXPECT_EQ(canvas.GetPixel(293, 56), kWhite);  // cell 2
}

TEST_F(ViewDraw, ClicksInTheTableSelectCells) {
    struct Case {
        int x, y, cell;  // -1: nothing
    } cases[] = {{232, 2, 0},    {759, 340, 93}, {231, 2, -1}, {760, 2, -1},
                 {700, 400, -1}, {240, 418, -1}, {320, 2, 16}, {319, 417, 15}};
    for (const Case& c : cases) {
        view->m_nIndex = 50;
        view->SelectCodeAtPoint(c.x, c.y);
        EXPECT_EQ(view->m_nIndex, c.cell < 0 ? 50 : c.cell) << c.x << "," << c.y;
        EXPECT_EQ(view->m_nPage, 1);
    }
}

TEST_F(ViewDraw, DisplayCodeCyclesBackToSjis) {
    view->NextDisplayCode();
    EXPECT_EQ(view->m_nDispCode, kDispJis);
    view->NextDisplayCode();
    EXPECT_EQ(view->m_nDispCode, kDispKuten);
    view->NextDisplayCode();
    EXPECT_EQ(view->m_nDispCode, kDispSjis);
}

}  // namespace
