/*
 * Tests how the page state moves between a parameter block, style file sections and the dialog's
 * controls. The state is one global object reached through WinPage(): loading a block or reading a
 * style writes it, filling shows it in the controls, commands and reads take the controls back
 * into it, and storing puts it into a block. Controls, printers and profile files are in-memory
 * fakes, so no window or real printer is needed. The fixture resets the state for each test, and
 * within a test the order of calls matters because each step starts from what the last one left.
 */
#include "plugin/pages/WinPage.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/CodePage.h"
#include "platform/fakes/MemoryProfileFiles.h"
#include "plugin/pages/HelpTables.h"
#include "tests/plugin/FakePageControls.h"

namespace {

using lanvex::WinPage;
using lanvex_test::FakePageControls;
using platform::FontKind;

// Code page 932 bytes, as the state and the block hold names: nine bytes, ten with the terminator.
const std::string kMincho = "\x82\x6C\x82\x72 \x96\xBE\x92\xA9";  // ＭＳ 明朝

// A block whose every byte is a pattern, so a byte a store should not touch
// shows when it changes.
PrintParameterBlock PatternBlock() {
    PrintParameterBlock b;
    for (std::size_t i = 0; i < b.size(); ++i) {
        // Neighbouring bytes differ: byte 0 is 0xA5, byte 1 is 0xA4. The cast keeps the low eight
        // bits, so the pattern repeats after 256 bytes.
        b.data()[i] = static_cast<unsigned char>(0xA5 ^ i);
    }
    return b;
}

// The bytes outside `owned` are those of `before`.
void ExpectOnlyOwnedChanged(const PrintParameterBlock& before, const PrintParameterBlock& after,
                            std::initializer_list<ppb::Extent> owned) {
    // One mark per byte, so extents may come in any order or overlap. Each must lie inside the
    // block, as the index is not checked. What the owned bytes hold is left to the caller to test.
    std::vector<bool> mine(before.size(), false);
    for (const ppb::Extent& e : owned) {
        for (std::size_t i = e.offset; i < e.offset + e.size; ++i) {
            mine[i] = true;
        }
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!mine[i]) {
            EXPECT_EQ(before.data()[i], after.data()[i]) << "byte " << i;
        }
    }
}

// Gives each test default state, one printer "P" with a face of each font kind, and a fresh set of
// fake controls made from the page's template.
class WinPageTest : public ::testing::Test {
protected:
    WinPageTest() {
        lanvex::ApplyWinPageDefaults();
        // Loading a block or reading a style sets this to 1. Tests that start from the bare
        // defaults go through neither, so it is set here.
        WinPage().KeepDenominators = 1;
        platform::SetPrinters(&printers);
        printers.printers = {{"P", "Maker Model", "usb://P", ""}};
        // The raster face stands second on purpose: once it is left out, the faces after it must
        // move up by one index.
        printers.details["P"].fonts = std::vector<platform::PrinterFont>{
            {"Vec", FontKind::Vector},
            {"Bitmap", FontKind::Raster},
            {"True", FontKind::TrueType},
            {"Dev", FontKind::Device},
        };
    }
    // The global pointer refers to a member of this fixture, so it is cleared before that member
    // is destroyed.
    ~WinPageTest() override { platform::SetPrinters(nullptr); }

    // The page shown from the state, as the dialog does.
    int Fill() {
        // Creation comes before filling, in the dialog's order. The result of the fill is returned
        // so that a test can assert it.
        lanvex::CreateWinPage(page);
        return lanvex::FillWinPage(page, "P");
    }

    platform::ListedPrinterSystem printers;
    FakePageControls page{lanvex::kWinPageTemplate};
};

