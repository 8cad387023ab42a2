/*
 * Checks the commands that edit the 24x24 drawing in the view's matrix. Tables give the dots
 * before, the command and the dots after; each case loads the matrix, runs the command and
 * compares the whole result. Single commands are also undone, once and then again. The matrix is
 * larger than the drawing, so other tests check that commands leave the cells outside it zero.
 * Area tools take one corner from the view's anchor and the other from their arguments, so the
 * anchor has to be set before each call.
 */
#include <functional>
#include <string>

#include "editor/commands/CommandIds.h"
#include "tests/editor/ViewFixture.h"

namespace {

using editor::CTevixView;
using editor::EditMatrix;
using kit_test::Dots;
using kit_test::IrregularMatrix;
using kit_test::MatrixOf;
using kit_test::OutsideIsZero;
using kit_test::ViewTest;

// Dots are (x, y) pairs, with x counted from the left and y from the top; cells not listed are
// blank.
struct Transformation {
    const char* name;
    Dots before;
    std::function<void(CTevixView&)> run;
    Dots after;
};

using MatrixOperations = ViewTest;

// Insertions push dots away from the given place and drop what passes index 23; deletions pull
// them back and leave the last place blank. InsertDot(3, 5) moves (3, 5) to (4, 5), loses (23, 5)
// and leaves row 6 alone. Copying a row or column shifts the following ones as an insertion does,
// so CopyRow(5) loses (1, 23). RotateRight sends (x, y) to (23 - y, x), so (5, 2) becomes (21, 5);
// RotateLeft sends it to (y, 23 - x), which is (2, 18).
TEST_F(MatrixOperations, EachOperationMovesDotsAsDefinedAndUndoRestores) {
    const Transformation cases[] = {
        {"InsertDot",
         {{3, 5}, {23, 5}, {3, 6}},
         [](CTevixView& v) { v.InsertDot(3, 5); },
         {{4, 5}, {3, 6}}},
        {"InsertDot at far edge",
         {{23, 2}, {22, 2}},
         [](CTevixView& v) { v.InsertDot(23, 2); },
         {{22, 2}}},
        {"DeleteDot",
         {{0, 0}, {1, 0}, {23, 0}},
         [](CTevixView& v) { v.DeleteDot(0, 0); },
         {{0, 0}, {22, 0}}},
        {"DeleteDot at far edge",
         {{23, 2}, {22, 2}},
         [](CTevixView& v) { v.DeleteDot(23, 2); },
         {{22, 2}}},
        {"InsertRow", {{1, 4}, {2, 23}}, [](CTevixView& v) { v.InsertRow(4); }, {{1, 5}}},
        {"InsertRow at far edge",
         {{0, 23}, {5, 22}},
         [](CTevixView& v) { v.InsertRow(23); },
         {{5, 22}}},
        {"DeleteRow",
         {{0, 0}, {3, 1}, {7, 23}},
         [](CTevixView& v) { v.DeleteRow(0); },
         {{3, 0}, {7, 22}}},
        {"DeleteRow at far edge",
         {{0, 23}, {0, 22}},
         [](CTevixView& v) { v.DeleteRow(23); },
         {{0, 22}}},
        {"CopyRow", {{2, 5}, {1, 23}}, [](CTevixView& v) { v.CopyRow(5); }, {{2, 5}, {2, 6}}},
        {"CopyRow at far edge", {{0, 23}}, [](CTevixView& v) { v.CopyRow(23); }, {{0, 23}}},
        {"InsertColumn", {{0, 4}, {23, 7}}, [](CTevixView& v) { v.InsertColumn(0); }, {{1, 4}}},
        {"InsertColumn at far edge",
         {{23, 1}, {22, 1}},
         [](CTevixView& v) { v.InsertColumn(23); },
         {{22, 1}}},
        {"DeleteColumn", {{0, 4}, {23, 7}}, [](CTevixView& v) { v.DeleteColumn(0); }, {{22, 7}}},
        {"DeleteColumn at far edge",
         {{23, 1}, {22, 1}},
         [](CTevixView& v) { v.DeleteColumn(23); },
         {{22, 1}}},
        {"CopyColumn", {{0, 3}, {23, 3}}, [](CTevixView& v) { v.CopyColumn(0); }, {{0, 3}, {1, 3}}},
        {"CopyColumn at far edge", {{23, 3}}, [](CTevixView& v) { v.CopyColumn(23); }, {{23, 3}}},
        {"ScrollLeft", {{0, 0}, {5, 5}}, [](CTevixView& v) { v.ScrollLeft(); }, {{23, 0}, {4, 5}}},
        {"ScrollRight",
         {{23, 5}, {0, 0}},
         [](CTevixView& v) { v.ScrollRight(); },
         {{0, 5}, {1, 0}}},
        {"ScrollUp", {{4, 0}, {4, 9}}, [](CTevixView& v) { v.ScrollUp(); }, {{4, 23}, {4, 8}}},
        {"ScrollDown", {{4, 23}, {4, 9}}, [](CTevixView& v) { v.ScrollDown(); }, {{4, 0}, {4, 10}}},
        {"FlipVertical",
         {{2, 0}, {3, 11}},
         [](CTevixView& v) { v.FlipVertical(); },
         {{2, 23}, {3, 12}}},
        {"FlipHorizontal",
         {{0, 7}, {11, 1}},
         [](CTevixView& v) { v.FlipHorizontal(); },
         {{23, 7}, {12, 1}}},
        {"RotateRight",
         {{0, 0}, {0, 23}, {5, 2}},
         [](CTevixView& v) { v.RotateRight(); },
         {{23, 0}, {0, 0}, {21, 5}}},
        {"RotateLeft",
         {{23, 0}, {0, 0}, {5, 2}},
         [](CTevixView& v) { v.RotateLeft(); },
         {{0, 0}, {0, 23}, {2, 18}}},
    };
    for (const Transformation& c : cases) {
        view->m_matrix = MatrixOf(c.before);
        c.run(*view);
        EXPECT_EQ(view->m_matrix, MatrixOf(c.after)) << c.name;
        EXPECT_EQ(view->m_nUndoState, editor::kUndoMatrix) << c.name;
        view->Undo();
        EXPECT_EQ(view->m_matrix, MatrixOf(c.before)) << c.name << " undone";
        EXPECT_EQ(view->m_nUndoState, editor::kUndoNothing) << c.name;
        // A second Undo has nothing left to restore. It must not act as a redo and bring the
        // result back.
        view->Undo();
        EXPECT_EQ(view->m_matrix, MatrixOf(c.before)) << c.name << " undone twice";
    }
}

TEST_F(MatrixOperations, InvertAllStaysInsideTheActiveArea) {
    view->m_matrix = MatrixOf({{0, 0}});
    view->InvertAll();
    EXPECT_EQ(view->m_matrix(0, 0), 0);
    int black = 0;
    for (int x = 0; x < 24; ++x) {
        for (int y = 0; y < 24; ++y) {
            black += view->m_matrix(x, y);
        }
    }
    // The drawing has 24 * 24 = 576 cells, and the one that was black has turned white.
    EXPECT_EQ(black, 575);
    EXPECT_TRUE(OutsideIsZero(view->m_matrix));
}

TEST_F(MatrixOperations, SequencesThatRestoreTheMatrix) {
    struct Sequence {
        const char* name;
        std::function<void(CTevixView&)> run;
    };
    // The returned lambda outlives this call, so it copies n and op; references to the parameters
    // would dangle.
    auto times = [](int n, void (CTevixView::*op)()) {
        return [n, op](CTevixView& v) {
            for (int i = 0; i < n; ++i) {
                (v.*op)();
            }
        };
    };
    const Sequence sequences[] = {
        {"four RotateLeft", times(4, &CTevixView::RotateLeft)},
        {"four RotateRight", times(4, &CTevixView::RotateRight)},
        {"RotateLeft then RotateRight",
         [](CTevixView& v) {
             v.RotateLeft();
             v.RotateRight();
         }},
        {"24 ScrollLeft", times(24, &CTevixView::ScrollLeft)},
        {"24 ScrollDown", times(24, &CTevixView::ScrollDown)},
        {"ScrollLeft then ScrollRight",
         [](CTevixView& v) {
             v.ScrollLeft();
             v.ScrollRight();
         }},
        {"ScrollUp then ScrollDown",
         [](CTevixView& v) {
             v.ScrollUp();
             v.ScrollDown();
         }},
        {"FlipVertical twice", times(2, &CTevixView::FlipVertical)},
        {"FlipHorizontal twice", times(2, &CTevixView::FlipHorizontal)},
        {"InvertAll twice", times(2, &CTevixView::InvertAll)},
    };
    // These sequences would prove little on a symmetric pattern, because a command that did
    // nothing could pass; hence the irregular one.
    const EditMatrix start = IrregularMatrix();
    for (const Sequence& s : sequences) {
        view->m_matrix = start;
        s.run(*view);
        EXPECT_EQ(view->m_matrix, start) << s.name;
        EXPECT_TRUE(OutsideIsZero(view->m_matrix)) << s.name;
    }
    // One rotation alone is no identity for this pattern.
    view->m_matrix = start;
    view->RotateRight();
    EXPECT_NE(view->m_matrix, start);
}

// Index 0 makes the row and column commands shift the widest possible range, and the two dot
// commands work on row 23, at the edge of the drawing.
TEST_F(MatrixOperations, EveryOperationKeepsBytesOutside24x24Zero) {
    const std::function<void(CTevixView&)> ops[] = {
        [](CTevixView& v) { v.InsertDot(0, 23); }, [](CTevixView& v) { v.DeleteDot(0, 23); },
        [](CTevixView& v) { v.InsertRow(0); },     [](CTevixView& v) { v.DeleteRow(0); },
        [](CTevixView& v) { v.CopyRow(0); },       [](CTevixView& v) { v.InsertColumn(0); },
        [](CTevixView& v) { v.DeleteColumn(0); },  [](CTevixView& v) { v.CopyColumn(0); },
        [](CTevixView& v) { v.ScrollLeft(); },     [](CTevixView& v) { v.ScrollRight(); },
        [](CTevixView& v) { v.ScrollUp(); },       [](CTevixView& v) { v.ScrollDown(); },
        [](CTevixView& v) { v.InvertAll(); },      [](CTevixView& v) { v.FlipVertical(); },
        [](CTevixView& v) { v.FlipHorizontal(); }, [](CTevixView& v) { v.RotateLeft(); },
        [](CTevixView& v) { v.RotateRight(); },
    };
    view->m_matrix = IrregularMatrix(7);
    for (const auto& op : ops) {
        // The matrix is not reset between commands, so each one works on the result of those
        // before it.
        op(*view);
        ASSERT_TRUE(OutsideIsZero(view->m_matrix));
    }
    for (editor::CommandId tool :
         {editor::ID_AREA_FILL, editor::ID_AREA_INVERT, editor::ID_AREA_HATCH,
          editor::ID_AREA_MIRROR_LR, editor::ID_AREA_MIRROR_TB, editor::ID_AREA_CLEAR}) {
        // Set again for each tool, because the call overwrites the anchor with the upper left
        // corner of the area; it would otherwise stay at (0, 0) and the next area would shrink to
        // one cell.
        view->m_ptAnchor = {23, 23};
        view->ApplyAreaOperation(0, 0, tool);
        ASSERT_TRUE(OutsideIsZero(view->m_matrix)) << tool;
    }
}

// The two corners may come in either order and both belong to the area. Mirroring columns 2 to 5
// sends x to 7 - x, so 2 becomes 5 and 3 becomes 4, while column 9 stays. With columns 2 to 4 the
// middle column 3 maps to itself. Hatching blackens cells whose x + y is odd and clears the rest;
// the parity counts from the matrix origin, so an area starting at (1, 0) begins with a black
// cell.
TEST_F(MatrixOperations, AreaToolsActOnTheOrderedRectangle) {
    struct Area {
        const char* name;
        editor::CommandId tool;
        Dots before;
        editor::ViewPoint anchor;
        editor::ViewPoint far;
        Dots after;
    };
    const Area cases[] = {
        {"clear", editor::ID_AREA_CLEAR, {{1, 1}, {2, 2}, {3, 3}}, {3, 2}, {1, 1}, {{3, 3}}},
        {"fill", editor::ID_AREA_FILL, {}, {2, 1}, {1, 0}, {{1, 0}, {2, 0}, {1, 1}, {2, 1}}},
        {"invert", editor::ID_AREA_INVERT, {{1, 0}, {5, 5}}, {1, 0}, {2, 0}, {{2, 0}, {5, 5}}},
        {"hatch reversed", editor::ID_AREA_HATCH, {{0, 0}}, {1, 1}, {0, 0}, {{1, 0}, {0, 1}}},
        {"hatch from matrix corner", editor::ID_AREA_HATCH, {}, {2, 0}, {1, 0}, {{1, 0}}},
        {"mirror LR columns 2..5",
         editor::ID_AREA_MIRROR_LR,
         {{2, 1}, {3, 2}, {9, 1}},
         {5, 3},
         {2, 0},
         {{5, 1}, {4, 2}, {9, 1}}},
        {"mirror LR odd width",
         editor::ID_AREA_MIRROR_LR,
         {{2, 1}, {3, 1}},
         {4, 1},
         {2, 1},
         {{4, 1}, {3, 1}}},
        {"mirror LR single column",
         editor::ID_AREA_MIRROR_LR,
         {{2, 1}, {2, 3}},
         {2, 5},
         {2, 0},
         {{2, 1}, {2, 3}}},
        {"mirror TB reversed",
         editor::ID_AREA_MIRROR_TB,
         {{0, 3}, {1, 4}, {1, 9}},
         {1, 6},
         {0, 3},
         {{0, 6}, {1, 5}, {1, 9}}},
        {"unknown tool", 12345, {{1, 1}}, {3, 3}, {0, 0}, {{1, 1}}},
    };
    for (const Area& c : cases) {
        view->m_matrix = MatrixOf(c.before);
        view->m_ptAnchor = c.anchor;
        view->ApplyAreaOperation(c.far.x, c.far.y, c.tool);
        EXPECT_EQ(view->m_matrix, MatrixOf(c.after)) << c.name;
        // The anchor ends at the smaller x and the smaller y, which may come from different
        // corners. This holds for an unknown tool as well, though it changes no dot.
        EXPECT_EQ(view->m_ptAnchor.x, std::min(c.anchor.x, c.far.x)) << c.name;
        EXPECT_EQ(view->m_ptAnchor.y, std::min(c.anchor.y, c.far.y)) << c.name;
    }
}

TEST_F(MatrixOperations, MatrixHasDotsLooksAtTheWholeActiveArea) {
    EXPECT_FALSE(view->MatrixHasDots());
    // The last cell of the drawing, so a scan that stopped one row or column early would miss it.
    view->m_matrix(23, 23) = 1;
    EXPECT_TRUE(view->MatrixHasDots());
}

}  // namespace
