/*
 * Draws small shapes on an in-memory canvas and compares the resulting pixels with pictures
 * written as text. Each test sets up a fakes::RecordingCanvas, which starts white with a black pen
 * and a white brush, makes a few drawing calls, and reads the pixels back through Picture. Pen,
 * brush and clip stay on the canvas between calls, so the order of the calls within a test
 * matters. The expected rows depend on half-open boxes: the right and bottom edges are not part of
 * a shape.
 */
#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include "platform/fakes/RecordingCanvas.h"

namespace {

using namespace platform;

// "#" black, "." white, "g" gray, one text row per pixel row.
std::vector<std::string> Picture(const PixelCanvas& c, const Rect& r) {
    // Reads the pixels of r, right and bottom excluded. A colour other than the three named
    // becomes "?", which no expected picture contains, so a stray colour fails the comparison.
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
    // Blackens the first rectangle away; its border would otherwise still show around the smaller
    // second one.
    c.Fill({0, 0, 8, 6}, RasterFill::Black);
    EXPECT_EQ(c.SelectPen(Pen::Null), Pen::Black);
    EXPECT_EQ(c.SelectBrush(Brush::White), Brush::Gray);
    // The same box as before covered 5 by 4 pixels with the black pen; now it covers x 1 to 4 and
    // y 1 to 3, all brush.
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
        // A new canvas for each case, so no line shows up in the next picture.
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
    // Inverts only x 3 and 4, as the clip ends at 5. In row 1 the white pixel at 3 turns black and
    // the black one at 4 turns white.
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
    // The dots are inverted pixels, here those of the frame where x + y is even: (1,1) and (3,1)
    // change, (1,2) does not. Inverting them again restores the picture.
    c.FocusRect({1, 1, 6, 5});
    EXPECT_EQ(Picture(c, {0, 0, 7, 5}), (Rows{"#######",  //
                                              "#.#.#.#",  //
                                              "#######",  //
                                              "#.###.#",  //
                                              "##.#.##"}));
    c.FocusRect({1, 1, 6, 5});
    EXPECT_EQ(Picture(c, {0, 0, 7, 5}), Rows(5, "#######"));
}

TEST(Canvas, OneCallRectangleKeepsTheSelection) {
    fakes::RecordingCanvas c(8, 4);
    c.Fill({0, 0, 8, 4}, RasterFill::Black);
    c.Rectangle({1, 1, 4, 4}, Pen::Null, Brush::White);
    // The white pen draws the border, so gray is left only at x 5 and 6 of row 1.
    c.Rectangle({4, 0, 8, 3}, Pen::White, Brush::Gray);
    EXPECT_EQ(Picture(c, {0, 0, 8, 4}), (Rows{"####....",  //
                                              "#..#.gg.",  //
                                              "#..#....",  //
                                              "########"}));
    // The selection was never changed.
    EXPECT_EQ(c.SelectPen(Pen::Black), Pen::Black);
    EXPECT_EQ(c.SelectBrush(Brush::White), Brush::White);
}

TEST(Canvas, PixelRunsSetEveryDotBlackOrWhiteInsideTheClip) {
    fakes::RecordingCanvas c(6, 2);
    c.Fill({0, 0, 6, 2}, RasterFill::Black);
    c.SetClip({1, 0, 5, 2});
    const std::uint8_t dots[] = {1, 0, 1, 2, 0, 1};  // only 1 is black
    c.PixelRun(0, 0, dots);
    // Starts two pixels left of the canvas, so x 0 would get dots[2] but is clipped. x 1 to 3 get
    // 2, 0 and 1: white, white, black. The run ends there, and x 4 keeps its black.
    c.PixelRun(-2, 1, dots);
    EXPECT_EQ(Picture(c, {0, 0, 6, 2}), (Rows{"#.#..#",  //
                                              "#..###"}));
}

TEST(Canvas, BitmapsBlackenSetBitsAndLeaveTheRest) {
    // Ten pixels wide, so two bytes a row; bits past the width are ignored.
    const std::uint8_t bits[] = {0b10000001, 0b01111111,  //
                                 0b01111110, 0b10000000,  //
                                 0b11111111, 0b11000000};
    struct Case {
        Rect clip;
        int left, top, height;
        Rows want;
    } cases[] = {
        {{0, 0, 12, 3}, 1, 0, 3, {"g#gggggg#g#g", "gg######g#gg", "g##########g"}},
        // The clip cuts the picture on every side.
        {{2, 1, 9, 3}, 1, 0, 3, {"gggggggggggg", "gg######gggg", "gg#######ggg"}},
        // Beyond the left and top edges, and asking for more rows than the
        // bytes hold.
        {{0, 0, 12, 3}, -3, -1, 5, {"####g#gggggg", "#######ggggg", "gggggggggggg"}},
    };
    for (const Case& k : cases) {
        fakes::RecordingCanvas c(12, 3);
        // With the null pen a box of 13 by 4 paints exactly the 12 by 3 canvas gray.
        c.Rectangle({0, 0, 13, 4}, Pen::Null, Brush::Gray);
        c.SetClip(k.clip);
        // In the last case canvas row 0 shows bitmap row 1, whose set bits 1 to 6 and 8 land at x
        // -2 to 3 and 5. Canvas row 2 would need bitmap row 3, which the six bytes don't hold, so
        // it stays gray.
        c.Bitmap(k.left, k.top, 10, k.height, bits);
        EXPECT_EQ(Picture(c, {0, 0, 12, 3}), k.want) << k.left << "," << k.top;
    }
}

}  // namespace
