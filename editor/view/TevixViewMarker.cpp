// Moving the marker: by code, by page, to unregistered characters, and the
// code table's column and row moves.
#include "editor/EditorMessage.h"
#include "editor/view/TevixView.h"

namespace editor {
namespace {

// Moves the marker, held as a page counted from 1 and a cell counted from 0, and steps the display
// code and target machine. The code, page and unregistered moves can cross pages and do not wrap
// at either end. The column and row moves stay on the page and work from m_nRowsPerColumn, which
// must be nonzero where a remainder is taken. None of them asks for a repaint.
constexpr char kNoUnregistered[] = "未登録外字が見つかりませんでした";

}  // namespace

void CTevixView::NextCode() {
    if (m_nIndex < kCellsPerPage - 1) {
        ++m_nIndex;
    } else if (m_nPage < kPageCount) {
        ++m_nPage;
        m_nIndex = 0;
    }
}

void CTevixView::PrevCode() {
    if (m_nIndex > 0) {
        --m_nIndex;
    } else if (m_nPage > 1) {
        --m_nPage;
        m_nIndex = kCellsPerPage - 1;
    }
}

// Searches from the character after the marker to the last one; if none is found the marker stays
// and a message shows.
void CTevixView::NextUnregistered() {
    const CTevixDoc& doc = *m_pDocument;
    for (int i = MarkerIndex() + 1; i < kCharCount; ++i) {
        if (!doc.IsRegistered(i)) {
            m_nPage = i / kCellsPerPage + 1;
            m_nIndex = i % kCellsPerPage;
            return;
        }
    }
    ShowEditorMessage(kNoUnregistered);
}

void CTevixView::PrevUnregistered() {
    const CTevixDoc& doc = *m_pDocument;
    for (int i = MarkerIndex() - 1; i >= 0; --i) {
        if (!doc.IsRegistered(i)) {
            m_nPage = i / kCellsPerPage + 1;
            m_nIndex = i % kCellsPerPage;
            return;
        }
    }
    ShowEditorMessage(kNoUnregistered);
}

void CTevixView::FirstCode() {
    m_nPage = 1;
    m_nIndex = 0;
}

void CTevixView::LastCode() {
    m_nPage = kPageCount;
    m_nIndex = kCellsPerPage - 1;
}

void CTevixView::NextPage() {
    if (m_nPage < kPageCount) {
        ++m_nPage;
        m_nIndex = 0;
    }
}

void CTevixView::PrevPage() {
    if (m_nPage > 1) {
        --m_nPage;
        m_nIndex = 0;
    }
}

void CTevixView::PrevDisplayCode() {
    m_nDispCode = m_nDispCode > 0 ? m_nDispCode - 1 : 2;
}

void CTevixView::ToggleTargetMachine() {
    m_nMachine = m_nMachine < 2 ? m_nMachine + 1 : 1;
}

// The code table shows a page in columns of R cells; the last column holds
// m = 94 % R of them.

void CTevixView::MarkerColumnLeft() {
    if (m_nIndex >= m_nRowsPerColumn) {
        m_nIndex -= m_nRowsPerColumn;
    }
}

void CTevixView::MarkerColumnRight() {
    // Moves only if a cell exists to the right: with 20 rows, cell 73 goes to 93 and cell 74
    // stays.
    if (m_nIndex <= kCellsPerPage - 1 - m_nRowsPerColumn) {
        m_nIndex += m_nRowsPerColumn;
    }
}

void CTevixView::MarkerUp() {
    if (m_nIndex > 0) {
        --m_nIndex;
    }
}

void CTevixView::MarkerDown() {
    if (m_nIndex < kCellsPerPage - 1) {
        ++m_nIndex;
    }
}

void CTevixView::MarkerRowStart() {
    if (m_nIndex >= m_nRowsPerColumn) {
        m_nIndex %= m_nRowsPerColumn;
    }
}

void CTevixView::MarkerRowEnd() {
    const int rows = m_nRowsPerColumn;
    const int m = kCellsPerPage % rows;
    const int r = m_nIndex % rows;
    // With 20 rows m is 14, so cell 25 (r = 5) goes to 85 in the last column, while cell 37 (r =
    // 17) has no partner there and goes to 77 in the column before. When m is 0 the last column is
    // full and the second form reaches it.
    m_nIndex = r < m ? kCellsPerPage - m + r : kCellsPerPage - m - rows + r;
}

void CTevixView::MarkerColumnTop() {
    m_nIndex -= m_nIndex % m_nRowsPerColumn;
}

void CTevixView::MarkerColumnBottom() {
    const int rows = m_nRowsPerColumn;
    const int m = kCellsPerPage % rows;
    // The last column is tested first because it may be short, and its bottom is then the page's
    // last cell.
    if (m_nIndex >= kCellsPerPage - m) {
        m_nIndex = kCellsPerPage - 1;
    } else if (m_nIndex <= rows - 1) {
        m_nIndex = rows - 1;
    } else {
        m_nIndex = m_nIndex - m_nIndex % rows + rows - 1;
    }
}

}  // namespace editor
