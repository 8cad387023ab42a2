// The style procedures without a window: the style read over the pages,
// the letters and pages texts, and every error, against the test library.
#include "plugin/styles/StyleProcedures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/PrinterSystem.h"
#include "plugin/Procedures.h"
#include "plugin/pages/DosPage.h"
#include "plugin/pages/ParameterDialog.h"
#include "plugin/pages/WinPage.h"
#include "tests/plugin/PluginTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using namespace lanvex;
using lanvex_test::ReportedErrors;
using Calls = std::vector<std::string>;
using Flags = PageFlagArray;

// The dialog the procedures open: what it saw, and what it answers.
struct DialogScript {
    int result = 1;
    int runs = 0;
    Flags flags{};
    std::string style;
    std::function<void()> whileOpen;  // what happens while the dialog runs
};
DialogScript* g_dialog = nullptr;

int ScriptedDialog(PrintParameterBlock&, std::string_view style) {
    ++g_dialog->runs;
    g_dialog->flags = PageFlags();
    g_dialog->style = std::string(style);
    if (g_dialog->whileOpen) {
        g_dialog->whileOpen();
    }
    return g_dialog->result;
}

class StyleTest : public ::testing::Test, public lanvex_test::PluginTest {
protected:
    StyleTest() {
        g_dialog = &dialog;
        SetParameterDialogRunner(&ScriptedDialog);
        printers.printers = {{"P", "Acme", "lpd://p", ""}};
        printers.defaultPrinter = "P";
        platform::SetPrinters(&printers);
    }
    ~StyleTest() override {
        platform::SetPrinters(nullptr);
        SetParameterDialogRunner(nullptr);
        g_dialog = nullptr;
    }

    // A style file holding `sections` as written.
    std::string Style(const std::string& text) {
        const std::string path = dir.File("style.ini");
        kit_test::WriteFile(path, text);
        return path;
    }

    Flags Read(const std::string& body) {
        Flags flags{9, 9, 9, 9, 9};
        ReadStyleSection(flags, Style("[S]\n" + body), "S");
        return flags;
    }

    kit_test::TempDir dir;
    DialogScript dialog;
    platform::ListedPrinterSystem printers;
};

TEST_F(StyleTest, TopLevelKeysSelectThePages) {
    struct Case {
        const char* body;
        Flags flags;
    };
    const Case cases[] = {
        {"X=1\n", {1, 0, 0, 0, 0}},         // no PrintType: Windows
        {"PrintType=\n", {0, 0, 0, 0, 0}},  // empty: no driver page
        {"PrintType=kvdrv32\n", {0, 1, 0, 0, 0}},
        {"PrintType=d\n", {0, 1, 0, 0, 0}},
        {"PrintType=w\n", {1, 0, 0, 0, 0}},
        {"PrintType=KVWIN32-2000\n", {1, 0, 0, 0, 0}},  // cut to its first 7 characters
        {"PrintType=WINDOWS\n", {0, 0, 0, 0, 0}},
        {"PrintType=G\nDevice=Y\n", {0, 0, 1, 0, 0}},
        {"PrintType=G\nDevice=Yes\n", {0, 0, 1, 0, 0}},
        {"PrintType=G\nDevice=y\n", {0, 0, 0, 0, 0}},
        {"PrintType=G\nDevice=yes\n", {0, 0, 0, 0, 0}},
        {"PrintType=G\nKvrw=Y\n", {0, 0, 0, 1, 0}},
        {"PrintType=G\nDirectFlat=Y\n", {0, 0, 0, 0, 1}},
        {"PrintType=G\nDirectFlat=y\n", {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.body), c.flags) << c.body;
    }
    Flags flags{1, 1, 1, 1, 1};
    ReadStyleSection(flags, "", "S");
    EXPECT_EQ(flags, (Flags{0, 0, 0, 0, 0}));
    flags = {1, 1, 1, 1, 1};
    ReadStyleSection(flags, Style("[S]\nPrintType=W\n"), "");
    EXPECT_EQ(flags, (Flags{0, 0, 0, 0, 0}));
}

TEST_F(StyleTest, AWindowsStyleNeverReadsTheDosKeys) {
    ApplyDosPageDefaults();
    ApplyWinPageDefaults();
    Read("PrintType=W\nCharPitch=3\nCharType=H\nTevixFile=x.dat\n");
    EXPECT_EQ(WinPage().CharPitchNum, 3);  // the Windows page reads the shared key
    EXPECT_EQ(WinPage().CharType, 1);
    EXPECT_EQ(DosPage().CharPitchNum, 4);  // the DOS page keeps its defaults
    EXPECT_EQ(DosPage().TevixFile, "");
}

