// A document window: an MDI child holding one view of a document.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QMdiSubWindow>

namespace editor {

class CMainFrame;
class CTevixDoc;
class TevixViewWidget;

class CChildFrame final : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(CMainFrame& frame, CTevixDoc& doc);
    ~CChildFrame() override;

    TevixViewWidget* ViewWidget() const { return m_view; }
    CTevixDoc& Document() const { return m_doc; }

    // Set when the whole document is being closed: the frame then closes
    // without asking again.
    bool m_bClosingDocument = false;

    // A document window closes by Ctrl+F4 alone: the close item of its
    // system menu (the one that holds any of `desktopCloseKeys`) gets
    // Ctrl+F4 in place of the desktop's close keys, Ctrl+W among them,
    // which no table of ours has.
    static void BindCloseKey(QMenu& systemMenu, const QList<QKeySequence>& desktopCloseKeys);

    // The size of a new document window.
    static constexpr int kWidth = 776;
    static constexpr int kHeight = 456;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CMainFrame& m_frame;
    CTevixDoc& m_doc;
    TevixViewWidget* m_view;
};

}  // namespace editor
