// The plug-in inside a Qt host, as the host and its user meet it: the host's
// window closes itself (Qt::WA_DeleteOnClose) while the parameter dialog or
// one of the plug-in's boxes runs over it, the host calls a procedure again
// while the dialog is up, and the user presses Enter. Driven from timers
// that fire in the modal loops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "platform/PrinterSystem.h"
#include "plugin/Procedures.h"
#include "plugin/pages/ParameterDialog.h"
#include "plugin/pages/PreviewPage.h"
#include "plugin/pages/WinPage.h"
#include "plugin/ui/ParameterDialogWidget.h"
#include "plugin/ui/WindowMessageBox.h"
#include "tests/plugin/FakeWindowAccess.h"
#include "tests/plugin/PluginTestSupport.h"
#include "tests/support/HangGuard.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempDir.h"

namespace {

using namespace lanvex;
using lanvex::ui::PageWidget;
using lanvex::ui::ParameterDialogWidget;
using lanvex_test::ReportedErrors;

const auto* const g_gui = ::testing::AddGlobalTestEnvironment(new kit_test::ApplicationEnvironment);

// Runs `step` once the loop of the modal window now opening is running.
void WhenModal(std::function<void()> step) {
    QTimer::singleShot(0, std::move(step));
}

ParameterDialogWidget* OpenDialog() {
    return qobject_cast<ParameterDialogWidget*>(QApplication::activeModalWidget());
}

QMessageBox* OpenBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// The plug-in's real boxes in place of the recording ones, for one test;
// they note their texts too.
class RealBoxes final : public platform::MessageBox {
public:
    RealBoxes() : m_previous(platform::SetMessages(this)) {}
    ~RealBoxes() override { platform::SetMessages(m_previous); }
    RealBoxes(const RealBoxes&) = delete;
    RealBoxes& operator=(const RealBoxes&) = delete;

    platform::MsgAnswer Show(std::string_view caption, std::string_view text,
                             platform::MsgIcon icon, platform::MsgButtons buttons) override {
        texts.emplace_back(text);
        return m_box.Show(caption, text, icon, buttons);
    }

    std::vector<std::string> texts;

private:
    ui::WindowMessageBox m_box;
    platform::MessageBox* m_previous;
};

// Answers every box of the plug-in that comes up, as a user would read and
// close each one, for as long as it lives.
class BoxAnswerer {
public:
    BoxAnswerer() {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QMessageBox* box = OpenBox()) {
                box->defaultButton()->click();
            }
        });
        m_timer.start(10);
    }

private:
    QTimer m_timer;
};

class HostWindowTest : public ::testing::Test, public lanvex_test::PluginTest {
protected:
    HostWindowTest() {
        SetParameterDialogRunner(&ui::RunQtParameterDialog);
        printers.printers = {{"Acme", "Acme 1000", "file:///dev/null", ""}};
        printers.defaultPrinter = "Acme";
        printers.details["Acme"].fonts =
            std::vector<platform::PrinterFont>{{"Courier", platform::FontKind::Device}};
        platform::SetPrinters(&printers);
        DialogPrinterName().clear();
        kit_test::WriteFile(style,
                            "[S]\r\nPrintType=W\r\nCharPitch=4/160\r\n"
                            "[T]\r\nPrintType=W\r\nCharPitch=2/180\r\n");
        // The host's main window, which it closes for good from a timer.
        host = new QWidget;
        host->setAttribute(Qt::WA_DeleteOnClose);
        host->setGeometry(0, 0, 800, 600);
        host->show();
        QApplication::setActiveWindow(host);
        EXPECT_TRUE(QTest::qWaitForWindowActive(host));
    }
    ~HostWindowTest() override {
        delete host.data();
        platform::SetPrinters(nullptr);
        SetParameterDialogRunner(nullptr);
        DialogPrinterName().clear();
    }

    int Style(const char* name, const char* pages) {
        return SETSTYLE_UPRM2(style.c_str(), name, pages, "-1");
    }
    // What the style S handed back, and that nothing typed in its dialog
    // went with it.
    void ExpectStyleOnly() {
        EXPECT_EQ(kvdef.calls.back(), "setall 1");
        EXPECT_EQ(kvdef.held.Get(ppb::CharPitchNum), 4);
        EXPECT_EQ(kvdef.held.Get(ppb::CharPitchDen), 160);
    }

    kit_test::HangGuard hang;  // a window that never ends fails the run
    kit_test::TempDir dir;
    const std::string style = dir.File("s.ini");
    platform::ListedPrinterSystem printers;
    lanvex_test::FakeWindowAccess windows{true};
    QPointer<QWidget> host;
};

