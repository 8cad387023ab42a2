// The editing matrix's operations: the undo copy, the dot, row and column
// tools, the scrolls, inversion, flips, rotations and the area tools. All act
// inside the active w by h dots and leave every other byte 0.
#include <algorithm>
#include <cstring>
#include <utility>

#include "editor/commands/CommandIds.h"
#include "editor/view/TevixView.h"

namespace editor {

// Changes the dots of the matrix, which lie column by column with one byte per dot, so row work
// moves bytes inside each column and column work copies whole columns. The tools and
// transformations begin with SaveUndo, directly or through another tool, and the scrolls and
// rotations then read from that copy. ApplyAreaOperation takes no copy itself: EditAtPoint has
// saved one at the button press. None of these methods asks for a repaint.
void CTevixView::ClearMatrix() {
    m_matrix.bytes.fill(0);
}

// Keeps the width with the dots, since a swap has to bring back both; the height is not part of
// the copy.
void CTevixView::SaveUndo() {
    m_undoMatrix = m_matrix;
    m_nUndoWidth = m_nWidth;
    m_nUndoState = kUndoMatrix;
}

// Exchanges rather than restores, so calling it a second time brings the undone edit back.
void CTevixView::SwapUndo() {
    std::swap(m_matrix, m_undoMatrix);
    std::swap(m_nWidth, m_nUndoWidth);
}

// ---- Dot, row and column tools ------------------------------------------------
// Dots move from the far end towards the chosen one, so each is read before
// it is overwritten.

void CTevixView::InsertDot(int dx, int dy) {
    SaveUndo();
    for (int x = m_nWidth - 1; x > dx; --x) {
        m_matrix(x, dy) = m_matrix(x - 1, dy);
    }
    m_matrix(dx, dy) = 0;
}

// Runs upward from dx, so each dot reads its right neighbour before that one is overwritten; the
// last dot of the row becomes 0.
void CTevixView::DeleteDot(int dx, int dy) {
    SaveUndo();
    for (int x = dx; x < m_nWidth - 1; ++x) {
        m_matrix(x, dy) = m_matrix(x + 1, dy);
    }
    m_matrix(m_nWidth - 1, dy) = 0;
}

// CopyRow saves the undo copy and moves the rows from dy on down by one, losing the last; clearing
// row dy then leaves the gap.
void CTevixView::InsertRow(int dy) {
    CopyRow(dy);
    for (int x = 0; x < m_nWidth; ++x) {
        m_matrix(x, dy) = 0;
    }
}

void CTevixView::DeleteRow(int dy) {
    SaveUndo();
    for (int x = 0; x < m_nWidth; ++x) {
        std::uint8_t* column = m_matrix.Column(x);
        // The ranges overlap, hence memmove. With 24 rows and dy = 20 it moves 3 bytes, rows 21 to
        // 23 into 20 to 22; for the last row it moves none.
        std::memmove(column + dy, column + dy + 1, static_cast<std::size_t>(m_nHeight - 1 - dy));
        column[m_nHeight - 1] = 0;
    }
}

void CTevixView::CopyRow(int dy) {
    SaveUndo();
    for (int x = 0; x < m_nWidth; ++x) {
        std::uint8_t* column = m_matrix.Column(x);
        std::memmove(column + dy + 1, column + dy, static_cast<std::size_t>(m_nHeight - 1 - dy));
    }
}

void CTevixView::InsertColumn(int dx) {
    CopyColumn(dx);
    std::memset(m_matrix.Column(dx), 0, static_cast<std::size_t>(m_nHeight));
}

void CTevixView::DeleteColumn(int dx) {
    SaveUndo();
    for (int x = dx; x < m_nWidth - 1; ++x) {
        std::memcpy(m_matrix.Column(x), m_matrix.Column(x + 1),
                    static_cast<std::size_t>(m_nHeight));
    }
    std::memset(m_matrix.Column(m_nWidth - 1), 0, static_cast<std::size_t>(m_nHeight));
}

void CTevixView::CopyColumn(int dx) {
    SaveUndo();
    // Runs downward so that each column is copied before it is overwritten, ending with the same
    // dots in dx and dx + 1.
    for (int x = m_nWidth - 1; x > dx; --x) {
        std::memcpy(m_matrix.Column(x), m_matrix.Column(x - 1),
                    static_cast<std::size_t>(m_nHeight));
    }
}

// ---- Whole-matrix transformations --------------------------------------------
// Scrolls and rotations build every dot from the undo copy u.

void CTevixView::ScrollLeft() {
    SaveUndo();
    const int w = m_nWidth;
    for (int x = 0; x < w; ++x) {
        // The leftmost column comes round to the right edge: for x = w - 1 the source is column 0,
        // which the undo copy still holds.
        std::memcpy(m_matrix.Column(x), m_undoMatrix.Column((x + 1) % w),
                    static_cast<std::size_t>(m_nHeight));
    }
}

void CTevixView::ScrollRight() {
    SaveUndo();
    const int w = m_nWidth;
    for (int x = 0; x < w; ++x) {
        // Adding w keeps the remainder from going negative: x = 0 reads column w - 1.
        std::memcpy(m_matrix.Column(x), m_undoMatrix.Column((x - 1 + w) % w),
                    static_cast<std::size_t>(m_nHeight));
    }
}

void CTevixView::ScrollUp() {
    SaveUndo();
    const int h = m_nHeight;
    for (int x = 0; x < m_nWidth; ++x) {
        for (int y = 0; y < h; ++y) {
            m_matrix(x, y) = m_undoMatrix(x, (y + 1) % h);
        }
    }
}

void CTevixView::ScrollDown() {
    SaveUndo();
    const int h = m_nHeight;
    for (int x = 0; x < m_nWidth; ++x) {
        for (int y = 0; y < h; ++y) {
            m_matrix(x, y) = m_undoMatrix(x, (y - 1 + h) % h);
        }
    }
}

void CTevixView::InvertAll() {
    SaveUndo();
    for (int x = 0; x < m_nWidth; ++x) {
        std::uint8_t* column = m_matrix.Column(x);
        for (int y = 0; y < m_nHeight; ++y) {
            column[y] = static_cast<std::uint8_t>(1 - column[y]);
        }
    }
}

void CTevixView::FlipVertical() {
    SaveUndo();
    const int h = m_nHeight;
    for (int x = 0; x < m_nWidth; ++x) {
        std::uint8_t* column = m_matrix.Column(x);
        std::reverse(column, column + h);
    }
}

void CTevixView::FlipHorizontal() {
    SaveUndo();
    const int w = m_nWidth;
    for (int x = 0; x < w / 2; ++x) {
        std::swap_ranges(m_matrix.Column(x), m_matrix.Column(x) + m_nHeight,
                         m_matrix.Column(w - 1 - x));
    }
}

void CTevixView::RotateLeft() {
    SaveUndo();
    const int h = m_nHeight;
    for (int x = 0; x < m_nWidth; ++x) {
        for (int y = 0; y < h; ++y) {
            // A quarter turn counterclockwise: in a 24 by 24 matrix the top right dot (23, 0) goes
            // to (0, 0). Rows and columns trade places, so the mapping covers the active dots
            // fully when width and height are equal.
            m_matrix(y, h - 1 - x) = m_undoMatrix(x, y);
        }
    }
}

void CTevixView::RotateRight() {
    SaveUndo();
    const int w = m_nWidth;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < m_nHeight; ++y) {
            m_matrix(w - 1 - y, x) = m_undoMatrix(x, y);
        }
    }
}