TEST_F(WinPageTest, DefaultsStoreTheirValuesAndOnlyThePagesFields) {
    const PrintParameterBlock before = PatternBlock();
    PrintParameterBlock b = before;
    // Storing over a patterned block shows both things at once: the values written and the bytes
    // left alone.
    lanvex::StoreWinPage(b);
    EXPECT_EQ(b.Get(ppb::Mode), 6);
    EXPECT_EQ(b.Get(ppb::UnitScale), 1440);
    EXPECT_EQ(b.Get(ppb::CharType), 0);
    EXPECT_EQ(b.Get(ppb::CharOrigin), 1);
    EXPECT_EQ(b.Get(ppb::CharHeightNum), 18);
    EXPECT_EQ(b.Get(ppb::CharHeightDen), 120);
    EXPECT_EQ(b.Get(ppb::CharWidthNum), 9);
    EXPECT_EQ(b.Get(ppb::CharPitchNum), 4);
    // The pitch has a denominator of its own, 160, while height and form height use 120. The width
    // is stored as a numerator only.
    EXPECT_EQ(b.Get(ppb::CharPitchDen), 160);
    EXPECT_EQ(b.Get(ppb::FormHeightNum), 20);
    EXPECT_EQ(b.Get(ppb::FormHeightDen), 120);
    EXPECT_EQ(b.Text(ppb::FontName0), kMincho);
    for (BlockText f : {ppb::BoldName, ppb::FontName1, ppb::FontName2, ppb::FontName3}) {
        EXPECT_EQ(b.Text(f), "");
    }
    EXPECT_EQ(b.Get(ppb::EscapeChar), 0);
    EXPECT_EQ(b.Get(ppb::FsChar), 0);
    EXPECT_EQ(b.Get(ppb::EscCommand), 1);
    EXPECT_EQ(b.Get(ppb::BackPrint), 1);
    EXPECT_EQ(b.Get(ppb::Message), 1);
    EXPECT_EQ(b.Get(ppb::PrintDialog), 0);
    using ppb::ExtentOf;
    // The list must name each field the store writes. A field added to the page's store has to be
    // added here too, or its bytes are reported as changed.
    ExpectOnlyOwnedChanged(
        before, b,
        {ExtentOf(ppb::EscCommand), ExtentOf(ppb::BackPrint), ExtentOf(ppb::PrintDialog),
         ExtentOf(ppb::Message), ExtentOf(ppb::Mode), ExtentOf(ppb::UnitScale),
         ExtentOf(ppb::CharType), ExtentOf(ppb::CharOrigin), ExtentOf(ppb::CharHeightNum),
         ExtentOf(ppb::CharHeightDen), ExtentOf(ppb::CharWidthNum), ExtentOf(ppb::CharPitchNum),
         ExtentOf(ppb::CharPitchDen), ExtentOf(ppb::FormHeightNum), ExtentOf(ppb::FormHeightDen),
         ExtentOf(ppb::EscapeChar), ExtentOf(ppb::FsChar),
         // A name and its terminator; the rest of its field goes back as it came.
         ppb::Extent{ppb::FontName0.offset, kMincho.size() + 1},
         ppb::Extent{ppb::FontName1.offset, 1}, ppb::Extent{ppb::FontName2.offset, 1},
         ppb::Extent{ppb::FontName3.offset, 1}, ppb::Extent{ppb::BoldName.offset, 1}});
}

// Modes 3, 5 and 6 are units 0, 1 and 2 and come back unchanged. Any other mode tried here loads
// as unit 2 and is stored as 6, so a block with mode 4 leaves with mode 6 and scale 1440. The
// scale is derived from the unit on storing and ignored on loading.
TEST_F(WinPageTest, TheModeMapsToAUnitAndBack) {
    struct Case {
        int16_t mode;
        int16_t unit;
        int16_t storedMode;
        int16_t storedScale;
    };
    const Case cases[] = {
        {3, 0, 3, 100},  {5, 1, 5, 1000}, {6, 2, 6, 1440},
        {0, 2, 6, 1440}, {4, 2, 6, 1440}, {7, 2, 6, 1440},
    };
    for (const Case& c : cases) {
        PrintParameterBlock b;
        b.Set(ppb::Mode, c.mode);
        b.Set(ppb::UnitScale, 1);  // never read
        // Cleared first, so that the 1 seen after the load can only have come from the load.
        WinPage().KeepDenominators = 0;
        lanvex::LoadWinPage(b);
        EXPECT_EQ(WinPage().Unit, c.unit) << c.mode;
        EXPECT_EQ(WinPage().KeepDenominators, 1);
        lanvex::StoreWinPage(b);
        EXPECT_EQ(b.Get(ppb::Mode), c.storedMode) << c.mode;
        EXPECT_EQ(b.Get(ppb::UnitScale), c.storedScale) << c.mode;
    }
}

