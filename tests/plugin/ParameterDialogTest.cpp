// The dialog's rules over pages that only record what is done to them.
#include "plugin/pages/ParameterDialog.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PrinterSystem.h"
#include "platform/fakes/FakeMessageBox.h"
#include "tests/plugin/FakePageControls.h"

namespace {

using namespace lanvex;
using lanvex_test::FakePageControls;
using Log = std::vector<std::string>;

// What the recording pages do and answer.
struct Script {
    // One entry per recorded call, in call order. Pages appear by the number of their kind, so the
    // preview page is logged as 4, not 3.
    Log log;
    // The result maps are read with operator[], so a page a test says nothing about answers 0,
    // which the dialog takes as success.
    std::map<PageKind, int> fillResult;
    std::map<PageKind, int> readResult;
    std::map<PageKind, int> readFocus;
    std::map<PageKind, int> printerResult;
};
// The recording lambdas capture nothing, so they reach the running test's script through this
// pointer. It must be set before a dialog calls any page operation.
Script* g_script = nullptr;

// The kind is a template argument rather than a parameter so that each page gets its own set of
// lambdas that know their kind without a capture.
template <PageKind K>
PageOperations Recording(const char* tab) {
    // Value-initialised, so an operation not assigned below stays empty.
    PageOperations ops{};
    ops.kind = K;
    ops.tabText = tab;
    ops.applyDefaults = [] { g_script->log.push_back("defaults " + std::to_string(K)); };
    // The style keys, load and create operations leave no log entry, so the expected logs in the
    // tests don't show when they run.
    ops.readStyleKeys = [](const std::string&, const std::string&) {};
    ops.load = [](std::string&, PrintParameterBlock&) {};
    ops.store = [](PrintParameterBlock&) { g_script->log.push_back("store " + std::to_string(K)); };
    ops.create = [](PageControls&) {};
    ops.fill = [](PageControls&, const std::string& printer) {
        g_script->log.push_back("fill " + std::to_string(K) + " " + printer);
        return g_script->fillResult[K];
    };
    // The focus is written on success too, and is 0 unless the test scripts a control id.
    ops.read = [](PageControls&, const std::string&, int& focus) {
        g_script->log.push_back("read " + std::to_string(K));
        focus = g_script->readFocus[K];
        return g_script->readResult[K];
    };
    ops.command = [](PageControls&, int id, Notification) {
        g_script->log.push_back("command " + std::to_string(K) + " " + std::to_string(id));
        return true;
    };
    // Only these two pages work against a printer. For the others the operation stays empty, and
    // the dialog has to skip them when the printer changes.
    if (K == kWinPage || K == kPaperPage) {
        ops.printerChanged = [](PageControls&, std::string& printer, PrintParameterBlock&) {
            g_script->log.push_back("printer " + std::to_string(K) + " " + printer);
            return g_script->printerResult[K];
        };
    }
    return ops;
}

// Hands out pointers to its own members, so it has to outlive the dialog that uses it.
class RecordingPages final : public PageSet {
public:
    const PageOperations* PageOf(PageKind kind) const override {
        switch (kind) {
            case kWinPage:
                return &m_win;
            case kDosPage:
                return &m_dos;
            case kPaperPage:
                return &m_paper;
            case kPreviewPage:
                return &m_preview;
            default:
                return nullptr;
        }
    }

private:
    PageOperations m_win = Recording<kWinPage>("WINDOWS版(KVWIN32)");
    PageOperations m_dos = Recording<kDosPage>("DOS互換版(KVDRV32)");
    PageOperations m_paper = Recording<kPaperPage>("用紙レイアウト");
    PageOperations m_preview = Recording<kPreviewPage>("ReportsVeltro");
};

// Records what the dialog asks of its window. Nothing is cleared between two openings on the same
// window, so tabs and pages pile up and an old result stays until a test resets it.
class FakeWindow final : public ParameterDialogWindow {
public:
    PageControls& Controls() override { return controls; }
    // Each page is held through a pointer, so the reference returned stays valid when later pages
    // make the vector grow. A page starts as shown, so the dialog must hide the ones behind the
    // first tab.
    PageControls& CreatePage(const PageOperations& page) override {
        tabs.push_back(page.tabText);
        pages.push_back(std::make_unique<FakePageControls>());
        shown.push_back(true);
        return *pages.back();
    }
    // An index without a page throws here instead of passing unnoticed.
    void ShowPage(int index, bool s) override { shown.at(index) = s; }
    void SelectTab(int index) override { tab = index; }
    void EndDialog(int r) override { result = r; }

