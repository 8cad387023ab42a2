/*
 * Exercises the print dialog's logic without a window: filling a printer list, choosing the
 * default entry, reporting failures, and the grouping in the control table. The fixture installs a
 * list of made-up printers through a global pointer, and a recorder takes the place of the list
 * control. A listing test sets the printers first, runs the listing, then compares the recorded
 * lines, the selected index or the message boxes. The table test needs none of this and only walks
 * the constant table.
 */
#include <gtest/gtest.h>

#include <set>

#include "editor/dialogs/TevixPrintDlg.h"
#include "platform/fakes/FakeMessageBox.h"

namespace {

using editor::CTevixPrintDlg;

struct ListRecorder : editor::PrinterListControl {
    void AddLine(const std::string& cp932) override { lines.push_back(cp932); }
    void SelectLine(int index) override { selected = index; }
    std::vector<std::string> lines;
    // Stays -1 when SelectLine is not called, which is how a missing default shows.
    int selected = -1;
};

class PrintDialog : public ::testing::Test {
protected:
    void SetUp() override { platform::SetPrinters(&printers); }
    // The pointer is cleared here because `printers` dies with the fixture right afterwards.
    void TearDown() override { platform::SetPrinters(nullptr); }

    int Open() {
        // 99 is a marker: Open returns 1 only if OnInitDialog has replaced it with kEnumLocal.
        dlg.m_dwEnumFlags = 99;
        dlg.OnInitDialog(list);
        return dlg.m_dwEnumFlags == CTevixPrintDlg::kEnumLocal ? 1 : 0;
    }

    platform::ListedPrinterSystem printers;
    platform::fakes::FakeMessageBox box;
    CTevixPrintDlg dlg;
    ListRecorder list;
};

TEST_F(PrintDialog, ListsPrintersInTheirOrderAndSelectsTheDefault) {
    printers.printers = {{"Zeta", "", "", ""}, {"Alpha", "", "", ""}};
    printers.defaultPrinter = "Alpha";
    EXPECT_EQ(Open(), 1);
    EXPECT_EQ(list.lines, (std::vector<std::string>{"Zeta", "Alpha"}));
    EXPECT_EQ(list.selected, 1);
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(PrintDialog, DefaultIsMatchedExactlyAndMayBeAbsent) {
    // One name differs in case and one by a trailing space, so neither may count as the default.
    printers.printers = {{"alpha", "", "", ""}, {"Alpha ", "", "", ""}};
    printers.defaultPrinter = "Alpha";
    Open();
    EXPECT_EQ(list.lines.size(), 2u);
    EXPECT_EQ(list.selected, -1);

    ListRecorder other;
    printers.defaultPrinter.reset();
    EXPECT_EQ(dlg.EnumeratePrinters(other), 1);
    EXPECT_EQ(other.selected, -1);
}

TEST_F(PrintDialog, ListingFailuresAreReportedAndTheDialogStillOpens) {
    struct Case {
        std::vector<platform::PrinterEntry> printers;
        int level1Error, level2Error;
        const char* message;  // nullptr: none
        int result;
        std::size_t lines;
    } cases[] = {
        {{}, 0, 0, "EnumPrinters (Level == 1) returned 0 printers", 0, 0},
        {{{"P", "", "", ""}}, 5, 0, "EnumPrinters 1 failed, 1, GetLastError: 5", 0, 0},
        {{{"P", "", "", ""}}, 0, 1722, nullptr, 1, 0},  // second listing fails quietly
        {{{"P", "", "", ""}}, 0, 0, nullptr, 1, 1},
    };
    for (const Case& c : cases) {
        box.shown.clear();
        // The recorder only appends, so lines of the previous case would spoil the count.
        list = ListRecorder();
        printers.printers = c.printers;
        printers.level1Error = c.level1Error;
        printers.level2Error = c.level2Error;
        EXPECT_EQ(dlg.EnumeratePrinters(list), c.result);
        EXPECT_EQ(dlg.m_dwEnumFlags, CTevixPrintDlg::kEnumLocal);
        EXPECT_EQ(list.lines.size(), c.lines);
        if (c.message) {
            ASSERT_EQ(box.shown.size(), 1u);
            EXPECT_EQ(box.LastText(), c.message);
            EXPECT_EQ(box.shown[0].caption, "Tevix");
        } else {
            EXPECT_TRUE(box.shown.empty());
        }
    }
}

TEST_F(PrintDialog, ControlTableKeepsTheGroupsApart) {
    // The mode group is exactly 1003..1007 and the type group 1009..1012:
    // each group starts at a control marked so and runs to the next one.
    std::vector<std::vector<int>> groups;
    std::set<int> ids;
    for (const auto& c : editor::kPrintDlgControls) {
        if (c.startsGroup) {
            groups.emplace_back();
        }
        if (c.kind == editor::PrintDlgControlKind::Radio) {
            // Needs a group-starting control before the first radio, because back() on an empty
            // vector is undefined.
            groups.back().push_back(c.id);
        }
        // Id 0 may repeat; other ids must be unique.
        if (c.id != 0) {
            EXPECT_TRUE(ids.insert(c.id).second) << c.id;
        }
    }
    ASSERT_GE(groups.size(), 3u);
    EXPECT_EQ(groups[0], (std::vector<int>{1003, 1004, 1005, 1006, 1007}));
    // The second group holds no radio and so separates 1007 from 1009.
    EXPECT_EQ(groups[1], (std::vector<int>{}));
    EXPECT_EQ(groups[2], (std::vector<int>{1009, 1010, 1011, 1012}));
}

}  // namespace
