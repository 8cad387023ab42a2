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
#include "tests/support/QtApp.h"
#include "tests/support/TempDir.h"

namespace {

using lanvex::ui::PrepareWindows;
using lanvex::ui::WindowReadiness;

const auto* const g_gui = ::testing::AddGlobalTestEnvironment(new kit_test::ApplicationEnvironment);

TEST(WindowHost, UsesTheHostsApplicationOnItsThreadOnly) {
    lanvex::ui::WindowHost host;
    EXPECT_EQ(PrepareWindows(), WindowReadiness::Ready);
    EXPECT_TRUE(host.CanCreateWindows());
    EXPECT_FALSE(lanvex::ui::OwnsApplication());

    std::optional<WindowReadiness> elsewhere;
    bool creatable = true;
    std::thread t([&] {
        elsewhere = PrepareWindows();
        creatable = host.CanCreateWindows();
    });
    t.join();
    EXPECT_EQ(elsewhere, WindowReadiness::OtherThread);
    EXPECT_FALSE(creatable);
}

TEST(DisplayProbe, NamesOnlyAPlatformThatCanBeReached) {
    struct Case {
        const char* platform;  // QT_QPA_PLATFORM; nullptr: unset
        const char* display;   // DISPLAY; nullptr: unset
        const char* expected;
    };
    const Case cases[] = {
        {"offscreen", nullptr, "offscreen"},
        {"minimal:enable_fonts", nullptr, "minimal:enable_fonts"},
        {"MINIMAL", nullptr, "MINIMAL"},  // Qt's names go in any case
        // Qt's list form: the first that can be reached.
        {"xcb;offscreen", ":4711", "offscreen"},
        {";;offscreen", nullptr, "offscreen"},
        {"xcb", ":4711", ""},
        {"xcb", nullptr, ""},
        {nullptr, ":4711", ""},
        {nullptr, nullptr, ""},
        {"eglfs", nullptr, ""},
        {"kit-none", nullptr, ""},
    };
    kit_test::ScopedEnv noWayland("WAYLAND_DISPLAY", "kit-no-such-compositor");
    kit_test::ScopedEnv noSession("XDG_SESSION_TYPE", "tty");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform ? c.platform : "(unset)") + " " +
                     (c.display ? c.display : "(unset)"));
        kit_test::ScopedEnv platform("QT_QPA_PLATFORM", c.platform);
        kit_test::ScopedEnv display("DISPLAY", c.display);
        EXPECT_EQ(lanvex::ui::ReachablePlatform(), c.expected);
    }
}

TEST(UiAttach, InstallsTheDesktopsChoosersUnlessTheHostHasSome) {
    kit_test::TempDir folder;
    lanvex::ui::AttachUi();
    ASSERT_NE(dynamic_cast<platform::QtFolderBrowser*>(&platform::Folders()), nullptr);
    EXPECT_NE(dynamic_cast<platform::QtFileChooser*>(&platform::FileDialogs()), nullptr);
    // The folder browser opens on the folder it is given, with the
    // caller's title.
    QString title;
    QString shown;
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
    EXPECT_EQ(shown, QDir(QString::fromStdString(folder.path().string())).absolutePath());
    lanvex::ui::DetachUi();
    EXPECT_EQ(dynamic_cast<platform::QtFolderBrowser*>(&platform::Folders()), nullptr);
    EXPECT_EQ(dynamic_cast<platform::QtFileChooser*>(&platform::FileDialogs()), nullptr);

    platform::fakes::FakeFolderBrowser folders;
    platform::fakes::FakeFileChooser files;
    lanvex::ui::AttachUi();
    EXPECT_EQ(&platform::Folders(), &folders);
    EXPECT_EQ(&platform::FileDialogs(), &files);
    lanvex::ui::DetachUi();
    EXPECT_EQ(&platform::Folders(), &folders);
    EXPECT_EQ(&platform::FileDialogs(), &files);
}

class WarningBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = platform::SetMessages(&m_box);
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
    QWidget* parent = &owner;
    QWindow* transientFor = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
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
    EXPECT_EQ(transientFor, owner.windowHandle());
}

TEST_F(WarningBoxTest, FallsBackToStandardErrorOnAnotherThread) {
    testing::internal::CaptureStderr();
    std::thread t([] { lanvex::ReportError(0, "1"); });
    t.join();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("[") + lanvex::kReporterCaption + "] 不正なパラメータがあります.\n");
}

}  // namespace