// ---- Area tools ---------------------------------------------------------------

void CTevixView::ApplyAreaOperation(int bx, int by, std::uint16_t tool) {
    // The anchor and (bx, by) are opposite corners in either order, and both belong to the area.
    // The upper left one is stored back in m_ptAnchor.
    int ax = m_ptAnchor.x;
    int ay = m_ptAnchor.y;
    if (bx < ax) {
        std::swap(ax, bx);
    }
    if (by < ay) {
        std::swap(ay, by);
    }
    m_ptAnchor = {ax, ay};

    switch (tool) {
        case ID_AREA_CLEAR:
        case ID_AREA_FILL:
            for (int x = ax; x <= bx; ++x) {
                std::memset(m_matrix.Column(x) + ay, tool == ID_AREA_FILL ? 1 : 0,
                            static_cast<std::size_t>(by - ay + 1));
            }
            break;
        case ID_AREA_INVERT:
            for (int x = ax; x <= bx; ++x) {
                for (int y = ay; y <= by; ++y) {
                    m_matrix(x, y) = static_cast<std::uint8_t>(1 - m_matrix(x, y));
                }
            }
            break;
        case ID_AREA_HATCH:
            // Counted from the matrix's corner, not the area's, so that
            // neighbouring areas join into one checkerboard.
            for (int x = ax; x <= bx; ++x) {
                for (int y = ay; y <= by; ++y) {
                    m_matrix(x, y) = static_cast<std::uint8_t>((x + y) % 2);
                }
            }
            break;
        case ID_AREA_MIRROR_LR:
            // The midpoint is included: columns 2 to 5 swap 2 with 5 and 3 with 4, while in 2 to 6
            // column 4 swaps with itself.
            for (int x = ax; x <= (ax + bx) / 2; ++x) {
                for (int y = ay; y <= by; ++y) {
                    std::swap(m_matrix(x, y), m_matrix(ax + bx - x, y));
                }
            }
            break;
        case ID_AREA_MIRROR_TB:
            for (int y = ay; y <= (ay + by) / 2; ++y) {
                for (int x = ax; x <= bx; ++x) {
                    std::swap(m_matrix(x, y), m_matrix(x, ay + by - y));
                }
            }
            break;
        case ID_AREA_COPY:
            // The corners are inclusive, hence the + 1. The call reports its own failures, so its
            // result is dropped.
            CopyAreaToClipboard(ax, ay, bx - ax + 1, by - ay + 1);
            break;
        case ID_AREA_PASTE:
            PasteAreaFromClipboard(ax, ay, bx - ax + 1, by - ay + 1);
            break;
        default:
            break;
    }
}

bool CTevixView::MatrixHasDots() const {
    for (int x = 0; x < m_nWidth; ++x) {
        const std::uint8_t* column = m_matrix.Column(x);
        if (std::any_of(column, column + m_nHeight, [](std::uint8_t d) { return d == 1; })) {
            return true;
        }
    }
    return false;
}

}  // namespace editor
