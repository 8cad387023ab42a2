// The widget of a view: owns the view, keeps its picture between paints,
// turns paints, mouse input and repaint requests into the view's calls, and
// carries out the view's commands for the frame.
#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <functional>

#include "editor/commands/ViewCommands.h"
#include "editor/view/TevixView.h"
#include "platform/ViewWindow.h"

namespace editor {

class TevixViewWidget final : public QWidget, public platform::ViewWindow, public CommandEffects {
    Q_OBJECT
public:
    TevixViewWidget(CTevixDoc& doc, QWidget* parent);
    ~TevixViewWidget() override;

    CTevixView& View() { return m_view; }
    CTevixDoc& Document() { return *m_view.GetDocument(); }

    // The framework's first update: lays the view out. False when the
    // layout failed (after its message).
    bool OnInitialUpdate();

    // Runs a command of the view; false when the view has no handler.
    bool OnCommand(CommandId id);

    // Called after every mouse input, whose edits can change the undo state.
    std::function<void()> onStateChanged;

    void OnActivateView(bool activate);

    // platform::ViewWindow
    void Invalidate(const platform::Rect& r, bool erase) override;
    void InvalidateAll(bool erase) override;
    void RefreshOverlay(const platform::Rect& r) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    platform::Cursor SetCursor(platform::Cursor cursor) override;

    // CommandEffects
    void SetModifiedFlag() override;
    void InvalidateMatrix() override;
    void InvalidateView() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    static unsigned KeyState(const QMouseEvent* event);
    static ViewPoint Point(const QMouseEvent* event);

    CTevixView m_view;
    QImage m_picture;       // what the view painted so far
    QRegion m_eraseRegion;  // to be cleared to white before the next paint
    platform::Cursor m_cursor = platform::Cursor::Arrow;
};

}  // namespace editor
