#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include "platform/fakes/RecordingCanvas.h"

namespace {

using namespace platform;

// "#" black, "." white, "g" gray, one text row per pixel row.
std::vector<std::string> Picture(const PixelCanvas& c, const Rect& r) {
    std::vector<std::string> rows;
    for (int y = r.top; y < r.bottom; ++y) {
        std::string row;
        for (int x = r.left; x < r.right; ++x) {
            const Color p = c.GetPixel(x, y);
            row += p == kBlack ? '#' : p == kWhite ? '.' : p == kGray ? 'g' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

using Rows = std::vector<std::string>;

TEST(Canvas, RectanglesExcludeRightAndBottomAndShrinkWithoutAPen) {
    fakes::RecordingCanvas c(8, 6);
    c.SelectBrush(Brush::Gray);
    c.Rectangle({1, 1, 6, 5});
    EXPECT_EQ(Picture(c, {0, 0, 8, 6}), (Rows{"........",  //
                                              ".#####..",  //
                                              ".#ggg#..",  //
                                              ".#ggg#..",  //
                                              ".#####..",  //
                                              "........"}));
    c.Fill({0, 0, 8, 6}, RasterFill::Black);
    EXPECT_EQ(c.SelectPen(Pen::Null), Pen::Black);
    EXPECT_EQ(c.SelectBrush(Brush::White), Brush::Gray);
    c.Rectangle({1, 1, 6, 5});
    EXPECT_EQ(Picture(c, {0, 0, 8, 6}), (Rows{"########",  //
                                              "#....###",  // null pen: one less
                                              "#....###",  // in width and height
                                              "#....###",  //
                                              "########",  //
                                              "########"}));
}

TEST(Canvas, LinesStopBeforeTheirEndPointInEveryDirection) {
    struct Case {
        int x0, y0, x1, y1;
        Rows want;
    } cases[] = {
        {0, 0, 3, 0, {"###.", "....", "....", "...."}},
        {3, 1, 0, 1, {"....", ".###", "....", "...."}},
        {2, 0, 2, 3, {"..#.", "..#.", "..#.", "...."}},
        {0, 0, 3, 3, {"#...", ".#..", "..#.", "...."}},
        {1, 1, 1, 1, {"....", "....", "....", "...."}},
    };
    for (const Case& k : cases) {
        fakes::RecordingCanvas c(4, 4);
        c.Line(k.x0, k.y0, k.x1, k.y1);
        EXPECT_EQ(Picture(c, {0, 0, 4, 4}), k.want) << k.x0 << "," << k.y0;
    }
    fakes::RecordingCanvas c(4, 1);
    c.SelectPen(Pen::Null);
    c.Line(0, 0, 4, 0);
    EXPECT_EQ(Picture(c, {0, 0, 4, 1}), Rows{"...."});
}

TEST(Canvas, FillsPixelsAndClipKeepOutsideTheBox) {
    fakes::RecordingCanvas c(6, 3);
    c.SetClip({1, 0, 5, 3});
    c.Fill({0, 0, 6, 3}, RasterFill::Black);
    c.Fill({2, 1, 4, 3}, RasterFill::White);
    c.Fill({3, 0, 6, 2}, RasterFill::Invert);
    c.SetPixel(0, 0, kBlack);  // outside the clip
    c.SetPixel(1, 2, kGray);
    EXPECT_EQ(Picture(c, {0, 0, 6, 3}), (Rows{".##...",  //
                                              ".#.#..",  //
                                              ".g..#."}));
    EXPECT_EQ(c.ClipBox(), (Rect{1, 0, 5, 3}));
}

TEST(Canvas, FocusRectIsADottedFrameThatASecondDrawRemoves) {
    fakes::RecordingCanvas c(7, 5);
    c.Fill({0, 0, 7, 5}, RasterFill::Black);
    c.FocusRect({1, 1, 6, 5});
    EXPECT_EQ(Picture(c, {0, 0, 7, 5}), (Rows{"#######",  //
                                              "#.#.#.#",  //
                                              "#######",  //
                                              "#.###.#",  //
                                              "##.#.##"}));
    c.FocusRect({1, 1, 6, 5});
    EXPECT_EQ(Picture(c, {0, 0, 7, 5}), Rows(5, "#######"));
}

}  // namespace