TEST_F(WinPageTest, LoadAndStoreCarryTheFieldsAsTheyStand) {
    PrintParameterBlock b = PatternBlock();
    b.Set(ppb::PrintDialog, -2);
    b.Set(ppb::CharHeightNum, -1);
    b.Set(ppb::EscapeChar, 'E');
    b.Set(ppb::FsChar, 0);
    b.SetText(ppb::BoldName, "Bold");
    // A font field filled to its end with no terminator: 30 single bytes and
    // then a double-byte character in the last two.
    std::memcpy(b.data() + ppb::FontName1.offset, std::string(30, 'F').c_str(), 30);
    std::memcpy(b.data() + ppb::FontName1.offset + 30, "\x82\xA0", 2);
    lanvex::LoadWinPage(b);
    EXPECT_EQ(WinPage().PrintDialog, -2);  // sign-extended
    EXPECT_EQ(WinPage().CharHeightNum, -1);
    EXPECT_EQ(WinPage().EscapeChar, "E");
    EXPECT_EQ(WinPage().FsChar, "");
    EXPECT_EQ(WinPage().BoldName, "Bold");
    // The load stops at the end of the 32-byte field when it meets no terminator, and does not run
    // on into the next field.
    EXPECT_EQ(WinPage().FontName1.size(), 32u);

    // A second patterned block is used, so the values read back must come from the state and not
    // from the block that was loaded.
    PrintParameterBlock out = PatternBlock();
    lanvex::StoreWinPage(out);
    EXPECT_EQ(out.Get(ppb::PrintDialog), -2);
    EXPECT_EQ(out.Get(ppb::EscapeChar), 'E');
    EXPECT_EQ(out.Get(ppb::FsChar), 0);
    // 32 bytes leave no room for the terminator: cut to 31, and since the
    // 31st byte would split a character, to 30.
    EXPECT_EQ(out.Text(ppb::FontName1), std::string(30, 'F'));
}

// Section A holds the short and partial forms, B the unknown letters and a repeated key, and C
// almost nothing, so that missing keys show their defaults.
TEST_F(WinPageTest, StyleKeysConvertByTheirRules) {
    platform::fakes::MemoryProfileFiles files;
    files.files["s.ini"] =
        "[A]\nMode=m\nCharType=i\nCharOrigin=u\nEscCommand=n\nPrintDialog=x\n"
        "CharHeight=18/180\nCharWidth=9/240\nCharPitch=5\nFormHeight=/120\n"
        "FontName0=\nBoldName=Bold\nEscapeChar=AB\n"
        "[B]\nMode=X\nCharType=h\nCharOrigin=D\nEscCommand=x\nMode=I\nCharHeight=/120\n"
        "[C]\nMode=i\n";
    WinPage().KeepDenominators = 0;
    lanvex::ReadWinStyleKeys("s.ini", "A");
    // A reference to the global state, so the later reads of sections B and C show through it
    // without being fetched again.
    const lanvex::WinPageState& s = WinPage();
    EXPECT_EQ(s.Unit, 0);
    EXPECT_EQ(s.KeepDenominators, 1);
    // The letter picks the type: i gives 2, h gives 1, and a missing key gives 0.
    EXPECT_EQ(s.CharType, 2);
    EXPECT_EQ(s.CharOrigin, 0);
    EXPECT_EQ(s.EscCommand, 0);
    // A letter other than n switches the option on, even here where the default is 0.
    EXPECT_EQ(s.PrintDialog, 1);
    EXPECT_EQ(s.BackPrint, 1);
    EXPECT_EQ(s.CharHeightNum, 18);
    EXPECT_EQ(s.CharHeightDen, 180);  // the width's 240 is dropped
    EXPECT_EQ(s.CharWidthNum, 9);
    EXPECT_EQ(s.CharPitchNum, 5);
    // A value without a slash gives only the numerator, and the part not given becomes -1. In the
    // same way "/120" below gives numerator -1 and denominator 120.
    EXPECT_EQ(s.CharPitchDen, -1);
    EXPECT_EQ(s.FormHeightNum, -1);
    EXPECT_EQ(s.FormHeightDen, 120);
    EXPECT_EQ(s.FontName0, kMincho);  // empty: the default
    EXPECT_EQ(s.BoldName, "Bold");
    EXPECT_EQ(s.EscapeChar, "A");  // the key holds one byte

    lanvex::ReadWinStyleKeys("s.ini", "B");
    EXPECT_EQ(s.Unit, 2);  // the first Mode line counts
    EXPECT_EQ(s.CharType, 1);
    EXPECT_EQ(s.CharOrigin, 1);
    EXPECT_EQ(s.EscCommand, 1);
    EXPECT_EQ(s.CharHeightNum, -1);
    EXPECT_EQ(s.CharHeightDen, 120);
    lanvex::ReadWinStyleKeys("s.ini", "C");
    EXPECT_EQ(s.Unit, 1);
    EXPECT_EQ(s.CharType, 0);  // the default P
}

