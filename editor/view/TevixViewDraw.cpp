// The enlarged matrix with its frame, ticks and 1:1 preview, and the paint
// that puts the matrix and the code area into the view's picture.
#include <algorithm>
#include <array>

#include "editor/view/TevixView.h"

namespace editor {

using platform::Brush;
using platform::Canvas;
using platform::Pen;
using platform::RasterFill;
using platform::Rect;

platform::FontSpec CTevixView::ViewFont() {
    // Thin, 15 pixels high, in the face the code texts were laid out for.
    return {"ＭＳ 明朝", 15, 100};
}

void CTevixView::OnActivateView(bool activate) {
    if (activate) {
        m_bActivated = 1;
    }
}

void CTevixView::OnDraw(Canvas& dc) {
    platform::FontSpec font = ViewFont();
    font.pixelHeight = m_nFontSize;
    const platform::FontSpec old = dc.SelectFont(font);
    DrawMatrix(dc);
    DrawCodeArea(dc);
    dc.SelectFont(old);
}

void CTevixView::DrawOverlay(Canvas& dc) const {
    if (m_bBandVisible) {
        dc.FocusRect(m_rcBand);
    }
}

Rect CTevixView::MatrixRegion() const {
    return {0, 0, m_ptOrigin.x + m_nPitch * m_nWidth + 2, m_ptOrigin.y + m_nPitch * m_nHeight + 42};
}

void CTevixView::InvalidateMatrix() {
    // Whatever changed the matrix, the next paint draws all of it; only the
    // mouse asks for one dot (RepaintDot), after this.
    m_bFullRedraw = 1;
    m_bRepaintPending = 1;
    if (m_pWindow) {
        m_pWindow->Invalidate(MatrixRegion(), false);
    }
}

void CTevixView::DrawMatrix(Canvas& dc) {
    const int p = m_nPitch;
    const int x0 = m_ptOrigin.x;
    const int y0 = m_ptOrigin.y;
    const int right = x0 + p * m_nWidth;
    const int bottom = y0 + p * m_nHeight;
    // A paint that reaches beyond the matrix region was asked for by more
    // than a one-dot edit (the whole view, perhaps erased first): it draws
    // every dot.
    const Rect clip = dc.ClipBox();
    const Rect region = MatrixRegion();
    const bool full = m_bFullRedraw || m_bActivated || clip.Intersect(region) != clip;
    m_bFullRedraw = full ? 1 : 0;

    const Pen oldPen = dc.SelectPen(Pen::Black);
    if (full) {
        // A partial paint erases nothing: the other dots stay as they are.
        dc.SelectPen(Pen::White);
        const Brush oldBrush = dc.SelectBrush(Brush::White);
        dc.Rectangle(clip);
        dc.SelectPen(Pen::Black);
        dc.SelectBrush(Brush::Gray);
        dc.Rectangle({x0 - 2, y0 - 2, right + 2, bottom + 2});
        dc.SelectBrush(oldBrush);
    }

    DrawDots(dc, x0, y0, m_nWidth, m_nHeight, p, 1);

    // Ticks every five dots, on the gray gap before that row or column.
    for (int k = 5; k < m_nHeight; k += 5) {
        const int y = y0 + p * k - 1;
        dc.Line(x0 - 4, y, x0 - 2, y);
        dc.Line(right + 2, y, right + 4, y);
    }
    for (int k = 5; k < m_nWidth; k += 5) {
        const int x = x0 + p * k - 1;
        dc.Line(x, y0 - 4, x, y0 - 2);
        dc.Line(x, bottom + 2, x, bottom + 4);
    }

    const int previewTop = bottom + 16;
    DrawDots(dc, x0 + 17, previewTop, m_nWidth, m_nHeight, 1, 0);

    const int Y = previewTop;
    dc.Line(x0 + 6, Y, x0 + 6, Y + 24);
    dc.Line(x0 + 6, Y, x0 + 9, Y);
    dc.Line(x0 + 6, Y + 24, x0 + 9, Y + 24);
    dc.Line(x0 + 52, Y, x0 + 52, Y + 24);
    dc.Line(x0 + 49, Y, x0 + 52, Y);
    dc.Line(x0 + 49, Y + 24, x0 + 52, Y + 24);
    dc.SelectPen(oldPen);

    m_bActivated = 0;
    m_bFullRedraw = 1;
    m_bRepaintPending = 0;
}

void CTevixView::DrawDots(Canvas& dc, int left, int top, int columns, int rows, int pitch,
                          int gap) {
    auto square = [&](int c, int r) {
        const int x = left + pitch * c;
        const int y = top + pitch * r;
        dc.Fill({x, y, x + pitch - gap, y + pitch - gap},
                m_matrix(c, r) == 1 ? RasterFill::Black : RasterFill::White);
    };
    if (!m_bFullRedraw && !m_bActivated) {
        const int c = m_ptCurrent.x;
        const int r = m_ptCurrent.y;
        if (c < 0 || c >= columns || r < 0 || r >= rows) {
            return;
        }
        if (pitch == 1) {
            dc.PixelRun(left + c, top + r, {&m_matrix(c, r), 1});
        } else {
            square(c, r);
        }
        return;
    }
    columns = std::min(columns, kMatrixSide);
    for (int r = 0; r < rows; ++r) {
        if (pitch == 1) {
            // A row of the preview is one run of pixels; the matrix keeps
            // its dots by column, so the row is gathered first.
            std::array<std::uint8_t, kMatrixSide> run;
            for (int c = 0; c < columns; ++c) {
                run[c] = m_matrix(c, r);
            }
            dc.PixelRun(left, top + r, {run.data(), static_cast<std::size_t>(columns)});
            continue;
        }
        for (int c = 0; c < columns; ++c) {
            square(c, r);
        }
    }
}

}  // namespace editor
