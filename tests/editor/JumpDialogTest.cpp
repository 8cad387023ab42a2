// The exchange rules of the code-jump and page-jump dialogs.
#include <gtest/gtest.h>

#include "editor/dialogs/JumpDialogs.h"

namespace editor {
namespace {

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
        dlg.m_nPage = 9;
        ExchangeResult r = dlg.SaveEntries(c.text);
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

    r = dlg.SaveEntries("", "", "123456");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->controlId, CCodeDlg::IDC_KUTEN);
    EXPECT_EQ(r->message, "5 文字以内で入力してください。");
}

TEST(CodeDialog, OnlyTheCurrentSystemIsEnabled) {
    CCodeDlg dlg;
    const int edits[] = {CCodeDlg::IDC_SJIS, CCodeDlg::IDC_JIS, CCodeDlg::IDC_KUTEN, 0};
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
