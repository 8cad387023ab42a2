// The parameter dialog on Qt's offscreen platform, opened by the style
// procedures and driven from the test while it runs modally: the tabs the
// flags give, Register, Cancel, the defaults, the printer list, and the
// pages as the user leaves them.
#include "plugin/ui/ParameterDialogWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "platform/PrinterSystem.h"
#include "platform/fakes/FakeHelpViewer.h"
#include "plugin/Procedures.h"
#include "plugin/pages/DosPage.h"
#include "plugin/pages/WinPage.h"
#include "plugin/ui/UiText.h"
#include "tests/plugin/FakeWindowAccess.h"
#include "tests/plugin/PluginTestSupport.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempDir.h"

namespace {

using namespace lanvex;
using lanvex::ui::ParameterDialogWidget;
using lanvex_test::ReportedErrors;

// Registering from a static initialiser puts the environment in place before main runs the tests.
// googletest takes ownership of it, so nothing here deletes it.
const auto* const g_gui = ::testing::AddGlobalTestEnvironment(new kit_test::ApplicationEnvironment);

// What the test does once the dialog is up, and what it saw.
using Script = std::function<void(ParameterDialogWidget&)>;

// PluginTest is a base, so its fake library and state reset are in place before the members below
// are built, and it detaches after they are gone.
class DialogTest : public ::testing::Test, public lanvex_test::PluginTest {
protected:
    DialogTest() {
        SetParameterDialogRunner(&ui::RunQtParameterDialog);
        platform::ListedPrinterSystem& p = printers;
        p.printers = {{"Acme", "Acme 1000", "file:///dev/null", ""},
                      {"Beta", "Beta 2", "ipp://beta", ""}};
        p.defaultPrinter = "Acme";
        // Acme has two fonts and Beta one, with different papers, so a list that was not refilled
        // after a change of printer shows up by its count or text.
        p.details["Acme"].fonts = std::vector<platform::PrinterFont>{
            {"Courier", platform::FontKind::Device}, {"IPAMincho", platform::FontKind::TrueType}};
        p.details["Acme"].capabilities.papers =
            std::vector<platform::PaperInfo>{{"A4", 9}, {"B5", 13}};
        p.details["Beta"].fonts =
            std::vector<platform::PrinterFont>{{"Helvetica", platform::FontKind::Vector}};
        p.details["Beta"].capabilities.papers = std::vector<platform::PaperInfo>{{"Letter", 1}};
        p.details["Beta"].settings = platform::PrinterSettings{1, 1, 1, 0, 2794, 2159};
        platform::SetPrinters(&printers);
        // The chosen printer's name outlives a dialog, so it is cleared here and in the destructor
        // to keep one test's choice out of the next.
        DialogPrinterName().clear();
        // The pitch 4/160 differs from UsualBlock's 4/120, which lets a test tell a value the
        // style wrote from one the block already had.
        kit_test::WriteFile(dir.File("s.ini"),
                            "[S]\r\nPrintType=W\r\nDevice=Y\r\nDirectFlat=Y\r\nCharPitch=4/160\r\n"
                            "[Plain]\r\nPrintType=W\r\n");
    }
    // The body runs before the members are destroyed, so the pointer to printers is withdrawn
    // while the object is still alive.
    ~DialogTest() override {
        platform::SetPrinters(nullptr);
        SetParameterDialogRunner(nullptr);
        DialogPrinterName().clear();
    }

    // Runs SETSTYLE_UPRM2 with `pages`, running `script` on the dialog once
    // it is shown; the procedure's result.
    int Open(const char* pages, Script script, const char* style = "S") {
        bool ran = false;
        // The procedure blocks in the dialog's modal loop, so the script must be queued before the
        // call; the zero timer fires once that loop runs.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<ParameterDialogWidget*>(QApplication::activeModalWidget());
            // A failed ASSERT returns from this lambda alone. Then ran stays false and the check
            // after the call fails too.
            ASSERT_NE(d, nullptr) << "no dialog is open";
            ran = true;
            script(*d);
            // A script that leaves the dialog open has it cancelled.
            if (QApplication::activeModalWidget() == d) {
                // Without this the modal loop would go on and the procedure would never return to
                // the test.
                d->reject();
            }
        });
        const int r = SETSTYLE_UPRM2(dir.File("s.ini").c_str(), style, pages, "-1");
        EXPECT_TRUE(ran) << pages;
        return r;
    }

    // The page number is a tab position, not a kind of page: page 1 is the DOS page for "WD" but
    // the paper page for "WP".
    static QWidget* On(ParameterDialogWidget& d, int page, int id) {
        return d.Page(page)->Control(id);
    }
    static void Click(QWidget* w) { qobject_cast<QAbstractButton*>(w)->click(); }
    // The old text is cleared first because insert() adds at the cursor; the new text then passes
    // through the edit's own validation.
    static void Type(QWidget* w, const char* text) {
        auto* e = qobject_cast<QLineEdit*>(w);
        e->clear();
        e->insert(QString::fromUtf8(text));
    }
    static std::vector<std::string> Tabs(ParameterDialogWidget& d) {
        std::vector<std::string> t;
        for (int i = 0; i < d.Tabs()->count(); ++i) {
            t.push_back(d.Tabs()->tabText(i).toStdString());
        }
        return t;
    }
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the signal is sent by hand after the index is in place.
    static void ChoosePrinter(ParameterDialogWidget& d, const char* name) {
        auto* list = qobject_cast<QComboBox*>(d.DialogControls().Control(kPrinterList));
        const int i = list->findText(QString::fromUtf8(name));
        list->setCurrentIndex(i);
        emit list->activated(i);
    }

    kit_test::TempDir dir;
    platform::ListedPrinterSystem printers;
    lanvex_test::FakeWindowAccess windows{true};
};

