/*
 * Runs the view's copy, paste and cut against a fake clipboard and compares pictures and matrices
 * dot by dot. A copy turns a rectangle of the matrix into a picture of one pixel per dot; a paste
 * samples a picture of another size down or up into the target rectangle. The failure tests switch
 * on one clipboard fault at a time and check the message, the untouched data and that opens and
 * closes still match.
 */
#include "editor/commands/CommandIds.h"
#include "editor/commands/ViewCommands.h"
#include "tests/editor/ViewFixture.h"

namespace {

using editor::EditMatrix;
using kit_test::IrregularMatrix;
using kit_test::MatrixOf;
using platform::MonoImage;

// Compared with the box text character for character, so the spelling here has to match what the
// view shows.
constexpr char kCannotOpen[] = "Cannot Open Clipboad!";
constexpr char kErrorGet[] = "Error Get Clipboad!";
constexpr char kErrorCopying[] = "Error Copying Clipboad!";

// A picture whose pixel (x, y) is black when dot (x / scale, y / scale) of
// `m` is, or, when `every` is 2, only on even rows and columns (the odd ones
// are the opposite, so that keeping the wrong ones shows).
MonoImage PictureOf(const EditMatrix& m, int size, int divisor, int every = 1) {
    MonoImage p(size, size);
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            // Integer division maps each block of `divisor` pixels to one dot: at size 48 and
            // divisor 2, pixels 46 and 47 both give dot 23.
            bool black = m(x / divisor, y / divisor) == 1;
            if (every == 2 && (x % 2 != 0 || y % 2 != 0)) {
                black = !black;
            }
            p.SetBlack(x, y, black);
        }
    }
    return p;
}

class ClipboardExchange : public kit_test::ViewTest {
protected:
    // Compares running totals, so it can be repeated after each pass of a loop without resetting
    // the counters.
    void ExpectBalancedOpens() { EXPECT_EQ(clipboard.opens, clipboard.closes); }
};

TEST_F(ClipboardExchange, CopyThenPasteGivesTheSameMatrix) {
    const EditMatrix start = IrregularMatrix(3);
    view->m_matrix = start;
    ASSERT_TRUE(view->CopyAreaToClipboard(0, 0, 24, 24));
    ASSERT_TRUE(clipboard.picture.has_value());
    EXPECT_EQ(*clipboard.picture, PictureOf(start, 24, 1));

    // Emptied first, so the match below can only come from the paste.
    view->ClearMatrix();
    EXPECT_EQ(view->PasteAreaFromClipboard(0, 0, 24, 24), 24);
    EXPECT_EQ(view->m_matrix, start);
    EXPECT_TRUE(box.shown.empty());
    ExpectBalancedOpens();
}

TEST_F(ClipboardExchange, PasteScalesAnyPictureByNearestNeighbour) {
    const EditMatrix start = IrregularMatrix(5);
    // 48 by 48 keeps every second row and column; 12 by 12 doubles each.
    clipboard.picture = PictureOf(start, 48, 2, 2);
    view->PasteAreaFromClipboard(0, 0, 24, 24);
    EXPECT_EQ(view->m_matrix, start);

    // Each pixel becomes a 2 by 2 block of dots: pixel (11, 5) fills columns 22 and 23, rows 10
    // and 11.
    MonoImage small(12, 12);
    small.SetBlack(0, 0, true);
    small.SetBlack(11, 5, true);
    clipboard.picture = small;
    view->PasteAreaFromClipboard(0, 0, 24, 24);
    EXPECT_EQ(view->m_matrix,
              MatrixOf({{0, 0}, {1, 0}, {0, 1}, {1, 1}, {22, 10}, {23, 10}, {22, 11}, {23, 11}}));
}

TEST_F(ClipboardExchange, AreaPasteShrinksThePictureIntoTheAreaOnly) {
    const EditMatrix start = IrregularMatrix(9);
    view->m_matrix = start;
    MonoImage picture(6, 4);  // columns 0, 2, 4 and rows 0, 2 are kept
    // (0, 0) and (4, 2) are sampled and land on area dots (0, 0) and (2, 1), that is (5, 5) and
    // (7, 6) in the matrix. (1, 0) and (5, 3) lie on skipped columns and must vanish.
    for (auto [x, y] : {std::pair{0, 0}, {4, 2}, {1, 0}, {5, 3}}) {
        picture.SetBlack(x, y, true);
    }
    clipboard.picture = picture;
    // The anchor is the lower right corner here, so the area has to be put in order before use.
    // Both corners count: 7 - 5 + 1 = 3 columns and 2 rows.
    view->m_ptAnchor = {7, 6};
    view->ApplyAreaOperation(5, 5, editor::ID_AREA_PASTE);  // dots 5..7 by 5..6

    EditMatrix expected = start;
    // White pixels overwrite too, so the area is cleared before its two black dots are set.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) {
            expected(5 + i, 5 + j) = 0;
        }
    }
    expected(5, 5) = 1;
    expected(7, 6) = 1;
    EXPECT_EQ(view->m_matrix, expected);
}

