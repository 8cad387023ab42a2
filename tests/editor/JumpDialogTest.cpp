// The exchange rules of the code-jump and page-jump dialogs.
#include <gtest/gtest.h>

#include "editor/dialogs/JumpDialogs.h"

namespace editor {
namespace {

// Blanks around the number and leading zeros are tolerated. A whole number outside the range, such
// as 0 or 26, gets the range message, while empty text, letters, a minus sign or eleven digits,
// too large for a 32-bit int, get the one asking for a positive integer.
TEST(PageDialog, AcceptsOneToTwentyFiveAndRefusesTheRest) {
    struct Case {
        const char* text;
        int page;           // 0: refused
        const char* error;  // the message when refused
    };
    const Case cases[] = {
        {"1", 1, nullptr},
        {"25", 25, nullptr},
        {" 7 ", 7, nullptr},
        {"007", 7, nullptr},
        {"0", 0, "1 から 25 までの整数を入力してください。"},
        {"26", 0, "1 から 25 までの整数を入力してください。"},
        {"", 0, "正の整数を入力してください。"},
        {"abc", 0, "正の整数を入力してください。"},
        {"-3", 0, "正の整数を入力してください。"},
        {"3a", 0, "正の整数を入力してください。"},
        {"99999999999", 0, "正の整数を入力してください。"},
    };
    for (const Case& c : cases) {
        CPageDlg dlg;
        // Preset to a page that none of the accepted cases expects, so a SaveEntries that stored
        // nothing would be noticed.
        dlg.m_nPage = 9;
        ExchangeResult r = dlg.SaveEntries(c.text);
        // A result that tests false means success; one that tests true carries the control at
        // fault and its message.
        if (c.page != 0) {
            EXPECT_FALSE(r) << c.text;
            EXPECT_EQ(dlg.m_nPage, c.page) << c.text;
        } else {
            ASSERT_TRUE(r) << c.text;
            EXPECT_EQ(r->controlId, CPageDlg::IDC_PAGE);
            EXPECT_EQ(r->message, c.error) << c.text;
        }
    }
}

TEST(CodeDialog, LengthsAreCheckedInExchangeOrder) {
    CCodeDlg dlg;
    EXPECT_FALSE(dlg.SaveEntries("F040", "7F21", "11994"));
    EXPECT_EQ(dlg.m_strSjis, "F040");
    EXPECT_EQ(dlg.m_strKuten, "11994");

    // JIS is read first, so its failure is the one reported.
    ExchangeResult r = dlg.SaveEntries("F0400", "7F210", "");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->controlId, CCodeDlg::IDC_JIS);
    EXPECT_EQ(r->message, "4 文字以内で入力してください。");
    EXPECT_EQ(dlg.m_strSjis, "F040");  // nothing taken over

    // An empty JIS entry passes its length check, so the exchange gets as far as the kuten field,
    // whose limit is five characters instead of four.
    r = dlg.SaveEntries("", "", "123456");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->controlId, CCodeDlg::IDC_KUTEN);
    EXPECT_EQ(r->message, "5 文字以内で入力してください。");
}

TEST(CodeDialog, OnlyTheCurrentSystemIsEnabled) {
    CCodeDlg dlg;
    const int edits[] = {CCodeDlg::IDC_SJIS, CCodeDlg::IDC_JIS, CCodeDlg::IDC_KUTEN, 0};
    // Mode 3 has no edit of its own, hence the 0 that ends the table.
    for (int mode = 0; mode < 4; ++mode) {
        dlg.m_nMode = mode;
        EXPECT_EQ(dlg.EnabledEdit(), edits[mode]);
        EXPECT_EQ(dlg.EnabledLabel(), edits[mode] ? edits[mode] + 1 : 0);
    }
}

TEST(JumpDialogs, WithoutARunnerTheyAreCancelled) {
    CCodeDlg code;
    CPageDlg page;
    EXPECT_EQ(code.DoModal(), IDCANCEL);
    EXPECT_EQ(page.DoModal(), IDCANCEL);
}

}  // namespace
}  // namespace editor

#include "editor/view/CodeJump.h"
#include "editor/view/TevixView.h"
#include "platform/fakes/FakeMessageBox.h"

namespace editor {
namespace {

// Answers each dialog with OK and a scripted entry, or with Cancel.
class ScriptedRunner final : public JumpDialogRunner {
public:
    // Installing returns the runner that was active before, and the destructor puts it back, so a
    // scripted runner does not leak into tests that expect none.
    ScriptedRunner() : m_previous(SetJumpDialogRunner(this)) {}
    ~ScriptedRunner() override { SetJumpDialogRunner(m_previous); }

    bool ok = true;
    std::string entry;
    int shownMode = -1;
    int shownPage = -1;

