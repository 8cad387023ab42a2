#include "editor/ui/ChildFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>

#include "editor/ui/MainFrame.h"
#include "editor/ui/TevixViewWidget.h"
#include "editor/ui/ToolbarImages.h"

namespace editor {

CChildFrame::CChildFrame(CMainFrame& frame, CTevixDoc& doc)
    : m_frame(frame), m_doc(doc), m_view(new TevixViewWidget(doc, this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(DocumentIcon());
    setWidget(m_view);
    // A document window closes by Ctrl+F4 alone; the system menu would also
    // give it the desktop's close key, Ctrl+W, which no table of ours has.
    const QKeySequence closeKey(Qt::CTRL | Qt::Key_F4);
    for (QAction* a : systemMenu()->actions()) {
        if (a->shortcuts().contains(closeKey)) {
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
