/*
 * Runs the main window: it turns menu picks, buttons and key presses into command ids, carries the
 * commands out and places the document windows in the MDI area. The actions live in m_actions, one
 * per id, and are shared by menus and toolbar, so UpdateCommandUI sets a command's state in both
 * at once. Documents are opened, saved and closed through m_app.Documents(); CanCloseChild and
 * OnChildDestroyed tie a document's end to its last window. While m_closingAll is set,
 * CanCloseChild lets windows go without asking to save. LoadFrame must run before commands do, as
 * it creates the bars and actions they use.
 */
#include "editor/ui/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "editor/app/TevixApp.h"
#include "editor/app/WindowPlacement.h"
#include "editor/commands/ViewCommands.h"
#include "editor/ui/AboutDlg.h"
#include "editor/ui/ChildFrame.h"
#include "editor/ui/TevixViewWidget.h"
#include "editor/ui/ToolbarImages.h"
#include "platform/FileChooser.h"

namespace editor {
namespace {

// The length is passed on, so a view without a terminating null converts correctly.
QString Qs(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

constexpr int kRecentMax = RecentFileList::kSize;

WindowRect FromQt(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QRect ToQt(const WindowRect& r) {
    return QRect(r.x, r.y, r.width, r.height);
}

}  // namespace

// Key and character are found independently, so a stroke can carry both, one or neither. An
// unshifted A gives LetterKey('A') with the character 'a' and no modifier; a key outside the
// letters and the table leaves Key::None, though its character may still be set.
KeyStroke KeyStrokeFromEvent(const QKeyEvent& event) {
    struct KeyMap {
        int qt;
        Key key;
    };
    static constexpr KeyMap kKeys[] = {
        {Qt::Key_Backspace, Key::Back},
        {Qt::Key_PageUp, Key::PageUp},
        {Qt::Key_PageDown, Key::PageDown},
        {Qt::Key_Left, Key::Left},
        {Qt::Key_Up, Key::Up},
        {Qt::Key_Right, Key::Right},
        {Qt::Key_Down, Key::Down},
        {Qt::Key_Insert, Key::Insert},
        {Qt::Key_Delete, Key::Delete},
        {Qt::Key_F1, Key::F1},
        {Qt::Key_F2, Key::F2},
        {Qt::Key_F3, Key::F3},
        {Qt::Key_F4, Key::F4},
        {Qt::Key_F5, Key::F5},
        {Qt::Key_F6, Key::F6},
        {Qt::Key_F7, Key::F7},
        {Qt::Key_F8, Key::F8},
    };
    KeyStroke stroke{Key::None, kNoModifier, 0};
    const int k = event.key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z) {
        stroke.key = LetterKey(static_cast<char>('A' + (k - Qt::Key_A)));
    } else {
        for (const KeyMap& m : kKeys) {
            if (m.qt == k) {
                stroke.key = m.key;
            }
        }
    }
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & Qt::ShiftModifier) {
        stroke.mods |= kShift;
    }
    if (mods & Qt::ControlModifier) {
        stroke.mods |= kCtrl;
    }
    if (mods & Qt::AltModifier) {
        stroke.mods |= kAlt;
    }
    const QString text = event.text();
    // Printable ASCII alone counts as a character. Enter, whose text is a carriage return (0x0D),
    // and a full-width character leave the field 0.
    if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() < 0x7F) {
        stroke.character = static_cast<char>(text[0].unicode());
    }
    return stroke;
}

CMainFrame::CMainFrame(CTevixApp& app)
    : m_app(app), m_clipboard(platform::SystemClipboard()), m_mdiArea(new QMdiArea(this)) {
    setWindowTitle(Qs(LoadString(IDS_MAIN_TITLE)));
    setWindowIcon(ApplicationIcon());
    setCentralWidget(m_mdiArea);
    m_mdiArea->setBackground(QColor(128, 128, 128));
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);
    // Paste follows the clipboard as it changes; the state read on every
    // update is the last known one, so that no update waits for the
    // program that holds the clipboard.
    m_clipboard.AddWatcher(this);
    // The filter sits on the application because key presses go to the focused widget, usually
    // inside a document window, and the frame must see them first.
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    m_clipboard.RemoveWatcher(this);
    // Document windows go before the frame's members they call back into.
    m_closingAll = true;
    // Children returns a list of its own, so deleting windows does not disturb the loop. With
    // m_closingAll set, OnChildDestroyed queues no refresh on the frame that is being destroyed.
    for (CChildFrame* child : Children()) {
        delete child;
    }
}

