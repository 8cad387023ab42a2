// The five sheets, printed through the stand-in libraries loaded from the
// program's folder, compared byte for byte with the expected streams.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "PrintTestSupport.h"
#include "platform/CodePage.h"

namespace {

using kit_test::Golden;
using kit_test::ReadFile;
using kit_test::ScopedEnv;

// Drives the view's printing code and reads back what reached the print side. Environment
// variables direct the driver's bytes and the libraries' call journal into files in the base
// class's folder, so one print can be checked by its byte stream, its journal and the job file
// beside the stream. The base is constructed first, so dir exists when the ScopedEnv members take
// their paths from it, and they are destroyed before it.
class PrintSheets : public kit_test::PrintFixture {
protected:
    std::string Printed() const { return ReadFile(dir.File("driver.out")); }
    // Text counts as a line when a newline ends it: "a\nb" gives just "a", and an empty journal
    // gives an empty list.
    std::vector<std::string> JournalLines() const {
        std::string text = ReadFile(dir.File("journal"));
        std::vector<std::string> lines;
        for (std::size_t p = 0, e; (e = text.find('\n', p)) != std::string::npos; p = e + 1) {
            lines.push_back(text.substr(p, e - p));
        }
        return lines;
    }

    ScopedEnv out{"KVDRV32_OUTPUT", dir.File("driver.out")};
    // Both libraries write to the same file, so the journal shows the order of calls across the
    // two.
    ScopedEnv journal1{"KVDEF32_JOURNAL", dir.File("journal")};
    ScopedEnv journal2{"KVDRV32_JOURNAL", dir.File("journal")};
};

// The search moves on by one character after a match, so overlapping matches count: "aa" is found
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t p = text.find(piece); p != std::string::npos; p = text.find(piece, p + 1)) {
        ++n;
    }
    return n;
}