TEST_F(WinPageTest, FillShowsTheStateAndAReadTakesItBack) {
    lanvex::WinPageState& s = WinPage();
    s.CharHeightNum = -1;  // not given: an empty field, committed as 0
    s.CharPitchDen = -1;   // none chosen: no selection, committed as -1
    s.EscapeChar = "E";
    ASSERT_EQ(Fill(), 0);
    // The defaults have unit 2, type 0 and origin 1, and each value checks one button of its
    // group.
    EXPECT_TRUE(page.Checked(lanvex::kWinDosUnit));
    EXPECT_TRUE(page.Checked(lanvex::kWinPica));
    EXPECT_TRUE(page.Checked(lanvex::kWinLowerLeft));
    EXPECT_FALSE(page.Checked(lanvex::kWinPrintDialog));
    EXPECT_TRUE(page.Checked(lanvex::kWinBackPrint));
    EXPECT_EQ(page.Items(lanvex::kWinFormDen),
              (std::vector<std::string>{"120", "160", "180", "360", "720", "1440"}));
    EXPECT_EQ(page.Text(lanvex::kWinHeightNum), "");
    EXPECT_EQ(page.Text(lanvex::kWinHeightDen), "120");
    // The width has no denominator list; its field repeats the height's denominator.
    EXPECT_EQ(page.Text(lanvex::kWinWidthDen), "120");
    EXPECT_EQ(page.Selection(lanvex::kWinPitchDen), -1);
    EXPECT_EQ(page.Text(lanvex::kWinEscapeChar), "E");
    EXPECT_EQ(page.At(lanvex::kWinHeightSpin).high, 32767);

    // The fake control accepts both characters, and the cut to one byte shows in the stored block,
    // where only 'A' arrives.
    page.SetText(lanvex::kWinEscapeChar, "AB");
    page.SetText(lanvex::kWinFsChar, "");
    page.SetChecked(lanvex::kWinPrintDialog, true);
    // The read sets the focus for a field it refuses, so the value matters only when the result is
    // not 0.
    int focus = 0;
    ASSERT_EQ(lanvex::ReadWinPage(page, focus), 0);
    EXPECT_EQ(s.CharHeightNum, 0);
    EXPECT_EQ(s.CharPitchDen, -1);
    EXPECT_EQ(s.PrintDialog, 1);
    PrintParameterBlock b;
    lanvex::StoreWinPage(b);
    EXPECT_EQ(b.Get(ppb::EscapeChar), 'A');
    EXPECT_EQ(b.Get(ppb::FsChar), 0);
    EXPECT_EQ(b.Get(ppb::CharPitchDen), -1);
}