TEST_F(StyleTest, TheStyleReachesTheLibraryThroughTwoFetchesAndOneHandBack) {
    const std::string path = Style("[S]\nPrintType=D\nCharPitch=2\nCharType=H\n");
    EXPECT_EQ(SETSTYLE_UPRM(path.c_str(), "S", "", "", "N", "5"), 1);
    EXPECT_EQ(kvdef.calls, (Calls{"getall", "getall", "setall 1"}));
    EXPECT_EQ(kvdef.lastMode, 5.0);
    EXPECT_EQ(kvdef.held.Get(ppb::CharPitchNum), 2);
    EXPECT_EQ(kvdef.held.Get(ppb::CharType), 1);
    EXPECT_EQ(StylePath(), path);
    EXPECT_EQ(StyleName(), "S");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(dialog.runs, 0);
    // The same through the short form, with the mode -1.
    EXPECT_EQ(SETSTYLE_UPR(path.c_str(), "S", "", "", ""), 1);
    EXPECT_EQ(kvdef.lastMode, -1.0);
}

TEST_F(StyleTest, ErrorsOfTheStyleCheckAndTheLetters) {
    const std::string path = Style("[S]\nPrintType=W\n[Empty]\n; nothing\n");
    const std::string longName(288, 'a');
    struct Case {
        std::string path, style;
        const char *type, *paper, *dialog;
        int error;
    };
    const Case cases[] = {
        {dir.File("missing.ini"), "S", "", "", "", 16},
        {longName, "S", "", "", "", 16},  // never cut into another path
        {path, "None", "", "", "", 17},
        {path, "Empty", "", "", "", 17},
        {path, longName, "", "", "", 17},
        {path, "S", "X", "", "", 0},
        {path, "S", "", "Q", "", 0},
        {path, "S", "", "", "X", 0},
        {"", "", "", "", "Y", 20},  // no page selected
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        kvdef.calls.clear();
        EXPECT_EQ(SETSTYLE_UPRM(c.path.c_str(), c.style.c_str(), c.type, c.paper, c.dialog, "-1"),
                  0)
            << c.style << c.type << c.paper << c.dialog;
        EXPECT_EQ(ReportedErrors(boxes), std::vector<int>{c.error}) << c.style << c.dialog;
        // A failed call never hands the block back: the library keeps its settings.
        EXPECT_EQ(std::count(kvdef.calls.begin(), kvdef.calls.end(), "setall 1"), 0);
    }
}

