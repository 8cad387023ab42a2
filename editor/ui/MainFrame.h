// The main window: an MDI area for the document windows, the menus, the
// toolbar and the status bar, all built from the resource tables. Every
// command, from a menu, a key or a button, goes through OnCommand, which
// runs it only when it is enabled.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <span>

#include "editor/commands/CommandState.h"
#include "editor/commands/Resources.h"
#include "platform/Clipboard.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace editor {

class CChildFrame;
class CTevixApp;
class CTevixDoc;
class TevixViewWidget;

class CMainFrame final : public QMainWindow, private platform::ClipboardWatcher {
    Q_OBJECT
public:
    explicit CMainFrame(CTevixApp& app);
    ~CMainFrame() override;

    // Window creation: toolbar, status bar (hidden), place and size.
    bool LoadFrame();

    // Runs command `id` when it is enabled.
    void OnCommand(CommandId id);
    CommandState CurrentState() const;
    // Re-reads the state and enables the actions.
    void UpdateCommandUI();

    // The document commands of the shell.
    CChildFrame* OnFileNew();
    void OnFileOpen();
    // Activates the document's window when the file is open already.
    CChildFrame* OpenDocumentFile(const std::string& path);

    CChildFrame* ActiveChild() const;
    TevixViewWidget* ActiveView() const;
    QList<CChildFrame*> Children() const;
    QList<CChildFrame*> FramesOf(const CTevixDoc& doc) const;
    QMdiArea* MdiArea() const { return m_mdiArea; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QAction* Action(CommandId id) const { return m_actions.value(id); }

    // A document window asks whether it may close.
    bool CanCloseChild(CChildFrame& child);
    // A document window is gone; its document goes with its last window.
    void OnChildDestroyed(CChildFrame& dying);

    // None: the View menu shows and hides the bars.
    QMenu* createPopupMenu() override { return nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CChildFrame* CreateChildFrame(CTevixDoc& doc);
    QAction* MakeAction(CommandId id);
    void BuildMenuBar(std::span<const MenuEntry> menu);
    void BuildToolBar();
    void BuildStatusBar();
    void OnSubWindowActivated();
    void UpdateTitles();
    void FillRecentFiles();
    void FillWindowList(QMenu* menu);
    void OnOpenRecentFile(int index);
    void CloseDocument(CTevixDoc& doc);
    // The workspace's size: the MDI area's viewport, or what it will be
    // once the main window is shown.
    QSize WorkspaceSize();
    // How far each document window lies from the one before: a title bar.
    int CascadeStep(const CChildFrame& child) const;
    // The document windows Cascade and Tile place, restored, in stacking
    // order from the bottom (from the top with `topFirst`), and the room
    // they have: the workspace less the row of minimised windows, which
    // keep their places along its bottom.
    QList<CChildFrame*> WindowsToArrange(bool topFirst, QSize& area) const;
    void Cascade();
    void TileHorizontally();
    void ArrangeIcons();
    bool ClipboardHasPicture() const;
    void PictureOfferChanged() override;
    void ShowStatusIdle(const QString& message);

    CTevixApp& m_app;
    platform::Clipboard& m_clipboard;  // the one in force when the frame was made
    QMdiArea* m_mdiArea;
    QToolBar* m_toolBar = nullptr;
    QHash<CommandId, QAction*> m_actions;
    QAction* m_recentPlaceholder = nullptr;  // "最新のﾌｧｲﾙ", greyed, while the list is empty
    bool m_documentMenu = false;             // menu 129 is showing
    bool m_closingAll = false;
};

// The key press as the accelerator table sees it.
KeyStroke KeyStrokeFromEvent(const class QKeyEvent& event);

}  // namespace editor