TEST_F(WinPageTest, ADenominatorTheListLacksShowsItsFallbackAndCommitsIt) {
    PrintParameterBlock b;
    b.Set(ppb::Mode, 3);  // millimetres
    // If the type is pica the read accepts no pitch but 4.
    b.Set(ppb::CharPitchNum, 4);
    b.Set(ppb::CharHeightDen, 50);
    b.Set(ppb::CharPitchDen, 10);
    b.Set(ppb::FormHeightDen, 100);
    lanvex::LoadWinPage(b);
    ASSERT_EQ(Fill(), 0);
    EXPECT_EQ(page.Items(lanvex::kWinHeightDen), (std::vector<std::string>{"1", "10", "100"}));
    // 50 is not among 1, 10 and 100, so the list falls back to index 1, which is 10. The width's
    // field still shows the loaded 50.
    EXPECT_EQ(page.Text(lanvex::kWinHeightDen), "10");
    EXPECT_EQ(page.Text(lanvex::kWinWidthDen), "50");  // until a height denominator is picked
    int focus = 0;
    ASSERT_EQ(lanvex::ReadWinPage(page, focus), 0);
    // The commit takes what the list shows, so the loaded 50 is replaced by the fallback even
    // though the user touched nothing.
    EXPECT_EQ(WinPage().CharHeightDen, 10);
    EXPECT_EQ(WinPage().FormHeightDen, 100);

    // Selecting in the fake only moves the selection. The notification sent next is what makes the
    // page copy 100 to the state and to the width's field.
    page.Select(lanvex::kWinHeightDen, 2);
    EXPECT_TRUE(
        lanvex::WinPageCommand(page, lanvex::kWinHeightDen, lanvex::Notification::SelEndOk));
    EXPECT_EQ(WinPage().CharHeightDen, 100);
    EXPECT_EQ(page.Text(lanvex::kWinWidthDen), "100");
}

// A listed value gives its own index: 100 is index 2 in unit 0. An unlisted one gives the unit's
// fallback: 1 in unit 0, 2 in unit 1 and 5 in unit 2. An unknown unit such as 9 uses the list of
// unit 2, so 720 is index 4. This function gives 5 for -1, although the filled page shows no
// selection for a pitch denominator of -1.
TEST_F(WinPageTest, DenominatorIndexFallsBackPerUnit) {
    struct Case {
        int16_t value;
        int16_t unit;
        int index;
    };
    const Case cases[] = {
        {1, 0, 0},   {100, 0, 2},  {1000, 0, 1}, {50, 0, 1},  {1000, 1, 3}, {50, 1, 2},
        {120, 2, 0}, {1440, 2, 5}, {100, 2, 5},  {720, 9, 4}, {-1, 2, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lanvex::DenominatorIndex(c.value, c.unit), c.index) << c.value << " " << c.unit;
    }
}

