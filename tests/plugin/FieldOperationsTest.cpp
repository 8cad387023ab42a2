/*
 * Tests the helpers that carry values between page controls and 16-bit numbers, single characters,
 * fractions and list entries, then the help lookup and the file chooser call. The field tests use
 * a FakePageControls without a template, so any id works once it is set. The help and chooser
 * tests read back what the fakes recorded. Where a helper writes through a reference, the variable
 * often starts with a value that is not expected, to prove that it was written.
 */
#include "plugin/pages/FieldOperations.h"

#include <gtest/gtest.h>

#include "platform/fakes/FakeFileChooser.h"
#include "platform/fakes/FakeHelpViewer.h"
#include "plugin/pages/BrowseForFile.h"
#include "plugin/pages/HelpTables.h"
#include "tests/plugin/FakePageControls.h"
#include "tests/support/TempDir.h"

namespace {

using lanvex_test::FakePageControls;

// An empty field is a valid 0, while a refused text returns false and still sets the value to -1.
// Spaces and signs are refused, and so is anything above 32767: 65536, for one, would wrap to 0 if
// it were merely cut to 16 bits.
TEST(FieldOperations, ReadNumberFieldTakesOnlyNonNegative16BitNumbers) {
    struct Case {
        const char* text;
        bool ok;
        int16_t value;
    };
    const Case cases[] = {
        {"00012", true, 12},
        {"", true, 0},
        {"32767", true, 32767},
        {"32768", false, -1},
        {"65535", false, -1},
        {"65536", false, -1},
        {"1a", false, -1},
        {"-5", false, -1},
        {" 5", false, -1},
        {"000000000000000000012", true, 12},  // leading zeros never count against it
        {"99999999999999999999", false, -1},
    };
    FakePageControls page;
    for (const Case& c : cases) {
        page.SetText(7, c.text);
        int16_t value = 99;
        EXPECT_EQ(lanvex::ReadNumberField(page, 7, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// Only -1 stands for empty. The trip is not symmetric: -1 is shown as "", which ReadNumberField
// takes back as 0.
TEST(FieldOperations, WriteNumberFieldShowsMinusOneAsEmpty) {
    FakePageControls page;
    lanvex::WriteNumberField(page, 1, -1);
    EXPECT_EQ(page.Text(1), "");
    lanvex::WriteNumberField(page, 1, 120);
    EXPECT_EQ(page.Text(1), "120");
    lanvex::WriteNumberField(page, 1, -2);
    // A negative number other than -1 appears as unsigned 32-bit: 4294967296 - 2.
    EXPECT_EQ(page.Text(1), "4294967294");
}

TEST(FieldOperations, ReadCharFieldTakesOneSingleByteCharacter) {
    FakePageControls page;
    page.SetText(1, "AB");
    EXPECT_EQ(lanvex::ReadCharField(page, 1), "A");
    page.SetText(1, "");
    EXPECT_EQ(lanvex::ReadCharField(page, 1), "");
    // The bytes 82 A0 form one character in code page 932. The result is empty: neither its first
    // byte nor the Z after it is taken instead.
    page.SetText(1, "\x82\xA0Z");  // a double-byte character cannot be held by one byte
    EXPECT_EQ(lanvex::ReadCharField(page, 1), "");
    page.SetText(1, "\xB1");  // half-width katakana is one byte
    EXPECT_EQ(lanvex::ReadCharField(page, 1), "\xB1");
    // A lone byte that starts no whole character is what the page showed of
    // a command character the block held: it goes back as it came.
    for (const char* lone : {"\x81", "\x80", "\xA0", "\xFD"}) {
        page.SetText(1, lone);
        EXPECT_EQ(lanvex::ReadCharField(page, 1), lone);
    }
}

TEST(FieldOperations, AFieldTheUserGaveATextCodePage932CannotHoldIsNotTaken) {
    FakePageControls page;
    page.SetText(7, "12");
    page.SetText(8, "a");
    page.SetText(9, "b");
    // The result is the control's id, or -1 when every text is held.
    EXPECT_EQ(lanvex::FirstTextNotHeld(page, {7, 8, 9}), -1);
    page.At(9).held = false;
    page.At(8).held = false;
    // Both 8 and 9 fail now, and the one listed first is reported, whichever was marked first.
    EXPECT_EQ(lanvex::FirstTextNotHeld(page, {7, 8, 9}), 8);
    // A number field too, whatever its converted text looks like.
    page.At(7).held = false;
    int16_t value = 99;
    EXPECT_FALSE(lanvex::ReadNumberField(page, 7, value));
    EXPECT_EQ(value, -1);
}

// A part that is missing or not a number becomes -1, and a second slash ends the denominator, so
// "4/160/2" gives 4 and 160. Unlike ReadNumberField, a number too large is held at 32767 and not
// refused.
TEST(FieldOperations, ParseFractionSplitsAtTheFirstSlash) {
    struct Case {
        const char* text;
        int16_t num, den;
    };
    const Case cases[] = {
        {"18/120", 18, 120}, {"18", 18, -1},      {"/120", -1, 120},
        {"0/0", 0, 0},       {"x/y", -1, -1},     {"", -1, -1},
        {"9/240", 9, 240},   {"4/160/2", 4, 160}, {"99999/1", 32767, 1},
    };
    for (const Case& c : cases) {
        int16_t num = 7, den = 7;
        lanvex::ParseFraction(c.text, num, den);
        EXPECT_EQ(num, c.num) << c.text;
        EXPECT_EQ(den, c.den) << c.text;
    }
    EXPECT_EQ(lanvex::FormatFraction(18, 120), "18/120");
    EXPECT_EQ(lanvex::FormatFraction(18, -1), "18");
    // The slash stays when only the numerator is missing, so that the text parses back to -1 and
    // 120.
    EXPECT_EQ(lanvex::FormatFraction(-1, 120), "/120");
    EXPECT_EQ(lanvex::FormatFraction(-1, -1), "");
}

TEST(FieldOperations, ComboTextMatchesExactlyWithCase) {
    FakePageControls page;
    page.AddItem(3, "A4");
    page.AddItem(3, "Letter");
    page.Select(3, 0);
    EXPECT_EQ(lanvex::SelectComboText(page, 3, "letter"), -1);
    EXPECT_EQ(page.Selection(3), 0);  // no match leaves the selection
    // FindComboText only reports the index; the selection stays at 0 until SelectComboText is
    // called with a text that matches.
    EXPECT_EQ(lanvex::FindComboText(page, 3, "Letter"), 1);
    EXPECT_EQ(page.Selection(3), 0);
    EXPECT_EQ(lanvex::SelectComboText(page, 3, "Letter"), 1);
    EXPECT_EQ(page.Text(3), "Letter");
}

// Leading spaces and a sign are accepted and reading stops at the first character that is not a
// digit, so "  -12abc" gives -12. With no number at the start the result is 0, and one beyond 16
// bits is held at the nearer end.
TEST(FieldOperations, LeadingNumberHoldsItsFieldsEnds) {
    EXPECT_EQ(lanvex::LeadingNumber("  -12abc"), -12);
    EXPECT_EQ(lanvex::LeadingNumber("+7"), 7);
    EXPECT_EQ(lanvex::LeadingNumber("abc"), 0);
    EXPECT_EQ(lanvex::LeadingNumber("70000"), 32767);
    EXPECT_EQ(lanvex::LeadingNumber("-70000"), -32768);
}

TEST(ControlHelp, OpensTheHelpFileAtTheControlsHelpNumber) {
    platform::fakes::FakeHelpViewer help;
    lanvex::ShowControlHelp(lanvex::kPaperPageHelp, 713);
    lanvex::ShowControlHelp(lanvex::kWinPageHelp, 511);
    lanvex::ShowControlHelp(lanvex::kWinPageHelp, 527);  // an up-down: not in the table
    lanvex::ShowControlHelp(lanvex::kParameterDialogHelp, 402);
    // Four calls leave two entries, as 527 and 402 open nothing. The number comes from the table
    // and is not a fixed offset from the id: 511 is raised by 8192, but 713 by 8191.
    EXPECT_EQ(help.contexts, (std::vector<int>{8904, 8192 + 511}));
    EXPECT_EQ(help.shown, (std::vector<std::string>{"SUPPORT/QXPRN.CHM", "SUPPORT/QXPRN.CHM"}));
}

TEST(BrowseForFile, StartsOnTheGivenFileAndReturnsTheChoice) {
    kit_test::TempDir dir;
    // The file has to exist for its name to be offered; missing.dat below shows that otherwise
    // only the folder is passed on.
    kit_test::WriteFile(dir.File("a.dat"), "x");
    platform::fakes::FakeFileChooser chooser;
    chooser.answers = {dir.File("b.dat")};
    const lanvex::FileFilter filters[] = {{"外字ﾌｧｲﾙ(*.dat)", "*.dat"}, {"*.*", "*.*"}};
    std::string path = dir.File("a.dat");
    EXPECT_EQ(lanvex::BrowseForFile(path, "*.dat", filters, false), 1);
    EXPECT_EQ(path, dir.File("b.dat"));
    ASSERT_EQ(chooser.requests.size(), 1u);
    const platform::FileRequest& r = chooser.requests[0];
    EXPECT_EQ(r.directory, dir.path().string());
    EXPECT_EQ(r.fileName, "a.dat");
    EXPECT_EQ(r.filters.size(), 2u);
    EXPECT_FALSE(r.promptToCreate);

    // A folder, or a path that names nothing, gives the folder part only.
    path = dir.path().string() + "/sub/../";
    chooser.answers = {std::nullopt};
    EXPECT_EQ(lanvex::BrowseForFile(path, "*.dat", filters, false), 0);
    EXPECT_EQ(path, "");  // cancelled: empty
    EXPECT_EQ(chooser.requests[1].directory, dir.path().string() + "/");
    EXPECT_EQ(chooser.requests[1].fileName, "");
    path = dir.File("missing.dat");
    lanvex::BrowseForFile(path, "*.dat", filters, false);
    EXPECT_EQ(chooser.requests[2].directory, dir.path().string());
    EXPECT_EQ(chooser.requests[2].fileName, "");
}

// A choice that cannot be converted ends like a cancelled one: the result is 0 and the old path is
// emptied, not kept.
TEST(BrowseForFile, RefusesAPathCodePage932CannotHold) {
    platform::fakes::FakeFileChooser chooser;
    chooser.answers = {std::string("/tmp/\xF0\x9F\x98\x80.dat")};  // an emoji
    std::string path = "old";
    EXPECT_EQ(lanvex::BrowseForFile(path, "", {}, false), 0);
    EXPECT_EQ(path, "");
}

}  // namespace
