// The shell's wiring on the offscreen platform: start-up, document windows,
// keys, enabling and the command line.
#include <gtest/gtest.h>

#include "tests/support/QtApp.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <filesystem>
#include <fstream>

#include "editor/app/TevixApp.h"
#include "editor/dialogs/TevixPrintDlg.h"
#include "editor/ui/ChildFrame.h"
#include "editor/ui/JumpDialogWidgets.h"
#include "editor/ui/MainFrame.h"
#include "editor/ui/TevixViewWidget.h"
#include "platform/fakes/FakeClipboard.h"
#include "platform/fakes/FakeFileChooser.h"
#include "platform/fakes/FakeMessageBox.h"
#include "platform/fakes/MemoryProfileFiles.h"
#include "platform/qt/QtHelpViewer.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

// Runs the application inside the test process, with message boxes, file chooser, clipboard and
// profile files replaced by fakes. Most tests call InitInstance first, then act through frame
// commands, key events or window events, and read the outcome from the view, the widgets and what
// the fakes recorded. A window that was closed goes away later, so Settle must run before the
// windows or documents left are counted. The dialog tests build a dialog widget directly around
// its data object and need no running shell.
class ShellTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kit_test::EnsureApplication(); }

    // Runs before the members are destroyed, so the application shuts down while the fakes still
    // exist. It also runs where InitInstance was not called or a test has already called
    // ExitInstance, so ExitInstance has to bear both.
    ~ShellTest() override { app.ExitInstance(); }

    CMainFrame& Frame() { return *app.MainWnd(); }

    // Lets closed windows go, as the event loop would.
    static void Settle() {
        // processEvents alone does not carry out deferred deletes when no event loop is running,
        // so they are sent explicitly first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Sends a key to the active view as the keyboard would.
    void Press(int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
        QWidget* target = Frame().ActiveView();
        // A failure here leaves Press but not the calling test, which goes on to its own checks.
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        // sendEvent goes straight to the widget and returns when the key has been handled, so
        // results can be checked at once. Shortcuts of the window are not consulted on this path.
        QApplication::sendEvent(target, &press);
    }

    std::vector<std::string> Titles() {
        std::vector<std::string> out;
        for (CChildFrame* c : Frame().Children()) {
            out.push_back(c->windowTitle().toStdString());
        }
        return out;
    }

    platform::fakes::FakeMessageBox boxes;
    platform::fakes::FakeFileChooser files;
    platform::fakes::FakeClipboard clipboard;
    platform::fakes::MemoryProfileFiles profiles;
    // Declared after the fakes, so it is constructed when they already exist and destroyed before
    // them.
    CTevixApp app;
};

TEST_F(ShellTest, StartWithoutArgumentShowsTevix1InItsWindows) {
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = Frame();
    EXPECT_EQ(Titles(), std::vector<std::string>{"Tevix1"});
    CChildFrame* child = frame.ActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->size(), QSize(776, 456));
    EXPECT_EQ(frame.pos(), QPoint(10, 40));
    EXPECT_EQ(frame.size(), QSize(790, 560));
    EXPECT_TRUE(frame.ToolBar()->isVisible());
    EXPECT_FALSE(frame.statusBar()->isVisible());
    EXPECT_EQ(frame.windowTitle().toStdString(), "Zeblor 外字エディタ - Tevix1");
    // The document menu stands while a document window is active.
    EXPECT_EQ(frame.menuBar()->actions().size(), 7);
    EXPECT_EQ(frame.ToolBar()->actions().size(), 27 + 6);
}

