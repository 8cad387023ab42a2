/*
 * Shows a view by way of a picture kept between paints. Invalidation queues an area, and the next
 * paint lets the view draw into the picture, which is then copied to the screen. Mouse input goes
 * to the view, which can call back to invalidate, capture the mouse or set the cursor. The view is
 * attached on construction and detached on destruction, so it holds no pointer to a dead widget.
 */
#include "editor/ui/TevixViewWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/QtCanvas.h"

namespace editor {
namespace {

QRect ToQRect(const platform::Rect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// QRect's right() and bottom() are the last pixels inside, while Rect's edges lie one past them: x
// 0 with width 10 has right() 9 and gives 10.
platform::Rect ToRect(const QRect& r) {
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

}  // namespace

TevixViewWidget::TevixViewWidget(CTevixDoc& doc, QWidget* parent) : QWidget(parent), m_view(doc) {
    // paintEvent covers its whole area from the picture, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is held.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    m_view.AttachWindow(this);
}

TevixViewWidget::~TevixViewWidget() {
    m_view.AttachWindow(nullptr);
}

bool TevixViewWidget::OnInitialUpdate() {
    InvalidateAll(true);
    return m_view.InitLayout();
}

bool TevixViewWidget::OnCommand(CommandId id) {
    return DispatchViewCommand(m_view, id, *this);
}

void TevixViewWidget::OnActivateView(bool activate) {
    if (activate) {
        setFocus();
    }
    m_view.OnActivateView(activate);
}

void TevixViewWidget::Invalidate(const platform::Rect& r, bool erase) {
    // The area is only noted here and cleared in paintEvent. Without erase, the view draws over
    // the old pixels.
    if (erase) {
        m_eraseRegion += ToQRect(r);
    }
    update(ToQRect(r));
}

void TevixViewWidget::InvalidateAll(bool erase) {
    Invalidate(ToRect(rect()), erase);
}

void TevixViewWidget::RefreshOverlay(const platform::Rect& r) {
    // repaint() paints before it returns, where update() would wait for the event loop.
    repaint(ToQRect(r));
}

void TevixViewWidget::SetCapture() {
    grabMouse();
}

void TevixViewWidget::ReleaseCapture() {
    releaseMouse();
}

platform::Cursor TevixViewWidget::SetCursor(platform::Cursor cursor) {
    platform::Cursor old = m_cursor;
    m_cursor = cursor;
    setCursor(cursor == platform::Cursor::Cross ? Qt::CrossCursor : Qt::ArrowCursor);
    return old;
}

void TevixViewWidget::SetModifiedFlag() {
    Document().SetModifiedFlag(true);
}

void TevixViewWidget::InvalidateMatrix() {
    m_view.InvalidateMatrix();
}

void TevixViewWidget::InvalidateView() {
    InvalidateAll(true);
}

void TevixViewWidget::paintEvent(QPaintEvent* event) {
    if (m_picture.size() != size()) {
        // A new or resized window starts white; the view draws over it.
        QImage grown(size(), QImage::Format_RGB32);
        grown.fill(Qt::white);
        // Old pixels stay at the top left; a smaller size cuts off the rest.
        QPainter(&grown).drawImage(0, 0, m_picture);
        m_picture = grown;
    }
    const QRect area = event->rect();
    if (!m_eraseRegion.isEmpty()) {
        QPainter p(&m_picture);
        // Only the part inside this paint is cleared; the remainder stays noted for a later one.
        for (const QRect& r : m_eraseRegion.intersected(area)) {
            p.fillRect(r, Qt::white);
        }
        m_eraseRegion -= area;
    }
    {
        // The block destroys the canvas before the picture is read below.
        platform::qt::QtCanvas canvas(m_picture, ToRect(area));
        m_view.OnDraw(canvas);
    }
    if (!m_view.m_bBandVisible) {
        QPainter(this).drawImage(area.topLeft(), m_picture, area);
        return;
    }
    // The rubber band goes over a copy, so the picture never holds it.
    QImage shown = m_picture.copy();
    {
        platform::qt::QtCanvas overlay(shown, ToRect(area));
        m_view.DrawOverlay(overlay);
    }
    QPainter(this).drawImage(area.topLeft(), shown, area);
}

unsigned TevixViewWidget::KeyState(const QMouseEvent* event) {
    // On a release, buttons() no longer holds the released button, so OnLButtonUp gets 0 for it.
    return (event->buttons() & Qt::LeftButton) ? kMouseLeftButton : 0u;
}

ViewPoint TevixViewWidget::Point(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

void TevixViewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_view.OnLButtonDown(KeyState(event), Point(event));
        if (onStateChanged) {
            onStateChanged();
        }
    }
}

void TevixViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Qt sends this in place of the second press; the release that follows still reaches
        // OnLButtonUp.
        m_view.OnLButtonDblClk(KeyState(event), Point(event));
    }
}

void TevixViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_view.OnLButtonUp(KeyState(event), Point(event));
        if (onStateChanged) {
            onStateChanged();
        }
    }
}

void TevixViewWidget::mouseMoveEvent(QMouseEvent* event) {
    m_view.OnMouseMove(KeyState(event), Point(event));
}

}  // namespace editor