TEST_F(DialogTest, EveryPageLetterGivesItsTabAndRegisterStoresThemInTabOrder) {
    const int r = Open("WDPR", [&](ParameterDialogWidget& d) {
        EXPECT_EQ(Tabs(d), (std::vector<std::string>{"WINDOWS版(KVWIN32)", "DOS互換版(KVDRV32)",
                                                     "用紙レイアウト", "ReportsVeltro"}));
        EXPECT_TRUE(d.Page(0)->isVisible());
        EXPECT_FALSE(d.Page(1)->isVisible());
        EXPECT_EQ(d.DialogControls().Text(kStyleNameEdit), "S");
        EXPECT_EQ(d.DialogControls().Text(kPrinterList), "Acme");
        // Both driver pages write the character type; the later page wins.
        Click(On(d, 0, 508));  // half-width
        Click(On(d, 1, 600));  // pica
        Click(d.DialogControls().Control(kRegisterButton));
    });
    // The result is 1 and the last library call is a setall with flag 1. Type 0 is pica, so page
    // 1's click was written after the half-width of page 0.
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(kvdef.calls.back(), "setall 1");
    EXPECT_EQ(kvdef.held.Get(ppb::CharType), 0);
}

// Leaving the dialog without Register is still a success for the caller: the block goes to the
// library with the style's keys applied and the page's edits dropped.
TEST_F(DialogTest, CancelEscAndTheCloseBoxStoreNothingButTheStyleStillGoesBack) {
    const std::vector<Script> ways = {
        [](ParameterDialogWidget& d) { Click(d.DialogControls().Control(kCancelButton)); },
        [](ParameterDialogWidget& d) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // sendEvent delivers at once and does not take ownership, so an event on the stack
            // will do.
            QApplication::sendEvent(&d, &esc);
        },
        [](ParameterDialogWidget& d) { d.close(); },
    };
    for (const Script& way : ways) {
        // Emptied for each way, so that back() below cannot be a call left by the way before.
        kvdef.calls.clear();
        const int r = Open("W", [&](ParameterDialogWidget& d) {
            Click(On(d, 0, 509));  // reduced: never stored
            way(d);
            // The dialog is already closed here, so it was the way under test that ended it and
            // not the fallback in Open.
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        });
        EXPECT_EQ(r, 1);
        EXPECT_EQ(kvdef.calls.back(), "setall 1");
        EXPECT_EQ(kvdef.held.Get(ppb::CharType), 0);        // the style's pica
        EXPECT_EQ(kvdef.held.Get(ppb::CharPitchDen), 160);  // the style's pitch
    }
}

TEST_F(DialogTest, OnlyTheFirstFailingPagesErrorIsShownWithItsControlFocused) {
    Open("WD", [&](ParameterDialogWidget& d) {
        // Starting on the second tab makes the jump back to the first visible when its error is
        // reported.
        d.Tabs()->setCurrentIndex(1);
        Type(On(d, 1, 603), "99");  // out of range on the second page
        Type(On(d, 0, 511), "1a");  // not a number on the first
        Click(d.DialogControls().Control(kRegisterButton));
        EXPECT_EQ(QApplication::activeModalWidget(), &d);  // still open
        // One box for two bad edits: the pages are checked in tab order, and the first failure
        // ends the check before "99" on page 1 is reported.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, "印刷パラメータ設定 Ver3.20");
        EXPECT_EQ(boxes.shown[0].text, "入力値に誤りがあります.");
        EXPECT_TRUE(d.Page(0)->isVisible());
        EXPECT_FALSE(d.Page(1)->isVisible());
        EXPECT_EQ(d.Tabs()->currentIndex(), 0);
        // The dialog's own focusWidget() is asked, since it names the focused child even if the
        // window is not the active one.
        EXPECT_EQ(d.focusWidget(), On(d, 0, 511));
    });
    // 20 is the value from UsualBlock, still there after Open has cancelled the dialog that
    // Register left open.
    EXPECT_EQ(kvdef.held.Get(ppb::FormHeightNum), 20);  // nothing was stored
}