TEST_F(ShellTest, NewAfterACloseIsTevix2) {
    ASSERT_TRUE(app.InitInstance({}));
    Frame().OnCommand(ID_FILE_CLOSE);
    Settle();
    EXPECT_TRUE(Frame().Children().isEmpty());
    EXPECT_TRUE(app.Documents().Documents().empty());
    // Three menus stand without a document window and seven with one. The wording of the About
    // item differs too: the document menu has a space before "(&A)", so its text tells which menu
    // is in place.
    EXPECT_EQ(Frame().menuBar()->actions().size(), 3);
    EXPECT_EQ(Frame().Action(ID_APP_ABOUT)->text().toStdString(), "ﾊﾞｰｼﾞｮﾝ情報(Morvane)(&A)...");
    Frame().Action(ID_FILE_NEW)->trigger();  // as the menu item sends it
    Settle();
    // The number goes on counting after Tevix1 was closed; it is not taken from the documents that
    // are open.
    EXPECT_EQ(Titles(), std::vector<std::string>{"Tevix2"});
    EXPECT_EQ(Frame().menuBar()->actions().size(), 7);
    EXPECT_EQ(Frame().Action(ID_APP_ABOUT)->text().toStdString(), "ﾊﾞｰｼﾞｮﾝ情報(Morvane) (&A)...");
}

TEST_F(ShellTest, ABadFileOnTheCommandLineEndsTheProgram) {
    fs::path bad = fs::temp_directory_path() / "morvane-shell-bad.dat";
    // The length 2 is needed because a string built from the bare literal would stop at its
    // leading zero and be empty. The 16 bytes match those of the loadable files in the other tests
    // except that 0x18 comes second instead of first. The temporary stream closes at the end of
    // the statement, so the file is complete before it is opened.
    std::ofstream(bad, std::ios::binary) << std::string("\0\x18", 2) << std::string(14, '\0');
    EXPECT_FALSE(app.InitInstance({bad.string()}));
    // Removed before the first ASSERT, which could otherwise leave the test with the file still on
    // disk.
    fs::remove(bad);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "データの誤りです。");
    EXPECT_EQ(boxes.shown[0].caption, "Tevix");
}

TEST_F(ShellTest, AnOpenFileIsActivatedNotOpenedTwice) {
    fs::path file = fs::temp_directory_path() / "morvane-shell-twice.dat";
    std::ofstream(file, std::ios::binary) << std::string("\x18", 1) << std::string(15, '\0');
    ASSERT_TRUE(app.InitInstance({file.string()}));
    // Makes a second window the active one, so that the final title check proves a real switch
    // back to the file's window.
    Frame().OnCommand(ID_FILE_NEW);
    EXPECT_EQ(Titles().size(), 2u);
    // The file chooser will answer with the path that is already open; the window count must then
    // stay at two.
    files.answers = {file.string()};
    Frame().OnCommand(ID_FILE_OPEN);
    fs::remove(file);
    EXPECT_EQ(Titles().size(), 2u);
    EXPECT_EQ(Frame().ActiveChild()->windowTitle().toStdString(), "morvane-shell-twice.dat");
}

TEST_F(ShellTest, CtrlPRunsTheEditorsPrintCommand) {
    ASSERT_TRUE(app.InitInstance({}));
    // The editor's print command opens its own dialog, preset from the
    // application; here it is cancelled.
    struct Recorder final : PrintDialogRunner {
        int asked = 0;
        // Starts at -1 so that a runner that was never asked cannot pass for one that got a
        // printer type.
        int presetType = -1;
        bool RunPrintDialog(CTevixPrintDlg& dlg) override {
            ++asked;
            presetType = dlg.m_nPrinterType;
            // False stands for a cancelled dialog, so the command ends without printing.
            return false;
        }
    } recorder;
    app.m_nPrinterType = 2;
    PrintDialogRunner* previous = SetPrintDialogRunner(&recorder);
    Press(Qt::Key_P, Qt::ControlModifier);
    // The recorder is a local object, so the previous runner is put back before it goes out of
    // scope.
    SetPrintDialogRunner(previous);
    EXPECT_EQ(recorder.asked, 1);
    EXPECT_EQ(recorder.presetType, 2);
}