TEST_F(HostWindowTest, TheDialogIsNoChildOfTheHostAndEndsAsCancelWhenItsOwnerGoes) {
    bool ran = false;
    WhenModal([&] {
        ParameterDialogWidget* d = OpenDialog();
        ASSERT_NE(d, nullptr);
        ran = true;
        EXPECT_EQ(d->parentWidget(), nullptr);
        EXPECT_EQ(d->windowHandle()->transientParent(), host->windowHandle());
        // Centred on it, give or take the rounding of the halves.
        EXPECT_LE((d->geometry().center() - host->geometry().center()).manhattanLength(), 2);
        d->Page(0)->SetText(kWinPitchNum, "7");
        host->close();
    });
    EXPECT_EQ(Style("S", "W"), 1);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(host.isNull());
    ExpectStyleOnly();
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(HostWindowTest, TheWarningBoxIsTheDialogsAndEndsWithItWhenTheHostWindowGoes) {
    const RealBoxes real;
    bool ran = false;
    WhenModal([&] {
        ParameterDialogWidget* d = OpenDialog();
        ASSERT_NE(d, nullptr);
        d->Page(0)->SetText(kWinPitchNum, "1a");
        WhenModal([&, d] {
            QMessageBox* box = OpenBox();
            ASSERT_NE(box, nullptr);
            ran = true;
            EXPECT_EQ(box->parentWidget(), d);
            EXPECT_NE(box->windowModality(), Qt::NonModal);
            EXPECT_LE((box->geometry().center() - d->geometry().center()).manhattanLength(), 2);
            EXPECT_EQ(box->text().toStdString(), "入力値に誤りがあります.");
            host->close();
        });
        // Register pressed before the dialog has become the active window.
        QApplication::setActiveWindow(host);
        ASSERT_EQ(QApplication::activeWindow(), host);
        qobject_cast<QPushButton*>(d->DialogControls().Control(kRegisterButton))->click();
    });
    EXPECT_EQ(Style("S", "W"), 1);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(host.isNull());
    ExpectStyleOnly();
}

TEST_F(HostWindowTest, TheReportersBoxEndsAsAnsweredWithItsDefaultWhenItsOwnerGoes) {
    const RealBoxes real;
    bool ran = false;
    WhenModal([&] {
        QMessageBox* box = OpenBox();
        ASSERT_NE(box, nullptr);
        ran = true;
        EXPECT_EQ(box->parentWidget(), nullptr);
        EXPECT_EQ(box->windowHandle()->transientParent(), host->windowHandle());
        EXPECT_EQ(box->text().toStdString(), ErrorMessages[0]);
        host->close();
    });
    EXPECT_EQ(KORMI_UPR("/Z=1"), 0);  // a switch the table lacks: error 0
    EXPECT_TRUE(ran);
    EXPECT_TRUE(host.isNull());
    EXPECT_EQ(kvdef.calls, std::vector<std::string>{"getall"});

    // A box that asks ends with its default answer, Yes.
    auto* other = new QWidget;
    other->setAttribute(Qt::WA_DeleteOnClose);
    other->show();
    QApplication::setActiveWindow(other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(other));
    WhenModal([&] {
        ASSERT_NE(OpenBox(), nullptr);
        other->close();
    });
    ui::WindowMessageBox box;
    EXPECT_EQ(box.Show("c", "t", platform::MsgIcon::Question, platform::MsgButtons::YesNoCancel),
              platform::MsgAnswer::Yes);
}

// A host timer that fires while the dialog is up calls in again: the call
// is refused, and the dialog goes on to register what it shows.
TEST_F(HostWindowTest, ACallFromInsideTheDialogIsRefusedAndRegisterStoresWhatItShows) {
    bool ran = false;
    WhenModal([&] {
        ParameterDialogWidget* d = OpenDialog();
        ASSERT_NE(d, nullptr);
        ran = true;
        d->Page(0)->SetChecked(kWinHalfWidth, true);  // which takes any pitch
        d->Page(0)->SetChecked(kWinPica, false);
        d->Page(0)->SetText(kWinPitchNum, "7");
        const std::vector<std::string> calls = kvdef.calls;
        // Were the call let in, its own dialog would open here: cancel it.
        QTimer::singleShot(0, d, [d] {
            if (ParameterDialogWidget* inner = OpenDialog(); inner != nullptr && inner != d) {
                inner->reject();
            }
        });
        EXPECT_EQ(Style("T", "W"), 0);
        EXPECT_EQ(KORMI_UPR("/F=30"), 0);
        EXPECT_EQ(ReportedErrors(boxes), (std::vector<int>{18, 18}));
        EXPECT_EQ(kvdef.calls, calls);
        EXPECT_EQ(OpenDialog(), d);
        EXPECT_EQ(d->Page(0)->Text(kWinPitchNum), "7");
        EXPECT_EQ(d->Page(0)->Text(kWinPitchDen), "160");
        qobject_cast<QPushButton*>(d->DialogControls().Control(kRegisterButton))->click();
        if (OpenDialog() == d) {
            ADD_FAILURE() << "Register left the dialog open: " << boxes.LastText();
            d->reject();
        }
    });
    EXPECT_EQ(Style("S", "W"), 1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(kvdef.calls.back(), "setall 1");
    EXPECT_EQ(kvdef.held.Get(ppb::CharType), 1);
    EXPECT_EQ(kvdef.held.Get(ppb::CharPitchNum), 7);
    EXPECT_EQ(kvdef.held.Get(ppb::CharPitchDen), 160);
    EXPECT_EQ(kvdef.held.Get(ppb::FormHeightNum), 20);
}

// As on any desktop dialog: Enter presses the push button that has the
// focus, and Register wherever else the focus is.
TEST_F(HostWindowTest, EnterPressesTheFocusedButtonAndElsewhereRegister) {
    struct Case {
        const char* name;
        int page;  // -1: the dialog's own controls
        int focus;
        Qt::Key key;
        bool registered;
    };
    const Case cases[] = {
        {"Cancel", -1, kCancelButton, Qt::Key_Return, false},
        {"Register", -1, kRegisterButton, Qt::Key_Return, true},
        {"an edit", 0, kWinPitchNum, Qt::Key_Enter, true},
        {"the printer list", -1, kPrinterList, Qt::Key_Return, true},
        {"a check box", 0, kWinHalfWidth, Qt::Key_Return, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WhenModal([&] {
            ParameterDialogWidget* d = OpenDialog();
            ASSERT_NE(d, nullptr);
            QApplication::setActiveWindow(d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            d->Page(0)->SetChecked(kWinHalfWidth, true);
            d->Page(0)->SetChecked(kWinPica, false);
            d->Page(0)->SetText(kWinPitchNum, "7");
            PageWidget& controls = c.page < 0 ? d->DialogControls() : *d->Page(c.page);
            QWidget* target = controls.Control(c.focus);
            target->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(target->hasFocus());
            QTest::keyClick(target, c.key);
            if (OpenDialog() == d) {
                ADD_FAILURE() << "Enter left the dialog open";
                d->reject();
            }
        });
        EXPECT_EQ(Style("S", "W"), 1);
        EXPECT_EQ(kvdef.held.Get(ppb::CharPitchNum), c.registered ? 7 : 4);
    }
    // The defaults button takes Enter too, and the dialog stays open.
    WhenModal([&] {
        ParameterDialogWidget* d = OpenDialog();
        ASSERT_NE(d, nullptr);
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        d->Page(0)->SetText(kWinPitchNum, "7");
        QWidget* defaults = d->DialogControls().Control(kDefaultButton);
        defaults->setFocus(Qt::TabFocusReason);
        QTest::keyClick(defaults, Qt::Key_Return);
        EXPECT_NE(d->Page(0)->Text(kWinPitchNum), "7");
        ASSERT_EQ(OpenDialog(), d);
        d->reject();
    });
    EXPECT_EQ(Style("S", "W"), 1);
}

// The box of one edit's check takes the focus from the edit the user went
// to; that edit is checked when the user leaves it, not before.
TEST_F(HostWindowTest, LeavingTheZoomForTheStartPageShowsOneBoxPerMove) {
    RealBoxes real;
    const BoxAnswerer answerer;
    bool ran = false;
    WhenModal([&] {
        ParameterDialogWidget* d = OpenDialog();
        ASSERT_NE(d, nullptr);
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        ran = true;
        PageWidget& page = *d->Page(0);
        page.Enable(kZoomPercentEdit, true);
        page.SetText(kZoomPercentEdit, "9");
        page.SetText(kStartPageEdit, "0");
        page.Control(kZoomPercentEdit)->setFocus(Qt::TabFocusReason);
        page.Control(kStartPageEdit)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(real.texts, std::vector<std::string>{kZoomRangeText});
        EXPECT_EQ(page.Text(kStartPageEdit), "0");
        // The window system gives the dialog back its activation, and the
        // focus comes back to the start page with it.
        QApplication::setActiveWindow(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_EQ(QApplication::focusWidget(), page.Control(kStartPageEdit));
        // Now the user leaves the start page.
        page.Control(kZoomPercentEdit)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(real.texts, (std::vector<std::string>{kZoomRangeText, kStartPageText}));
        d->reject();
    });
    EXPECT_EQ(Style("S", "R"), 1);
    EXPECT_TRUE(ran);
}

}  // namespace