TEST_F(PrintSheets, EachModeSendsItsSheet) {
    struct Case {
        const char* golden;
        int mode;
        std::function<void(editor::CTevixView&)> arrange;
    };
    const Case cases[] = {
        {"mode0_dot00.bin", 0, [](editor::CTevixView& v) { v.m_matrix(0, 0) = 1; }},
        {"mode0_x1y0_x23y2.bin", 0,
         [](editor::CTevixView& v) {
             v.m_matrix(1, 0) = 1;
             v.m_matrix(23, 2) = 1;
         }},
        {"mode1.bin", 1, [](editor::CTevixView& v) { v.m_matrix(5, 5) = 1; }},
        {"mode2_p3c5_kuten.bin", 2,
         [](editor::CTevixView& v) {
             v.m_nPage = 3;
             v.m_nIndex = 5;
             v.m_nDispCode = editor::kDispKuten;
         }},
        {"mode3_page2_sjis.bin", 3, [](editor::CTevixView& v) { v.m_nPage = 2; }},
        {"mode3_page25_jis.bin", 3,
         [](editor::CTevixView& v) {
             v.m_nPage = 25;
             v.m_nDispCode = editor::kDispJis;
         }},
        {"mode4_sjis.bin", 4, [](editor::CTevixView&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // A new view for each case keeps dots, page and code system set by one case out of the
        // next sheet.
        editor::CTevixView fresh(doc);
        ASSERT_TRUE(fresh.InitLayout());
        c.arrange(fresh);
        fresh.PrintPatterns(c.mode);
        EXPECT_EQ(Printed(), Golden(c.golden));
        EXPECT_FALSE(TempFileExists());
        EXPECT_TRUE(box.shown.empty());
    }
    EXPECT_EQ(Golden("mode1.bin").size(), 19u);
    EXPECT_EQ(Golden("mode3_page2_sjis.bin").size(), 2255u);
    const std::string all = Golden("mode4_sjis.bin");
    // 25 pages of 2255 bytes make 56375, so the full print adds nothing between or after its
    // pages.
    EXPECT_EQ(all.size(), 56375u);
    EXPECT_EQ(Count(all, platform::Utf8ToCp932("(ﾍﾟ-ｼﾞ:")), 25u);
    EXPECT_EQ(Count(all, "\f"), 25u);
}

TEST_F(PrintSheets, JournalShowsTheCallOrderAndTheJob) {
    Register(0);
    view->PrintPatterns(3);
    std::vector<std::string> lines = JournalLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "kvdef_load mode=0 flag=1");
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // block's contents open.
    EXPECT_EQ(lines[1].rfind("kvdef_getall mode=0 flag=0 block=", 0), 0u);
    EXPECT_EQ(lines[2].rfind("kvdef_setall mode=-1 flag=0 block=", 0), 0u);
    EXPECT_EQ(lines[3].rfind("kvdef_setall mode=-1 flag=0 block=", 0), 0u);
    const std::string title = platform::Utf8ToCp932("Zeblor 外字エディタ");
    EXPECT_EQ(lines[4], "kvprint_open spec=KVDRV32,,E1 title=" + title + " result=1");
    EXPECT_EQ(lines[5], "kvprint_close bytes=2255");
    EXPECT_EQ(ReadFile(dir.File("driver.out.job")), "spec=KVDRV32,,E1\ntitle=" + title + "\n");

    // Reserved bytes (0..1 and 523..1042 among them) go back as the library
    // gave them; the hex dump starts after "block=".
    const std::string given = lines[1].substr(lines[1].find("block=") + 6);
    // A byte takes two hex digits, so byte n starts at character 2 * n: byte 523 at 1046, and 520
    // bytes from there reach byte 1042.
    const std::string back = lines[3].substr(lines[3].find("block=") + 6);
    EXPECT_EQ(back.substr(0, 4), given.substr(0, 4));
    EXPECT_EQ(back.substr(2 * 523, 2 * 520), given.substr(2 * 523, 2 * 520));
    EXPECT_EQ(back.substr(2 * 1685), given.substr(2 * 1685));
}

TEST_F(PrintSheets, SeparatorFromTheLibrarySettings) {
    ScopedEnv separator("KVDEF32_SEPARATOR", "0");
    app.m_strPrinter = "LBP";
    app.m_nPrinterType = 1;
    view->PrintPatterns(1);
    // The 18 characters include the newline, so anything after "N1" would fail. With separators
    // the spec has the form "KVDRV32,,E1"; here the printer name follows directly.
    EXPECT_EQ(ReadFile(dir.File("driver.out.job")).substr(0, 18), "spec=KVDRV32LBPN1\n");
}

TEST_F(PrintSheets, RefusedByteEndsThePrintMidLine) {
    // Byte 200 lies inside the second code line (the heading takes 139 bytes,
    // a line 45).
    {
        ScopedEnv refuse("KVDRV32_REFUSE_BYTE", "200");
        view->m_nPage = 2;
        view->PrintPatterns(3);
        EXPECT_EQ(Printed(), Golden("mode3_page2_sjis.bin").substr(0, 199));
        EXPECT_EQ(JournalLines().back(), "kvprint_close bytes=199");
        EXPECT_FALSE(TempFileExists());
    }
    // The refusal ended with its scope. The same view must now print the whole sheet, so an
    // aborted print may not block the next one.
    view->PrintPatterns(3);
    EXPECT_EQ(Printed(), Golden("mode3_page2_sjis.bin"));
}

TEST_F(PrintSheets, OpenRefusedByTheDriver) {
    ScopedEnv refuse("KVDRV32_REFUSE_OPEN", "1");
    view->PrintPatterns(2);
    EXPECT_EQ(box.LastText(), "プリンタの設定が正しくありません.");
    // The close call is made even though the open was refused.
    EXPECT_EQ(JournalLines().back(), "kvprint_close bytes=0");
    EXPECT_FALSE(TempFileExists());
}

TEST_F(PrintSheets, CellsInEachCodeSystem) {
    char cell[16];
    view->FormatPrintCell(0, cell);
    EXPECT_EQ(std::string(cell), "F040     \xF0\x40    ");
    view->m_nDispCode = editor::kDispKuten;
    view->FormatPrintCell(0, cell);
    EXPECT_EQ(std::string(cell), "9501     \xF0\x40    ");
    view->FormatPrintCell(2349, cell);
    // 2349 is 24 * 94 + 93: row 95 + 24 = 119, cell 94. The fifth digit takes one of the padding
    // spaces, so the cell stays 15 characters wide.
    EXPECT_EQ(std::string(cell), "11994    \xFC\x9E    ");
    view->FormatPrintCell(2350, cell);  // past the table: nothing outside it is read
    EXPECT_EQ(std::string(cell), "****" + std::string(11, ' '));
    EXPECT_EQ(std::strlen(cell), 15u);
}

}  // namespace