TEST_F(WinPageTest, AUnitClickRefillsTheListsWithItsDefaultsAndKeepsTheNumerators) {
    ASSERT_EQ(Fill(), 0);
    // A numerator that differs from the default, so that a refill which reset it would show.
    page.SetText(lanvex::kWinHeightNum, "33");
    struct Case {
        int button;
        std::vector<std::string> items;
        const char* height;
        const char* pitch;
        const char* form;
    };
    const Case cases[] = {
        {lanvex::kWinInch, {"1", "10", "100", "1000"}, "100", "100", "100"},
        {lanvex::kWinMillimetre, {"1", "10", "100"}, "10", "10", "10"},
        {lanvex::kWinDosUnit, {"120", "160", "180", "360", "720", "1440"}, "120", "160", "120"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(lanvex::WinPageCommand(page, c.button, lanvex::Notification::Clicked));
        // The unit is the button's distance from the millimetre button, so the three button ids
        // must stay consecutive and in unit order.
        EXPECT_EQ(WinPage().Unit, c.button - lanvex::kWinMillimetre);
        EXPECT_EQ(WinPage().KeepDenominators, 1);
        for (int list : {lanvex::kWinHeightDen, lanvex::kWinPitchDen, lanvex::kWinFormDen}) {
            EXPECT_EQ(page.Items(list), c.items) << c.button;
        }
        EXPECT_EQ(page.Text(lanvex::kWinHeightDen), c.height) << c.button;
        EXPECT_EQ(page.Text(lanvex::kWinPitchDen), c.pitch) << c.button;
        EXPECT_EQ(page.Text(lanvex::kWinFormDen), c.form) << c.button;
        EXPECT_EQ(page.Text(lanvex::kWinWidthDen), c.height) << c.button;
        EXPECT_EQ(page.Text(lanvex::kWinHeightNum), "33");
        EXPECT_EQ(page.Text(lanvex::kWinPitchNum), "4");
        // Adds up the ids of the checked buttons. The sum equals the clicked id only if that
        // button alone is checked.
        int checked = 0;
        for (int id = lanvex::kWinMillimetre; id <= lanvex::kWinDosUnit; ++id) {
            checked += page.Checked(id) ? id : 0;
        }
        EXPECT_EQ(checked, c.button);
    }
    // The state's denominators wait for the commit, which reads the lists.
    EXPECT_EQ(WinPage().CharPitchDen, 160);
}

// Result -3 means a field is not a number from 0 to 32767, and -4 that pica has a pitch other than
// 4. "4a" under pica gives -3, which shows that the number test runs first. An empty field counts
// as 0, so an empty pitch passes the number test and fails with -4. The other types take any valid
// pitch.
TEST_F(WinPageTest, ANumberFieldThatIsNotANumberFailsFirstThenPicaWantsPitchFour) {
    struct Case {
        int typeButton;
        int field;
        const char* text;
        int result;
        int focus;
    };
    const Case cases[] = {
        {lanvex::kWinPica, lanvex::kWinHeightNum, "1x", -3, lanvex::kWinHeightNum},
        {lanvex::kWinPica, lanvex::kWinWidthNum, "-1", -3, lanvex::kWinWidthNum},
        {lanvex::kWinPica, lanvex::kWinPitchNum, "4a", -3, lanvex::kWinPitchNum},
        {lanvex::kWinPica, lanvex::kWinFormNum, "32768", -3, lanvex::kWinFormNum},
        {lanvex::kWinPica, lanvex::kWinPitchNum, "5", -4, lanvex::kWinPitchNum},
        {lanvex::kWinPica, lanvex::kWinPitchNum, "", -4, lanvex::kWinPitchNum},
        {lanvex::kWinPica, lanvex::kWinPitchNum, "4", 0, 0},
        {lanvex::kWinHalfWidth, lanvex::kWinPitchNum, "5", 0, 0},
        {lanvex::kWinReduced, lanvex::kWinPitchNum, "32767", 0, 0},
    };
    for (const Case& c : cases) {
        // The state is shared, so without this reset the type and numbers of one case would carry
        // over into the next.
        lanvex::ApplyWinPageDefaults();
        ASSERT_EQ(Fill(), 0);
        // The click comes before the text is set, because clicking pica writes 4 into the pitch
        // and would overwrite the case's value.
        lanvex::WinPageCommand(page, c.typeButton, lanvex::Notification::Clicked);
        page.SetText(c.field, c.text);
        int focus = 0;
        EXPECT_EQ(lanvex::ReadWinPage(page, focus), c.result) << c.field << " " << c.text;
        if (c.result != 0) {
            EXPECT_EQ(focus, c.focus) << c.field << " " << c.text;
        }
    }
}

// Both the type and the pitch reach the state on the click, with no read of the page in between.
TEST_F(WinPageTest, ThePicaButtonPutsFourIntoThePitch) {
    ASSERT_EQ(Fill(), 0);
    lanvex::WinPageCommand(page, lanvex::kWinHalfWidth, lanvex::Notification::Clicked);
    page.SetText(lanvex::kWinPitchNum, "7");
    EXPECT_EQ(WinPage().CharType, 1);
    lanvex::WinPageCommand(page, lanvex::kWinPica, lanvex::Notification::Clicked);
    EXPECT_EQ(page.Text(lanvex::kWinPitchNum), "4");
    EXPECT_EQ(WinPage().CharPitchNum, 4);
    EXPECT_TRUE(page.Checked(lanvex::kWinPica));
    EXPECT_FALSE(page.Checked(lanvex::kWinHalfWidth));
    lanvex::WinPageCommand(page, lanvex::kWinUpperLeft, lanvex::Notification::Clicked);
    EXPECT_EQ(WinPage().CharOrigin, 0);
}

// Item data packs the kind into the high 16 bits (0 vector, 1 TrueType, 2 device) and the item's
// own index into the low 16. "True" is item 2 of kind 1, so its data is 65536 + 2 = 65538. The
// placeholder at index 0 has data 0.
TEST_F(WinPageTest, FontListsHoldEveryFaceButRasterOnesAtOneIndexWithKindAndIndex) {
    lanvex::WinPageState& s = WinPage();
    s.FontName0 = "True";
    s.BoldName = "";
    s.FontName1 = "Missing";
    s.FontName2 = "Dev";
    ASSERT_EQ(Fill(), 0);
    const std::string& current = lanvex::CurrentFontPlaceholder();
    const std::string& bold = lanvex::BoldFontPlaceholder();
    EXPECT_EQ(platform::Cp932ToUtf8(current), "(ﾌﾟﾘﾝﾀのｶﾚﾝﾄﾌｫﾝﾄ)");
    EXPECT_EQ(platform::Cp932ToUtf8(bold), "(標準ﾌｫﾝﾄの強調)");
    // The five font lists have consecutive ids with the bold one among them. They differ only in
    // the first entry.
    for (int list = lanvex::kWinFont0; list <= lanvex::kWinFont3; ++list) {
        const std::string& first = list == lanvex::kWinBoldFont ? bold : current;
        EXPECT_EQ(page.Items(list), (std::vector<std::string>{first, "Vec", "True", "Dev"}));
        EXPECT_EQ(page.ItemData(list, 0), 0);
        EXPECT_EQ(page.ItemData(list, 1), (0 << 16) | 1);
        EXPECT_EQ(page.ItemData(list, 2), (1 << 16) | 2);
        EXPECT_EQ(page.ItemData(list, 3), (2 << 16) | 3);
    }
    EXPECT_EQ(page.Text(lanvex::kWinFont0), "True");
    EXPECT_EQ(page.Text(lanvex::kWinBoldFont), bold);  // empty name
    EXPECT_EQ(page.Text(lanvex::kWinFont1), current);  // a face the printer lacks
    EXPECT_EQ(page.Text(lanvex::kWinFont2), "Dev");
    EXPECT_EQ(page.Text(lanvex::kWinFont3), current);

    // A placeholder stands for the empty name, and the empty name is what
    // reaches the block; a face chosen in a list is taken at once.
    page.Select(lanvex::kWinFont3, 1);
    EXPECT_TRUE(lanvex::WinPageCommand(page, lanvex::kWinFont3, lanvex::Notification::SelEndOk));
    EXPECT_EQ(s.FontName3, "Vec");
    page.Select(lanvex::kWinFont2, 0);
    lanvex::WinPageCommand(page, lanvex::kWinFont2, lanvex::Notification::SelEndOk);
    EXPECT_EQ(s.FontName2, "");
    int focus = 0;
    ASSERT_EQ(lanvex::ReadWinPage(page, focus), 0);
    // "Missing" was shown as the placeholder, so the commit turns it into the empty name.
    EXPECT_EQ(s.FontName1, "");
    PrintParameterBlock b = PatternBlock();
    lanvex::StoreWinPage(b);
    EXPECT_EQ(b.Text(ppb::FontName0), "True");
    EXPECT_EQ(b.Text(ppb::FontName1), "");
    EXPECT_EQ(b.Text(ppb::BoldName), "");
    EXPECT_EQ(b.Text(ppb::FontName3), "Vec");
}

// The limit counts bytes, not characters: a 32-byte field leaves 31 for the name beside its
// terminator. Sixteen double-byte characters are therefore one byte too long.
TEST_F(WinPageTest, AFaceWhoseNameTheBlockCannotHoldWholeIsNotOffered) {
    const std::string fits(31, 'F');
    const std::string kanji16 =
        platform::Utf8ToCp932("明朝明朝明朝明朝明朝明朝明朝明朝");  // 32 bytes
    printers.details["P"].fonts = std::vector<platform::PrinterFont>{
        {fits, FontKind::TrueType},
        {std::string(32, 'G'), FontKind::TrueType},
        {kanji16, FontKind::Vector},
        {"Dev", FontKind::Device},
    };
    ASSERT_EQ(Fill(), 0);
    EXPECT_EQ(page.Items(lanvex::kWinFont1),
              (std::vector<std::string>{lanvex::CurrentFontPlaceholder(), fits, "Dev"}));
    // The two faces left out use up no index, so "Dev" follows directly at 2.
    EXPECT_EQ(page.ItemData(lanvex::kWinFont1, 2), (2 << 16) | 2);

    // The longest face offered goes into the block as it is.
    page.Select(lanvex::kWinFont1, 1);
    lanvex::WinPageCommand(page, lanvex::kWinFont1, lanvex::Notification::SelEndOk);
    PrintParameterBlock b;
    lanvex::StoreWinPage(b);
    EXPECT_EQ(b.Text(ppb::FontName1), fits);
}

TEST_F(WinPageTest, FontListsNeedADriverAPortAndAPrinterThatAnswers) {
    ASSERT_EQ(Fill(), 0);
    // Kept to show that a failed fill leaves the lists as they were instead of emptying them.
    const auto before = page.Items(lanvex::kWinFont0);
    printers.printers.push_back({"NoPort", "Maker Model", "", ""});
    printers.printers.push_back({"Silent", "Maker Model", "usb://S", ""});
    printers.details["Silent"].fonts = std::nullopt;  // the query fails
    // The three names fail in different ways: no port, no answer to the font query, and not in the
    // printer list at all. Each gives -1, and the fill of the whole page passes that on.
    for (const char* printer : {"NoPort", "Silent", "Unknown"}) {
        EXPECT_EQ(lanvex::FillFontLists(page, printer), -1) << printer;
        EXPECT_EQ(page.Items(lanvex::kWinFont0), before) << printer;
        EXPECT_EQ(lanvex::FillWinPage(page, printer), -1) << printer;
    }
}

TEST_F(WinPageTest, TheTemplateMatchesItsHelpAndUpDowns) {
    std::set<int> ids;
    for (const lanvex::ControlTemplate& c : lanvex::kWinPageTemplate.controls) {
        // Controls with a negative id are skipped, so only ids from 0 up have to be unique.
        if (c.id >= 0) {
            EXPECT_TRUE(ids.insert(c.id).second) << c.id;
        }
        if (c.kind == lanvex::ControlKind::UpDown) {
            // The formula ties each up-down to its number field: 527 gives 511, 528 gives 513 and
            // 530 gives 517. Renumbering either group breaks the pairing.
            EXPECT_EQ(c.buddy, 511 + 2 * (c.id - 527)) << c.id;  // on 511, 513, 515, 517
            EXPECT_EQ(c.low, 0);
            EXPECT_EQ(c.high, 32767);
        }
    }
    for (int id = 500; id <= 530; ++id) {
        EXPECT_TRUE(ids.count(id)) << id;
    }
    for (const lanvex::HelpIdPair& h : lanvex::kWinPageHelp) {
        // A help entry for a control the template lacks would never be reached.
        EXPECT_TRUE(ids.count(h.controlId)) << h.controlId;
    }
    std::set<std::string> keys;
    for (const lanvex::StyleKeyEntry& k : lanvex::WinStyleKeys) {
        EXPECT_TRUE(keys.insert(k.key).second) << k.key;
    }
    // The data pointers are compared, so the operations must refer to this very control array and
    // not to an equal copy.
    EXPECT_EQ(lanvex::kWinPageOperations.kind, lanvex::kWinPage);
    EXPECT_EQ(lanvex::kWinPageOperations.pageTemplate.controls.data(),
              lanvex::kWinPageTemplate.controls.data());
}

}  // namespace
