// The left button on the matrix: free drawing, the dot, row and column tools
// and the area tools with their rubber band. A press outside the matrix goes
// to the code table and drops an armed tool.
#include <algorithm>

#include "editor/commands/CommandIds.h"
#include "editor/view/TevixView.h"

namespace editor {

using platform::Cursor;
using platform::Rect;

namespace {

constexpr bool IsAreaTool(std::uint16_t id) {
    return id >= ID_AREA_CLEAR && id <= ID_AREA_PASTE;
}
constexpr bool IsDotTool(std::uint16_t id) {
    return id >= ID_DOT_INSERT && id <= ID_COLUMN_COPY;
}

// Rounds toward minus infinity, so that the pixels just left of or above the
// matrix give -1 and never dot 0.
constexpr int FloorDiv(int a, int b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

constexpr int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// The dot, row and column tools and the matrix operation each runs.
struct DotToolRow {
    std::uint16_t id;
    void (*run)(CTevixView& view, int dx, int dy);
};
constexpr DotToolRow kDotTools[] = {
    {ID_DOT_INSERT, [](CTevixView& v, int dx, int dy) { v.InsertDot(dx, dy); }},
    {ID_DOT_DELETE, [](CTevixView& v, int dx, int dy) { v.DeleteDot(dx, dy); }},
    {ID_ROW_INSERT, [](CTevixView& v, int, int dy) { v.InsertRow(dy); }},
    {ID_ROW_DELETE, [](CTevixView& v, int, int dy) { v.DeleteRow(dy); }},
    {ID_ROW_COPY, [](CTevixView& v, int, int dy) { v.CopyRow(dy); }},
    {ID_COLUMN_INSERT, [](CTevixView& v, int dx, int) { v.InsertColumn(dx); }},
    {ID_COLUMN_DELETE, [](CTevixView& v, int dx, int) { v.DeleteColumn(dx); }},
    {ID_COLUMN_COPY, [](CTevixView& v, int dx, int) { v.CopyColumn(dx); }},
};

// Without a window, capture, cursor and repaint requests go nowhere.
class NoWindow final : public platform::ViewWindow {
public:
    void Invalidate(const Rect&, bool) override {}
    void InvalidateAll(bool) override {}
    void RefreshOverlay(const Rect&) override {}
    void SetCapture() override {}
    void ReleaseCapture() override {}
    Cursor SetCursor(Cursor c) override { return c; }
};

platform::ViewWindow& WindowOf(platform::ViewWindow* window) {
    static NoWindow none;
    return window ? *window : none;
}

}  // namespace

ViewPoint CTevixView::DotFromPoint(ViewPoint point) const {
    return {FloorDiv(point.x - m_ptOrigin.x, m_nPitch), FloorDiv(point.y - m_ptOrigin.y, m_nPitch)};
}

// The frame of 6 by 6 pixels inside dot (x, y)'s square that the band uses.
static Rect CellRect(const CTevixView& v, int x, int y) {
    const int p = v.m_nPitch;
    return {v.m_ptOrigin.x + p * x + 1, v.m_ptOrigin.y + p * y + 1,
            v.m_ptOrigin.x + p * (x + 1) - 2, v.m_ptOrigin.y + p * (y + 1) - 2};
}

void CTevixView::BeginDotTool(std::uint16_t id) {
    m_hSavedCursor = WindowOf(m_pWindow).SetCursor(Cursor::Cross);
    m_nTool = id;
}

void CTevixView::BeginAreaTool(std::uint16_t id) {
    m_hSavedCursor = WindowOf(m_pWindow).SetCursor(Cursor::Cross);
    m_nTool = id;
    m_rcMatrix = {m_ptOrigin.x, m_ptOrigin.y, m_ptOrigin.x + m_nPitch * m_nWidth,
                  m_ptOrigin.y + m_nPitch * m_nHeight};
}

void CTevixView::OnLButtonDown(unsigned flags, ViewPoint point) {
    platform::ViewWindow& window = WindowOf(m_pWindow);
    if (m_nTool != 0) {
        window.SetCapture();
        if (IsDotTool(m_nTool)) {
            m_bCaptured = 1;
        } else {
            m_bAreaArmed = 1;
        }
    }
    if (m_bAreaArmed) {
        m_bAreaArmed = 0;
        if (m_rcMatrix.Contains(point.x, point.y)) {
            const ViewPoint d = DotFromPoint(point);
            m_rcBand = CellRect(*this, d.x, d.y);
            m_bBandVisible = 1;
            window.RefreshOverlay(m_rcBand);
        } else {
            m_bBandVisible = 0;
            window.ReleaseCapture();
        }
    }
    if (m_bToolDone) {
        return;
    }
    if (m_nTool == 0) {
        window.SetCapture();
        m_bCaptured = 1;
    }
    EditAtPoint(flags, point, MouseMessage::ButtonDown);
}

void CTevixView::EditAtPoint(unsigned, ViewPoint point, MouseMessage message) {
    const bool down = message == MouseMessage::ButtonDown;
    if (down) {
        m_bStrokeOnMatrix = 0;
    }
    const ViewPoint d = DotFromPoint(point);
    if (d.x < 0 || d.x >= m_nWidth || d.y < 0 || d.y >= m_nHeight) {
        if (down) {
            SelectCodeAtPoint(point.x, point.y);
            WindowOf(m_pWindow).InvalidateAll(true);
        }
        m_nTool = 0;
        return;
    }
    // A free-drawing drag whose press was outside the matrix has no value to
    // paint: it paints nothing and changes nothing.
    if (!down && m_nTool == 0 && !m_bStrokeOnMatrix) {
        return;
    }
    m_pDocument->SetModifiedFlag();
    // Edits that come faster than paints: when a repaint of the whole matrix
    // or of another dot is still waiting, the next paint must draw them all,
    // or what that repaint was for would stay on the screen as it was.
    const bool another =
        m_bRepaintPending && (m_bFullRedraw || m_ptCurrent.x != d.x || m_ptCurrent.y != d.y);
    m_ptCurrent = d;
    if (down) {
        SaveUndo();
    }
    if (IsAreaTool(m_nTool)) {
        m_ptAnchor = d;
        RepaintDot(another);
    } else if (m_nTool != 0) {
        ApplyDotTool(d.x, d.y, m_nTool);
        m_nTool = 0;
        InvalidateMatrix();
    } else {
        if (down) {
            m_matrix(d.x, d.y) = static_cast<std::uint8_t>(1 - m_matrix(d.x, d.y));
            m_byPaint = m_matrix(d.x, d.y);
            m_bStrokeOnMatrix = 1;
        } else {
            m_matrix(d.x, d.y) = m_byPaint;
        }
        RepaintDot(another);
    }
}

void CTevixView::RepaintDot(bool all) {
    InvalidateMatrix();
    m_bFullRedraw = all ? 1 : 0;
}

void CTevixView::ApplyDotTool(int dx, int dy, std::uint16_t tool) {
    for (const DotToolRow& row : kDotTools) {
        if (row.id == tool) {
            row.run(*this, dx, dy);
        }
    }
    platform::ViewWindow& window = WindowOf(m_pWindow);
    window.SetCursor(m_hSavedCursor);
    window.ReleaseCapture();
    m_bCaptured = 0;
    m_bToolDone = 1;
}

void CTevixView::OnMouseMove(unsigned flags, ViewPoint point) {
    platform::ViewWindow& window = WindowOf(m_pWindow);
    window.SetCursor(m_nTool != 0 ? Cursor::Cross : Cursor::Arrow);
    const bool button = (flags & kMouseLeftButton) != 0;
    if (m_bBandVisible) {
        if (!button) {
            return;
        }
        // The band spans the anchor's cell and the pointer's, and it never
        // leaves the matrix to the right or below.
        const ViewPoint d = DotFromPoint(point);
        Rect P = CellRect(*this, d.x, d.y);
        P.right = std::min(P.right, m_ptOrigin.x + m_nPitch * m_nWidth);
        P.bottom = std::min(P.bottom, m_ptOrigin.y + m_nPitch * m_nHeight);
        if (P.left < 0) {
            P.left = 1;
        }
        if (P.top < 0) {
            P.top = 1;
        }
        const Rect A = CellRect(*this, m_ptAnchor.x, m_ptAnchor.y);
        const Rect old = m_rcBand;
        m_rcBand.left = d.x < m_ptAnchor.x ? P.left : A.left;
        m_rcBand.right = d.x > m_ptAnchor.x ? P.right : A.right;
        m_rcBand.top = d.y < m_ptAnchor.y ? P.top : A.top;
        m_rcBand.bottom = d.y > m_ptAnchor.y ? P.bottom : A.bottom;
        window.RefreshOverlay(old.Union(m_rcBand));
        return;
    }
    if (button && m_nTool == 0 && !m_bToolDone) {
        EditAtPoint(flags, point, MouseMessage::Move);
    }
}

void CTevixView::OnLButtonUp(unsigned, ViewPoint) {
    platform::ViewWindow& window = WindowOf(m_pWindow);
    m_bToolDone = 0;
    m_bStrokeOnMatrix = 0;
    if (m_bBandVisible) {
        m_bBandVisible = 0;
        window.RefreshOverlay(m_rcBand);
        window.ReleaseCapture();
        window.SetCursor(m_hSavedCursor);
        if (m_nTool != 0) {
            FinishAreaTool();
        }
    }
    if (m_bCaptured) {
        window.ReleaseCapture();
        window.SetCursor(m_hSavedCursor);
        m_bCaptured = 0;
    }
    // A tool still armed here never drew a band (the press did not reach the
    // view, or missed the matrix): there is no area to apply it to, so it
    // stays armed for the next press.
}

void CTevixView::FinishAreaTool() {
    const int p = m_nPitch;
    const int x0 = m_ptOrigin.x;
    const int y0 = m_ptOrigin.y;
    // From the band's frame back to its first and last dot.
    const int ax = Clamp(FloorDiv(m_rcBand.left - x0 - 1, p), 0, m_nWidth - 1);
    const int ay = Clamp(FloorDiv(m_rcBand.top - y0 - 1, p), 0, m_nHeight - 1);
    const int bx = Clamp(FloorDiv(m_rcBand.right - x0 + 2, p) - 1, 0, m_nWidth - 1);
    const int by = Clamp(FloorDiv(m_rcBand.bottom - y0 + 2, p) - 1, 0, m_nHeight - 1);
    m_ptAnchor = {ax, ay};
    ApplyAreaOperation(bx, by, m_nTool);
    InvalidateMatrix();
    m_nTool = 0;
}

}  // namespace editor
