// The editor with its real clipboard on a real X server (the system's Xvfb),
// next to programs of the tests' own that hold the clipboard. One that has
// hung makes no command wait but Paste, and Paste only briefly; a picture
// another program copies reaches the matrix, and a copy made in the editor
// is known at once.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "editor/app/TevixApp.h"
#include "editor/ui/MainFrame.h"
#include "editor/ui/TevixViewWidget.h"
#include "platform/fakes/FakeMessageBox.h"
#include "platform/fakes/MemoryProfileFiles.h"
#include "platform/qt/QtClipboard.h"
#include "tests/editor/ViewFixture.h"
#include "tests/support/HangGuard.h"
#include "tests/support/RelayedXServer.h"
#include "tests/support/XClipboardOwner.h"

namespace editor {
namespace {

using Answers = kit_test::XClipboardOwner::Answers;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Qt waits five seconds for each answer of the program that holds the
// clipboard; whatever asked it on an update would take that long at least.
// Each step here must end well within that, on a loaded machine too.
constexpr auto kPrompt = 3000ms;
// A paste waits for the program at most this long in all.
constexpr auto kPasteGivesUp = platform::kClipboardOwnerWait + 1500ms;

constexpr char kErrorGet[] = "Error Get Clipboad!";

class EditorClipboardOnX : public ::testing::Test {
protected:
    // One X server and one application for the whole program: Qt allows a
    // single application object.
    static void SetUpTestSuite() {
        s_xvfb = new kit_test::Xvfb;
        if (!s_xvfb->ok()) {
            return;
        }
        s_display = ":" + s_xvfb->socket().substr(s_xvfb->socket().rfind('X') + 1);
        ::setenv("DISPLAY", s_display.c_str(), 1);
        ::unsetenv("QT_QPA_PLATFORM");
        ::unsetenv("WAYLAND_DISPLAY");
        static int argc = 3;
        static char name[] = "morvane";
        static char platformSwitch[] = "-platform";
        static char xcb[] = "xcb";
        static char* argv[] = {name, platformSwitch, xcb, nullptr};
        s_app = new QApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete s_app;
        s_app = nullptr;
        delete s_xvfb;
        s_xvfb = nullptr;
    }

    void SetUp() override {
        if (!s_xvfb->installed()) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        ASSERT_TRUE(s_xvfb->ok());
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    }
    ~EditorClipboardOnX() override {
        app.ExitInstance();
        platform::SetClipboard(nullptr);
    }

    // The program's clipboard, made once the application object exists.
    void InstallClipboard() {
        clipboard.emplace();
        platform::SetClipboard(&*clipboard);
    }

    CMainFrame& Frame() { return *app.MainWnd(); }
    bool PasteEnabled() { return Frame().Action(ID_EDIT_PASTE)->isEnabled(); }
    const EditMatrix& Matrix() { return Frame().ActiveView()->View().m_matrix; }

    // Runs the command `id` and says how long it took.
    Clock::duration Timed(CommandId id) {
        const auto start = Clock::now();
        Frame().OnCommand(id);
        return Clock::now() - start;
    }

    static inline kit_test::Xvfb* s_xvfb = nullptr;
    static inline QApplication* s_app = nullptr;
    static inline std::string s_display;

    kit_test::HangGuard guard;
    platform::fakes::FakeMessageBox boxes;
    platform::fakes::MemoryProfileFiles profiles;
    std::optional<platform::QtClipboard> clipboard;
    CTevixApp app;
};

// `m` as another program would copy it: a PNG file's bytes.
std::string PngOf(const EditMatrix& m) {
    QImage picture(24, 24, QImage::Format_RGB32);
    for (int x = 0; x < 24; ++x) {
        for (int y = 0; y < 24; ++y) {
            picture.setPixel(x, y, m(x, y) == 1 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

TEST_F(EditorClipboardOnX, AProgramThatHungMakesOnlyAPasteWaitAndOnlyBriefly) {
    auto hung = std::make_unique<kit_test::XClipboardOwner>(s_display, Answers::Nothing);
    ASSERT_TRUE(hung->ok());
    InstallClipboard();

    auto start = Clock::now();
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    EXPECT_LT(Clock::now() - start, kPrompt) << "the window comes up";
    EXPECT_LT(Timed(ID_INVERT_ALL), kPrompt) << "a command runs";
    EXPECT_LT(Timed(ID_CODE_NEXT), kPrompt);
    EXPECT_FALSE(PasteEnabled());

    // The editor's own copy is known at once.
    Frame().OnCommand(ID_EDIT_COPY);
    EXPECT_TRUE(PasteEnabled());
    // A program takes the clipboard over and hangs; until the question
    // about its content gives up, Paste stands as it was, and a paste then
    // gives up after its own wait, as on an empty clipboard.
    hung = std::make_unique<kit_test::XClipboardOwner>(s_display, Answers::Nothing);
    ASSERT_TRUE(hung->ok());
    ASSERT_TRUE(QTest::qWaitFor([] { return !QGuiApplication::clipboard()->ownsClipboard(); }));
    EditMatrix before = Matrix();
    ASSERT_TRUE(PasteEnabled());
    EXPECT_LT(Timed(ID_EDIT_PASTE), kPasteGivesUp);
    EXPECT_EQ(boxes.LastText(), kErrorGet);
    EXPECT_EQ(Matrix(), before);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !PasteEnabled(); }, 10000))
        << "the question about its content has given up";
    EXPECT_LT(Timed(ID_INVERT_ALL), kPrompt);

    // One that says it holds a picture and then hangs: Paste is enabled,
    // and the paste gives up just the same.
    hung = std::make_unique<kit_test::XClipboardOwner>(s_display, Answers::TargetsOnly);
    ASSERT_TRUE(hung->ok());
    ASSERT_TRUE(QTest::qWaitFor([&] { return PasteEnabled(); }, 10000));
    boxes.shown.clear();
    before = Matrix();
    EXPECT_LT(Timed(ID_EDIT_PASTE), kPasteGivesUp);
    EXPECT_EQ(boxes.LastText(), kErrorGet);
    EXPECT_EQ(Matrix(), before);
    EXPECT_LT(Timed(ID_FILE_NEW), kPrompt);
}

TEST_F(EditorClipboardOnX, APictureAnotherProgramCopiesIsPasted) {
    InstallClipboard();
    ASSERT_TRUE(app.InitInstance({}));
    {
        // A program that hung held the clipboard and has ended.
        kit_test::XClipboardOwner hung(s_display, Answers::Nothing);
        ASSERT_TRUE(hung.ok());
    }
    // Whole, then in pieces, as a large picture comes.
    for (std::size_t piece : {0, 40}) {
        SCOPED_TRACE(piece);
        const EditMatrix picture = kit_test::IrregularMatrix(piece == 0 ? 3 : 4);
        const std::string png = PngOf(picture);
        ASSERT_GT(png.size(), 2 * piece);
        kit_test::XClipboardOwner copier(s_display, Answers::Everything, "image/png", png, piece);
        ASSERT_TRUE(copier.ok());
        ASSERT_TRUE(QTest::qWaitFor([&] { return PasteEnabled(); }, 10000));
        Frame().OnCommand(ID_EDIT_PASTE);
        EXPECT_EQ(Matrix(), picture);
        EXPECT_TRUE(boxes.shown.empty());
        Frame().OnCommand(ID_EDIT_CLEAR_ALL);
        // It gives the clipboard up when it ends: nothing is on offer.
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !PasteEnabled(); }, 10000));
}

}  // namespace
}  // namespace editor