// The bars come first and UpdateCommandUI last, since it can set only the actions that the
// builders have made by then.
bool CMainFrame::LoadFrame() {
    BuildMenuBar(MainFrameMenu());
    BuildToolBar();
    BuildStatusBar();
    move(10, 40);
    resize(790, 560);
    UpdateCommandUI();
    return true;
}

// ---- Actions, menus and bars ----------------------------------------------

QAction* CMainFrame::MakeAction(CommandId id) {
    // An action is made once and then kept for the frame's life. A menu built again takes the same
    // object, with its icon and its connection to OnCommand, so a command is not connected twice.
    if (QAction* a = m_actions.value(id)) {
        return a;
    }
    auto* a = new QAction(this);
    a->setStatusTip(Qs(PromptStatusText(id)));
    if (std::string_view tip = PromptToolTip(id); !tip.empty()) {
        a->setToolTip(Qs(tip));
    }
    if (id == ID_VIEW_TOOLBAR || id == ID_VIEW_STATUS_BAR) {
        a->setCheckable(true);
    }
    // A click toggles a checkable action by itself; the UpdateCommandUI at the end of OnCommand
    // then sets the check from the bar's real state.
    connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_actions.insert(id, a);
    return a;
}

// The rows are read with a stack of open menus: Popup pushes, End pops, and other rows go to the
// menu on top. Popup, Item, Popup, Item, End, End thus gives a menu with an item and a submenu.
// The table must be balanced, and its items, separators and grayed rows must lie inside a popup,
// because back() and pop_back() need a menu on the stack.
void CMainFrame::BuildMenuBar(std::span<const MenuEntry> menu) {
    QMenuBar* bar = menuBar();
    // The old menus may be the sender of the command that led here, so they
    // go once it has returned.
    for (QMenu* old : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        old->deleteLater();
    }
    // The old menus leave the bar at once, although they are deleted later. The actions in
    // m_actions survive them, having the frame as parent.
    bar->clear();
    // The placeholder belongs to an old menu and dies with it. The pointer stays null if the new
    // table has no grayed row, which is why FillRecentFiles tests it.
    m_recentPlaceholder = nullptr;
    std::vector<QMenu*> open;
    for (const MenuEntry& e : menu) {
        switch (e.row) {
            case MenuRow::Popup: {
                QMenu* m =
                    open.empty() ? bar->addMenu(Qs(e.text)) : open.back()->addMenu(Qs(e.text));
                connect(m, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
                open.push_back(m);
                break;
            }
            case MenuRow::End:
                open.pop_back();
                break;
            case MenuRow::Separator:
                open.back()->addSeparator();
                break;
            case MenuRow::Grayed:
                // The recent files take the placeholder's place.
                for (int i = 0; i < kRecentMax; ++i) {
                    QAction* a = MakeAction(static_cast<CommandId>(ID_FILE_MRU_FILE1 + i));
                    open.back()->addAction(a);
                }
                m_recentPlaceholder = open.back()->addAction(Qs(e.text));
                m_recentPlaceholder->setEnabled(false);
                // Filling again at each opening shows files that were added or removed since the
                // bar was built.
                connect(open.back(), &QMenu::aboutToShow, this, &CMainFrame::FillRecentFiles);
                break;
            case MenuRow::Item: {
                QAction* a = MakeAction(e.id);
                a->setText(Qs(e.text));
                open.back()->addAction(a);
                if (e.id == ID_WINDOW_ARRANGE) {
                    // The list of document windows follows the window commands.
                    QMenu* windows = open.back();
                    connect(windows, &QMenu::aboutToShow, this,
                            [this, windows] { FillWindowList(windows); });
                }
                break;
            }
        }
    }
    FillRecentFiles();
}

void CMainFrame::BuildToolBar() {
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName("toolbar");
    m_toolBar->setIconSize(QSize(kToolbarButtonWidth, kToolbarButtonHeight));
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (CommandId id : ToolbarButtons()) {
        // Id 0 in the button table stands for a gap between groups.
        if (id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* a = MakeAction(id);
        a->setIcon(QIcon(ToolbarImage(id)));
        m_toolBar->addAction(a);
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    for (int id : {ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}) {
        auto* pane = new QLabel(Qs(LoadString(id)), bar);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addPermanentWidget(pane);
    }
    connect(bar, &QStatusBar::messageChanged, this, &CMainFrame::ShowStatusIdle);
    // The first idle text is set by hand, as no message has changed yet to trigger the connection.
    ShowStatusIdle(QString());
    // The explicit hide makes isHidden true, so the first ID_VIEW_STATUS_BAR command shows the
    // bar.
    bar->hide();
}

void CMainFrame::ShowStatusIdle(const QString& message) {
    // With no prompt to show, the message pane shows the idle text.
    if (message.isEmpty()) {
        // showMessage emits messageChanged again and so re-enters this slot, this time with the
        // idle text, and the test above ends the matter.
        statusBar()->showMessage(Qs(LoadString(IDS_IDLE_MESSAGE)));
    }
}

void CMainFrame::FillRecentFiles() {
    const auto& entries = m_app.Documents().Recent().Entries();
    for (int i = 0; i < kRecentMax; ++i) {
        // The actions must exist by now; BuildMenuBar makes them when it meets a grayed row. With
        // two entries, actions 0 and 1 show and the others are hidden; with none, all are hidden
        // and the placeholder shows instead.
        QAction* a = m_actions.value(static_cast<CommandId>(ID_FILE_MRU_FILE1 + i));
        const bool used = static_cast<std::size_t>(i) < entries.size();
        a->setVisible(used);
        if (used) {
            a->setText(Qs(m_app.Documents().Recent().MenuText(i)));
        }
    }
    if (m_recentPlaceholder) {
        m_recentPlaceholder->setVisible(entries.empty());
    }
}

void CMainFrame::FillWindowList(QMenu* menu) {
    // The property marks the entries added by an earlier opening, separator included, so the
    // window commands above them stay. actions() returns a copy, which makes removal inside the
    // loop possible.
    for (QAction* a : menu->actions()) {
        if (a->property("windowList").toBool()) {
            menu->removeAction(a);
            delete a;
        }
    }
    const QList<CChildFrame*> children = Children();
    if (children.isEmpty()) {
        return;
    }
    menu->addSeparator()->setProperty("windowList", true);
    int n = 0;
    for (CChildFrame* child : children) {
        // An ampersand in a title is doubled so that it shows as itself: the first window, titled
        // "A&B", becomes "&1 A&&B". The title is filled in last, so a percent sign in it is not
        // taken for a place marker.
        QAction* a = menu->addAction(
            QString("&%1 %2").arg(++n).arg(QString(child->windowTitle()).replace("&", "&&")));
        a->setProperty("windowList", true);
        a->setCheckable(true);
        a->setChecked(child == ActiveChild());
        connect(a, &QAction::triggered, this,
                [this, child] { m_mdiArea->setActiveSubWindow(child); });
    }
}

// ---- State ------------------------------------------------------------------

bool CMainFrame::ClipboardHasPicture() const {
    return m_clipboard.HasPicture();
}

void CMainFrame::PictureOfferChanged() {
    UpdateCommandUI();
}

// Without an active view, activeView and undoState keep the defaults of CommandState.
CommandState CMainFrame::CurrentState() const {
    CommandState s;
    if (TevixViewWidget* view = ActiveView()) {
        s.activeView = true;
        s.undoState = view->View().m_nUndoState;
    }
    s.clipboardHasPicture = ClipboardHasPicture();
    s.recentFiles = static_cast<int>(m_app.Documents().Recent().Entries().size());
    return s;
}

void CMainFrame::UpdateCommandUI() {
    const CommandState s = CurrentState();
    // The pass covers all actions made so far, including those of the menu that is not showing at
    // the moment.
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it) {
        it.value()->setEnabled(IsCommandEnabled(it.key(), s));
    }
    // isHidden reports whether the bar itself was hidden. isVisible would also be false while the
    // main window is not shown, and the check would be lost.
    if (QAction* a = m_actions.value(ID_VIEW_TOOLBAR)) {
        a->setChecked(m_toolBar && !m_toolBar->isHidden());
    }
    if (QAction* a = m_actions.value(ID_VIEW_STATUS_BAR)) {
        a->setChecked(!statusBar()->isHidden());
    }
}

CChildFrame* CMainFrame::ActiveChild() const {
    // The current window stays current while a dialog has the focus.
    return qobject_cast<CChildFrame*>(m_mdiArea->currentSubWindow());
}

TevixViewWidget* CMainFrame::ActiveView() const {
    CChildFrame* child = ActiveChild();
    return child ? child->ViewWidget() : nullptr;
}

// The windows come in creation order, the default of subWindowList. The numbers in UpdateTitles
// and the window list follow from it, so the oldest window of a document is ":1".
QList<CChildFrame*> CMainFrame::Children() const {
    QList<CChildFrame*> out;
    for (QMdiSubWindow* w : m_mdiArea->subWindowList()) {
        if (auto* c = qobject_cast<CChildFrame*>(w)) {
            out.push_back(c);
        }
    }
    return out;
}

// Documents are compared by address, so two documents with equal titles are kept apart.
QList<CChildFrame*> CMainFrame::FramesOf(const CTevixDoc& doc) const {
    QList<CChildFrame*> out;
    for (CChildFrame* c : Children()) {
        if (&c->Document() == &doc) {
            out.push_back(c);
        }
    }
    return out;
}

void CMainFrame::OnSubWindowActivated() {
    CChildFrame* active = ActiveChild();
    // The document menu stands while a document window is active.
    if ((active != nullptr) != m_documentMenu) {
        // The menu bar is rebuilt only on the change between no document window and some;
        // switching from one document to another keeps it.
        m_documentMenu = active != nullptr;
        BuildMenuBar(m_documentMenu ? DocumentMenu() : MainFrameMenu());
    }
    if (active) {
        active->ViewWidget()->OnActivateView(true);
    }
    UpdateTitles();
    // This has to follow a rebuild of the menu, whose newly made actions do not have their state
    // yet.
    UpdateCommandUI();
}

void CMainFrame::UpdateTitles() {
    // A document shown in several windows numbers them: "Tevix1:1", "Tevix1:2".
    for (CTevixDoc* doc : m_app.Documents().Documents()) {
        const QList<CChildFrame*> frames = FramesOf(*doc);
        const QString title = Qs(m_app.Documents().Title(*doc));
        // A document left with one window gets its plain title back, so closing "Tevix1:2" turns
        // "Tevix1:1" into "Tevix1".
        for (int i = 0; i < frames.size(); ++i) {
            frames[i]->setWindowTitle(frames.size() > 1 ? QString("%1:%2").arg(title).arg(i + 1)
                                                        : title);
        }
    }
    // The main title names the active document. A maximised document window
    // adds its own title in brackets instead, through the MDI area.
    QString title = Qs(LoadString(IDS_MAIN_TITLE));
    CChildFrame* child = ActiveChild();
    // The test depends on the window's state, so CreateChildFrame connects windowStateChanged to
    // this method.
    if (child && !child->isMaximized()) {
        title += " - " + Qs(m_app.Documents().Title(child->Document()));
    }
    setWindowTitle(title);
}

// ---- Commands ---------------------------------------------------------------

void CMainFrame::OnCommand(CommandId id) {
    // The state is read afresh here because a key arrives from eventFilter without passing through
    // a QAction, and an action's enabled flag dates from the last update.
    if (!IsCommandEnabled(id, CurrentState())) {
        return;
    }
    if (IsViewCommand(id)) {
        if (TevixViewWidget* view = ActiveView()) {
            view->OnCommand(id);
        }
        UpdateCommandUI();
        return;
    }
    // Null when no document window is current, so the cases that need a document test it.
    CChildFrame* child = ActiveChild();
    switch (id) {
        case ID_FILE_NEW:
            OnFileNew();
            break;
        case ID_FILE_OPEN:
            OnFileOpen();
            break;
        case ID_FILE_CLOSE:
            // This closes the document with all its windows, not just the active one.
            if (child) {
                CloseDocument(child->Document());
            }
            break;
        case ID_FILE_SAVE:
            if (child) {
                m_app.Documents().FileSave(child->Document());
            }
            break;
        case ID_FILE_SAVE_AS:
            if (child) {
                m_app.Documents().FileSaveAs(child->Document());
            }
            break;
        case ID_APP_EXIT:
            // close() goes through closeEvent, where the user can still refuse, so the frame may
            // be open afterwards.
            close();
            break;
        case ID_APP_ABOUT: {
            CAboutDlg about(this);
            about.exec();
            break;
        }
        case ID_HELP_INDEX: {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_app.OnHelpIndex();
            // Override cursors form a stack, so the wait cursor stays until this matching call.
            QApplication::restoreOverrideCursor();
            break;
        }
        case ID_VIEW_TOOLBAR:
            m_toolBar->setHidden(!m_toolBar->isHidden());
            break;
        case ID_VIEW_STATUS_BAR:
            statusBar()->setHidden(!statusBar()->isHidden());
            break;
        case ID_WINDOW_NEW:
            if (child) {
                CreateChildFrame(child->Document());
            }
            break;
        case ID_WINDOW_CASCADE:
            Cascade();
            break;
        case ID_WINDOW_TILE_HORZ:
            TileHorizontally();
            break;
        case ID_WINDOW_ARRANGE:
            ArrangeIcons();
            break;
        default:
            // The recent-file ids are consecutive and their offset is the list index:
            // ID_FILE_MRU_FILE1 + 2 opens entry 2, the third one.
            if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + kRecentMax) {
                OnOpenRecentFile(id - ID_FILE_MRU_FILE1);
            }
            break;
    }
    // Commands can change names and window counts, as Save As and New Window do. Both calls look
    // the windows up again, since `child` may be closed by now.
    UpdateTitles();
    UpdateCommandUI();
}

CChildFrame* CMainFrame::OnFileNew() {
    CTevixDoc* doc = m_app.Documents().NewDocument();
    return doc ? CreateChildFrame(*doc) : nullptr;
}

void CMainFrame::OnFileOpen() {
    std::optional<std::string> path = platform::FileDialogs().ChooseOpenPath(
        std::string(LoadString(IDS_OPEN_FILE)), std::string(LoadString(IDS_ALL_FILTER)));
    if (path) {
        OpenDocumentFile(*path);
    }
}

// The result is null when the document cannot be opened, which OnOpenRecentFile uses to drop the
// entry. For an open document with several windows the oldest is activated.
CChildFrame* CMainFrame::OpenDocumentFile(const std::string& path) {
    if (CTevixDoc* open = m_app.Documents().FindDocument(path)) {
        QList<CChildFrame*> frames = FramesOf(*open);
        if (!frames.isEmpty()) {
            m_mdiArea->setActiveSubWindow(frames.front());
            return frames.front();
        }
    }
    CTevixDoc* doc = m_app.Documents().OpenDocument(path);
    return doc ? CreateChildFrame(*doc) : nullptr;
}

void CMainFrame::OnOpenRecentFile(int index) {
    const auto& entries = m_app.Documents().Recent().Entries();
    // The cast turns a negative index into a huge one, so this one test refuses both ends.
    if (static_cast<std::size_t>(index) >= entries.size()) {
        return;
    }
    // The path is copied because `entries` refers to the live list, where an entry could move
    // while the file is being opened.
    const std::string path = entries[static_cast<std::size_t>(index)];
    if (!OpenDocumentFile(path)) {
        // A file that no longer opens leaves the list.
        m_app.Documents().Recent().Remove(index);
    }
}

CChildFrame* CMainFrame::CreateChildFrame(CTevixDoc& doc) {
    // Offset from the window active until now, as the desktop places a new
    // document window; a maximised or minimised one has no place to go by.
    std::optional<WindowRect> active;
    // The geometry is taken before the new window joins the area, while ActiveChild still means
    // the earlier one.
    if (CChildFrame* current = ActiveChild();
        current != nullptr && !current->isMaximized() && !current->isMinimized()) {
        active = FromQt(current->geometry());
    }
    auto* child = new CChildFrame(*this, doc);
    m_mdiArea->addSubWindow(child);
    // The hook is set before OnInitialUpdate, so a state change during it already reaches the
    // actions.
    child->ViewWidget()->onStateChanged = [this] { UpdateCommandUI(); };
    connect(child, &QMdiSubWindow::windowStateChanged, this, &CMainFrame::UpdateTitles);
    if (!child->ViewWidget()->OnInitialUpdate()) {
        // Without its undo blocks the view cannot work: the program closes as
        // if the user had closed it.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    const QSize area = WorkspaceSize();
    child->setGeometry(
        ToQt(PlaceNewWindow({area.width(), area.height()}, active, CascadeStep(*child),
                            {CChildFrame::kWidth, CChildFrame::kHeight})));
    child->show();
    m_mdiArea->setActiveSubWindow(child);
    UpdateTitles();
    return child;
}

// With two windows on a document the first closes without a question and the last one asks. While
// m_closingAll is set the question has been put already by closeEvent, or the frame is being
// destroyed.
bool CMainFrame::CanCloseChild(CChildFrame& child) {
    if (m_closingAll || FramesOf(child.Document()).size() > 1) {
        return true;
    }
    return m_app.Documents().SaveModified(child.Document());
}

void CMainFrame::OnChildDestroyed(CChildFrame& dying) {
    // The dying window may still be listed by the area.
    QList<CChildFrame*> others = FramesOf(dying.Document());
    others.removeAll(&dying);
    if (others.isEmpty()) {
        m_app.Documents().CloseDocument(&dying.Document());
    }
    if (!m_closingAll) {
        // The refresh waits for the event loop, by when the dying window can have left the area's
        // list. The frame is the call's context, so the call is dropped if the frame is destroyed
        // first.
        QMetaObject::invokeMethod(
            this, [this] { OnSubWindowActivated(); }, Qt::QueuedConnection);
    }
}

// The user is asked once for the whole document, and a refusal leaves all its windows open. The
// flag is set on a window before its close() so that the window knows the document is closing.
// `doc` may go with its last window and is not used after the loop.
void CMainFrame::CloseDocument(CTevixDoc& doc) {
    if (!m_app.Documents().SaveModified(doc)) {
        return;
    }
    for (CChildFrame* frame : FramesOf(doc)) {
        frame->m_bClosingDocument = true;
        frame->close();
    }
}

QSize CMainFrame::WorkspaceSize() {
    if (!m_mdiArea->isVisible()) {
        // Before the main window is first shown its layout has not run; it
        // runs now, so that a window fits the workspace it will have.
        if (QLayout* frameLayout = layout()) {
            frameLayout->activate();
        }
        return m_mdiArea->contentsRect().size();
    }
    return m_mdiArea->viewport()->size();
}

int CMainFrame::CascadeStep(const CChildFrame& child) const {
    QStyleOptionTitleBar title;
    title.initFrom(&child);
    return child.style()->pixelMetric(QStyle::PM_TitleBarHeight, &title, &child);
}

QList<CChildFrame*> CMainFrame::WindowsToArrange(bool topFirst, QSize& area) const {
    QList<CChildFrame*> windows;
    int iconRow = 0;  // height of the minimised windows along the bottom
    // Stacking order runs from the bottom window to the top one, so the reversed list starts with
    // the active window.
    QList<QMdiSubWindow*> stack = m_mdiArea->subWindowList(QMdiArea::StackingOrder);
    if (topFirst) {
        std::reverse(stack.begin(), stack.end());
    }
    for (QMdiSubWindow* w : stack) {
        auto* child = qobject_cast<CChildFrame*>(w);
        if (child == nullptr || child->isHidden()) {
            continue;
        }
        if (child->isMinimized()) {
            iconRow = std::max(iconRow, child->height());
            continue;
        }
        // A maximised window is restored first, so that the geometry the caller sets applies to a
        // normal window.
        if (child->isMaximized()) {
            child->showNormal();
        }
        windows.push_back(child);
    }
    area = m_mdiArea->viewport()->size();
    // The icon row takes at most half the height: 600 pixels less a row of 30 leave 570, while a
    // row of 400 would still leave 300.
    area.rheight() -= std::min(area.height() / 2, iconRow);
    return windows;
}

void CMainFrame::Cascade() {
    // The windows lie over one another from the bottom of the stack to the
    // active one on top, each a title bar below and to the right of the
    // one before.
    QSize area;
    const QList<CChildFrame*> windows = WindowsToArrange(false, area);
    if (windows.isEmpty()) {
        return;
    }
    const std::vector<WindowRect> rects =
        CascadeWindows({area.width(), area.height()}, static_cast<int>(windows.size()),
                       CascadeStep(*windows.front()));
    for (qsizetype i = 0; i < windows.size(); ++i) {
        windows[i]->setGeometry(ToQt(rects[static_cast<std::size_t>(i)]));
        // Raising in list order, bottom window first, ends with the active one on top and keeps
        // the stacking as it was.
        windows[i]->raise();
    }
}

void CMainFrame::TileHorizontally() {
    // The windows stand one above another, the active one at the top; from
    // four windows on they fill columns, the last column taking the rest.
    QSize area;
    const QList<CChildFrame*> windows = WindowsToArrange(true, area);
    const int total = static_cast<int>(windows.size());
    if (total == 0) {
        return;
    }
    // The column count is the whole part of the square root. Seven windows in 900 by 600 give 2
    // columns 450 wide: three windows 200 high, then the remaining four 150 high. The count does
    // not exceed the total, so rows is at least 1 and the division by it is defined.
    const int columns = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(total))));
    int rows = total / columns;
    const int width = area.width() / columns;
    int placed = 0;
    for (int c = 0; c < columns; ++c) {
        if (c == columns - 1) {
            rows = total - placed;
        }
        const int height = area.height() / rows;
        // `placed` runs on across the columns, so it is both the index of the next window and the
        // number already placed.
        for (int r = 0; r < rows; ++r, ++placed) {
            windows[placed]->setGeometry(c * width, r * height, width, height);
        }
    }
}