TEST_F(DialogTest, TheDosTabDisablesThePrinterList) {
    Open("WD", [&](ParameterDialogWidget& d) {
        QWidget* list = d.DialogControls().Control(kPrinterList);
        EXPECT_TRUE(list->isEnabled());
        d.Tabs()->setCurrentIndex(1);
        EXPECT_FALSE(list->isEnabled());
        EXPECT_TRUE(d.Page(1)->isVisible());
        // Going back shows that the list follows the current tab and does not stay disabled after
        // one visit to the DOS page.
        d.Tabs()->setCurrentIndex(0);
        EXPECT_TRUE(list->isEnabled());
    });
}

TEST_F(DialogTest, TheDefaultButtonResetsOnlyTheCurrentPage) {
    Open("WD", [&](ParameterDialogWidget& d) {
        Type(On(d, 0, 515), "7");
        d.Tabs()->setCurrentIndex(1);
        Type(On(d, 1, 602), "1");
        // The button acts on the tab in front, so edit 602 goes from "1" back to "4" while "7" on
        // the hidden page stays.
        Click(d.DialogControls().Control(kDefaultButton));
        EXPECT_EQ(d.Page(1)->Text(602), "4");
        EXPECT_EQ(d.Page(0)->Text(515), "7");
    });
}

TEST_F(DialogTest, AnotherPrinterReloadsThePaperPageAndRefillsTheFonts) {
    Open("WP", [&](ParameterDialogWidget& d) {
        EXPECT_EQ(d.Page(0)->ItemCount(518), 3);  // the placeholder and two faces
        EXPECT_EQ(d.Page(1)->ItemText(700, 1), "A4");
        ChoosePrinter(d, "Beta");
        // The name changes as soon as the printer is chosen, without Register, and it survives the
        // cancel that Open makes afterwards.
        EXPECT_EQ(DialogPrinterName(), "Beta");
        EXPECT_EQ(d.Page(0)->ItemCount(518), 2);
        EXPECT_EQ(d.Page(0)->ItemText(518, 1), "Helvetica");
        EXPECT_EQ(d.Page(1)->ItemCount(700), 2);
        EXPECT_EQ(d.Page(1)->ItemText(700, 1), "Letter");
    });
    // The next dialog starts with the printer the last one chose.
    printers.defaultPrinter = "Acme";
    // The service's default is Acme here, so Beta can come only from the remembered name.
    Open("W", [&](ParameterDialogWidget& d) {
        EXPECT_EQ(d.DialogControls().Text(kPrinterList), "Beta");
    });
}

TEST_F(DialogTest, PaperAndPreviewAloneGiveTwoTabsInThatOrder) {
    // The letters are given in reverse to show that the tab order is the dialog's own and not that
    // of the string.
    Open("RP", [&](ParameterDialogWidget& d) {
        EXPECT_EQ(Tabs(d), (std::vector<std::string>{"用紙レイアウト", "ReportsVeltro"}));
    });
}

TEST_F(DialogTest, HelpOnTheDialogsOwnControls) {
    platform::fakes::FakeHelpViewer help;
    Open("W", [&](ParameterDialogWidget& d) {
        QWidget* list = d.DialogControls().Control(kPrinterList);
        list->setFocus();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(list, &f1);
    });
    // The help context is 8192 plus the control's id. Exactly one entry also shows that the key
    // press was not answered a second time by a parent.
    EXPECT_EQ(help.contexts, std::vector<int>{8192 + kPrinterList});
}

TEST_F(DialogTest, WithoutWindowsTheDialogIsError18) {
    windows.creatable = false;
    kvdef.calls.clear();
    // The procedure is called directly, because Open expects a dialog and its timer would have no
    // modal loop to run in.
    EXPECT_EQ(SETSTYLE_UPRM2(dir.File("s.ini").c_str(), "S", "W", "-1"), 0);
    EXPECT_EQ(ReportedErrors(boxes), std::vector<int>{18});
    EXPECT_EQ(std::count(kvdef.calls.begin(), kvdef.calls.end(), "setall 1"), 0);
}