TEST_F(ClipboardExchange, AreaCopyTakesTheRectangle) {
    view->m_matrix = MatrixOf({{2, 3}, {4, 3}, {9, 9}});
    // Columns 2 to 4 and rows 3 to 4 make a 3 by 2 picture. Dot (4, 3) becomes pixel (2, 0), and
    // (9, 9) stays out.
    view->m_ptAnchor = {4, 4};
    view->ApplyAreaOperation(2, 3, editor::ID_AREA_COPY);
    MonoImage expected(3, 2);
    expected.SetBlack(0, 0, true);
    expected.SetBlack(2, 0, true);
    ASSERT_TRUE(clipboard.picture.has_value());
    EXPECT_EQ(*clipboard.picture, expected);
    EXPECT_EQ(view->m_matrix, MatrixOf({{2, 3}, {4, 3}, {9, 9}}));
}

TEST_F(ClipboardExchange, FailedPasteReportsAndChangesNoDot) {
    struct Case {
        const char* name;
        bool failOpen;
        bool hasPicture;
        bool failConvert;
        const char* message;
    };
    // The first and last cases do hold a picture, so only the opening or the conversion can be
    // what fails.
    for (const Case& c : {Case{"held by another program", true, true, false, kCannotOpen},
                          Case{"no picture", false, false, false, kErrorGet},
                          Case{"cannot convert", false, true, true, kErrorCopying}}) {
        const EditMatrix start = IrregularMatrix(11);
        view->m_matrix = start;
        clipboard.failOpen = c.failOpen;
        clipboard.failConvert = c.failConvert;
        clipboard.picture.reset();
        if (c.hasPicture) {
            clipboard.picture = MonoImage(4, 4);
        }
        EXPECT_EQ(view->PasteAreaFromClipboard(0, 0, 24, 24), 0) << c.name;
        EXPECT_EQ(box.LastText(), c.message) << c.name;
        EXPECT_EQ(box.shown.back().caption, "Tevix");
        EXPECT_EQ(view->m_matrix, start) << c.name;
        ExpectBalancedOpens();
    }
}

TEST_F(ClipboardExchange, FailedCopyLeavesTheClipboardAndCutKeepsTheMatrix) {
    MonoImage earlier(2, 2);
    earlier.SetBlack(1, 1, true);
    for (bool failOpen : {true, false}) {
        clipboard.picture = earlier;
        clipboard.failOpen = failOpen;
        // One fault per pass: first the open fails, then the put with the open working.
        clipboard.failPut = !failOpen;
        view->m_matrix = IrregularMatrix(13);
        view->m_nUndoState = editor::kUndoNothing;

        EXPECT_FALSE(view->CopyAreaToClipboard(0, 0, 24, 24));
        EXPECT_EQ(box.LastText(), failOpen ? kCannotOpen : kErrorCopying);
        EXPECT_EQ(*clipboard.picture, earlier);

        editor::view_handlers::OnEditCut(*view);
        EXPECT_EQ(view->m_matrix, IrregularMatrix(13)) << "cut must not clear after a failed copy";
        EXPECT_EQ(view->m_nUndoState, editor::kUndoNothing);
        EXPECT_EQ(*clipboard.picture, earlier);
        ExpectBalancedOpens();
    }
    // The matrix still holds the last pass's dots, so this cut succeeds on the same data, and one
    // undo must bring it back.
    clipboard.failOpen = false;
    clipboard.failPut = false;
    editor::view_handlers::OnEditCut(*view);
    EXPECT_EQ(*clipboard.picture, PictureOf(IrregularMatrix(13), 24, 1));
    EXPECT_EQ(view->m_matrix, EditMatrix{});
    view->Undo();
    EXPECT_EQ(view->m_matrix, IrregularMatrix(13));
}

}  // namespace