TEST_F(ShellTest, ShiftF4DoesNothing) {
    ASSERT_TRUE(app.InitInstance({}));
    CTevixView& view = Frame().ActiveView()->View();
    // A page other than the starting page 1, so that a reset would show as well as a step.
    view.m_nPage = 3;
    Press(Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(view.m_nPage, 3);
    EXPECT_EQ(view.m_nMachine, 1);
    EXPECT_EQ(view.m_nUndoState, 0);
    EXPECT_EQ(view.m_nTool, 0);
    EXPECT_FALSE(Frame().ActiveView()->Document().IsModified());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ShellTest, KeysReachTheirCommands) {
    ASSERT_TRUE(app.InitInstance({}));
    CTevixView& view = Frame().ActiveView()->View();
    Press(Qt::Key_N, Qt::NoModifier, "n");  // next code
    EXPECT_EQ(view.m_nIndex, 1);
    Press(Qt::Key_PageDown, Qt::NoModifier);  // next page
    EXPECT_EQ(view.m_nPage, 2);
    Press(Qt::Key_Asterisk, Qt::ShiftModifier, "*");  // AND with the marker
    EXPECT_EQ(view.m_nUndoState, 1);
    EXPECT_TRUE(Frame().ActiveView()->Document().IsModified());
    Press(Qt::Key_N, Qt::ShiftModifier, "N");  // not a key of the table
    // The first key took the index to 1, and it has since gone back to 0. Had Shift+N worked as
    // plain n does, it would read 1 here.
    EXPECT_EQ(view.m_nIndex, 0);
}

TEST_F(ShellTest, NoKeyOutsideTheTableButCtrlF4IsBound) {
    // Keys reach commands through the accelerator table only; the one key
    // of the window system kept is Ctrl+F4, which closes a document window.
    ASSERT_TRUE(app.InitInstance({}));
    Frame().OnCommand(ID_WINDOW_NEW);
    // The search goes through the whole tree below the frame, so it takes in the actions that
    // belong to the two document windows as well as the menus and the toolbar.
    for (QAction* a : Frame().findChildren<QAction*>()) {
        for (const QKeySequence& key : a->shortcuts()) {
            EXPECT_EQ(key.toString().toStdString(), "Ctrl+F4") << a->text().toStdString();
        }
    }
}

TEST_F(ShellTest, CtrlF4ClosesTheActiveDocumentWindowAskingAsAClose) {
    ASSERT_TRUE(app.InitInstance({}));
    Frame().OnCommand(ID_WINDOW_NEW);
    // A window shortcut fires only in the active window, so the frame has to be active before a
    // key is sent through it.
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    // As the window system delivers it: through the window, shortcuts first.
    const auto ctrlF4 = [this] {
        QTest::keyClick(Frame().windowHandle(), Qt::Key_F4, Qt::ControlModifier);
        Settle();
    };
    // The change belongs to the document, which two windows show. The first Ctrl+F4 may close one
    // of them without a question; the second meets the last window and has to ask.
    Frame().ActiveView()->Document().SetModifiedFlag();
    ctrlF4();
    EXPECT_EQ(Titles(), std::vector<std::string>{"Tevix1"});
    EXPECT_TRUE(boxes.shown.empty()) << "another window still shows the document";

    boxes.answers = {platform::MsgAnswer::Cancel};
    ctrlF4();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Tevix1 への変更を保存しますか?");
    EXPECT_EQ(Titles(), std::vector<std::string>{"Tevix1"});

    boxes.answers = {platform::MsgAnswer::No};
    ctrlF4();
    // The fake keeps its earlier records, so 2 means one further question: the one answered with
    // Cancel and this one.
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(Frame().Children().isEmpty());
    EXPECT_TRUE(app.Documents().Documents().empty());
}

// The lists cover Ctrl+F4 missing, first and last, because the result must not depend on which key
// the desktop puts first. Close ends with exactly one key in each case, and the neighbouring item
// stays without any. This test does not use ShellTest, so it makes sure of the application itself
// before creating a menu.
TEST(ChildFrameCloseKey, IsCtrlF4AloneWhateverCloseKeysTheDesktopGaveTheMenu) {
    kit_test::EnsureApplication();
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4), ctrlW(Qt::CTRL | Qt::Key_W);
    struct Case {
        const char* desktop;
        QList<QKeySequence> closeKeys;
    } cases[] = {
        {"Linux desktops", {ctrlW}},
        {"Windows conventions", {ctrlF4, ctrlW}},
        {"Ctrl+W first", {ctrlW, ctrlF4}},
    };
    for (const Case& c : cases) {
        QMenu menu;
        QAction* restore = menu.addAction("Restore");
        QAction* close = menu.addAction("Close");
        close->setShortcuts(c.closeKeys);
        CChildFrame::BindCloseKey(menu, c.closeKeys);
        EXPECT_EQ(close->shortcuts(), QList<QKeySequence>{ctrlF4}) << c.desktop;
        EXPECT_TRUE(restore->shortcuts().isEmpty()) << c.desktop;
    }
}

