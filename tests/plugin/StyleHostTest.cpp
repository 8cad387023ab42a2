// End to end: styles applied through veltro-host and the stand-in
// parameter library, the paper page completing the block from the printer
// of a description file. The host has no windows, so a dialog cannot be
// created there.
#include <gtest/gtest.h>

#include <string>

#include "common/PrintParameterBlock.h"
#include "platform/PrinterSystem.h"
#include "tests/plugin/HostRun.h"
#include "tests/support/DisplayServers.h"
#include "tests/support/HangGuard.h"
#include "tests/support/TempDir.h"

namespace {

using lanvex_test::Host;
using lanvex_test::HostRun;
using lanvex_test::ReadBlock;

const std::string kData = KIT_TEST_DATA "/plugin/";
const std::string kStyles = kData + "styles.ini";
const std::string kSelection = kData + "selection.ini";

class StyleHost : public ::testing::Test {
protected:
    // Runs `call` (a procedure and its texts) and returns the block the
    // library holds afterwards for the mode -1; `before` gets the block it
    // held first.
    PrintParameterBlock Apply(const std::vector<std::string>& call, std::string* output = nullptr,
                              PrintParameterBlock* before = nullptr) {
        std::vector<std::string> args = {"./liblanvex.so", ":save", "-1", dir.File("before.bin")};
        args.insert(args.end(), call.begin(), call.end());
        args.insert(args.end(), {":save", "-1", dir.File("after.bin")});
        const HostRun r = Host(args);
        EXPECT_EQ(r.status, 0) << r.output;
        if (output) {
            *output = r.output;
        }
        if (before) {
            *before = ReadBlock(dir.File("before.bin"));
        }
        return ReadBlock(dir.File("after.bin"));
    }

    kit_test::TempDir dir;
    kit_test::ScopedEnv printers{platform::kPrinterFileVariable, kData + "printers.txt"};
};

TEST_F(StyleHost, EachPagesStyleGivesItsGoldenBlock) {
    for (const char* style : {"windows", "dos", "paper", "preview"}) {
        std::string section = style;
        section[0] = static_cast<char>(section[0] - 'a' + 'A');
        std::string out;
        const PrintParameterBlock b = Apply({"SETSTYLE_UPR", kStyles, section, "", "", "N"}, &out);
        EXPECT_EQ(out, "SETSTYLE_UPR = 1\n") << style;
        EXPECT_EQ(b, ReadBlock(kData + "style-" + style + ".bin")) << style;
    }
}

TEST_F(StyleHost, TheGoldenBlocksHoldWhatTheStylesSay) {
    // A reading of the goldens by hand, so they cannot drift unnoticed.
    const PrintParameterBlock win = ReadBlock(kData + "style-windows.bin");
    EXPECT_EQ(win.Get(ppb::Mode), 3);  // millimetres
    EXPECT_EQ(win.Get(ppb::UnitScale), 100);
    EXPECT_EQ(win.Get(ppb::CharHeightNum), 35);
    EXPECT_EQ(win.Get(ppb::CharHeightDen), 10);
    EXPECT_EQ(win.Get(ppb::CharOrigin), 0);
    EXPECT_EQ(win.Get(ppb::EscCommand), 0);
    EXPECT_EQ(win.Get(ppb::PrintDialog), 1);
    EXPECT_EQ(win.Text(ppb::FontName1), "Courier");
    EXPECT_EQ(win.Get(ppb::EscapeChar), 'A');
    const PrintParameterBlock dos = ReadBlock(kData + "style-dos.bin");
    EXPECT_EQ(dos.Get(ppb::TevixCode), 0xF041);
    EXPECT_EQ(dos.Text(ppb::TevixFile), "/var/lib/kit/gaiji.dat");
    EXPECT_EQ(dos.Get(ppb::FormHeightNum), 15);
    const PrintParameterBlock paper = ReadBlock(kData + "style-paper.bin");
    EXPECT_EQ(paper.Get(ppb::PaperSize), 13);
    EXPECT_EQ(paper.Get(ppb::Orientation), 2);
    EXPECT_EQ(paper.Get(ppb::Bin), 4);
    EXPECT_EQ(paper.Get(ppb::Copy), 3);
    EXPECT_EQ(paper.Get(ppb::Margin, ppb::kMarginTop), 100);
    EXPECT_EQ(paper.Get(ppb::Margin, ppb::kMarginRight), 250);
    const PrintParameterBlock preview = ReadBlock(kData + "style-preview.bin");
    EXPECT_EQ(preview.Get(ppb::ZoomPercent), 150);
    EXPECT_EQ(preview.Get(ppb::ToolBar), 0);
    EXPECT_EQ(preview.Get(ppb::DivisionSize), 50);
    EXPECT_EQ(preview.Text(ppb::OutputFolder), "/tmp/flat");
}

TEST(StyleHostWithoutPrinters, APrintServiceThatDoesNotAnswerLeavesTheBlocksPaperValues) {
    // The print service's library is asked, finds no scheduler, and is
    // left loaded for the rest of the process: nothing leaks at the end.
    kit_test::TempDir dir;
    kit_test::ScopedEnv server("CUPS_SERVER", dir.File("no-scheduler.sock"));
    kit_test::ScopedEnv noFile(platform::kPrinterFileVariable, "");
    const HostRun r = Host({"./liblanvex.so", "SETSTYLE_UPR", kStyles, "Paper", "", "", "N",
                            ":save", "-1", dir.File("after.bin")});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "SETSTYLE_UPR = 1\n");
    const PrintParameterBlock b = ReadBlock(dir.File("after.bin"));
    EXPECT_EQ(b.Get(ppb::PaperSize), 13);
    EXPECT_EQ(b.Get(ppb::Copy), 3);
}

