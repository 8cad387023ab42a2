// The plug-in inside a Qt host, as the host and its user meet it: the host's
// window closes itself (Qt::WA_DeleteOnClose) while the parameter dialog or
// one of the plug-in's boxes runs over it, the host calls a procedure again
// while the dialog is up, and the user presses Enter. Driven from timers
// that fire in the modal loops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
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
#include "platform/qt/QtFileChooser.h"
#include "platform/qt/QtFolderBrowser.h"
#include "plugin/Procedures.h"
#include "plugin/pages/DosPage.h"
#include "plugin/pages/ParameterDialog.h"
#include "plugin/pages/PreviewPage.h"
#include "plugin/pages/WinPage.h"
#include "plugin/ui/ParameterDialogWidget.h"
#include "plugin/ui/WindowHost.h"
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

QFileDialog* OpenChooser() {
    return qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
}

void Press(QWidget* button) {
    ASSERT_NE(qobject_cast<QPushButton*>(button), nullptr);
    qobject_cast<QPushButton*>(button)->click();
}

std::string Bytes(const PrintParameterBlock& b) {
    return std::string(reinterpret_cast<const char*>(b.data()), PrintParameterBlock::kSize);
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

// The plug-in's real file chooser and folder browser in place of the
// cancelling ones, for one test.
class RealChoosers {
public:
    RealChoosers()
        : m_previousFiles(platform::SetFileChooser(&m_files)),
          m_previousFolders(platform::SetFolderBrowser(&m_folders)) {}
    ~RealChoosers() {
        platform::SetFileChooser(m_previousFiles);
        platform::SetFolderBrowser(m_previousFolders);
    }
    RealChoosers(const RealChoosers&) = delete;
    RealChoosers& operator=(const RealChoosers&) = delete;

private:
    platform::QtFileChooser m_files{ui::PluginDialogs()};
    platform::QtFolderBrowser m_folders{ui::PluginDialogs()};
    platform::FileChooser* m_previousFiles;
    platform::FolderBrowser* m_previousFolders;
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
        ShowHost();
    }
    ~HostWindowTest() override {
        delete host.data();
        platform::SetPrinters(nullptr);
        SetParameterDialogRunner(nullptr);
        DialogPrinterName().clear();
    }

    // The host's main window, which it closes for good from a timer, made
    // when there is none and made the active window.
    void ShowHost() {
        if (host.isNull()) {
            host = new QWidget;
            host->setAttribute(Qt::WA_DeleteOnClose);
            host->setGeometry(0, 0, 800, 600);
            host->show();
        }
        host->activateWindow();
        QApplication::setActiveWindow(host);
        EXPECT_TRUE(QTest::qWaitForWindowActive(host));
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

    // The block that style S with `pages` hands back when its dialog is
    // cancelled; the library holds its usual block again afterwards.
    std::string CancelledBlock(const char* pages) {
        WhenModal([] {
            if (ParameterDialogWidget* d = OpenDialog()) {
                d->reject();
            }
        });
        EXPECT_EQ(Style("S", pages), 1);
        const std::string bytes = Bytes(kvdef.held);
        kvdef.held = lanvex_test::UsualBlock();
        return bytes;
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

TEST_F(HostWindowTest, TheWarningBoxRunsOverTheDialogAndEndsWithItWhenTheHostWindowGoes) {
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
            // Over the dialog, but nobody's child: no deletion of another
            // window takes it along.
            EXPECT_EQ(box->parentWidget(), nullptr);
            EXPECT_EQ(box->windowHandle()->transientParent(), d->windowHandle());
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

// The choosers of the pages' 参照 buttons: the file chooser on the DOS page
// and the folder browser on the preview page.
struct ChooserCase {
    const char* name;
    const char* pages;
    int button;
};
constexpr ChooserCase kChoosers[] = {
    {"file chooser", "D", kDosBrowse},
    {"folder browser", "R", kOutputFolderBrowse},
};

// The host has made its window the active one (from a timer, say) as the
// user presses 参照; then it closes that window for good.
TEST_F(HostWindowTest, AChooserRunsOverTheDialogAndEndsWithItWhenTheHostWindowGoes) {
    const RealChoosers real;
    for (const ChooserCase& c : kChoosers) {
        SCOPED_TRACE(c.name);
        const std::string cancelled = CancelledBlock(c.pages);
        ShowHost();
        bool ran = false;
        WhenModal([&] {
            ParameterDialogWidget* d = OpenDialog();
            ASSERT_NE(d, nullptr);
            WhenModal([&, d] {
                QFileDialog* chooser = OpenChooser();
                ASSERT_NE(chooser, nullptr);
                ran = true;
                EXPECT_EQ(chooser->parentWidget(), nullptr);
                EXPECT_EQ(chooser->windowHandle()->transientParent(), d->windowHandle());
                host->close();
            });
            QApplication::setActiveWindow(host);
            ASSERT_EQ(QApplication::activeWindow(), host);
            Press(d->Page(0)->Control(c.button));
        });
        EXPECT_EQ(Style("S", c.pages), 1);
        EXPECT_TRUE(ran);
        EXPECT_TRUE(host.isNull());
        EXPECT_EQ(kvdef.calls.back(), "setall 1");
        EXPECT_EQ(Bytes(kvdef.held), cancelled);
    }
}

// A host that deletes every top-level window it finds, while the dialog,
// its warning box or one of its choosers runs: each loop ends, the dialog
// as a Cancel, and the call returns without touching what was freed.
TEST_F(HostWindowTest, AHostThatDeletesEveryWindowEndsTheDialogAsACancel) {
    const RealBoxes boxes;
    const RealChoosers choosers;
    struct Case {
        const char* name;
        const char* pages;
        int spoil;    // a field of the first page given a number it refuses, or 0
        int press;    // a button of the first page, Register of the dialog's, or 0
        int dropped;  // the user dropped the printer list: 1 and closed it before, 2 still open
        const char* window;  // the class of the window running when it happens
        bool leave = false;  // the user leaves the spoilt field for the next one
    };
    const Case cases[] = {
        {"the dialog", "W", 0, 0, false, "lanvex::ui::ParameterDialogWidget"},
        {"the dialog, a list dropped", "W", 0, 0, 1, "lanvex::ui::ParameterDialogWidget"},
        {"the dialog, a list open", "W", 0, 0, 2, "lanvex::ui::ParameterDialogWidget"},
        {"its warning box", "W", kWinPitchNum, kRegisterButton, 0, "QMessageBox"},
        {"the file chooser", "D", 0, kDosBrowse, 0, "QFileDialog"},
        {"the folder browser", "R", 0, kOutputFolderBrowse, 1, "QFileDialog"},
        {"the box of a check on leaving", "R", kZoomPercentEdit, 0, 0, "QMessageBox", true},
        {"the box of a check told before Register", "R", kZoomPercentEdit, kRegisterButton, 0,
         "QMessageBox", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cancelled = CancelledBlock(c.pages);
        ShowHost();
        std::string seen;
        WhenModal([&] {
            ParameterDialogWidget* d = OpenDialog();
            ASSERT_NE(d, nullptr);
            if (c.spoil != 0) {
                d->Page(0)->Enable(c.spoil, true);
                d->Page(0)->SetText(c.spoil, "1a");
            }
            if (c.dropped != 0) {
                auto* list = qobject_cast<QComboBox*>(d->DialogControls().Control(kPrinterList));
                ASSERT_NE(list, nullptr);
                list->showPopup();
                if (c.dropped == 1) {
                    list->hidePopup();
                }
            }
            const auto deleteAll = [&seen] {
                QWidget* running = QApplication::activeModalWidget();
                ASSERT_NE(running, nullptr);
                seen = running->metaObject()->className();
                qDeleteAll(QApplication::topLevelWidgets());
            };
            if (c.leave) {
                QApplication::setActiveWindow(d);
                ASSERT_TRUE(QTest::qWaitForWindowActive(d));
                QWidget* field = d->Page(0)->Control(c.spoil);
                field->setFocus(Qt::TabFocusReason);
                if (c.press != 0) {
                    // Straight to the button, before the loop has told the
                    // page of the field left.
                    QWidget* button = d->DialogControls().Control(c.press);
                    button->setFocus(Qt::MouseFocusReason);
                    WhenModal(deleteAll);
                    Press(button);
                    return;
                }
                QTest::keyClick(field, Qt::Key_Tab);
                // The check of the field left runs once the move is over,
                // and its box is up when the host strikes.
                WhenModal(deleteAll);
                return;
            }
            if (c.press == 0) {
                deleteAll();
                return;
            }
            WhenModal(deleteAll);
            Press(c.press == kRegisterButton ? d->DialogControls().Control(c.press)
                                             : d->Page(0)->Control(c.press));
        });
        EXPECT_EQ(Style("S", c.pages), 1);
        EXPECT_EQ(seen, c.window);
        EXPECT_TRUE(host.isNull());
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
        EXPECT_EQ(kvdef.calls.back(), "setall 1");
        EXPECT_EQ(Bytes(kvdef.held), cancelled);
    }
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
        // The check of the edit left runs once the move is over.
        QCoreApplication::processEvents();
        EXPECT_EQ(real.texts, std::vector<std::string>{kZoomRangeText});
        EXPECT_EQ(page.Text(kStartPageEdit), "0");
        // The window system gives the dialog back its activation, and the
        // focus comes back to the start page with it.
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_EQ(QApplication::focusWidget(), page.Control(kStartPageEdit));
        // Now the user leaves the start page.
        page.Control(kZoomPercentEdit)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(real.texts, (std::vector<std::string>{kZoomRangeText, kStartPageText}));
        d->reject();
    });
    EXPECT_EQ(Style("S", "R"), 1);
    EXPECT_TRUE(ran);
}

// A click that comes before the event loop has told the page of the edit
// left (a press and release handled at one go) finds the edit checked all
// the same: Register reads what the check put back.
TEST_F(HostWindowTest, RegisterRightAfterLeavingAnEditComesAfterItsCheck) {
    bool ran = false;
    int16_t shown = -1;  // the zoom the page showed before the user typed
    WhenModal([&] {
        ParameterDialogWidget* d = OpenDialog();
        ASSERT_NE(d, nullptr);
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        ran = true;
        PageWidget& page = *d->Page(0);
        shown = PreviewPage().ZoomPercent;
        page.Enable(kZoomPercentEdit, true);
        page.SetText(kZoomPercentEdit, "9");
        page.Control(kZoomPercentEdit)->setFocus(Qt::TabFocusReason);
        QWidget* registerButton = d->DialogControls().Control(kRegisterButton);
        registerButton->setFocus(Qt::MouseFocusReason);
        qobject_cast<QPushButton*>(registerButton)->click();
        if (OpenDialog() == d) {
            ADD_FAILURE() << "Register left the dialog open: " << boxes.LastText();
            d->reject();
        }
    });
    EXPECT_EQ(Style("S", "R"), 1);
    EXPECT_TRUE(ran);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, kZoomRangeText);
    EXPECT_NE(shown, 9);
    EXPECT_EQ(PreviewPage().ZoomPercent, shown);
}

}  // namespace
