/*
 * Moves values into the DOS page's state, on to fake controls and back, and out into a parameter
 * block, checking what these steps convert, refuse or leave alone. The state behind DosPage() is
 * shared, so the fixture resets it before each test. LoadDosPage and ReadDosStyleKeys fill it from
 * a block or a style, Fill shows it, DosPageCommand answers clicks, and Read takes the controls
 * back, giving a result and the control to focus. StoreDosPage writes the state to a block.
 * Commands and Read come after Fill, which creates the controls.
 */
#include "plugin/pages/DosPage.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/fakes/FakeFileChooser.h"
#include "platform/fakes/MemoryProfileFiles.h"
#include "plugin/pages/HelpTables.h"
#include "tests/plugin/FakePageControls.h"

namespace {

using lanvex::DosPage;
using lanvex_test::FakePageControls;

PrintParameterBlock PatternBlock() {
    PrintParameterBlock b;
    for (std::size_t i = 0; i < b.size(); ++i) {
        b.data()[i] = static_cast<unsigned char>(0x5A ^ i);
    }
    return b;
}

class DosPageTest : public ::testing::Test {
protected:
    DosPageTest() { lanvex::ApplyDosPageDefaults(); }

    int Fill() {
        lanvex::CreateDosPage(page);
        return lanvex::FillDosPage(page);
    }
    int Read(int& focus) {
        // Cleared so that a control named by an earlier Read cannot pass for this one's.
        focus = 0;
        return lanvex::ReadDosPage(page, focus);
    }
    // The block's code after a store into a block that had 0x4242.
    uint16_t StoredCode() {
        PrintParameterBlock b;
        b.Set(ppb::TevixCode, 0x4242);
        lanvex::StoreDosPage(b);
        return b.Get(ppb::TevixCode);
    }

