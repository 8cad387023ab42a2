/*
 * Checks the conversions between Shift-JIS, JIS, kuten and hex text, then the code tables that a
 * view holds once it is set up. The conversion tests call free functions directly, while the table
 * tests share a fixture that opens a new document and lays out a view on it. The table checks use
 * the same conversions to prove that index, code and kuten agree.
 */
#include "editor/view/CodeSystems.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "editor/doc/TevixDoc.h"
#include "editor/view/TevixView.h"

namespace {

using namespace editor;

TEST(CodeSystems, SjisToJisAndKuten) {
    struct Case {
        std::uint16_t sjis, jis;
        int kuten;
    };
    // Trail bytes up to 9E fall in the odd row and those from 9F in the next, so F09E is cell 94
    // of row 95 and F09F is cell 1 of row 96. Trail 7F gives the same cell as 80: 0x7F60 is row
    // 0x7F - 0x20 = 95, cell 0x60 - 0x20 = 64.
    for (const Case& c :
         {Case{0xF040, 0x7F21, 9501}, Case{0xF09E, 0x7F7E, 9594}, Case{0xF09F, 0x8021, 9601},
          Case{0xFC9E, 0x977E, 11994}, Case{0xEB40, 0x7521, 8501}, Case{0xEB9F, 0x7621, 8601},
          Case{0xEBFC, 0x767E, 8694}, Case{0xEC9E, 0x777E, 8794}, Case{0x8140, 0x2121, 101},
          Case{0xF07F, 0x7F60, 9564}, Case{0xF080, 0x7F60, 9564}}) {
        EXPECT_EQ(SjisToJis(c.sjis), c.jis) << std::hex << c.sjis;
        EXPECT_EQ(JisToKuten(c.jis), c.kuten) << std::hex << c.jis;
    }
    EXPECT_EQ(SjisToJis(0x7FFF), 0);
}

TEST(CodeSystems, HexConversionsReadNoFurtherThanTheText) {
    char hex[5];
    CodeToHex(0xF09F, hex);
    EXPECT_STREQ(hex, "F09F");
    CodeToHex(0x0A1, hex);
    EXPECT_STREQ(hex, "00A1");

    struct Case {
        const char* text;
        int value;
    };
    // A missing or non-hex character counts as a zero digit in its place, and reading ends after
    // four. The literal is split so that the escape \xA0 does not swallow the digits 12.
    for (const Case& c : {Case{"f09f", 0xF09F}, Case{"FC9E", 0xFC9E}, Case{"F04", 0xF040},
                          Case{"F0 9", 0xF009}, Case{"ZZZZ", 0}, Case{"FC9E77", 0xFC9E},
                          Case{"\x82\xA0"
                               "12",
                               0x0012},
                          Case{"", 0}}) {
        EXPECT_EQ(HexToCode(c.text), c.value) << c.text;
    }
    // Exactly sized buffers: the sanitizer catches a read past the end.
    auto one = std::make_unique<char[]>(2);
    one[0] = 'F';
    one[1] = '\0';
    EXPECT_EQ(HexToCode(one.get()), 0xF000);
    EXPECT_EQ(HexToCode(nullptr), 0);
}

class CodeTables : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.OnNewDocument());
        view = std::make_unique<CTevixView>(doc);
        ASSERT_TRUE(view->InitLayout());
    }
    // Declared before the view, which is built on it, so that the view is destroyed first.
    CTevixDoc doc;
    std::unique_ptr<CTevixView> view;
};

TEST_F(CodeTables, MainTableHolds2350AscendingCodesWithoutTrail7F) {
    EXPECT_EQ(view->m_nLastCode, 2349);
    std::set<std::uint16_t> seen;
    for (std::size_t n = 0; n < kCodeTableSize; ++n) {
        std::uint16_t code = view->m_codeTable[n];
        EXPECT_NE(code & 0xFF, 0x7F) << n;
        if (n > 0) {
            EXPECT_GT(code, view->m_codeTable[n - 1]) << n;
        }
        seen.insert(code);
    }
    EXPECT_EQ(seen.size(), kCodeTableSize);
    struct Entry {
        int n;
        std::uint16_t code;
    };
    // Each lead byte holds two rows of 94, so 2256 = 12 * 188 starts lead byte FC.
    for (const Entry& e :
         {Entry{0, 0xF040}, Entry{93, 0xF09E}, Entry{94, 0xF09F}, Entry{187, 0xF0FC},
          Entry{188, 0xF140}, Entry{2256, 0xFC40}, Entry{2349, 0xFC9E}}) {
        EXPECT_EQ(view->m_codeTable[e.n], e.code) << e.n;
    }
    // Kuten row and cell follow from the index on every entry.
    for (int n = 0; n < 2350; ++n) {
        // For the last entry, n = 2349 gives row 95 + 24 = 119 and cell 93 + 1 = 94, hence 11994.
        ASSERT_EQ(JisToKuten(SjisToJis(view->m_codeTable[n])), (95 + n / 94) * 100 + n % 94 + 1);
    }
}

TEST_F(CodeTables, AlternativeTablesCoverTheirTwoRows) {
    EXPECT_EQ(view->m_nLastAlt1, 187);
    EXPECT_EQ(view->m_nLastAlt2, 187);
    EXPECT_EQ(view->m_altCodeTable1[0], 0xEB9F);
    EXPECT_EQ(view->m_altCodeTable1[187], 0xEC9E);
    EXPECT_EQ(view->m_altCodeTable2[0], 0xEB40);
    EXPECT_EQ(view->m_altCodeTable2[93], 0xEB9E);
    EXPECT_EQ(view->m_altCodeTable2[187], 0xEBFC);
}

TEST_F(CodeTables, CodeTextInEachSystem) {
    struct Case {
        int n;
        const char* sjis;
        const char* jis;
        const char* kuten;
    };
    for (const Case& c :
         {Case{0, "F040", "7F21", "9501"}, Case{94, "F09F", "8021", "9601"},
          Case{2349, "FC9E", "977E", "11994"}, Case{2350, "****", "****", "****"}}) {
        // Indexed by the display system, so the order must match the values of the kDisp
        // constants.
        const char* expected[] = {c.sjis, c.jis, c.kuten};
        for (int system : {kDispSjis, kDispJis, kDispKuten}) {
            view->m_nDispCode = system;
            EXPECT_EQ(view->CodeText(c.n), expected[system]) << c.n << " in " << system;
        }
    }
}

}  // namespace