// The printers of a description file, read afresh at every request as the
// print service would be asked; the style "Plain" adds no paper page.
class DialogOnPrinterFile : public DialogTest {
protected:
    // The base constructor has just installed the listed printers; taking them out again lets the
    // description file below be used.
    DialogOnPrinterFile() { platform::SetPrinters(nullptr); }

    // The new text replaces the whole description, so a printer it does not repeat is gone at the
    // next request.
    void Describe(const std::string& text) { kit_test::WriteFile(dir.File("printers.txt"), text); }

    // The base's dir already exists when this member is initialised, and this member is destroyed
    // before the folder is.
    kit_test::ScopedEnv file{platform::kPrinterFileVariable, dir.File("printers.txt")};
};

// Kilo is listed first but Echo sorts first, so the two orders give different answers when no
// default is named.
constexpr const char* kKiloAndEcho =
    "printer=Kilo\nport=file:///dev/null\ndriver=Kilo 1\nfont=Courier,device\n"
    "printer=Echo\nport=file:///dev/null\ndriver=Echo 1\nfont=Courier,device\n";

TEST_F(DialogOnPrinterFile, WithoutADefaultOnlyThePagesThatNeedAPrinterFail) {
    // No default: the first printer the service lists, not the first the
    // sorted list shows.
    Describe(kKiloAndEcho);
    int r = Open(
        "W",
        [&](ParameterDialogWidget& d) {
            EXPECT_EQ(d.DialogControls().Text(kPrinterList), "Kilo");
            Click(d.DialogControls().Control(kRegisterButton));
        },
        "Plain");
    EXPECT_EQ(r, 1);

    // No printer at all, and the one chosen before is gone with the rest.
    Describe("# no printers\n");
    // The DOS and preview pages open with an empty printer list, and Register still succeeds.
    for (const char* pages : {"D", "R"}) {
        r = Open(
            pages,
            [&](ParameterDialogWidget& d) {
                EXPECT_EQ(d.DialogControls().Text(kPrinterList), "");
                Click(d.DialogControls().Control(kRegisterButton));
            },
            "Plain");
        EXPECT_EQ(r, 1) << pages;
    }
    // This has to come before the failing calls, since the boxes add up over the whole test.
    EXPECT_TRUE(ReportedErrors(boxes).empty());
    for (const char* pages : {"P", "W"}) {
        // The paper page and the Windows page need a printer: each call returns 0 and reports
        // error 18 before a dialog appears.
        EXPECT_EQ(SETSTYLE_UPRM2(dir.File("s.ini").c_str(), "Plain", pages, "-1"), 0) << pages;
    }
    EXPECT_EQ(ReportedErrors(boxes), (std::vector<int>{18, 18}));
}

TEST_F(DialogOnPrinterFile, APrinterDeletedSinceTheLastDialogGivesWayToTheDefault) {
    Describe(std::string(kKiloAndEcho) + "default=Echo\n");
    Open(
        "W", [&](ParameterDialogWidget& d) { ChoosePrinter(d, "Kilo"); }, "Plain");
    // The rest of the test means something only if Kilo was remembered, hence ASSERT.
    ASSERT_EQ(DialogPrinterName(), "Kilo");
    Describe("printer=Echo\nport=file:///dev/null\ndriver=Echo 1\ndefault=Echo\n");
    // Both pages that need a printer are asked for, so a name still pointing at Kilo would make
    // the call fail.
    const int r = Open(
        "WP",
        [&](ParameterDialogWidget& d) {
            EXPECT_EQ(d.DialogControls().Text(kPrinterList), "Echo");
            Click(d.DialogControls().Control(kRegisterButton));
        },
        "Plain");
    EXPECT_EQ(r, 1);
    // The fallback also replaces the remembered name, so the deleted printer is not tried again.
    EXPECT_EQ(DialogPrinterName(), "Echo");
    EXPECT_TRUE(ReportedErrors(boxes).empty());
}

TEST(AboutDialog, ClosingOrOkEndsWithOne) {
    ui::AboutDialog about(nullptr);
    EXPECT_EQ(about.windowTitle().toStdString(),
              "印刷パラメータ変更ユーザプロシジャーのバージョン情報");
    // exec() blocks, so the close is queued first. A plain QDialog would end with 0 when closed;
    // this one gives 1, the same as its button.
    QTimer::singleShot(0, [&] { about.close(); });
    EXPECT_EQ(about.exec(), 1);
    QTimer::singleShot(0, [&] { about.findChild<QPushButton*>()->click(); });
    EXPECT_EQ(about.exec(), 1);
}

}  // namespace