    FakePageControls page{lanvex::kDosPageTemplate};
};

TEST_F(DosPageTest, DefaultsStoreTheirValuesAndOnlyThePagesFields) {
    const PrintParameterBlock before = PatternBlock();
    PrintParameterBlock b = before;
    lanvex::StoreDosPage(b);
    EXPECT_EQ(b.Get(ppb::EscCommand), 1);
    EXPECT_EQ(b.Get(ppb::BackPrint), 1);
    EXPECT_EQ(b.Get(ppb::Message), 1);
    EXPECT_EQ(b.Get(ppb::CharType), 0);
    EXPECT_EQ(b.Get(ppb::CharPitchNum), 4);
    EXPECT_EQ(b.Get(ppb::FormHeightNum), 20);
    EXPECT_EQ(b.Get(ppb::EscapeChar), 0);
    EXPECT_EQ(b.Get(ppb::FsChar), 0);
    EXPECT_EQ(b.Text(ppb::TevixFile), "");
    EXPECT_EQ(b.Get(ppb::TevixCode), 0);
    // Offset and size of what a store may write. The empty path writes its terminator alone, so
    // the rest of the path's field keeps the pattern.
    const std::pair<std::size_t, std::size_t> owned[] = {
        {ppb::EscCommand.offset, 4},   {ppb::BackPrint.offset, 4},
        {ppb::Message.offset, 4},      {ppb::CharType.offset, 2},
        {ppb::CharPitchNum.offset, 2}, {ppb::FormHeightNum.offset, 2},
        {ppb::EscapeChar.offset, 1},   {ppb::FsChar.offset, 1},
        {ppb::TevixFile.offset, 1},  // the terminator only
        {ppb::TevixCode.offset, 2},
    };
    for (std::size_t i = 0; i < b.size(); ++i) {
        bool mine = false;
        for (const auto& [offset, size] : owned) {
            mine = mine || (i >= offset && i < offset + size);
        }
        if (!mine) {
            EXPECT_EQ(b.data()[i], before.data()[i]) << "byte " << i;
        }
    }
}

TEST_F(DosPageTest, TheBlocksCodeLoadsAsAKindAndAText) {
    struct Case {
        uint16_t code;
        int16_t kind;
        const char* text;
    };
    // 0, 0xFFFF and 1 stand for kinds 0, 1 and 2 and leave the text as it was; another code is
    // kind 3 with its four hex digits in lower case, 2 as 0002. Storing must give the same code
    // back.
    const Case cases[] = {
        {0, 0, "keep"},      {0xFFFF, 1, "keep"}, {1, 2, "keep"}, {0xF040, 3, "f040"},
        {0x0540, 3, "0540"}, {0x1234, 3, "1234"}, {2, 3, "0002"},
    };
    for (const Case& c : cases) {
        DosPage().DefCodeText = "keep";
        PrintParameterBlock b;
        b.Set(ppb::TevixCode, c.code);
        lanvex::LoadDosPage(b);
        EXPECT_EQ(DosPage().DefCodeKind, c.kind) << c.code;
        EXPECT_EQ(DosPage().DefCodeText, c.text) << c.code;
        PrintParameterBlock out;
        lanvex::StoreDosPage(out);
        EXPECT_EQ(out.Get(ppb::TevixCode), c.code);
    }
    // A given code shows with its button and its text, ready to edit.
    ASSERT_EQ(Fill(), 0);
    EXPECT_TRUE(page.Checked(lanvex::kDosCodeGiven));
    EXPECT_FALSE(page.Checked(lanvex::kDosCodeNone));
    EXPECT_EQ(page.Text(lanvex::kDosCodeText), "0002");
    EXPECT_TRUE(page.Enabled(lanvex::kDosCodeText));
}

TEST_F(DosPageTest, AStylesCodeIsAKindOrExactlyFourHexDigits) {
    struct Case {
        const char* value;
        int16_t kind;
        uint16_t stored;  // 0x4242: the block kept its own
    };
    // Only an empty value, @ and ? choose kinds 0 to 2. Anything else is kind 3, but the store
    // writes a code only for exactly four hex digits: F040 gives 0xF040, while F04 leaves the
    // block's 0x4242.
    const Case cases[] = {
        {"", 0, 0},          {"@", 1, 0xFFFF},          {"?", 2, 1},
        {"F040", 3, 0xF040}, {"f040", 3, 0xF040},       {"0540", 3, 0x0540},
        {"@@", 3, 0x4242},   {"F04", 3, 0x4242},        {"F040X", 3, 0x4242},
        {"F0 4", 3, 0x4242}, {"F040F040FF", 3, 0x4242},
    };
    platform::fakes::MemoryProfileFiles files;
    for (const Case& c : cases) {
        files.files["s.ini"] = std::string("[S]\nTevixCode=") + c.value + "\n";
        lanvex::ReadDosStyleKeys("s.ini", "S");
        EXPECT_EQ(DosPage().DefCodeKind, c.kind) << c.value;
        EXPECT_LE(DosPage().DefCodeText.size(), lanvex::kDefCodeTextMax) << c.value;
        EXPECT_EQ(StoredCode(), c.stored) << c.value;
    }
}

TEST_F(DosPageTest, StyleKeysConvertByTheirRules) {
    platform::fakes::MemoryProfileFiles files;
    // n and N switch a flag off, while x counts as on. The missing TevixCode gives kind 0.
    files.files["s.ini"] =
        "[S]\nEscCommand=n\nBackPrint=x\nMessage=N\nCharType=h\nCharPitch=10\nFormHeight=120\n"
        "EscapeChar=AB\nFsChar=\nTevixFile=gaiji.dat\n"
        "[T]\nCharType=P\nCharPitch=x\nFormHeight=\n";
    lanvex::ReadDosStyleKeys("s.ini", "S");
    // A reference to the shared state, so it shows the second reading below as well.
    const lanvex::DosPageState& s = DosPage();
    EXPECT_EQ(s.EscCommand, 0);
    EXPECT_EQ(s.BackPrint, 1);
    EXPECT_EQ(s.Message, 0);
    EXPECT_EQ(s.CharType, 1);
    EXPECT_EQ(s.CharPitchNum, 1);    // only its first character
    EXPECT_EQ(s.FormHeightNum, 12);  // only two
    EXPECT_EQ(s.EscapeChar, "A");
    EXPECT_EQ(s.FsChar, "");
    EXPECT_EQ(s.TevixFile, "gaiji.dat");
    EXPECT_EQ(s.DefCodeKind, 0);
    lanvex::ReadDosStyleKeys("s.ini", "T");
    EXPECT_EQ(s.CharType, 0);
    EXPECT_EQ(s.CharPitchNum, 0);  // no digits
    // An empty height falls back to 20, whereas a pitch without digits became 0.
    EXPECT_EQ(s.FormHeightNum, 20);
}

TEST_F(DosPageTest, ReadChecksPitchLineFeedAndCode) {
    struct Case {
        int type;  // the button marked, or 0 for neither (a block's reduced type)
        const char* pitch;
        const char* form;
        int codeButton;
        const char* code;
        int result;
        int focus;
    };
    using namespace lanvex;
    // -3 is for text that is not a number, -4 for a number out of range or a code that is not four
    // hex digits, with the focus on the control at fault. Pitch 3 is refused with the Pica button
    // but passes with the half-width one or with neither; 5 is refused in all three cases. The
    // height goes up to 40 and may be empty.
    const Case cases[] = {
        {kDosPica, "4", "20", kDosCodeNone, "", 0, 0},
        {kDosPica, "3", "20", kDosCodeNone, "", -4, kDosPitch},
        {kDosHalfWidth, "3", "20", kDosCodeNone, "", 0, 0},
        {kDosHalfWidth, "5", "20", kDosCodeNone, "", -4, kDosPitch},
        {kDosPica, "5", "20", kDosCodeNone, "", -4, kDosPitch},
        {0, "3", "20", kDosCodeNone, "", 0, 0},
        {0, "5", "20", kDosCodeNone, "", -4, kDosPitch},
        {kDosPica, "4a", "20", kDosCodeNone, "", -3, kDosPitch},
        {kDosPica, "4", "40", kDosCodeNone, "", 0, 0},
        {kDosPica, "4", "41", kDosCodeNone, "", -4, kDosFormHeight},
        {kDosPica, "4", "", kDosCodeNone, "", 0, 0},
        {kDosPica, "4", "2x", kDosCodeNone, "", -3, kDosFormHeight},
        {kDosPica, "4", "20", kDosCodeGiven, "F04", -4, kDosCodeText},
        {kDosPica, "4", "20", kDosCodeGiven, "", -4, kDosCodeText},
        {kDosPica, "4", "20", kDosCodeGiven, "G040", -4, kDosCodeText},
        {kDosPica, "4", "20", kDosCodeGiven, "f040", 0, 0},
    };
    for (const Case& c : cases) {
        lanvex::ApplyDosPageDefaults();
        // Type 2 marks neither button, which is what the rows with type 0 rely on.
        DosPage().CharType = 2;
        ASSERT_EQ(Fill(), 0);
        if (c.type != 0) {
            lanvex::DosPageCommand(page, c.type, lanvex::Notification::Clicked);
        }
        lanvex::DosPageCommand(page, c.codeButton, lanvex::Notification::Clicked);
        // The texts go in after the clicks, since a click on Pica writes 4 into the pitch and a
        // click on a code button rewrites the code's text.
        page.SetText(kDosPitch, c.pitch);
        page.SetText(kDosFormHeight, c.form);
        page.SetText(kDosCodeText, c.code);
        int focus = 0;
        EXPECT_EQ(Read(focus), c.result) << c.pitch << " " << c.form << " " << c.code;
        if (c.result != 0) {
            EXPECT_EQ(focus, c.focus) << c.pitch << " " << c.form << " " << c.code;
        }
    }
}

TEST_F(DosPageTest, AReducedTypeFromTheBlockIsCarriedThrough) {
    PrintParameterBlock b;
    b.Set(ppb::CharType, 2);
    b.Set(ppb::CharPitchNum, 3);
    lanvex::LoadDosPage(b);
    ASSERT_EQ(Fill(), 0);
    EXPECT_FALSE(page.Checked(lanvex::kDosPica));
    EXPECT_FALSE(page.Checked(lanvex::kDosHalfWidth));
    int focus = 0;
    // With neither button marked, Read must keep the type already in the state; taking the missing
    // mark for 0 or 1 would change a block that was only shown.
    ASSERT_EQ(Read(focus), 0);
    PrintParameterBlock out;
    lanvex::StoreDosPage(out);
    EXPECT_EQ(out.Get(ppb::CharType), 2);
    EXPECT_EQ(out.Get(ppb::CharPitchNum), 3);
}

TEST_F(DosPageTest, ACommittedCodeIsItsFirstFourDigits) {
    ASSERT_EQ(Fill(), 0);
    lanvex::DosPageCommand(page, lanvex::kDosCodeGiven, lanvex::Notification::Clicked);
    // Committing from the page cuts to four digits, so F040X becomes 0xF040, though the same text
    // from a style stores no code.
    page.SetText(lanvex::kDosCodeText, "F040X");
    page.SetText(lanvex::kDosEscapeChar, "AB");
    int focus = 0;
    ASSERT_EQ(Read(focus), 0);
    EXPECT_EQ(DosPage().DefCodeText, "F040");
    EXPECT_EQ(StoredCode(), 0xF040);
    PrintParameterBlock b;
    lanvex::StoreDosPage(b);
    EXPECT_EQ(b.Get(ppb::EscapeChar), 'A');
}

TEST_F(DosPageTest, CodeButtonsEmptyAndDisableTheCodeOrShowAFourCharacterOne) {
    DosPage().DefCodeKind = 3;
    DosPage().DefCodeText = "f040";
    ASSERT_EQ(Fill(), 0);
    EXPECT_EQ(page.Text(lanvex::kDosCodeText), "f040");
    for (int id : {lanvex::kDosCodeNone, lanvex::kDosCodeMultiple, lanvex::kDosCodeLast}) {
        lanvex::DosPageCommand(page, id, lanvex::Notification::Clicked);
        // Holds because the three ids follow one another in the order of the kinds: None 0,
        // Multiple 1, Last 2.
        EXPECT_EQ(DosPage().DefCodeKind, id - lanvex::kDosCodeNone);
        EXPECT_TRUE(page.Checked(id));
        EXPECT_EQ(page.Text(lanvex::kDosCodeText), "");
        EXPECT_FALSE(page.Enabled(lanvex::kDosCodeText));
    }
    // The buttons emptied the control only; the state still has the text, which is how the fourth
    // button can bring it back.
    EXPECT_EQ(DosPage().DefCodeText, "f040");
    lanvex::DosPageCommand(page, lanvex::kDosCodeGiven, lanvex::Notification::Clicked);
    EXPECT_EQ(page.Text(lanvex::kDosCodeText), "f040");
    EXPECT_TRUE(page.Enabled(lanvex::kDosCodeText));
    EXPECT_FALSE(page.Checked(lanvex::kDosCodeNone));

    // Three characters are no whole code, so the control shows nothing.
    DosPage().DefCodeText = "F04";
    lanvex::DosPageCommand(page, lanvex::kDosCodeGiven, lanvex::Notification::Clicked);
    EXPECT_EQ(page.Text(lanvex::kDosCodeText), "");
}

TEST_F(DosPageTest, ThePicaButtonPutsFourIntoThePitch) {
    ASSERT_EQ(Fill(), 0);
    // The arrows stop at the same 4 and 40 that Read accepts at most.
    EXPECT_EQ(page.At(lanvex::kDosSpinPitch).high, 4);
    EXPECT_EQ(page.At(lanvex::kDosSpinForm).high, 40);
    lanvex::DosPageCommand(page, lanvex::kDosHalfWidth, lanvex::Notification::Clicked);
    // Moves the pitch off its default of 4, so that the 4 below can only come from the click.
    page.SetText(lanvex::kDosPitch, "2");
    lanvex::DosPageCommand(page, lanvex::kDosPica, lanvex::Notification::Clicked);
    EXPECT_EQ(page.Text(lanvex::kDosPitch), "4");
    EXPECT_TRUE(page.Checked(lanvex::kDosPica));
    EXPECT_FALSE(page.Checked(lanvex::kDosHalfWidth));
}

TEST_F(DosPageTest, TheChooserTakesAnExistingDatFileThatTheBlockCanHold) {
    platform::fakes::FakeFileChooser chooser;
    ASSERT_EQ(Fill(), 0);
    page.SetText(lanvex::kDosTevixFile, "old.dat");
    // Handed out in order: a path, a cancelled choice, and 1 + 259 = 260 bytes, one more than the
    // block holds beside the terminator.
    chooser.answers = {"/data/gaiji.dat", std::nullopt, "/" + std::string(259, 'a')};
    EXPECT_TRUE(lanvex::DosPageCommand(page, lanvex::kDosBrowse, lanvex::Notification::Clicked));
    EXPECT_EQ(DosPage().TevixFile, "/data/gaiji.dat");
    EXPECT_EQ(page.Text(lanvex::kDosTevixFile), "/data/gaiji.dat");
    ASSERT_EQ(chooser.requests.size(), 1u);
    const platform::FileRequest& r = chooser.requests[0];
    EXPECT_EQ(r.defaultExtension, "*.dat");
    EXPECT_FALSE(r.promptToCreate);
    EXPECT_EQ(r.filters, (std::vector<std::pair<std::string, std::string>>{
                             {"外字ﾌｧｲﾙ(*.dat)", "*.dat"}, {"*.*", "*.*"}}));
    // Cancelled, and a path of 260 bytes: neither changes anything.
    for (int i = 0; i < 2; ++i) {
        lanvex::DosPageCommand(page, lanvex::kDosBrowse, lanvex::Notification::Clicked);
        EXPECT_EQ(DosPage().TevixFile, "/data/gaiji.dat");
        EXPECT_EQ(page.Text(lanvex::kDosTevixFile), "/data/gaiji.dat");
    }
}

TEST_F(DosPageTest, APathTheBlockCannotHoldIsRefusedNeverCut) {
    ASSERT_EQ(Fill(), 0);
    // 259 bytes and the terminator fill the field; with one more, Read refuses and names the
    // control.
    const std::string fits(259, 'p');
    page.SetText(lanvex::kDosTevixFile, fits + "q");
    int focus = 0;
    EXPECT_EQ(Read(focus), -4);
    EXPECT_EQ(focus, lanvex::kDosTevixFile);
    page.SetText(lanvex::kDosTevixFile, fits);
    ASSERT_EQ(Read(focus), 0);
    PrintParameterBlock b;
    lanvex::StoreDosPage(b);
    EXPECT_EQ(b.Text(ppb::TevixFile), fits);

    // A style may name 260 bytes; the block keeps the path it had.
    platform::fakes::MemoryProfileFiles files;
    files.files["s.ini"] = "[S]\nTevixFile=" + std::string(300, 'x') + "\n";
    lanvex::ReadDosStyleKeys("s.ini", "S");
    EXPECT_EQ(DosPage().TevixFile.size(), lanvex::kTevixFileHeld);
    lanvex::StoreDosPage(b);
    // The path from the style is too long for the block, so the store leaves the field alone
    // instead of writing a cut path, and `b` still has the one from the store before.
    EXPECT_EQ(b.Text(ppb::TevixFile), fits);
}

TEST_F(DosPageTest, TheTemplateMatchesItsHelpAndUpDowns) {
    std::set<int> ids;
    for (const lanvex::ControlTemplate& c : lanvex::kDosPageTemplate.controls) {
        // Controls with a negative id may share it; the others must be unique, or a lookup by id
        // could reach the wrong one.
        if (c.id >= 0) {
            EXPECT_TRUE(ids.insert(c.id).second) << c.id;
        }
    }
    for (const lanvex::HelpIdPair& h : lanvex::kDosPageHelp) {
        EXPECT_TRUE(ids.count(h.controlId)) << h.controlId;
    }
    std::set<std::string> keys;
    for (const lanvex::StyleKeyEntry& k : lanvex::DosStyleKeys) {
        EXPECT_TRUE(keys.insert(k.key).second) << k.key;
    }
    EXPECT_EQ(page.At(529).kind, lanvex::ControlKind::UpDown);
    EXPECT_EQ(lanvex::kDosPageOperations.kind, lanvex::kDosPage);
}

}  // namespace
