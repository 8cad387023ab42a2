/*
 * Checks the text that BuildInfoText makes from a PrintParameterBlock and how WriteInfoFile puts
 * it on disk. The fixture tests work through the plug-in's globals: the block, InfoMode and
 * InfoFileName have to be set before WriteInfoFile runs, and a failure is seen as an error number
 * in the recorded boxes. The InfoText tests need no file: they change a few fields of
 * GoldenBlockP, build the text and look for single lines in it. The tests here all start from
 * GoldenBlockP, directly or through GoldenBlockFull, so changing a field there changes what they
 * and the golden files must hold.
 */
#include "plugin/InfoFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/CodePage.h"
#include "tests/plugin/PluginTestSupport.h"
#include "tests/support/FileConditions.h"
#include "tests/support/TempDir.h"

namespace {

using namespace lanvex;
using lanvex_test::ReportedErrors;

// The value after `key` (a whole key literal such as "Copy             = "),
// up to its line's end; "<none>" when the key has no line.
std::string ValueOf(const std::string& text, const std::string& key) {
    // The line break is part of the search, so a key matches only at the start of a line, and a
    // key on the text's very first line would not be found.
    std::size_t at = text.find("\r\n" + key);
    if (at == std::string::npos) {
        return "<none>";
    }
    at += 2 + key.size();
    // If no line break follows, find gives npos and substr cuts the value at the text's end.
    return text.substr(at, text.find("\r\n", at) - at);
}

// The block of the golden files: a Windows font, the pattern file, A4
// landscape from the upper tray with margins, a zoomed preview.
PrintParameterBlock GoldenBlockP() {
    PrintParameterBlock b = lanvex_test::UsualBlock();
    b.Set(ppb::EscCommand, 1);
    b.Set(ppb::Message, 1);
    b.Set(ppb::Mode, 3);
    b.Set(ppb::UnitScale, 100);
    b.Set(ppb::CharType, 1);
    b.SetText(ppb::FontName0, platform::Utf8ToCp932("ＭＳ 明朝"));
    b.SetText(ppb::FontName2, "Courier");
    b.Set(ppb::EscapeChar, 0x1B);
    b.Set(ppb::FsChar, 0);
    b.SetText(ppb::TevixFile, "/home/user/PrnTevix.tmp");
    b.Set(ppb::TevixCode, 0xF040);
    b.Set(ppb::PaperSize, 9);
    b.Set(ppb::UserLength, -1);
    b.Set(ppb::UserWidth, -1);
    b.Set(ppb::Orientation, 2);
    b.Set(ppb::Bin, 1);
    b.Set(ppb::Copy, 3);
    b.Set(ppb::Margin, ppb::kMarginLeft, 100);
    b.Set(ppb::Margin, ppb::kMarginTop, 150);
    b.Set(ppb::Margin, ppb::kMarginRight, 120);
    b.Set(ppb::Margin, ppb::kMarginBottom, 0);
    b.Set(ppb::Preview, 1);
    b.Set(ppb::MenuBar, 1);
    b.Set(ppb::ToolBar, 0);
    b.Set(ppb::StatusBar, 1);
    b.Set(ppb::PageLayout, 1);
    b.Set(ppb::ZoomKind, 0);
    b.Set(ppb::ZoomPercent, 150);
    b.Set(ppb::StartPageNo, 1);
    b.Set(ppb::PageFit, 2);
    b.Set(ppb::AutoDirection, 1);
    b.Set(ppb::OutCodeCount, 2);  // not shown with /P
    b.Set(ppb::OutCode, 0, 0x1B);
    b.Set(ppb::OutCode, 1, 0x40);
    return b;
}

// The same with DOS extras for /@: 17 output codes, user flags, a driver's
// paper name and a user size, no margins, automatic paper size.
PrintParameterBlock GoldenBlockFull() {
    PrintParameterBlock b = GoldenBlockP();
    b.Set(ppb::CharSize, 2);
    b.Set(ppb::OutCodeCount, 17);
    for (int i = 0; i < 17; ++i) {
        // The codes are 0, 15, 30 and so on up to 16 * 15 = 240, so each fits in a byte. With 16
        // codes to a line, the 17th makes the list run on to a second one.
        b.Set(ppb::OutCode, i, static_cast<uint8_t>(i * 15));
    }
    b.Set(ppb::UserFlagHigh, 0);
    b.Set(ppb::UserFlagLow, 0x1A);
    // With PaperSizeName at 1, the code -1 leaves the paper to its name, so the PaperSize line
    // shows PaperName. With PaperSizeName at 0 the same -1 would show the text for the printer's
    // current size.
    b.Set(ppb::PaperSize, -1);
    b.Set(ppb::PaperSizeName, 1);
    b.SetText(ppb::PaperName, platform::Utf8ToCp932("はがき 100 x 148 mm"));
    b.Set(ppb::UserLength, 2970);
    b.Set(ppb::UserWidth, 2100);
    b.Set(ppb::UserDef, 1);
    b.Set(ppb::Orientation, -1);
    b.Set(ppb::Bin, -1);
    b.Set(ppb::Copy, -1);
    for (std::size_t i = 0; i < 4; ++i) {
        b.Set(ppb::Margin, i, -1);
    }
    b.Set(ppb::PageSize, 1);
    b.Set(ppb::ZoomKind, 4);
    return b;
}

class InfoFileTest : public ::testing::Test, public lanvex_test::PluginTest {
protected:
    // Writes the plug-in's block by `mode` and returns the file's bytes.
    std::string Write(const PrintParameterBlock& b, int16_t mode) {
        // WriteInfoFile takes the block, the mode and the path from these globals, so all three
        // are set before the call.
        PluginBlock() = b;
        InfoMode = mode;
        const std::string path = m_dir.File("info.txt");
        std::strcpy(InfoFileName, path.c_str());
        WriteInfoFile("-1");
        return kit_test::ReadFile(path);
    }
    kit_test::TempDir m_dir;
};

// Mode 1 gives the /P form and mode 2 the longer /@ form. Both go to the same info.txt, so the
// second comparison also needs the first text to be fully replaced.
TEST_F(InfoFileTest, GoldenFiles) {
    EXPECT_EQ(Write(GoldenBlockP(), 1), kit_test::ReadFile(KIT_TEST_DATA "/plugin/info-p.txt"));
    EXPECT_EQ(Write(GoldenBlockFull(), 2),
              kit_test::ReadFile(KIT_TEST_DATA "/plugin/info-full.txt"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(InfoFileTest, ReplacesAnExistingFile) {
    // Were the writer to write over the start only, the rest of the 10000 bytes would stay behind
    // the new text; were it to append, they would stand before it. The comparison fails in both
    // cases.
    kit_test::WriteFile(m_dir.File("info.txt"), std::string(10000, 'x'));
    const std::string text = Write(GoldenBlockP(), 1);
    EXPECT_EQ(text, BuildInfoText(GoldenBlockP(), 1));
    // The closing zero byte belongs to the text. std::string compares by length, so the check
    // above covers it too.
    EXPECT_EQ(text.back(), '\0');
}

TEST_F(InfoFileTest, UnwritableFileIsError10) {
    PluginBlock() = GoldenBlockP();
    InfoMode = 1;
    // A file that cannot be opened, and one that opens but takes no bytes.
    for (const std::string& path :
         {m_dir.File("no-such-folder/info.txt"), std::string("/dev/full")}) {
        // Cleared for each path, so that the error of the first is not counted for the second.
        boxes.shown.clear();
        std::strcpy(InfoFileName, path.c_str());
        WriteInfoFile("-1");
        // The whole list is compared, so error 10 has to be reported exactly once for each path.
        EXPECT_EQ(ReportedErrors(boxes), std::vector<int>{10}) << path;
    }
}

// A write that fails part-way, as on a full disk, leaves things as they
// were: a file it created is removed, and a file that was there keeps its
// old bytes, whether it was to be replaced or appended to.
TEST_F(InfoFileTest, AFailedWriteLeavesNoNewFileAndKeepsAnOldOne) {
    PluginBlock() = GoldenBlockP();
    InfoMode = 1;
    const std::string path = m_dir.File("info.txt");
    std::strcpy(InfoFileName, path.c_str());
    auto writeOnFullDisk = [] {
        // The limit ends with this scope. The test's own writes and the last WriteInfoFile call,
        // which must succeed, run without it.
        kit_test::FileSizeLimit full(100);
        WriteInfoFile("-1");
    };
    writeOnFullDisk();
    EXPECT_EQ(ReportedErrors(boxes), std::vector<int>{10});
    // The folder was empty before the call, so this would also catch a helper file left under
    // another name.
    EXPECT_TRUE(m_dir.Entries().empty());

    kit_test::WriteFile(path, "old text");
    boxes.shown.clear();
    writeOnFullDisk();
    EXPECT_EQ(ReportedErrors(boxes), std::vector<int>{10});
    EXPECT_EQ(kit_test::ReadFile(path), "old text");

    // A file that can only be appended to (written, not read) takes the
    // text after its own, or nothing when that fails. Its owner reads it
    // back after a spell of being readable, whoever runs the tests.
    ::chmod(m_dir.path().c_str(), 0777);
    ::chmod(path.c_str(), 0222);
    // The mode goes back to 0222 after the read, so that the next write again finds a file it can
    // append to but not read.
    auto readBack = [&] {
        ::chmod(path.c_str(), 0644);
        std::string text = kit_test::ReadFile(path);
        ::chmod(path.c_str(), 0222);
        return text;
    };
    // Permission bits do not hold back root, so the write runs as an ordinary user; otherwise 0222
    // would not keep the file from being read.
    EXPECT_TRUE(kit_test::AsOrdinaryUser([&] {
        writeOnFullDisk();
        return true;
    }));
    EXPECT_EQ(readBack(), "old text");
    EXPECT_TRUE(kit_test::AsOrdinaryUser([&] {
        WriteInfoFile("-1");
        return true;
    }));
    EXPECT_EQ(readBack(), "old text" + BuildInfoText(GoldenBlockP(), 1));
}

// Each row starts from a fresh GoldenBlockP and changes one field, so rows cannot affect each
// other. Mode 2 is used because mode 1 leaves out some of the keys, such as UserFlag and OutCode.
TEST(InfoText, ValuesByTable) {
    using Set = void (*)(PrintParameterBlock&);
    struct Case {
        Set set;
        // Must match the output to the last space, since ValueOf returns everything that follows
        // it.
        const char* key;
        std::string value;
    };
    const Case cases[] = {
        {[](PrintParameterBlock& b) { b.Set(ppb::EscapeChar, 0); }, "EscapeChar(/E)    = ", "1b"},
        {[](PrintParameterBlock& b) { b.Set(ppb::EscapeChar, 0x1B); },
         "EscapeChar(/E)    = ", "1b"},
        {[](PrintParameterBlock& b) { b.Set(ppb::EscapeChar, 0x7E); },
         "EscapeChar(/E)    = ", "7e"},
        {[](PrintParameterBlock& b) { b.Set(ppb::FsChar, 0); }, "FSChar(/X)        = ", "1c"},
        {[](PrintParameterBlock& b) { b.Set(ppb::TevixCode, 0xF040); },
         "TevixCode         = ", "f040"},
        {[](PrintParameterBlock& b) { b.Set(ppb::TevixCode, 0x1005); },
         "TevixCode         = ", "1005"},
        {[](PrintParameterBlock& b) { b.Set(ppb::TevixCode, 0x0FFF); }, "TevixCode         = ", ""},
        {[](PrintParameterBlock& b) { b.Set(ppb::TevixCode, 0); }, "TevixCode         = ", ""},
        {[](PrintParameterBlock& b) { b.Set(ppb::TevixCode, 0xFFFF); },
         "TevixCode         = ", "@"},
        {[](PrintParameterBlock& b) { b.Set(ppb::TevixCode, 1); }, "TevixCode         = ", "?"},
        {[](PrintParameterBlock& b) { b.Set(ppb::CharType, 2); }, "CharType(/D)      = ", "I"},
        {[](PrintParameterBlock& b) { b.Set(ppb::Mode, 5); }, "Mode              = ", "I"},
        {[](PrintParameterBlock& b) { b.Set(ppb::Mode, 7); }, "Mode              = ", "D"},
        {[](PrintParameterBlock& b) { b.Set(ppb::PaperSize, 256); }, "PaperSize        = ", "USER"},
        {[](PrintParameterBlock& b) { b.Set(ppb::PaperSize, 200); }, "PaperSize        = ", "200"},
        {[](PrintParameterBlock& b) { b.Set(ppb::PaperSize, -1); },
         "PaperSize        = ", platform::Utf8ToCp932("(ﾌﾟﾘﾝﾀのｶﾚﾝﾄｻｲｽﾞ)")},
        {[](PrintParameterBlock& b) { b.Set(ppb::Bin, 1); }, "Bin              = ", "UPPER"},
        {[](PrintParameterBlock& b) { b.Set(ppb::Orientation, 9); }, "Orientation      = ", "9"},
        {[](PrintParameterBlock& b) { b.Set(ppb::ZoomKind, -1); }, "Zoom             = ", "a"},
        {[](PrintParameterBlock& b) { b.Set(ppb::ZoomKind, 3); }, "Zoom             = ", "w"},
        {[](PrintParameterBlock& b) { b.Set(ppb::PageLayout, INT_MAX); },
         "PageLayout       = ", "2147483648"},
        {[](PrintParameterBlock& b) { b.Set(ppb::UserFlagLow, 0x1A); },
         "UserFlag          = ", "0000001A"},
        {[](PrintParameterBlock& b) { b.Set(ppb::UserLength, -1); },
         "UserSize         = ", "<none>"},
        {[](PrintParameterBlock& b) { b.Set(ppb::Margin, 1, -5); },
         "Margin           = ", "<none>"},
        {[](PrintParameterBlock& b) { b.Set(ppb::OutCodeCount, 0); }, "OutCode           = ", ""},
    };
    for (const Case& c : cases) {
        PrintParameterBlock b = GoldenBlockP();
        c.set(b);
        EXPECT_EQ(ValueOf(BuildInfoText(b, 2), c.key), c.value) << c.key << c.value;
    }
}

TEST(InfoText, SectionEndsAndOptionalLines) {
    PrintParameterBlock b = GoldenBlockP();
    const std::string p = BuildInfoText(b, 1);
    EXPECT_EQ(ValueOf(p, "CharSize(/D)      = "), "<none>");
    EXPECT_EQ(ValueOf(p, "OutCode           = "), "<none>");
    EXPECT_EQ(ValueOf(p, "UserFlag          = "), "<none>");
    // PageSize 0: AutoDirection closes the file, then the zero byte.
    EXPECT_TRUE(p.ends_with(std::string("\nAutoDirection    = Y\r\n") + '\0'));
    b.Set(ppb::PageSize, 1);
    // A top margin of -1 drops the Margin line, which leaves UserDef as the last line before the
    // blank line and the next section's bracket.
    b.Set(ppb::Margin, ppb::kMarginTop, -1);
    const std::string q = BuildInfoText(b, 1);
    // The zero byte is added as a char, because a string built from a literal would stop before
    // it.
    EXPECT_TRUE(q.ends_with(std::string("\nPageSize         = Y\r\n") + '\0'));
    EXPECT_NE(q.find("UserDef          = N\r\n\r\n["),
              std::string::npos);  // UserDef ends section 4
}

TEST(InfoText, OutCodesTakeTwoLinesAndNeverMoreThan32) {
    PrintParameterBlock b = GoldenBlockP();
    // The count is far above the 32 codes set below, so the writer has to limit it itself.
    b.Set(ppb::OutCodeCount, 200);  // whatever the library left there
    for (int i = 0; i < 32; ++i) {
        b.Set(ppb::OutCode, i, static_cast<uint8_t>(i));
    }
    const std::string text = BuildInfoText(b, 2);
    std::string first, second;
    for (int i = 0; i < 16; ++i) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02x,", i);
        first += buf;
        // The first line is "00," to "0f," and keeps its last comma because the list goes on. The
        // second is "10," to "1f", where i = 15 gives 31 and takes no comma.
        std::snprintf(buf, sizeof buf, i < 15 ? "%02x," : "%02x", i + 16);
        second += buf;
    }
    // The 20 spaces are the width of the key, so the second line starts under the first code.
    // UserFlag following at once shows that there is no third line.
    EXPECT_NE(text.find("OutCode           = " + first + "\r\n" + std::string(20, ' ') + second +
                        "\r\nUserFlag"),
              std::string::npos);
}

TEST(InfoText, TextsAreBoundedByTheirFields) {
    PrintParameterBlock b = GoldenBlockP();
    std::memset(b.data() + ppb::FontName0.offset, 'F', ppb::FontName0.size);  // no terminator
    std::memset(b.data() + ppb::PaperName.offset, 'N', ppb::PaperName.size);
    // Code -1 together with PaperSizeName 1 makes the line show the name filled in above.
    b.Set(ppb::PaperSize, -1);
    b.Set(ppb::PaperSizeName, 1);
    const std::string text = BuildInfoText(b, 1);
    // The expected lengths are the whole fields, 32 and 256 bytes: nothing is cut off, and nothing
    // is read from beyond them.
    EXPECT_EQ(ValueOf(text, "FontName0         = "), std::string(32, 'F'));
    EXPECT_EQ(ValueOf(text, "PaperSize        = "), std::string(256, 'N'));
}

}  // namespace
