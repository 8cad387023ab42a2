// The window host inside a host that has its own QApplication (this test
// program's): windows on the application's thread only, the display probe
// that stands between the plug-in and Qt's aborts, and the error reporter's
// warning box.
#include "plugin/ui/WindowHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>
#include <thread>

#include "platform/FileChooser.h"
#include "platform/FolderBrowser.h"
#include "platform/fakes/FakeFileChooser.h"
#include "platform/fakes/FakeFolderBrowser.h"
#include "platform/qt/QtFileChooser.h"
#include "platform/qt/QtFolderBrowser.h"
#include "plugin/ErrorReporter.h"
#include "plugin/PluginState.h"
#include "plugin/ui/DisplayProbe.h"
#include "plugin/ui/UiAttach.h"
#include "plugin/ui/WindowMessageBox.h"
#include "tests/support/DisplayServers.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempDir.h"

namespace {

using lanvex::ui::PrepareWindows;
using lanvex::ui::WindowReadiness;

// Registered during static initialisation, so googletest runs the environment's SetUp before the
// first test. googletest owns the object and deletes it; nothing here may.
const auto* const g_gui = ::testing::AddGlobalTestEnvironment(new kit_test::ApplicationEnvironment);

// An application already exists here, so the window host has to use it: Ready on this thread, and
// OwnsApplication() stays false.
TEST(WindowHost, UsesTheHostsApplicationOnItsThreadOnly) {
    lanvex::ui::WindowHost host;
    EXPECT_EQ(PrepareWindows(), WindowReadiness::Ready);
    EXPECT_TRUE(host.CanCreateWindows());
    EXPECT_FALSE(lanvex::ui::OwnsApplication());

    // Both start at values the checks below reject (empty and true), so they pass only if the
    // thread really ran and stored its answers.
    std::optional<WindowReadiness> elsewhere;
    bool creatable = true;
    std::thread t([&] {
        elsewhere = PrepareWindows();
        creatable = host.CanCreateWindows();
    });
    // Joined before the results are read, since the thread writes them through references without
    // a lock.
    t.join();
    EXPECT_EQ(elsewhere, WindowReadiness::OtherThread);
    EXPECT_FALSE(creatable);
}

// Each row sets the two variables, asks once, and compares the platform named with what the
// servers saw of the question: how many connections were made and which are still open.
TEST(DisplayProbe, NamesOnlyAPlatformThatCanBeReached) {
    kit_test::TempDir dir;
    using kit_test::FakeDisplayServer;
    FakeDisplayServer x(FakeDisplayServer::Kind::XServer, dir.path().string());
    FakeDisplayServer refusing(FakeDisplayServer::Kind::XRefusing, dir.path().string());
    ASSERT_TRUE(x.ok() && refusing.ok());
    // These point into strings the servers hold and do not change after construction, so they stay
    // valid for as long as x and refusing live.
    const char* const answers = x.name().c_str();
    const char* const refuses = refusing.name().c_str();
    struct Case {
        const char* platform;  // QT_QPA_PLATFORM; nullptr: unset
        const char* display;   // DISPLAY; nullptr: unset
        const char* expected;
        // Also tells whether the connection is held: a row with 1 expects xServer to be open after
        // the question, a row with 0 expects it closed.
        int xAsked;  // connections made to the X server that answers
    };
    // A row's options are kept in the answer. For "kit-none;xcb:nograb" the first entry is passed
    // over, the second reaches the server with one connection, and "xcb:nograb" comes back whole.
    const Case cases[] = {
        {"offscreen", nullptr, "offscreen", 0},
        {"minimal:enable_fonts", nullptr, "minimal:enable_fonts", 0},
        {"MINIMAL", nullptr, "MINIMAL", 0},  // Qt's names go in any case
        // Qt's list form: the first that can be reached.
        {"xcb;offscreen", ":4711", "offscreen", 0},
        {"xcb;offscreen", refuses, "offscreen", 0},
        {"offscreen;xcb", answers, "offscreen", 0},
        {";;offscreen", nullptr, "offscreen", 0},
        {"xcb", ":4711", "", 0},
        {"xcb", refuses, "", 0},
        {"xcb", nullptr, "", 0},
        {nullptr, ":4711", "", 0},
        {nullptr, nullptr, "", 0},
        {"eglfs", nullptr, "", 0},
        {"kit-none", nullptr, "", 0},
        {nullptr, answers, "xcb", 1},
        {"kit-none;xcb:nograb", answers, "xcb:nograb", 1},
    };
    // With no compositor to reach and no graphical session named, the rows that leave the platform
    // unset depend on DISPLAY alone.
    kit_test::ScopedEnv noWayland("WAYLAND_DISPLAY", "kit-no-such-compositor");
    kit_test::ScopedEnv noSession("XDG_SESSION_TYPE", "tty");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform ? c.platform : "(unset)") + " " +
                     (c.display ? c.display : "(unset)"));
        kit_test::ScopedEnv platform("QT_QPA_PLATFORM", c.platform);
        kit_test::ScopedEnv display("DISPLAY", c.display);
        // The server's count only grows over the loop, so each row is measured by difference: the
        // second row that reaches x goes from 1 to 2 and still counts as 1.
        const int before = x.Seen().connected;
        lanvex::ui::ReachableDisplay reachable = lanvex::ui::ReachablePlatform();
        EXPECT_EQ(reachable.platform, c.expected);
        EXPECT_EQ(x.Seen().connected - before, c.xAsked);
        // The X server chosen keeps the question's connection until the
        // application has connected; every other display is left at once.
        const bool held = c.xAsked == 1;
        EXPECT_EQ(reachable.xServer.IsOpen(), held);
        EXPECT_EQ(x.Seen().open, held ? 1 : 0);
        // Closed by hand so that the server's side can be checked within the row, and the next row
        // starts with no connection open.
        reachable.xServer.Close();
        EXPECT_EQ(x.Seen().open, 0);
        EXPECT_EQ(refusing.Seen().open, 0);
    }
}