TEST_F(ShellTest, CtrlSWithNothingRegisteredWritesNothing) {
    ASSERT_TRUE(app.InitInstance({}));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.LastText(), "書込むデータがありません");
    // No file chooser was opened: the check for registered characters comes before the question
    // for a file name.
    EXPECT_TRUE(files.titles.empty());
}

TEST_F(ShellTest, UndoIsEnabledOnlyWithAnUndoState) {
    ASSERT_TRUE(app.InitInstance({}));
    QAction* undo = Frame().Action(ID_EDIT_UNDO);
    EXPECT_FALSE(undo->isEnabled());
    Frame().OnCommand(ID_FLIP_VERTICAL);
    // The state is read with no event processing in between, so a command must update the actions
    // before it returns.
    EXPECT_TRUE(undo->isEnabled());
    Frame().OnCommand(ID_EDIT_UNDO);
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(ShellTest, PasteIsEnabledOnlyWithAPictureOnTheClipboard) {
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_FALSE(Frame().Action(ID_EDIT_PASTE)->isEnabled());
    EXPECT_FALSE(Frame().Action(ID_AREA_PASTE)->isEnabled());
    // Another program's copy reaches the commands with no update of ours.
    clipboard.CopiedElsewhere(platform::MonoImage(8, 8));
    EXPECT_TRUE(Frame().Action(ID_EDIT_PASTE)->isEnabled());
    EXPECT_TRUE(Frame().Action(ID_AREA_PASTE)->isEnabled());
    // Paste by its key now reaches the view: the picture's white dots land.
    Frame().OnCommand(ID_INVERT_ALL);
    Press(Qt::Key_Insert, Qt::ShiftModifier);
    // Inverting the blank matrix filled it, so a paste that did nothing would leave dots behind.
    // None remain, which means that the blank 8 by 8 picture replaced the contents of the whole
    // matrix.
    EXPECT_FALSE(Frame().ActiveView()->View().MatrixHasDots());
    clipboard.CopiedElsewhere(std::nullopt);
    EXPECT_FALSE(Frame().Action(ID_EDIT_PASTE)->isEnabled());
    EXPECT_FALSE(Frame().Action(ID_AREA_PASTE)->isEnabled());
}

// The program that holds the clipboard is asked once per change, and never
// for an update of the commands' state: at start, after a command, when
// the view's state changes or a menu opens. Its answer may come late; the
// one before stands until it does, and an answer about content since
// replaced does not count.
TEST_F(ShellTest, TheClipboardIsAskedOncePerChangeAndNeverOnAnUpdate) {
    // The lambda holds this variable by reference, so it can be written before the action exists,
    // but it may be called only after paste is set below.
    QAction* paste = nullptr;
    const auto enabled = [&] { return paste->isEnabled(); };
    ASSERT_TRUE(app.InitInstance({}));
    paste = Frame().Action(ID_EDIT_PASTE);
    for (CommandId id : {ID_INVERT_ALL, ID_CODE_NEXT, ID_WINDOW_NEW, ID_WINDOW_CASCADE}) {
        Frame().OnCommand(id);
    }
    Press(Qt::Key_Right, Qt::NoModifier);
    QTest::mouseClick(Frame().ActiveView(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    for (QMenu* menu : Frame().menuBar()->findChildren<QMenu*>()) {
        // Emitting the signal runs whatever is connected to the menu's opening without putting a
        // popup on the screen.
        emit menu->aboutToShow();
    }
    Settle();
    EXPECT_EQ(clipboard.questions, 0);

    // From here on the fake holds its answers until AnswerHeld, which opens a gap between question
    // and answer.
    clipboard.answerLater = true;
    clipboard.CopiedElsewhere(platform::MonoImage(8, 8));
    EXPECT_EQ(clipboard.questions, 1);
    Frame().OnCommand(ID_INVERT_ALL);
    EXPECT_FALSE(enabled()) << "the last known state stands until the answer";
    clipboard.AnswerHeld();
    EXPECT_TRUE(enabled());

    clipboard.CopiedElsewhere(platform::MonoImage(4, 4));
    clipboard.CopiedElsewhere(std::nullopt);
    // One question from before plus one for each of the two changes, although neither of the two
    // has been answered yet.
    EXPECT_EQ(clipboard.questions, 3);
    // The newer answer, no picture, arrives first and the older one, a picture, last. If the last
    // arrival simply won, paste would be enabled here.
    clipboard.AnswerHeld(/*newestFirst=*/true);
    EXPECT_FALSE(enabled()) << "the answer about the picture came after the newer one";

    // The editor's own copy is known at once, and a question still due
    // about what it replaced no longer counts.
    clipboard.CopiedElsewhere(std::nullopt);
    Frame().OnCommand(ID_EDIT_COPY);
    EXPECT_TRUE(enabled());
    clipboard.AnswerHeld();
    EXPECT_TRUE(enabled());
    // The fourth question came from the change just before the copy; the editor's own copy asked
    // none.
    EXPECT_EQ(clipboard.questions, 4);
}

TEST_F(ShellTest, RecentFilesComeBackAfterARestart) {
    fs::path dir = fs::temp_directory_path() / "morvane-shell-recent";
    fs::create_directories(dir);
    std::vector<std::string> paths;
    for (int i = 1; i <= 5; ++i) {
        fs::path p = dir / ("f" + std::to_string(i) + ".dat");
        std::ofstream(p, std::ios::binary) << std::string("\x18", 1) << std::string(15, '\0');
        paths.push_back(p.string());
    }
    ASSERT_TRUE(app.InitInstance({}));
    for (const std::string& p : paths) {
        Frame().OpenDocumentFile(p);
    }
    // The list must be stored by now, because the second application reads it from the same
    // profile files.
    app.ExitInstance();

    CTevixApp restarted;
    ASSERT_TRUE(restarted.InitInstance({}));
    // Newest first and four at most: of f1 to f5, the oldest, f1, has dropped out.
    const std::vector<std::string> expected = {paths[4], paths[3], paths[2], paths[1]};
    EXPECT_EQ(restarted.Documents().Recent().Entries(), expected);
    // The fourth entry is the last one in use, so its menu command has to be enabled too.
    EXPECT_TRUE(restarted.MainWnd()->Action(ID_FILE_MRU_FILE1 + 3)->isEnabled());
    // The destructor of ShellTest ends its own application only, so this one has to be ended here.
    restarted.ExitInstance();
    fs::remove_all(dir);
}

TEST_F(ShellTest, AClickReachesItsDotAndThePaintShowsIt) {
    ASSERT_TRUE(app.InitInstance({}));
    TevixViewWidget* widget = Frame().ActiveView();
    CTevixView& view = widget->View();
    // Dot (2, 1) lies at the matrix origin plus two and one pitches.
    const QPoint at(view.m_ptOrigin.x + 2 * view.m_nPitch + 3,
                    view.m_ptOrigin.y + 1 * view.m_nPitch + 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // The event carries the buttons still held after it, so a release of the left button passes
    // NoButton where the press passed LeftButton.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    EXPECT_EQ(view.m_matrix(2, 1), 1);
    EXPECT_TRUE(Frame().Action(ID_EDIT_UNDO)->isEnabled());

    // grab paints the widget into a picture at once, so no wait for a paint event is needed.
    const QImage shot = widget->grab().toImage();
    EXPECT_EQ(shot.pixelColor(at), QColor(Qt::black));
    // One pitch to the right lies dot (3, 1), which was not clicked. Its white shows that the
    // black is that of the one dot and not of a wider area.
    const QPoint blank(at.x() + view.m_nPitch, at.y());
    EXPECT_EQ(shot.pixelColor(blank), QColor(Qt::white));
}

TEST_F(ShellTest, SecondWindowsShareTheDocumentAndOnlyTheLastOneAsks) {
    ASSERT_TRUE(app.InitInstance({}));
    Frame().OnCommand(ID_WINDOW_NEW);
    // The numbers after the colon stand only while a document has more than one window; after the
    // close below, the title is plain "Tevix1" again.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Tevix1:1", "Tevix1:2"}));
    Frame().ActiveView()->Document().SetModifiedFlag();
    Frame().ActiveChild()->close();
    Settle();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Titles(), std::vector<std::string>{"Tevix1"});

    boxes.answers = {platform::MsgAnswer::Cancel};
    Frame().ActiveChild()->close();
    Settle();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Tevix1 への変更を保存しますか?");
    EXPECT_EQ(Titles(), std::vector<std::string>{"Tevix1"});

    // Exit asks again; No lets the program end.
    boxes.answers = {platform::MsgAnswer::No};
    // close returns true when the window accepted it. After a Cancel it would return false and the
    // document would stay open.
    EXPECT_TRUE(Frame().close());
    Settle();
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(app.Documents().Documents().empty());
}

TEST_F(ShellTest, TilingStacksTheWindowsAndTheMainTitleNamesTheDocument) {
    ASSERT_TRUE(app.InitInstance({}));
    Frame().OnCommand(ID_WINDOW_NEW);
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Zeblor 外字エディタ - Tevix1");

    Frame().OnCommand(ID_WINDOW_TILE_HORZ);
    const QSize area = Frame().MdiArea()->viewport()->size();
    CChildFrame* active = Frame().ActiveChild();
    for (CChildFrame* c : Frame().Children()) {
        // The active window goes to the top row and the other below it. The height is halved with
        // integer division, so an odd height of 501 gives two rows of 250 and leaves one pixel
        // free.
        const int row = c == active ? 0 : 1;
        EXPECT_EQ(c->geometry(),
                  QRect(0, row * (area.height() / 2), area.width(), area.height() / 2))
            << c->windowTitle().toStdString();
    }

    // A maximised window shows its own title in brackets.
    active->showMaximized();
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Zeblor 外字エディタ - [Tevix1:2]");
    active->showNormal();
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Zeblor 外字エディタ - Tevix1");
}

// Every document window whole inside the workspace.
::testing::AssertionResult InsideTheWorkspace(const QRect& window, const QSize& area) {
    // Touching edges count as inside, so a window exactly as large as the workspace passes.
    if (QRect(QPoint(0, 0), area).contains(window)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << window.x() << "," << window.y() << " " << window.width() << "x" << window.height()
           << " outside " << area.width() << "x" << area.height();
}

// Ctrl+N twice after the first window: each new one offset from the one
// active before it, a title bar down and to the right, whole inside the
// workspace; then Cascade lays all three over one another, each large
// enough to work in.
TEST_F(ShellTest, NewWindowsAndCascadeKeepEveryWindowWholeInsideTheWorkspace) {
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = Frame();
    const QSize area = frame.MdiArea()->viewport()->size();
    // The expected first window is 776 by 456 at the corner, which holds only where the workspace
    // has room for it. On a smaller one the test stops here.
    ASSERT_GE(area.width(), 776);
    ASSERT_GE(area.height(), 456);
    EXPECT_EQ(frame.ActiveChild()->geometry(), QRect(0, 0, 776, 456));
    for (int i = 0; i < 2; ++i) {
        const QRect before = frame.ActiveChild()->geometry();
        Press(Qt::Key_N, Qt::ControlModifier);
        const QRect added = frame.ActiveChild()->geometry();
        EXPECT_TRUE(InsideTheWorkspace(added, area));
        EXPECT_GT(added.x(), before.x());
        // The step down equals the step to the right, so the windows lie on a diagonal. The size
        // has only a lower limit, since a window may shrink to stay inside the workspace.
        EXPECT_EQ(added.y() - before.y(), added.x() - before.x());
        EXPECT_GE(added.width(), 400);
        EXPECT_GE(added.height(), 300);
    }
    ASSERT_EQ(frame.Children().size(), 3);

    frame.OnCommand(ID_WINDOW_CASCADE);
    // StackingOrder lists the windows from the bottom to the top, so the last is the one in front
    // and each later entry covers the one before it.
    QList<QMdiSubWindow*> stack = frame.MdiArea()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(stack.size(), 3);
    EXPECT_EQ(stack.back(), frame.ActiveChild());  // the active one stays on top
    for (qsizetype i = 0; i < stack.size(); ++i) {
        SCOPED_TRACE(i);
        const QRect r = stack[i]->geometry();
        EXPECT_TRUE(InsideTheWorkspace(r, area));
        EXPECT_GE(r.width(), 400);
        EXPECT_GE(r.height(), 300);
        if (i > 0) {
            // Below and to the right of the one before: its title bar shows.
            const QRect before = stack[i - 1]->geometry();
            EXPECT_GT(r.x(), before.x());
            EXPECT_GT(r.y(), before.y());
        }
    }
    // A window opened after the cascade goes on from the active one.
    const QRect top = frame.ActiveChild()->geometry();
    frame.OnCommand(ID_WINDOW_NEW);
    const QRect added = frame.ActiveChild()->geometry();
    EXPECT_TRUE(InsideTheWorkspace(added, area));
    // Only a different corner is asked for, because a full step from the top window may not fit in
    // the workspace.
    EXPECT_NE(added.topLeft(), top.topLeft());
}

// Where the workspace is smaller than a document window, a new window is
// sized down to it.
TEST_F(ShellTest, ANewWindowFitsASmallWorkspace) {
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = Frame();
    frame.resize(500, 350);
    // Lets the layout follow the new frame size; the viewport's size read next could otherwise
    // still be the old one.
    QApplication::processEvents();
    const QSize area = frame.MdiArea()->viewport()->size();
    ASSERT_LT(area.width(), 776);
    ASSERT_LT(area.height(), 456);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        frame.OnCommand(ID_FILE_NEW);
        EXPECT_TRUE(InsideTheWorkspace(frame.ActiveChild()->geometry(), area));
    }
    frame.OnCommand(ID_WINDOW_CASCADE);
    // This covers four windows, including the first one, which was opened before the frame was
    // made smaller.
    for (CChildFrame* c : frame.Children()) {
        EXPECT_TRUE(InsideTheWorkspace(c->geometry(), area));
    }
}

TEST_F(ShellTest, TheBarsHaveNoContextMenu) {
    // The View menu shows and hides the bars; a right click offers nothing.
    ASSERT_TRUE(app.InitInstance({}));
    Frame().show();
    for (QWidget* bar :
         {static_cast<QWidget*>(Frame().ToolBar()), static_cast<QWidget*>(Frame().menuBar())}) {
        const QPoint at(bar->width() - 2, 2);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &click);
        // A context menu, had one opened, would be the active popup here.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST_F(ShellTest, TheStatusBarShowsItsIdleTextAndIndicators) {
    ASSERT_TRUE(app.InitInstance({}));
    QStatusBar* bar = Frame().statusBar();
    EXPECT_FALSE(bar->isVisible());
    Frame().OnCommand(ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(Frame().Action(ID_VIEW_STATUS_BAR)->isChecked());
    EXPECT_EQ(bar->currentMessage().toStdString(), "ﾍﾙﾌﾟを表示するには [F1] を押してください。");
    std::vector<std::string> panes;
    for (QLabel* l : bar->findChildren<QLabel*>()) {
        // Labels without text are left out, so the comparison is about the visible indicators and
        // their order.
        if (!l->text().isEmpty()) {
            panes.push_back(l->text().toStdString());
        }
    }
    EXPECT_EQ(panes, (std::vector<std::string>{"ｶﾅ", "CAP", "NUM", "SCRL"}));
}

TEST_F(ShellTest, CodeJumpDialogOpensOnlyTheCurrentSystem) {
    CCodeDlg dlg;
    dlg.m_nMode = 2;
    CodeJumpDialog widget(dlg, nullptr);
    EXPECT_EQ(widget.windowTitle().toStdString(), "コードジャンプ");
    for (int id : {CCodeDlg::IDC_SJIS, CCodeDlg::IDC_JIS}) {
        EXPECT_FALSE(widget.Edit(id)->isEnabled()) << id;
        // The label of each of these two edit fields has the id that follows the field's own.
        EXPECT_FALSE(widget.Label(id + 1)->isEnabled()) << id;
    }
    EXPECT_TRUE(widget.Edit(CCodeDlg::IDC_KUTEN)->isEnabled());
    EXPECT_TRUE(widget.Label(CCodeDlg::IDC_KUTEN_LABEL)->isEnabled());
    // Row and cell codes reach five digits: the last one is 11994.
    EXPECT_EQ(widget.Edit(CCodeDlg::IDC_KUTEN)->maxLength(), 5);
    EXPECT_EQ(widget.Label(CCodeDlg::IDC_KUTEN_LABEL)->text().toStdString(), "外字コード(区点)：");
    widget.Edit(CCodeDlg::IDC_KUTEN)->setText("11994");
    // accept copies the entered text into the data object, which is where the caller reads it.
    widget.accept();
    EXPECT_EQ(widget.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_strKuten, "11994");
}

// The entry limits are CP932 bytes, and they hold while typing: a full-width
// digit takes two, so what can be typed is what OK then accepts.
TEST_F(ShellTest, CodeJumpEntriesLimitTheirBytesWhileTyping) {
    struct Case {
        int mode;
        int edit;
        const char* typed;
        const char* kept;
    };
    // Codes in modes 0 and 1 hold four bytes, those in mode 2 five. Two full-width digits take
    // four, so a third would make six and is refused, while a half-width 9 makes exactly five and
    // stays. Half-width kana take one byte each, so five of six are kept.
    for (const Case c : {Case{0, CCodeDlg::IDC_SJIS, "ｆ０４０", "ｆ０"},
                         Case{1, CCodeDlg::IDC_JIS, "７Ｆ2１", "７Ｆ"},
                         Case{2, CCodeDlg::IDC_KUTEN, "１１９９４", "１１"},
                         Case{2, CCodeDlg::IDC_KUTEN, "１１9９4", "１１9"},
                         Case{2, CCodeDlg::IDC_KUTEN, "11994", "11994"},
                         Case{2, CCodeDlg::IDC_KUTEN, "ｱｲｳｴｵｶ", "ｱｲｳｴｵ"}}) {
        SCOPED_TRACE(c.typed);
        CCodeDlg dlg;
        dlg.m_nMode = c.mode;
        CodeJumpDialog widget(dlg, nullptr);
        QLineEdit* edit = widget.Edit(c.edit);
        // The text goes in one key at a time, so the limit is tested at each character and not on
        // a finished string.
        for (QChar ch : QString::fromUtf8(c.typed)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
        EXPECT_EQ(edit->text().toStdString(), c.kept);
        widget.accept();
        EXPECT_EQ(widget.result(), QDialog::Accepted);
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST_F(ShellTest, PageJumpDialogStaysOpenOnABadPage) {
    CPageDlg dlg;
    dlg.m_nPage = 3;
    PageJumpDialog widget(dlg, nullptr);
    EXPECT_EQ(widget.Edit()->text().toStdString(), "3");
    // One past the last page, 25, so this tests the upper limit itself.
    widget.Edit()->setText("26");
    widget.accept();
    EXPECT_NE(widget.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.LastText(), "1 から 25 までの整数を入力してください。");
    // A refused entry must not reach the data object: the page stays 3 until a valid one is
    // accepted in the same dialog.
    EXPECT_EQ(dlg.m_nPage, 3);
    widget.Edit()->setText("4");
    widget.accept();
    EXPECT_EQ(widget.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_nPage, 4);
}

TEST_F(ShellTest, HelpWithoutItsFileSaysSo) {
    // The desktop's viewer, from a folder without SUPPORT/MORVANE.CHM.
    ASSERT_FALSE(fs::exists("SUPPORT/MORVANE.CHM"));
    platform::QtHelpViewer viewer;
    platform::HelpViewer* previous = platform::SetHelpViewer(&viewer);
    ASSERT_TRUE(app.InitInstance({}));
    Press(Qt::Key_F1, Qt::NoModifier);
    // The viewer is a local object, so the previous one is put back before the test ends.
    platform::SetHelpViewer(previous);
    EXPECT_EQ(boxes.LastText(), "ヘルプの起動に失敗しました。");
}

}  // namespace
}  // namespace editor