TEST_F(StyleTest, LettersChooseTheDialogsPages) {
    const std::string path =
        Style("[S]\nPrintType=W\nDevice=Y\nDirectFlat=Y\n[P]\nPrintType=\nDirectFlat=Y\n");
    struct Case {
        const char *style, *type, *paper;
        Flags flags;
    };
    const Case cases[] = {
        {"S", "", "", {1, 0, 1, 0, 1}},   {"S", "DG", "", {1, 1, 0, 0, 0}},  // acts as "D"
        {"S", "D", "Y", {1, 1, 0, 0, 0}},  // "Y" does not bring the paper page back
        {"S", "G", "", {0, 0, 1, 0, 1}},  {"S", "w", "n", {1, 0, 0, 0, 1}},
        {"P", "", "y", {0, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        dialog.runs = 0;
        EXPECT_EQ(SETSTYLE_UPRM(path.c_str(), c.style, c.type, c.paper, "Y", "-1"), 1)
            << c.type << c.paper;
        EXPECT_EQ(dialog.runs, 1);
        EXPECT_EQ(dialog.flags, c.flags) << c.type << c.paper;
        EXPECT_EQ(dialog.style, c.style);
    }
    // The preview page alone makes no dialog.
    boxes.shown.clear();
    EXPECT_EQ(SETSTYLE_UPRM(path.c_str(), "P", "", "", "y", "-1"), 0);
    EXPECT_EQ(ReportedErrors(boxes), std::vector<int>{20});
}

TEST_F(StyleTest, TheDialogsResultDecides) {
    const std::string path = Style("[S]\nPrintType=W\n");
    struct Case {
        int result;
        int returned;
        std::vector<int> errors;
    };
    const Case cases[] = {
        {1, 1, {}}, {0, 1, {}}, {-1, 0, {18}}, {-2, 0, {19}}, {-3, 0, {}},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        dialog.result = c.result;
        EXPECT_EQ(SETSTYLE_UPRM(path.c_str(), "S", "", "", "Y", "-1"), c.returned) << c.result;
        EXPECT_EQ(ReportedErrors(boxes), c.errors) << c.result;
    }
    // Without the library's windows, a dialog cannot be created.
    SetParameterDialogRunner(nullptr);
    boxes.shown.clear();
    EXPECT_EQ(SETSTYLE_UPRM(path.c_str(), "S", "", "", "Y", "-1"), 0);
    EXPECT_EQ(ReportedErrors(boxes), std::vector<int>{18});
}

// A host timer that fires in the dialog's event loop calls in again on the
// same thread. Every procedure is refused there with error 18 and leaves the
// call underway as it was; that call then hands back its own style.
TEST_F(StyleTest, AProcedureCalledWhileTheDialogRunsIsRefused) {
    const std::string path =
        Style("[S]\nPrintType=W\nCharPitch=3\n[T]\nPrintType=D\nCharPitch=2\n");
    const char* p = path.c_str();
    const std::vector<std::function<int32_t()>> nested = {
        [] { return KORMI_UPR("/F=30"); },
        [] { return KORMI_UPRM("/! /F=30", "2"); },
        [] { return RESET_UPRM("2"); },
        [p] { return SETSTYLE_UPR(p, "T", "", "", "N"); },
        [p] { return SETSTYLE_UPRM(p, "T", "", "", "N", "2"); },
        [p] { return SETSTYLE_UPR2(p, "T", ""); },
        [p] { return SETSTYLE_UPRM2(p, "T", "WD", "2"); },
    };
    std::vector<int32_t> results;
    dialog.whileOpen = [&] {
        const PrintParameterBlock block = PluginBlock();
        const Flags flags = PageFlags();
        const Calls calls = kvdef.calls;
        const int16_t winPitch = WinPage().CharPitchNum;
        const int16_t dosPitch = DosPage().CharPitchNum;
        for (const auto& call : nested) {
            results.push_back(call());
        }
        EXPECT_EQ(std::memcmp(PluginBlock().data(), block.data(), block.size()), 0);
        EXPECT_EQ(PageFlags(), flags);
        EXPECT_EQ(kvdef.calls, calls);
        EXPECT_EQ(WinPage().CharPitchNum, winPitch);
        EXPECT_EQ(DosPage().CharPitchNum, dosPitch);
        EXPECT_EQ(StyleName(), "S");
        EXPECT_EQ(StylePath(), path);
        EXPECT_EQ(QuietFlag, 0);
    };
    EXPECT_EQ(SETSTYLE_UPRM2(p, "S", "W", "1"), 1);
    EXPECT_EQ(results, std::vector<int32_t>(nested.size(), 0));
    EXPECT_EQ(ReportedErrors(boxes), std::vector<int>(nested.size(), 18));
    EXPECT_EQ(kvdef.calls, (Calls{"getall", "getall", "setall 1"}));
    EXPECT_EQ(kvdef.lastMode, 1.0);
    EXPECT_EQ(kvdef.held.Get(ppb::CharPitchNum), 3);
    EXPECT_EQ(kvdef.held.Get(ppb::FormHeightNum), 20);
    // Once the call is over, the same procedures run again.
    dialog.whileOpen = nullptr;
    EXPECT_EQ(KORMI_UPR("/F=30"), 1);
    EXPECT_EQ(kvdef.held.Get(ppb::FormHeightNum), 30);
}

TEST_F(StyleTest, PagesTextOpensTheDialogOnlyForUpperCaseLetters) {
    const std::string path = Style("[S]\nPrintType=D\nDevice=Y\nDirectFlat=Y\n");
    EXPECT_EQ(SETSTYLE_UPRM2(path.c_str(), "S", "wdpr", "-1"), 1);
    EXPECT_EQ(dialog.runs, 0);
    EXPECT_EQ(PageFlags(), (Flags{0, 0, 1, 0, 0}));  // the style's paper flag stays
    EXPECT_EQ(kvdef.calls.back(), "setall 1");

    EXPECT_EQ(SETSTYLE_UPR2(path.c_str(), "S", "WDPR"), 1);
    EXPECT_EQ(dialog.flags, (Flags{1, 1, 1, 0, 1}));
    EXPECT_EQ(SETSTYLE_UPRM2(path.c_str(), "S", "R", "-1"), 1);  // no error 20 here
    EXPECT_EQ(dialog.flags, (Flags{0, 0, 1, 0, 1}));
    EXPECT_EQ(dialog.runs, 2);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(StyleTest, PagesTextIsReadCharacterByCharacter) {
    // Double-byte characters whose second byte is D, P, R or W select no
    // page; a lead byte at the very end takes nothing with it.
    const std::string path = Style("[S]\nPrintType=D\n");
    struct Case {
        std::string pages;
        int runs;
        Flags flags;
    };
    const Case cases[] = {
        {platform::Utf8ToCp932("コピー"), 0, {}},
        {platform::Utf8ToCp932("ジ"), 0, {}},
        {platform::Utf8ToCp932("ケース"), 0, {}},
        {platform::Utf8ToCp932("ゥ"), 0, {}},
        {platform::Utf8ToCp932("Wコ"), 1, {1, 0, 0, 0, 0}},
        {platform::Utf8ToCp932("ジDｺ"), 1, {0, 1, 0, 0, 0}},  // half-width kana is one byte
        {"R\x83", 1, {0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        dialog = DialogScript{};
        EXPECT_EQ(SETSTYLE_UPRM2(path.c_str(), "S", c.pages.c_str(), "-1"), 1) << c.pages;
        EXPECT_EQ(dialog.runs, c.runs) << c.pages;
        EXPECT_EQ(PageFlags(), c.flags) << c.pages;
    }
}

}  // namespace