    // The entry goes into the field of the current mode and the other two stay empty; in mode 3
    // all three are empty.
    bool RunCodeDialog(CCodeDlg& dlg) override {
        shownMode = dlg.m_nMode;
        std::string sjis = dlg.m_nMode == 0 ? entry : "";
        std::string jis = dlg.m_nMode == 1 ? entry : "";
        std::string kuten = dlg.m_nMode == 2 ? entry : "";
        // Cancel short-circuits, so nothing is exchanged. With OK, a refused entry makes the
        // result false as well.
        return ok && !dlg.SaveEntries(sjis, jis, kuten);
    }
    bool RunPageDialog(CPageDlg& dlg) override {
        shownPage = dlg.m_nPage;
        return ok && !dlg.SaveEntries(entry);
    }

private:
    // Declared last: members are initialised in declaration order, so ok and entry have their
    // values before the runner is installed.
    JumpDialogRunner* m_previous;
};

class JumpTest : public ::testing::Test {
protected:
    JumpTest() {
        doc.OnNewDocument();
        view.InitLayout();
    }
    CTevixDoc doc;
    CTevixView view{doc};
    ScriptedRunner runner;
    platform::fakes::FakeMessageBox boxes;
};

// A page has 94 cells. In mode 0 the codes F040 to F07E fill 63 of them, F07F is skipped and F080
// to F09E fill the other 31, so F09F opens page 2. In mode 2, 9501 splits into row 95 and cell 01,
// giving page 1, index 0; 75037 is 9501 + 65536 and lands on the same cell.
TEST_F(JumpTest, CodeJumpFindsMainAndAlternativeCodes) {
    struct Case {
        int mode;
        const char* entry;
        int page, cell;  // page 0: refused with the message
    };
    const Case cases[] = {
        {0, "F040", 1, 0},   {0, "FC9E", 25, 93}, {0, "f09f", 2, 0}, {0, "F07F", 0, 0},
        {0, "F0FD", 0, 0},   {0, "0000", 0, 0},   {0, "FFFF", 0, 0}, {0, "EB9F", 1, 0},
        {0, "EC9E", 2, 93},  {0, "EB40", 0, 0},   {0, "", 0, 0},     {1, "7F21", 1, 0},
        {1, "977E", 25, 93}, {1, "7621", 1, 0},   {2, "9501", 1, 0}, {2, "11994", 25, 93},
        {2, "8601", 1, 0},   {2, "8794", 2, 93},  {2, "9595", 0, 0}, {2, "75037", 1, 0},
        {2, "+9601", 2, 0},  {2, " 9501", 1, 0},  {2, "abc", 0, 0},
    };
    for (const Case& c : cases) {
        view.m_nDispCode = c.mode;
        // No accepted case leads to page 7, cell 40, so a marker still there proves that a refused
        // code moved nothing.
        view.m_nPage = 7;
        view.m_nIndex = 40;
        runner.entry = c.entry;
        boxes.shown.clear();
        view.CodeJump();
        EXPECT_EQ(runner.shownMode, c.mode);
        if (c.page == 0) {
            ASSERT_EQ(boxes.shown.size(), 1u) << c.entry;
            EXPECT_EQ(boxes.shown[0].text, "外字コードが不正です");
            EXPECT_EQ(boxes.shown[0].caption, "Tevix");
            EXPECT_EQ(view.m_nPage, 7) << c.entry;
            EXPECT_EQ(view.m_nIndex, 40) << c.entry;
        } else {
            EXPECT_TRUE(boxes.shown.empty()) << c.entry;
            EXPECT_EQ(view.m_nPage, c.page) << c.mode << " " << c.entry;
            EXPECT_EQ(view.m_nIndex, c.cell) << c.mode << " " << c.entry;
        }
    }
}

TEST_F(JumpTest, CancelledCodeJumpLeavesTheMarker) {
    view.m_nPage = 3;
    view.m_nIndex = 5;
    // The entry itself is valid, so the cancel alone must keep the marker in place.
    runner.ok = false;
    runner.entry = "F040";
    view.CodeJump();
    EXPECT_EQ(view.m_nPage, 3);
    EXPECT_EQ(view.m_nIndex, 5);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(JumpTest, PageJumpKeepsTheCellOnTheSamePage) {
    view.m_nPage = 3;
    view.m_nIndex = 40;
    runner.entry = "3";
    view.PageJump();
    EXPECT_EQ(runner.shownPage, 3);
    EXPECT_EQ(view.m_nPage, 3);
    EXPECT_EQ(view.m_nIndex, 40);

    runner.entry = "4";
    view.PageJump();
    EXPECT_EQ(view.m_nPage, 4);
    EXPECT_EQ(view.m_nIndex, 0);

    view.m_nIndex = 12;
    runner.ok = false;
    runner.entry = "9";
    view.PageJump();
    EXPECT_EQ(view.m_nPage, 4);
    EXPECT_EQ(view.m_nIndex, 12);
}

TEST(ViewConstruction, CodeTablesAreReadyBeforeTheLayout) {
    CTevixDoc doc;
    doc.OnNewDocument();
    CTevixView view(doc);
    EXPECT_EQ(view.m_nPage, 1);
    EXPECT_EQ(view.m_nIndex, 0);
    // 25 pages of 94 cells make 2350 characters, so the last index is 2349.
    EXPECT_EQ(view.m_nLastCode, 2349);
    EXPECT_EQ(view.CodeText(2349), "FC9E");
}

}  // namespace
}  // namespace editor
