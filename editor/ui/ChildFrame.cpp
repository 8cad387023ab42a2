#include "editor/ui/ChildFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <algorithm>

#include "editor/ui/MainFrame.h"
#include "editor/ui/TevixViewWidget.h"
#include "editor/ui/ToolbarImages.h"

namespace editor {

CChildFrame::CChildFrame(CMainFrame& frame, CTevixDoc& doc)
    : m_frame(frame), m_doc(doc), m_view(new TevixViewWidget(doc, this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(DocumentIcon());
    setWidget(m_view);
    BindCloseKey(*systemMenu(), QKeySequence::keyBindings(QKeySequence::Close));
}

void CChildFrame::BindCloseKey(QMenu& systemMenu, const QList<QKeySequence>& desktopCloseKeys) {
    // The close item is the one the menu gave the desktop's close keys. They
    // hold Ctrl+F4 only where the desktop follows Windows' conventions (Qt's
    // offscreen platform does); a Linux desktop's are Ctrl+W alone, so the
    // item is found by the keys it was given, not by Ctrl+F4 among them.
    const QKeySequence closeKey(Qt::CTRL | Qt::Key_F4);
    for (QAction* a : systemMenu.actions()) {
        const QList<QKeySequence> keys = a->shortcuts();
        const bool closeItem = std::any_of(keys.begin(), keys.end(), [&](const QKeySequence& k) {
            return desktopCloseKeys.contains(k);
        });
        if (closeItem) {
            a->setShortcut(closeKey);
        }
    }
}

CChildFrame::~CChildFrame() {
    // The view leaves its document before the frame tells the main window,
    // which may then destroy the document.
    delete m_view;
    m_view = nullptr;
    m_frame.OnChildDestroyed(*this);
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    if (m_bClosingDocument || m_frame.CanCloseChild(*this)) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace editor
