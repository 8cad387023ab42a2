// The code area beside and below the matrix: the code table with thumbnails,
// the marker's brackets, the marker panel and the page number; the click
// that moves the marker and the display-code switch.
#include <cstdio>

#include "editor/view/TevixView.h"
#include "platform/CodePage.h"

namespace editor {

using platform::Brush;
using platform::Canvas;
using platform::Pen;

namespace {

// The display systems' names in the panel, each six half-width columns wide
// with its parentheses.
constexpr const char* kDisplayNames[] = {"SJIS", "JIS ", "区点"};

// A pattern is a picture of one bit per dot as the canvas draws it: rows of
// three bytes, the left dot in the high bit.
static_assert(kPatternBytes == (kDotSize + 7) / 8 * kDotSize);

// Whether `r` reaches into the part of the picture this paint may change.
// Cells outside it are passed over: a one-dot repaint of the matrix then
// costs nothing in the code area.
bool Touches(const Canvas& dc, const platform::Rect& r) {
    return !r.Intersect(dc.ClipBox()).IsEmpty();
}

}  // namespace

ViewPoint CTevixView::CellOrigin(int a) const {
    return {m_ptTable.x + m_nColumnWidth * (a / m_nRowsPerColumn),
            m_ptTable.y + m_nRowHeight * (a % m_nRowsPerColumn)};
}

void CTevixView::DrawCodeArea(Canvas& dc) {
    if (m_nRowsPerColumn == 0 || !m_pDocument->m_pRegistered) {
        return;  // no layout or no store yet: nothing to show
    }
    DrawCodeTable(dc);
    DrawThumbnails(dc, 0, kCellsPerPage - 1);
    DrawMarker(dc);
    DrawPageNumber(dc);
}

void CTevixView::DrawCodeTable(Canvas& dc) {
    const int cw = m_nCharWidth;
    const int T = m_nTextHeight;
    for (int a = 0; a < kCellsPerPage; ++a) {
        const ViewPoint o = CellOrigin(a);
        if (!Touches(dc, {o.x, o.y, o.x + m_nColumnWidth, o.y + m_nRowHeight})) {
            continue;
        }
        const std::string text = CodeText((m_nPage - 1) * kCellsPerPage + a);
        ClearTextBox(dc, o.x, o.y, 3);
        ClearTextBox(dc, o.x + 3 * cw, o.y, 3);
        PutText(dc, o.x + cw, o.y + 23 - T, text.c_str());
        ClearTextBox(dc, o.x + 7 * cw + 1, o.y, 4);
    }

    // The panel's frame: lines stop before their end points.
    const int X = m_ptPanel.x;
    const int Y = m_ptPanel.y;
    const int r = X + 22 * cw - 1;
    dc.Line(X, Y, r, Y);
    dc.Line(X, Y + 3 * T - 1, r, Y + 3 * T - 1);
    dc.Line(X, Y + 5 * T - 1, r, Y + 5 * T - 1);
    dc.Line(X, Y, X, Y + 5 * T - 1);
    dc.Line(X + 7 * cw - 1, Y, X + 7 * cw - 1, Y + 5 * T - 1);
    dc.Line(r, Y, r, Y + 5 * T - 1);
    static const std::string marker = platform::Utf8ToCp932("ﾏ-ｶ");
    static const std::string page = platform::Utf8ToCp932("ﾍﾟ-ｼﾞ");
    PutText(dc, X + cw, Y + T / 2, marker.c_str());
    PutText(dc, X + cw, Y + 3 * T + T / 2, page.c_str());
}

void CTevixView::DrawThumbnails(Canvas& dc, int first, int last) {
    for (int a = first; a <= last; ++a) {
        const ViewPoint o = CellOrigin(a);
        const int bx = o.x + 7 * m_nCharWidth + 5;
        const int by = o.y + 2;
        if (!Touches(dc, {bx, by, bx + kDotSize, by + kDotSize})) {
            continue;
        }
        ClearTextBox(dc, bx, by, 4);
        // An unregistered character shows its empty box whatever its bytes.
        const int n = (m_nPage - 1) * kCellsPerPage + a;
        if (!m_pDocument->IsRegistered(n)) {
            continue;
        }
        // Set dots go black; clear dots leave the white box as it is.
        dc.Bitmap(bx, by, kDotSize, kDotSize, {m_pDocument->Pattern(n), kPatternBytes});
    }
}

void CTevixView::DrawMarker(Canvas& dc) {
    const ViewPoint o = CellOrigin(m_nIndex);
    PutText(dc, o.x, o.y + 23 - m_nTextHeight, "<");
    PutText(dc, o.x + 6 * m_nCharWidth, o.y + 23 - m_nTextHeight, ">");
    DrawMarkerPanel(dc);
}

void CTevixView::DrawMarkerPanel(Canvas& dc) {
    const int X = m_ptPanel.x;
    const int Y = m_ptPanel.y;
    for (int k = 4; k <= 9; ++k) {
        ClearTextBox(dc, X + k * m_nPanelStep, Y + m_nPanelRow / 2, 2);
        ClearTextBox(dc, X + k * m_nPanelStep, Y + 3 * (m_nPanelRow / 2), 2);
    }
    const std::string code = CodeText(MarkerIndex());
    static const std::string labels[] = {"(" + platform::Utf8ToCp932(kDisplayNames[0]) + ")",
                                         "(" + platform::Utf8ToCp932(kDisplayNames[1]) + ")",
                                         "(" + platform::Utf8ToCp932(kDisplayNames[2]) + ")"};
    const std::string label = m_nDispCode >= 0 && m_nDispCode < 3 ? labels[m_nDispCode] : "()";
    PutText(dc, X + 12 * m_nCharWidth, Y + m_nTextHeight / 2, code.c_str());
    PutText(dc, X + 11 * m_nCharWidth, Y + 3 * (m_nTextHeight / 2), label.c_str());
}

void CTevixView::DrawPageNumber(Canvas& dc) {
    char text[8];
    std::snprintf(text, sizeof text, "%2d", m_nPage);
    const int x = m_ptPanel.x + 13 * m_nCharWidth;
    const int y = m_ptPanel.y + m_nTextHeight / 2 + 3 * m_nTextHeight;
    ClearTextBox(dc, x, y, 2);
    PutText(dc, x, y, text);
}

void CTevixView::ClearTextBox(Canvas& dc, int left, int top, int kind) {
    const int width = kind == 2 ? 2 * m_nCharWidth : kind == 4 ? m_nWidth : m_nCharWidth;
    // With the null pen the box comes out one pixel narrower and lower.
    dc.Rectangle({left, top, left + width, top + m_nTextHeight}, Pen::Null, Brush::White);
}

void CTevixView::PutText(Canvas& dc, int x, int y, const char* text) {
    dc.Text(x, y, text);
}

void CTevixView::SelectCodeAtPoint(int x, int y) {
    const int R = m_nRowsPerColumn;
    if (R == 0 || m_nColumnWidth == 0 || m_nRowHeight == 0) {
        return;  // no layout yet
    }
    const int tx = m_ptTable.x;
    const int ty = m_ptTable.y;
    if (x < tx || x >= tx + m_nColumnWidth * ((kCellsPerPage - 1) / R + 1) || y < ty ||
        y >= ty + R * m_nRowHeight) {
        return;
    }
    const int c = R * ((x - tx) / m_nColumnWidth) + (y - ty) / m_nRowHeight;
    if (c < kCellsPerPage) {
        m_nIndex = c;  // the places below the last cell select nothing
    }
}

void CTevixView::NextDisplayCode() {
    m_nDispCode = m_nDispCode < 2 ? m_nDispCode + 1 : 0;
}

}  // namespace editor