void CMainFrame::ArrangeIcons() {
    // Minimised document windows line up along the bottom of the area.
    int x = 0;
    // The icons stand in creation order from the left edge, each starting where the one before
    // ends: with widths of 160 they lie at x 0, 160 and 320.
    for (CChildFrame* child : Children()) {
        if (child->isMinimized()) {
            child->move(x, m_mdiArea->viewport()->height() - child->height());
            x += child->width();
        }
    }
}

// ---- Events -----------------------------------------------------------------

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // While a modal dialog is open its keys are left to it, so no accelerator runs behind it.
    if (event->type() == QEvent::KeyPress && QApplication::activeModalWidget() == nullptr) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Keys of other top-level windows, such as an open popup menu, are passed over. The cast
        // also drops objects that are not widgets, such as the native window object through which
        // a key event passes before its widget.
        if (w != nullptr && w->window() == this) {
            const CommandId id =
                FindAccelerator(KeyStrokeFromEvent(*static_cast<QKeyEvent*>(event)));
            if (id != 0) {
                // A key of the table is used up even when its command is
                // disabled or has no handler.
                OnCommand(id);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // All documents are asked about before any window closes, so a refusal at the last one leaves
    // everything open.
    for (CTevixDoc* doc : m_app.Documents().Documents()) {
        if (!m_app.Documents().SaveModified(*doc)) {
            event->ignore();
            return;
        }
    }
    m_closingAll = true;
    for (CChildFrame* child : Children()) {
        child->close();
    }
    // The flag is taken back because the frame object outlives its closing; windows closed singly
    // later must ask again.
    m_closingAll = false;
    event->accept();
}

}  // namespace editor