TEST(UiAttach, InstallsTheDesktopsChoosersUnlessTheHostHasSome) {
    kit_test::TempDir folder;
    lanvex::ui::AttachUi();
    // An assertion rather than an expectation: the steps below wait for a Qt dialog, which another
    // folder browser would not open.
    ASSERT_NE(dynamic_cast<platform::QtFolderBrowser*>(&platform::Folders()), nullptr);
    EXPECT_NE(dynamic_cast<platform::QtFileChooser*>(&platform::FileDialogs()), nullptr);
    // The folder browser opens on the folder it is given, with the
    // caller's title.
    QString title;
    QString shown;
    // Queued before ChooseFolder, which blocks: the timer fires inside the dialog's own event
    // loop, reads what is shown and rejects it. The rejection is what lets the call return, with
    // no folder.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        shown = dialog->directory().absolutePath();
        dialog->reject();
    });
    EXPECT_EQ(platform::Folders().ChooseFolder("出力フォルダのを選択", folder.path().string()),
              std::nullopt);
    EXPECT_EQ(title.toStdString(), "出力フォルダのを選択");
    // Both sides go through QDir, so a difference in how the path is written does not fail the
    // test.
    EXPECT_EQ(shown, QDir(QString::fromStdString(folder.path().string())).absolutePath());
    lanvex::ui::DetachUi();
    EXPECT_EQ(dynamic_cast<platform::QtFolderBrowser*>(&platform::Folders()), nullptr);
    EXPECT_EQ(dynamic_cast<platform::QtFileChooser*>(&platform::FileDialogs()), nullptr);

    // Constructing the fakes is what makes them current; nothing else here registers them.
    // AttachUi must then leave them in place, and DetachUi must not remove what it did not
    // install, so the addresses are compared.
    platform::fakes::FakeFolderBrowser folders;
    platform::fakes::FakeFileChooser files;
    lanvex::ui::AttachUi();
    EXPECT_EQ(&platform::Folders(), &folders);
    EXPECT_EQ(&platform::FileDialogs(), &files);
    lanvex::ui::DetachUi();
    EXPECT_EQ(&platform::Folders(), &folders);
    EXPECT_EQ(&platform::FileDialogs(), &files);
}

// Puts a real WindowMessageBox behind the reporter for one test. TearDown runs before the
// fixture's members are destroyed, so the previous message box is back before m_box goes.
class WarningBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = platform::SetMessages(&m_box);
        // Both settings are global and outlast a test, so they are set to zero before each one
        // rather than taken as an earlier test left them.
        lanvex::PluginBlock().Set(ppb::LogOut, 0);
        lanvex::QuietFlag = 0;
    }
    void TearDown() override { platform::SetMessages(m_previous); }

    lanvex::ui::WindowMessageBox m_box;
    platform::MessageBox* m_previous = nullptr;
};

TEST_F(WarningBoxTest, IsAModalBoxOwnedByTheActiveWindow) {
    QWidget owner;
    owner.show();
    QApplication::setActiveWindow(&owner);
    QString title;
    QString text;
    // Starts as the owner, not null, so that the null expected below can only come from the box
    // itself.
    QWidget* parent = &owner;
    QWindow* transientFor = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The box is modal and ReportError returns only once it is closed, so its properties are
    // copied from inside its event loop, while it and its native window exist, and accept() then
    // ends it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        parent = box->parentWidget();
        transientFor = box->windowHandle()->transientParent();
        box->accept();
    });
    lanvex::ReportError(11, "1");
    EXPECT_EQ(title.toStdString(), lanvex::kReporterCaption);
    EXPECT_EQ(text.toStdString(), "KVDEF32.DLLがロードされていません.");
    EXPECT_EQ(icon, QMessageBox::Warning);
    // Owned, but never the host window's child, which the host may delete.
    EXPECT_EQ(parent, nullptr);
    // The tie to the owner is between native windows only: the box has no parent widget, yet its
    // window is transient for the owner's.
    EXPECT_EQ(transientFor, owner.windowHandle());
}

// Qt allows widgets on the application's thread only, so the same message box writes "[caption]
// message" and a newline to standard error instead. Capture starts before the thread and is read
// after the join, so the whole line is in it.
TEST_F(WarningBoxTest, FallsBackToStandardErrorOnAnotherThread) {
    testing::internal::CaptureStderr();
    std::thread t([] { lanvex::ReportError(0, "1"); });
    t.join();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("[") + lanvex::kReporterCaption + "] 不正なパラメータがあります.\n");
}

}  // namespace