TEST_F(StyleHost, PagesTextInLowerCaseAppliesTheStyleWithoutADialog) {
    std::string out;
    const PrintParameterBlock b = Apply({"SETSTYLE_UPRM2", kStyles, "Dos", "dpwr", "-1"}, &out);
    EXPECT_EQ(out, "SETSTYLE_UPRM2 = 1\n");
    EXPECT_EQ(b, ReadBlock(kData + "style-dos.bin"));
}

TEST_F(StyleHost, FailuresLeaveTheLibrarysSettings) {
    const std::string x = "[印刷パラメータ変更ユーザプロシジャ Ver3.00] ";
    struct Case {
        std::vector<std::string> call;
        std::string output;
    };
    const Case cases[] = {
        {{"SETSTYLE_UPRM", kStyles, "Windows", "", "", "X", "-1"},
         x + "不正なパラメータがあります.\nSETSTYLE_UPRM = 0\n"},
        {{"SETSTYLE_UPRM", kStyles, "Windows", "XG", "", "N", "-1"},
         x + "不正なパラメータがあります.\nSETSTYLE_UPRM = 0\n"},
        {{"SETSTYLE_UPR", kData + "missing.ini", "Windows", "", "", "N"},
         x + "ファイルがオープンできません.\nSETSTYLE_UPR = 0\n"},
        {{"SETSTYLE_UPR", kStyles, "Missing", "", "", "N"},
         x + "スタイルが存在しません.\nSETSTYLE_UPR = 0\n"},
        {{"SETSTYLE_UPR", kSelection, "Empty", "", "", "N"},
         x + "スタイルが存在しません.\nSETSTYLE_UPR = 0\n"},
        {{"SETSTYLE_UPR", "", "", "", "", "Y"}, x + "印刷形式が不正です.\nSETSTYLE_UPR = 0\n"},
        // No window can be made in this host: the dialog is error 18, and
        // the host goes on to its next call.
        {{"SETSTYLE_UPR", kStyles, "Windows", "DG", "", "Y"},
         x + "システムエラーです.\nSETSTYLE_UPR = 0\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        PrintParameterBlock before;
        const PrintParameterBlock after = Apply(c.call, &out, &before);
        EXPECT_EQ(out, c.output) << c.call[0] << " " << c.call[2];
        EXPECT_EQ(after, before) << c.call[0] << " " << c.call[2];
    }
}

// A call whose dialog cannot be made on a display that never answers, and
// that then reports so, waits on that display once: the report's box takes
// the call's answer and asks no more.
TEST_F(StyleHost, ACallAsksADisplayThatNeverAnswersOnce) {
    const kit_test::HangGuard guard;
    kit_test::FakeDisplayServer mute(kit_test::FakeDisplayServer::Kind::XMute, dir.path().string());
    ASSERT_TRUE(mute.ok());
    const HostRun r = Host({"./liblanvex.so", "SETSTYLE_UPR", kStyles, "Windows", "DG", "", "Y"},
                           "", {"DISPLAY=" + mute.name()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(
        r.output,
        "[印刷パラメータ変更ユーザプロシジャ Ver3.00] システムエラーです.\nSETSTYLE_UPR = 0\n");
    EXPECT_EQ(mute.Seen().connected, 1);
}

TEST_F(StyleHost, TopLevelKeysSelectThePagesTheyName) {
    struct Case {
        const char* section;
        bool win, dos, paper;
    };
    const Case cases[] = {
        {"NoType", true, false, false},     {"EmptyType", false, false, false},
        {"LowerKvdrv", false, true, false}, {"LowerD", false, true, false},
        {"LongKvwin", true, false, false},  {"Windows", false, false, false},
        {"DeviceY", false, false, true},    {"DeviceYes", false, false, true},
        {"LowerY", false, false, false},    {"LowerYes", false, false, false},
        {"KvrwOnly", false, false, false},
    };
    for (const Case& c : cases) {
        PrintParameterBlock before;
        const PrintParameterBlock b =
            Apply({"SETSTYLE_UPR", kSelection, c.section, "", "", "N"}, nullptr, &before);
        EXPECT_EQ(b.Get(ppb::Mode) == 3, c.win) << c.section;
        EXPECT_EQ(b.Get(ppb::TevixCode) == 0xFFFF, c.dos) << c.section;
        EXPECT_EQ(b.Get(ppb::Copy) == 5, c.paper) << c.section;
        if (!c.win && !c.dos && !c.paper) {
            EXPECT_EQ(b, before) << c.section;  // no page, nothing stored
        }
    }
}

}  // namespace