    FakePageControls controls;
    std::vector<std::string> tabs;
    std::vector<std::unique_ptr<FakePageControls>> pages;
    std::vector<bool> shown;
    int tab = 0;
    // Empty while the dialog is still open, which keeps that apart from the 0 of a cancel.
    std::optional<int> result;
};

class ParameterDialogTest : public ::testing::Test {
protected:
    // The members, the dialog included, are built before this body runs; the printers and the
    // script are in place only from here on, in time for Open.
    ParameterDialogTest() {
        g_script = &script;
        printers.printers = {{"Zeta", "Z drv", "z:", ""}, {"Alpha", "A drv", "a:", ""}};
        printers.defaultPrinter = "Zeta";
        platform::SetPrinters(&printers);
        // The printer name and the page table live outside the dialog and outlast it, so each test
        // starts by emptying them.
        DialogPrinterName().clear();
        DialogPageTable() = PageTable{};
    }
    // Runs before the members are destroyed, so neither global pointer is left pointing at a dead
    // object.
    ~ParameterDialogTest() override {
        platform::SetPrinters(nullptr);
        g_script = nullptr;
        DialogPrinterName().clear();
    }

    bool Open(PageFlagArray flags) { return dialog.Open(flags, "S1"); }

    Script script;
    platform::ListedPrinterSystem printers;
    platform::fakes::FakeMessageBox boxes;
    RecordingPages pages;
    FakeWindow window;
    PrintParameterBlock block;
    // Declared last because it is built from the window, the block and the pages above; it is also
    // destroyed before them.
    ParameterDialog dialog{window, block, pages};
};

TEST_F(ParameterDialogTest, OpeningMakesOneTabPerFlagInOrderAndFillsThem) {
    ASSERT_TRUE(Open({1, 1, 1, 1, 1}));
    EXPECT_EQ(window.tabs,
              (Log{"WINDOWS版(KVWIN32)", "DOS互換版(KVDRV32)", "用紙レイアウト", "ReportsVeltro"}));
    EXPECT_EQ(window.shown, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(window.controls.Text(kStyleNameEdit), "S1");
    EXPECT_EQ(window.controls.Items(kPrinterList), (Log{"Zeta", "Alpha"}));  // the UI sorts
    EXPECT_EQ(window.controls.Text(kPrinterList), "Zeta");
    EXPECT_EQ(DialogPrinterName(), "Zeta");
    // Opening fills every page with the chosen printer but applies no defaults.
    EXPECT_EQ(script.log, (Log{"fill 0 Zeta", "fill 1 Zeta", "fill 2 Zeta", "fill 4 Zeta"}));
    EXPECT_EQ(DialogPageTable().count, 4);
}

TEST_F(ParameterDialogTest, PaperAndPreviewAloneGiveTwoTabs) {
    ASSERT_TRUE(Open({0, 0, 1, 1, 1}));
    EXPECT_EQ(window.tabs, (Log{"用紙レイアウト", "ReportsVeltro"}));
    // The table is indexed by tab, not by flag: flags 2, 3 and 4 are set, yet the paper page is
    // tab 0 and the preview page tab 1.
    EXPECT_EQ(DialogPageTable().kind[0], kPaperPage);
    EXPECT_EQ(DialogPageTable().kind[1], kPreviewPage);
}

// The script leaves the page's fill at 0, so the -1 comes from the dialog's own check of the
// printer entry.
TEST_F(ParameterDialogTest, ADefaultPrinterWithoutThreeFieldsFailsTheFill) {
    printers.printers = {{"Zeta", "Z drv", "", ""}};
    EXPECT_FALSE(Open({1, 0, 0, 0, 0}));
    EXPECT_EQ(window.result, -1);
}

TEST_F(ParameterDialogTest, ThePrinterADialogStartsWith) {
    using Printers = std::vector<platform::PrinterEntry>;
    const Printers two = {{"Zeta", "Z drv", "z:", ""}, {"Alpha", "A drv", "a:", ""}};
    struct Case {
        const char* what;
        Printers listed;
        std::optional<std::string> defaultPrinter;
        std::string remembered;
        std::string expected;
    };
    // The order of choice is the remembered printer if still listed, then the default, then the
    // first listed. In the fourth case "Gone" is not listed, so the default "Alpha" wins although
    // "Zeta" comes first.
    const Case cases[] = {
        {"no default: the first listed", two, std::nullopt, "", "Zeta"},
        {"no printer at all", {}, std::nullopt, "", ""},
        {"remembered and listed", two, "Zeta", "Alpha", "Alpha"},
        {"remembered and deleted: the default", two, "Alpha", "Gone", "Alpha"},
        {"remembered and deleted, no default", two, std::nullopt, "Gone", "Zeta"},
        {"remembered and deleted, none left", {}, std::nullopt, "Gone", ""},
    };
    for (const Case& c : cases) {
        printers.printers = c.listed;
        printers.defaultPrinter = c.defaultPrinter;
        DialogPrinterName() = c.remembered;
        script.log.clear();
        window.result.reset();
        // A page that needs no printer opens with or without one.
        ASSERT_TRUE(Open({0, 1, 0, 0, 0})) << c.what;
        EXPECT_EQ(DialogPrinterName(), c.expected) << c.what;
        EXPECT_EQ(script.log, Log{"fill 1 " + c.expected}) << c.what;
        // With no printers nothing is selected and the index is negative, so the item text is
        // asked for only when there is one.
        const int selected = window.controls.Selection(kPrinterList);
        EXPECT_EQ(selected < 0 ? "" : window.controls.ItemText(kPrinterList, selected), c.expected)
            << c.what;
    }
}

TEST_F(ParameterDialogTest, AFailedFillEndsTheDialog) {
    script.fillResult[kWinPage] = -2;  // the Windows page only knows -1
    EXPECT_FALSE(Open({1, 0, 0, 0, 0}));
    EXPECT_EQ(window.result, -1);
    // The paper page's own code passes through unchanged, where the same -2 from the Windows page
    // became -1.
    script.fillResult[kPaperPage] = -2;
    EXPECT_FALSE(Open({0, 0, 1, 0, 0}));
    EXPECT_EQ(window.result, -2);
}

TEST_F(ParameterDialogTest, TheDosTabDisablesThePrinterList) {
    ASSERT_TRUE(Open({1, 1, 0, 0, 0}));
    EXPECT_TRUE(window.controls.Enabled(kPrinterList));
    dialog.OnTabChange(1);
    EXPECT_EQ(window.shown, (std::vector<bool>{false, true}));
    EXPECT_FALSE(window.controls.Enabled(kPrinterList));
    dialog.OnTabChange(0);
    EXPECT_TRUE(window.controls.Enabled(kPrinterList));
}

// Reading and storing are two separate passes, so a bad value on the last tab can't leave the
// block half written.
TEST_F(ParameterDialogTest, RegisterStoresEveryPageInTabOrderOnlyWhenAllAreValid) {
    ASSERT_TRUE(Open({1, 1, 1, 0, 1}));
    script.log.clear();
    dialog.OnCommand(kRegisterButton, Notification::Clicked);
    EXPECT_EQ(script.log, (Log{"read 0", "read 1", "read 2", "read 4", "store 0", "store 1",
                               "store 2", "store 4"}));
    EXPECT_EQ(window.result, 1);
}

TEST_F(ParameterDialogTest, TheFirstFailingPageIsShownWithItsControlFocused) {
    ASSERT_TRUE(Open({1, 1, 1, 0, 0}));
    // Registering starts at the first tab whatever tab is shown; from tab 2 the dialog has to come
    // back to tab 1, where the read fails.
    dialog.OnTabChange(2);
    script.log.clear();
    // This code stands for a value out of range: it brings up the message and keeps the dialog
    // open.
    script.readResult[kDosPage] = -4;
    script.readFocus[kDosPage] = 602;
    script.readResult[kPaperPage] = -3;
    dialog.OnCommand(kRegisterButton, Notification::Clicked);
    EXPECT_EQ(script.log, (Log{"read 0", "read 1"}));  // nothing stored, later pages unread
    EXPECT_FALSE(window.result);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "印刷パラメータ設定 Ver3.20");
    EXPECT_EQ(boxes.shown[0].text, "入力値が範囲外です.");
    EXPECT_EQ(DialogPageTable().current, 1);
    EXPECT_EQ(window.shown, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(window.tab, 1);  // the header follows the page shown
    EXPECT_EQ(window.pages[1]->focused, 602);

    script.readResult[kDosPage] = -1;  // any other failure ends the dialog
    dialog.OnCommand(kRegisterButton, Notification::Clicked);
    EXPECT_EQ(window.result, -1);
}

TEST_F(ParameterDialogTest, CancelEscAndCloseEndWithZeroAndStoreNothing) {
    for (int id : {kCancelButton, kCancelCommand}) {
        ASSERT_TRUE(Open({1, 0, 0, 0, 0}));
        script.log.clear();
        // The second round would otherwise still see the 0 left by the first.
        window.result.reset();
        dialog.OnCommand(id, Notification::Clicked);
        EXPECT_EQ(window.result, 0);
        EXPECT_TRUE(script.log.empty());
    }
}

TEST_F(ParameterDialogTest, DefaultsResetOnlyTheCurrentPage) {
    ASSERT_TRUE(Open({1, 0, 1, 0, 0}));
    // The DOS flag is off, so tab 1 is the paper page, logged as kind 2.
    dialog.OnTabChange(1);
    script.log.clear();
    dialog.OnCommand(kDefaultButton, Notification::Clicked);
    // The fill has to follow the defaults so that the controls show the values just reset.
    EXPECT_EQ(script.log, (Log{"defaults 2", "fill 2 Zeta"}));
    script.fillResult[kPaperPage] = -2;
    dialog.OnCommand(kDefaultButton, Notification::Clicked);
    EXPECT_EQ(window.result, -2);
}

TEST_F(ParameterDialogTest, ChoosingAPrinterReachesThePagesThatWorkAgainstOne) {
    ASSERT_TRUE(Open({1, 1, 1, 0, 1}));
    script.log.clear();
    window.controls.Select(kPrinterList, 1);
    dialog.OnCommand(kPrinterList, Notification::SelChange);  // not accepted yet
    EXPECT_EQ(DialogPrinterName(), "Zeta");
    dialog.OnCommand(kPrinterList, Notification::SelEndOk);
    EXPECT_EQ(DialogPrinterName(), "Alpha");
    // Four tabs are open, but only the pages with a printer operation are told, and the new name
    // is already set when they are.
    EXPECT_EQ(script.log, (Log{"printer 0 Alpha", "printer 2 Alpha"}));
    dialog.OnDestroy();
    EXPECT_EQ(DialogPageTable().current, 0);

    // A second dialog starts with the printer chosen in the first.
    FakeWindow second;
    ParameterDialog again(second, block, pages);
    ASSERT_TRUE(again.Open({0, 1, 0, 0, 0}, "S1"));
    EXPECT_EQ(second.controls.Text(kPrinterList), "Alpha");

    // A failed printer change ends the dialog like a failed fill, with the Windows page's -2 again
    // turned into -1.
    script.printerResult[kWinPage] = -2;
    ASSERT_TRUE(Open({1, 0, 0, 0, 0}));
    window.controls.Select(kPrinterList, 0);
    dialog.OnCommand(kPrinterList, Notification::SelEndOk);
    EXPECT_EQ(window.result, -1);
}

}  // namespace
