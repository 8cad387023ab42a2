/*
 * Checks how the paper-layout state travels between style keys, a parameter block and the page's
 * controls, using fake controls, profile files and printers held in memory. A full round loads a
 * block into the state, fills the page from it, changes controls as a user would, reads the page
 * back and stores the state into a block. The steps share one process-wide state, PaperPage(), so
 * the order of calls matters, and a step sees what the one before it left. The printers are
 * reached through another global pointer, set by platform::SetPrinters, which has to be cleared
 * before the printers it points at are destroyed. Fixtures therefore reset the state when they are
 * built, and those that install printers take them out again when they end.
 */
#include "plugin/pages/PaperPage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <span>

#include "platform/CodePage.h"
#include "platform/PrinterSystem.h"
#include "platform/fakes/MemoryProfileFiles.h"
#include "plugin/pages/FieldOperations.h"
#include "plugin/pages/HelpTables.h"
#include "tests/plugin/FakePageControls.h"

namespace {

using lanvex::PaperPage;
using lanvex::PaperPageState;
using lanvex_test::FakePageControls;
using platform::PaperInfo;

// Turns a UTF-8 literal into code page 932 bytes, the form in which item texts, captions and block
// names are compared here. Sizes taken from the result count bytes, so a double-byte character
// counts as two.
std::string Sj(const char* utf8) {
    return platform::Utf8ToCp932(utf8);
}

// Both placeholders stand at index 0 of their lists, ahead of what the printer offers. Choosing
// one means no code at all, which the store writes as -1.
const std::string kCurrentPaper = Sj(lanvex::kCurrentPaperItem);
const std::string kCurrentBin = Sj(lanvex::kCurrentBinItem);

// The paper fields of a block as the parameter library hands them out
// before anything set them: all -1, no name.
PrintParameterBlock UnsetBlock() {
    PrintParameterBlock b;
    // UserDef is -1 here as well, and a load takes that as a ticked user size. A test that wants a
    // listed paper must set it to 0, or let a store write it, before filling the page.
    for (auto f : {ppb::PaperSize, ppb::UserLength, ppb::UserWidth, ppb::Orientation, ppb::Bin,
                   ppb::Copy, ppb::UserDef}) {
        b.Set(f, -1);
    }
    // Margin is one field with several elements, so it needs the form of Set that takes an index.
    for (std::size_t i = 0; i < 4; ++i) {
        b.Set(ppb::Margin, i, -1);
    }
    return b;
}

// The state belongs to the process, not to a test, so values left by one test would otherwise
// reach the next. The two names are cleared here by hand, which holds whatever the defaults do
// with them.
void ResetState() {
    lanvex::ApplyPaperPageDefaults();
    PaperPage().PaperName.clear();
    PaperPage().BinName.clear();
}

// ---- style keys --------------------------------------------------------

class PaperStyleKeys : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the reset happens once per test.
    // Within a test the state carries over from one Read to the next.
    PaperStyleKeys() { ResetState(); }
    // Replaces the whole profile with one section made of the given lines and reads it. The result
    // refers to the shared state, so a later Read changes what an earlier reference shows.
    const PaperPageState& Read(const std::string& lines) {
        files.files["s.ini"] = "[S]\n" + lines;
        lanvex::ReadPaperStyleKeys("s.ini", "S");
        return PaperPage();
    }
    // ReadPaperStyleKeys is given a file name and no file object, so this member has to be alive
    // whenever it runs.
    platform::fakes::MemoryProfileFiles files;
};

// A known name is matched without regard to case and as a whole, and other text falls back to its
// leading number. "a4" gives 9, but "A4 210x297mm" is no known name and starts with a letter, so
// it gives 0, while "  -7 mm" gives -7. Orientation has no such fallback: "2" gives 0, and so does
// "Landscape", because the known word is "land".
TEST_F(PaperStyleKeys, NamesGiveTheirCodesAndOtherTextsTheirLeadingNumber) {
    using Field = int16_t PaperPageState::*;
    struct Case {
        const char* line;
        // A pointer to the member that the line should change, so that one table can cover keys
        // that land in different fields.
        Field field;
        int16_t expected;
    };
    const Case cases[] = {
        {"PaperSize=a4", &PaperPageState::PaperSize, 9},
        {"PaperSize=9", &PaperPageState::PaperSize, 9},
        {"PaperSize=USER", &PaperPageState::PaperSize, 256},
        {"PaperSize=A4 210x297mm", &PaperPageState::PaperSize, 0},
        {"PaperSize=  -7 mm", &PaperPageState::PaperSize, -7},
        {"Orientation=land", &PaperPageState::Orientation, 2},
        {"Orientation=Port", &PaperPageState::Orientation, 1},
        {"Orientation=Landscape", &PaperPageState::Orientation, 0},
        {"Orientation=2", &PaperPageState::Orientation, 0},
        {"Bin=onlyone", &PaperPageState::Bin, 1},
        {"Bin=CASSETTE", &PaperPageState::Bin, 14},
        {"Bin=14", &PaperPageState::Bin, 14},
        {"Bin=Tray 2", &PaperPageState::Bin, 0},
        {"Copy=3 copies", &PaperPageState::Copy, 3},
        {"Copy=many", &PaperPageState::Copy, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(std::string(c.line) + "\n").*c.field, c.expected) << c.line;
    }
}

// The text may be longer than the letter, as "Yes" sets the flag, but it has to begin with the
// capital.
TEST_F(PaperStyleKeys, OnlyAnUpperCaseYChoosesByNameOrAUserSize) {
    EXPECT_EQ(Read("PaperSizeName=y\nUserDef=y\n").PaperSizeName, 0);
    EXPECT_EQ(PaperPage().UserDef, 0);
    EXPECT_EQ(Read("PaperSizeName=Y\nUserDef=Yes\n").PaperSizeName, 1);
    EXPECT_EQ(PaperPage().UserDef, 1);
}

// The length comes before the X and the width after it. A missing number on either side gives 0
// for that side, and without a capital X both are 0, even though the text begins with a usable
// 2100.
TEST_F(PaperStyleKeys, UserSizeIsLengthUpperCaseXWidth) {
    struct Case {
        const char* text;
        int16_t length, width;
    };
    const Case cases[] = {
        {"2100X2970", 2100, 2970},
        {"2100x2970", 0, 0},  // a lower-case x does not separate
        {"X2970", 0, 2970},
        {"2100X", 2100, 0},
    };
    for (const Case& c : cases) {
        const PaperPageState& s = Read(std::string("UserSize=") + c.text + "\n");
        EXPECT_EQ(s.UserLength, c.length) << c.text;
        EXPECT_EQ(s.UserWidth, c.width) << c.text;
    }
}

TEST_F(PaperStyleKeys, MarginIsTopLeftBottomRightAndNeverReadsPastItsText) {
    struct Case {
        const char* text;
        int32_t on;
        int16_t top, left, bottom, right;
    };
    // In "10XX20X30X40", 10 is the top and X20X30X40 remains. Its first character is not looked at
    // as a separator, so the left is read from text that begins with X and becomes 0, and the 20
    // is lost. The next X leaves 30 for the bottom and 40 for the right. A capital X anywhere
    // turns the margins on, while values that are not reached stay at -1.
    const Case cases[] = {
        {"100X200X300X400", 1, 100, 200, 300, 400},
        {"100", 0, -1, -1, -1, -1},
        {"100X200", 1, 100, -1, -1, -1},  // the number after the only separator is unused
        {"10XX20X30X40", 1, 10, 0, 30,
         40},                      // later separators are looked for from the 2nd character
        {"1X", 1, 1, -1, -1, -1},  // nothing left after the separator
        {"X", 1, 0, -1, -1, -1},
        {"1X2X", 1, 1, 2, -1, -1},
        {"1XX", 1, 1, -1, -1, -1},
        {"1x2x3x4", 0, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        // Each read works on the state left by the previous case. The row "100" expects -1 in all
        // four values just after a row that set them to 100, 200, 300 and 400, so a read has to
        // set them afresh.
        const PaperPageState& s = Read(std::string("Margin=") + c.text + "\n");
        EXPECT_EQ(s.MarginOn, c.on) << c.text;
        EXPECT_EQ(s.MarginTop, c.top) << c.text;
        EXPECT_EQ(s.MarginLeft, c.left) << c.text;
        EXPECT_EQ(s.MarginBottom, c.bottom) << c.text;
        EXPECT_EQ(s.MarginRight, c.right) << c.text;
    }
}

TEST_F(PaperStyleKeys, AStyleWithoutPaperKeysStoresEveryPaperFieldUnset) {
    // A style call: defaults, a load completed from no printer, the keys
    // of a section without paper keys, the store.
    platform::ListedPrinterSystem none;
    // With an empty printer name and no printers to ask, the load has no default to turn to and
    // completes nothing.
    platform::SetPrinters(&none);
    PrintParameterBlock block;
    // Each byte starts as 0x5A, so a field that the store skipped would read as neither -1 nor 0
    // and fail the checks below.
    std::memset(block.data(), 0x5A, block.size());
    lanvex::ApplyPaperPageDefaults();
    std::string printer;
    lanvex::LoadPaperPage(printer, block);
    // The load has just taken the block's values into the state, such as a paper code of 0x5A5A.
    // Reading a section without paper keys has to replace them with values that the store writes
    // as unset.
    Read("Other=1\n");
    lanvex::StorePaperPage(block);
    // The printer system is a local of this test, so the global pointer must be cleared before the
    // test returns. The checks above this point are not ASSERTs, so nothing can leave early and
    // skip it.
    platform::SetPrinters(nullptr);

    for (auto f :
         {ppb::PaperSize, ppb::Bin, ppb::Orientation, ppb::Copy, ppb::UserLength, ppb::UserWidth}) {
        EXPECT_EQ(block.Get(f), -1) << f.offset;
    }
    EXPECT_EQ(block.Get(ppb::PaperSizeName), 0);
    EXPECT_EQ(block.Get(ppb::UserDef), 0);
    // The whole slot has to be zero, not just its first byte. A store with a chosen name behaves
    // differently and leaves the bytes after the terminator as they were.
    EXPECT_EQ(block.Bytes(ppb::PaperName.offset, ppb::PaperName.size),
              std::string(ppb::PaperName.size, '\0'));
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(block.Get(ppb::Margin, i), -1) << i;
    }
}

TEST_F(PaperStyleKeys, AStyleCanChooseAPaperByTheDriversName) {
    // The same text without PaperSizeName=Y would be read as a code and give 0. With the flag it
    // is kept as a name, and the code is stored as -1.
    Read("PaperSize=A4 210x297mm\nPaperSizeName=Y\n");
    PrintParameterBlock block = UnsetBlock();
    lanvex::StorePaperPage(block);
    EXPECT_EQ(block.Get(ppb::PaperSizeName), 1);
    EXPECT_EQ(block.Text(ppb::PaperName), "A4 210x297mm");
    EXPECT_EQ(block.Get(ppb::PaperSize), -1);
}

// ---- the page's tables ---------------------------------------------------

TEST(PaperPageTables, KeysCaptionsTemplateAndHelpAgree) {
    std::set<std::string> keys;
    for (const lanvex::StyleKeyEntry& row : lanvex::PaperStyleKeys) {
        // insert reports false for a key that is already in the set, so this fails on the second
        // of two equal keys.
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        // The 20 is a size in code page 932 bytes, so a caption has to be padded by bytes and not
        // by characters.
        EXPECT_EQ(Sj(row.caption).size(), 20u) << row.key;
    }
    std::set<int> ids;
    const auto& controls = lanvex::kPaperPageControls;
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        const lanvex::ControlTemplate& c = controls[i];
        // Controls with a negative id may share it. The others need ids of their own, because the
        // handlers and the help table find a control by its id.
        if (c.id >= 0) {
            EXPECT_TRUE(ids.insert(c.id).second) << c.id;
        }
        if (c.kind == lanvex::ControlKind::UpDown) {
            // Stops the test before controls[i - 1] would read ahead of the table's first entry.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(controls[i - 1].id, c.buddy) << c.id;  // right after its buddy
        }
    }
    for (const lanvex::HelpIdPair& row : lanvex::kPaperPageHelp) {
        // A help row must name a control that the template really has. The reverse is not asked
        // for: a control may go without help.
        EXPECT_TRUE(ids.count(row.controlId)) << row.controlId;
    }
    EXPECT_EQ(lanvex::kPaperPageOperations.kind, lanvex::kPaperPage);
}

// ---- load and store ------------------------------------------------------

class PaperLoadStore : public ::testing::Test {
protected:
    PaperLoadStore() {
        ResetState();
        printers.printers = {{"P1", "Acme Laser", "ipp://host/printers/p1", ""}};
        printers.defaultPrinter = "P1";
        // In order: paper 256, orientation 2, 3 copies, bin 7, length 2970 and width 2100. The
        // values all differ, so a load that mixed up two fields would show.
        printers.details["P1"].settings = platform::PrinterSettings{256, 2, 3, 7, 2970, 2100};
        platform::SetPrinters(&printers);
    }
    // This body runs before the member printers is destroyed, so the global pointer does not
    // outlive the object it points at.
    ~PaperLoadStore() override { platform::SetPrinters(nullptr); }
    platform::ListedPrinterSystem printers;
};

TEST_F(PaperLoadStore, LoadCompletesOnlyUnsetValuesFromTheDefaultPrinter) {
    // An empty name asks for the default printer, and the load writes the name it found back into
    // this string.
    std::string printer;
    lanvex::LoadPaperPage(printer, UnsetBlock());
    EXPECT_EQ(printer, "P1");
    const PaperPageState& s = PaperPage();
    EXPECT_EQ(s.PaperSize, 256);
    EXPECT_EQ(s.Orientation, 2);
    EXPECT_EQ(s.Copy, 3);
    EXPECT_EQ(s.Bin, 7);
    EXPECT_EQ(s.UserLength, 2970);
    EXPECT_EQ(s.UserWidth, 2100);

    // The length is given and the width is not, so the length stays 1000 and the width alone is
    // completed from the printer as 2100.
    PrintParameterBlock given = UnsetBlock();
    given.Set(ppb::PaperSize, 256);
    given.Set(ppb::UserLength, 1000);
    given.Set(ppb::Orientation, 1);
    // Zero copies is a value that was given, not a missing one, so the printer's 3 must not
    // replace it. The load treats -1 alone as unset here.
    given.Set(ppb::Copy, 0);
    given.Set(ppb::Bin, 14);
    lanvex::LoadPaperPage(printer, given);
    EXPECT_EQ(s.PaperSize, 256);
    EXPECT_EQ(s.UserLength, 1000);
    EXPECT_EQ(s.UserWidth, 2100);
    EXPECT_EQ(s.Orientation, 1);
    EXPECT_EQ(s.Copy, 0);
    EXPECT_EQ(s.Bin, 14);
}

TEST_F(PaperLoadStore, ADefaultEntryWithoutItsPortStillNamesThePrinter) {
    // Too short for the dialog's fill, enough for the load.
    printers.printers[0].port.clear();
    std::string printer;
    lanvex::LoadPaperPage(printer, UnsetBlock());
    EXPECT_EQ(printer, "P1");
    EXPECT_EQ(PaperPage().Copy, 3);
}

TEST_F(PaperLoadStore, APaperChosenByNameKeepsItsUnsetCode) {
    PrintParameterBlock given = UnsetBlock();
    given.Set(ppb::PaperSizeName, 1);
    given.SetText(ppb::PaperName, "Poster");
    std::string printer = "P1";
    lanvex::LoadPaperPage(printer, given);
    // Completing the code with the printer's 256 would give the named paper a code that is not its
    // own. The load does not look the name up either, as this printer has no paper list.
    EXPECT_EQ(PaperPage().PaperSize, -1);
    EXPECT_EQ(PaperPage().PaperSizeName, 1);
    EXPECT_EQ(PaperPage().PaperName, "Poster");
    EXPECT_EQ(PaperPage().Orientation, 2);  // the rest is completed all the same
}

TEST_F(PaperLoadStore, WithoutAPrinterToAskTheBlocksValuesStay) {
    for (int variant = 0; variant < 3; ++variant) {
        std::string printer;
        if (variant == 0) {
            printers.defaultPrinter.reset();
        } else if (variant == 1) {
            printer = "Gone";
        } else {
            printers.details["P1"].settings.reset();
        }
        lanvex::LoadPaperPage(printer, UnsetBlock());
        EXPECT_EQ(PaperPage().PaperSize, -1) << variant;
        EXPECT_EQ(PaperPage().Orientation, -1) << variant;
        EXPECT_EQ(PaperPage().Copy, -1) << variant;
        EXPECT_EQ(PaperPage().Bin, -1) << variant;
        if (variant == 0) {
            // With no default printer there is no name to write back, so the string stays empty.
            EXPECT_EQ(printer, "");
        }
    }
}

TEST_F(PaperLoadStore, LoadTakesMarginsAndUserSizesOnlyWhenTheBlockGivesThem) {
    // Values placed in the state beforehand, so that what the load leaves alone can be told from
    // what it takes.
    PaperPageState& s = PaperPage();
    s.MarginOn = 1;
    s.MarginTop = 5;
    s.UserLength = 111;
    s.UserWidth = 222;
    PrintParameterBlock given = UnsetBlock();
    given.Set(ppb::PaperSize, 9);
    given.Set(ppb::UserDef, 0);
    given.Set(ppb::UserLength, 500);
    given.Set(ppb::UserWidth, 0);  // one size of 0 and paper 9: not a user size
    std::string printer = "P1";
    lanvex::LoadPaperPage(printer, given);
    EXPECT_EQ(s.MarginOn, 1);
    EXPECT_EQ(s.MarginTop, 5);
    EXPECT_EQ(s.UserLength, 111);
    EXPECT_EQ(s.UserWidth, 222);

    // Now both sizes are nonzero, so they are taken as a pair even though the paper is still 9 and
    // UserDef is 0. Before this, the 0 width kept the 500 length out as well.
    given.Set(ppb::UserWidth, 600);
    given.Set(ppb::Margin, ppb::kMarginLeft, 20);
    given.Set(ppb::Margin, ppb::kMarginTop, 0x10000 + 10);  // the low 16 bits count
    given.Set(ppb::Margin, ppb::kMarginRight, 40);
    given.Set(ppb::Margin, ppb::kMarginBottom, 30);
    // Switched off first, so that the 1 expected below can come only from the load finding margins
    // in the block.
    s.MarginOn = 0;
    lanvex::LoadPaperPage(printer, given);
    EXPECT_EQ(s.UserLength, 500);
    EXPECT_EQ(s.UserWidth, 600);
    EXPECT_EQ(s.MarginOn, 1);
    EXPECT_EQ(s.MarginTop, 10);
    EXPECT_EQ(s.MarginLeft, 20);
    EXPECT_EQ(s.MarginBottom, 30);
    EXPECT_EQ(s.MarginRight, 40);
}

TEST_F(PaperLoadStore, StoreTurnsZeroIntoUnsetAndWritesMarginsInBlockOrder) {
    PaperPageState& s = PaperPage();
    // A value other than 0 or 1 shows that the store writes the flag as 1 and does not copy the
    // number.
    s.UserDef = 5;
    s.MarginOn = 1;
    s.MarginTop = 10;
    // The state keeps its margins as separate members, while the block holds them by index. Four
    // different values show that each one reaches its own index.
    s.MarginLeft = 20;
    s.MarginBottom = 30;
    s.MarginRight = 40;
    PrintParameterBlock block;
    lanvex::StorePaperPage(block);
    for (auto f :
         {ppb::PaperSize, ppb::Bin, ppb::Orientation, ppb::Copy, ppb::UserLength, ppb::UserWidth}) {
        EXPECT_EQ(block.Get(f), -1) << f.offset;
    }
    EXPECT_EQ(s.PaperSize, -1);  // the state itself holds -1 now
    EXPECT_EQ(s.Copy, -1);
    EXPECT_EQ(block.Get(ppb::UserDef), 1);
    EXPECT_EQ(block.Get(ppb::Margin, ppb::kMarginLeft), 20);
    EXPECT_EQ(block.Get(ppb::Margin, ppb::kMarginTop), 10);
    EXPECT_EQ(block.Get(ppb::Margin, ppb::kMarginRight), 40);
    EXPECT_EQ(block.Get(ppb::Margin, ppb::kMarginBottom), 30);
}

TEST_F(PaperLoadStore, StoreWritesAChosenNameWithItsTerminatorOnly) {
    PaperPageState& s = PaperPage();
    s.PaperSizeName = 1;
    // The code of a paper chosen by name is dropped, both in the block and in the state, because
    // another paper may share it.
    s.PaperSize = 257;
    s.PaperName = "Poster";
    PrintParameterBlock block;
    std::memset(block.data() + ppb::PaperName.offset, 'Z', ppb::PaperName.size);
    lanvex::StorePaperPage(block);
    EXPECT_EQ(block.Get(ppb::PaperSizeName), 1);
    EXPECT_EQ(block.Get(ppb::PaperSize), -1);
    EXPECT_EQ(s.PaperSize, -1);
    // "Poster" and its terminator take 7 bytes, and the eighth is still the Z from the fill. The
    // length is passed to string_view because a plain C string would end at the zero byte and
    // leave the Z out of the comparison.
    EXPECT_EQ(block.Bytes(ppb::PaperName.offset, 8), std::string_view("Poster\0Z", 8));
}

// ---- the page against printers -------------------------------------------

class PaperPageFixture : public ::testing::Test {
protected:
    // The printers are put in place before CreatePaperPage runs. The lists are still empty at that
    // point and are filled by FillPaperPage in each test, so a test may change a printer's
    // capabilities first.
    PaperPageFixture() : page(lanvex::kPaperPageTemplate) {
        ResetState();
        printers.printers = {
            {"P1", "Acme Laser", "ipp://host/printers/p1", ""},
            {"P2", "Acme Laser", "ipp://host/printers/p2", ""},
            {"P3", "Acme Laser", "ipp://host/printers/p3", ""},
            {"Bare", "Acme Mini", "usb://Acme/Mini", ""},
            {"NoPort", "Acme Laser", "", ""},
        };
        platform::PrinterCapabilities& p1 = printers.details["P1"].capabilities;
        // Two papers share code 257, so a lookup by code finds the first of them and only the name
        // can tell them apart. Code 256 is the user size, which opens the length and width edits.
        p1.papers = std::vector<PaperInfo>{{"A4", 9},
                                           {"B5", 13},
                                           {Sj("ユーザ定義"), 256},
                                           {Sj("ポスター"), 257},
                                           {Sj("封筒"), 257}};
        p1.sources = std::vector<PaperInfo>{{Sj("自動選択"), 7}, {Sj("上段トレイ"), 1}};
        p1.maxCopies = 99;
        // An extent gives the width first and then the length, so widths run from 900 to 3000 and
        // lengths from 1400 to 4300.
        p1.minExtent = platform::PaperExtent{900, 1400};
        p1.maxExtent = platform::PaperExtent{3000, 4300};
        // Another printer that gives the same code to two papers, in the
        // other order, and one that lacks the second.
        printers.details["P2"].capabilities.papers =
            std::vector<PaperInfo>{{Sj("ポスター"), 257}, {"A4", 9}, {Sj("封筒"), 257}};
        printers.details["P3"].capabilities.papers = std::vector<PaperInfo>{{"A4", 9}};
        printers.details["Bare"].capabilities.papers = std::vector<PaperInfo>{{"A4", 9}};
        // An empty list says that the printer answered and has no sources, while an absent one
        // says that it could not tell. The page treats both alike.
        printers.details["Bare"].capabilities.sources = std::vector<PaperInfo>{};
        platform::SetPrinters(&printers);
        // PaperPageCommand takes no printer name, so the printer the dialog works for is kept in
        // this global. The destructor empties it for the next test.
        lanvex::DialogPrinterName() = "P1";
        lanvex::CreatePaperPage(page);
    }
    ~PaperPageFixture() override {
        platform::SetPrinters(nullptr);
        lanvex::DialogPrinterName().clear();
    }

    // Moves the selection first and then notifies, since the handler takes the choice from the
    // list. The ASSERT leaves only this helper, so a text that is not found is reported while the
    // calling test runs on.
    void Choose(int list, const std::string& text) {
        const int index = lanvex::FindComboText(page, list, text);
        ASSERT_GE(index, 0) << text;
        page.Select(list, index);
        lanvex::PaperPageCommand(page, list, lanvex::Notification::SelEndOk);
    }
    // The new check mark has to be in place before the notification, because the handler reads it
    // from the control.
    void Click(int id, bool checked) {
        page.SetChecked(id, checked);
        lanvex::PaperPageCommand(page, id, lanvex::Notification::Clicked);
    }
    std::string Selected(int list) const {
        const int i = page.Selection(list);
        return i < 0 ? std::string("<none>") : page.ItemText(list, i);
    }
    // The result is 0 for success, -1 when the printer cannot be asked, -3 for text that is not a
    // number the field can hold, and -4 for a number outside the printer's limits. The focus is
    // cleared first, so that an edit named by an earlier failure cannot pass for this one's.
    int Read(const std::string& printer = "P1") {
        focus = 0;
        return lanvex::ReadPaperPage(page, printer, focus);
    }

    // A user length and width typed into their edits, and what the read
    // gives for them: its result, and on failure the edit it focuses.
    struct UserSizeCase {
        const char* length;
        const char* width;
        int result;
        int focus;
    };
    void ExpectUserSizeReads(std::span<const UserSizeCase> cases) {
        for (const UserSizeCase& c : cases) {
            page.SetText(lanvex::kLengthEdit, c.length);
            page.SetText(lanvex::kWidthEdit, c.width);
            EXPECT_EQ(Read(), c.result) << c.length << " " << c.width;
            // A successful read names no edit, so the 0 in those rows only fills the column and is
            // not compared.
            if (c.result != 0) {
                EXPECT_EQ(focus, c.focus) << c.length << " " << c.width;
            }
        }
    }

    platform::ListedPrinterSystem printers;
    FakePageControls page;
    int focus = 0;
};

TEST_F(PaperPageFixture, FillListsThePrintersPapersAndSourcesInItsOrder) {
    PaperPageState& s = PaperPage();
    ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
    EXPECT_EQ(page.Items(lanvex::kPaperList),
              (std::vector<std::string>{kCurrentPaper, "A4", "B5", Sj("ユーザ定義"), Sj("ポスター"),
                                        Sj("封筒")}));
    EXPECT_EQ(page.Items(lanvex::kBinList),
              (std::vector<std::string>{kCurrentBin, Sj("自動選択"), Sj("上段トレイ")}));
    EXPECT_EQ(Selected(lanvex::kPaperList), kCurrentPaper);
    EXPECT_EQ(Selected(lanvex::kBinList), kCurrentBin);
    EXPECT_EQ(page.At(lanvex::kCopiesUpDown).low, 0);
    EXPECT_EQ(page.At(lanvex::kCopiesUpDown).high, 99);
    EXPECT_TRUE(page.Checked(lanvex::kOrientCurrent));
    EXPECT_EQ(page.Text(lanvex::kCopiesEdit), "");
    EXPECT_FALSE(page.Enabled(lanvex::kLengthEdit));
    EXPECT_FALSE(page.Enabled(lanvex::kMarginTopEdit));

    s.PaperSize = 13;
    s.Bin = 1;
    s.Orientation = 2;
    s.Copy = 5;
    s.MarginOn = 1;
    s.MarginTop = 10;
    // A margin of -1 shows as an empty edit, whereas 0 is a length like any other and shows as
    // "0".
    s.MarginLeft = -1;
    s.MarginBottom = 0;
    s.MarginRight = 40;
    ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
    EXPECT_EQ(page.ItemCount(lanvex::kPaperList), 6);  // emptied before it is filled again
    EXPECT_EQ(Selected(lanvex::kPaperList), "B5");
    EXPECT_EQ(Selected(lanvex::kBinList), Sj("上段トレイ"));
    EXPECT_TRUE(page.Checked(lanvex::kOrientLandscape));
    EXPECT_FALSE(page.Checked(lanvex::kOrientCurrent));
    EXPECT_EQ(page.Text(lanvex::kCopiesEdit), "5");
    EXPECT_TRUE(page.Checked(lanvex::kMarginCheck));
    EXPECT_TRUE(page.Enabled(lanvex::kMarginTopEdit));
    EXPECT_EQ(page.Text(lanvex::kMarginTopEdit), "10");
    EXPECT_EQ(page.Text(lanvex::kMarginLeftEdit), "");
    EXPECT_EQ(page.Text(lanvex::kMarginBottomEdit), "0");
    EXPECT_EQ(page.Text(lanvex::kMarginRightEdit), "40");

    s.Orientation = -1;  // after a store: no orientation button is ticked
    ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
    // The loop depends on the orientation ids following one another without a gap. The same holds
    // for the margin edits further down.
    for (int id = lanvex::kOrientCurrent; id <= lanvex::kOrientLandscape; ++id) {
        EXPECT_FALSE(page.Checked(id)) << id;
    }
}

TEST_F(PaperPageFixture, ThePrintersOwnChoicesStoreUnset) {
    ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
    // B5 is chosen first so that the placeholder has a code of 13 to undo. Choosing only the
    // placeholder would pass even if its handler did nothing.
    Choose(lanvex::kPaperList, "B5");
    Choose(lanvex::kPaperList, kCurrentPaper);
    page.Select(lanvex::kBinList, 0);
    ASSERT_EQ(Read(), 0);
    PrintParameterBlock block;
    lanvex::StorePaperPage(block);
    EXPECT_EQ(block.Get(ppb::PaperSize), -1);
    EXPECT_EQ(block.Get(ppb::Bin), -1);
    EXPECT_EQ(block.Get(ppb::Copy), -1);  // an empty copies edit

    // The store above left the state's codes at -1, and the page has not been filled again. The
    // new choices have to replace those values on their own.
    Choose(lanvex::kPaperList, "B5");
    Choose(lanvex::kBinList, Sj("自動選択"));
    ASSERT_EQ(Read(), 0);
    lanvex::StorePaperPage(block);
    EXPECT_EQ(block.Get(ppb::PaperSize), 13);
    EXPECT_EQ(block.Get(ppb::Bin), 7);
}

TEST_F(PaperPageFixture, APaperChosenByNameIsFoundAgainEvenWhenItSharesItsCode) {
    ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
    Click(lanvex::kPaperByNameCheck, true);
    // Choosing by name and giving a user size exclude each other, so ticking one box disables the
    // other.
    EXPECT_FALSE(page.Enabled(lanvex::kUserDefCheck));
    Choose(lanvex::kPaperList, Sj("封筒"));
    ASSERT_EQ(Read(), 0);
    PrintParameterBlock block = UnsetBlock();
    lanvex::StorePaperPage(block);
    EXPECT_EQ(block.Get(ppb::PaperSizeName), 1);
    EXPECT_EQ(block.Text(ppb::PaperName), Sj("封筒"));
    EXPECT_EQ(block.Get(ppb::PaperSize), -1);

    // The same name on another printer whose first paper of that code is
    // another one: the name, not the code, decides.
    std::string printer = "P2";
    lanvex::LoadPaperPage(printer, block);
    ASSERT_EQ(lanvex::FillPaperPage(page, "P2"), 0);
    // On this printer, code 257 belongs first to a different paper, at the top of its list.
    // Selecting by code would show that one.
    EXPECT_EQ(Selected(lanvex::kPaperList), Sj("封筒"));
    EXPECT_TRUE(page.Checked(lanvex::kPaperByNameCheck));
    ASSERT_EQ(Read("P2"), 0);
    lanvex::StorePaperPage(block);
    EXPECT_EQ(block.Text(ppb::PaperName), Sj("封筒"));

    // A printer that does not list it shows no selection, and registering
    // it untouched gives the name back rather than an empty one.
    printer = "P3";
    lanvex::LoadPaperPage(printer, block);
    ASSERT_EQ(lanvex::FillPaperPage(page, "P3"), 0);
    EXPECT_EQ(page.Selection(lanvex::kPaperList), -1);
    ASSERT_EQ(Read("P3"), 0);
    lanvex::StorePaperPage(block);
    EXPECT_EQ(block.Get(ppb::PaperSizeName), 1);
    EXPECT_EQ(block.Text(ppb::PaperName), Sj("封筒"));
}

TEST_F(PaperPageFixture, ThePlaceholderStoresThePrintersCurrentSizeWithoutAName) {
    // Whether 720 was ticked by the user or came ticked with a paper
    // chosen by name: the placeholder names no paper.
    for (bool fromBlock : {false, true}) {
        PrintParameterBlock block = UnsetBlock();
        // Left at -1, the flag would open the page as a user size with the paper list disabled.
        block.Set(ppb::UserDef, 0);
        if (fromBlock) {
            block.Set(ppb::PaperSizeName, 1);
            block.SetText(ppb::PaperName, "B5");
        }
        std::string printer = "P1";
        lanvex::LoadPaperPage(printer, block);
        ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
        Click(lanvex::kPaperByNameCheck, true);
        Choose(lanvex::kPaperList, kCurrentPaper);
        ASSERT_EQ(Read(), 0);
        // Filled after the read, so the zeros expected below must be written by the store itself.
        std::memset(block.data() + ppb::PaperName.offset, 'Z', ppb::PaperName.size);
        lanvex::StorePaperPage(block);
        // The box is still ticked at this point, but the placeholder gives no name to go with it,
        // so the flag has to be stored as 0.
        EXPECT_EQ(block.Get(ppb::PaperSizeName), 0) << fromBlock;
        EXPECT_EQ(block.Get(ppb::PaperSize), -1) << fromBlock;
        EXPECT_EQ(block.Bytes(ppb::PaperName.offset, ppb::PaperName.size),
                  std::string(ppb::PaperName.size, '\0'))
            << fromBlock;
    }
}

TEST_F(PaperPageFixture, AfterAUserSizeTheDefaultsLetAPaperBeChosenAgain) {
    platform::fakes::MemoryProfileFiles files;
    files.files["s.ini"] = "[S]\nUserDef=Y\nUserSize=2000X1000\n";
    lanvex::ReadPaperStyleKeys("s.ini", "S");
    ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
    EXPECT_FALSE(page.Enabled(lanvex::kPaperList));
    EXPECT_FALSE(page.Enabled(lanvex::kPaperByNameCheck));

    // The defaults change the state and are given no page, so the controls stay disabled until the
    // next fill.
    lanvex::ApplyPaperPageDefaults();
    ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
    EXPECT_TRUE(page.Enabled(lanvex::kPaperList));
    EXPECT_TRUE(page.Enabled(lanvex::kPaperByNameCheck));
    EXPECT_FALSE(page.Enabled(lanvex::kLengthEdit));
    EXPECT_FALSE(page.Checked(lanvex::kUserDefCheck));
}

TEST_F(PaperPageFixture, CopiesAreCheckedAgainstThePrintersLimit) {
    struct Case {
        std::optional<int> limit;
        const char* text;
        int result;
        int16_t copy;
    };
    // A limit of 0 and a limit the printer does not give both allow a single copy, so "1" passes
    // and "2" gives -4. An empty edit counts as 0. "40000" fails with -3 and not -4, because it
    // does not fit the 16-bit field whatever the limit is.
    const Case cases[] = {
        {99, "99", 0, 99}, {99, "100", -4, 100},  {0, "0", 0, 0},   {0, "1", 0, 1},
        {0, "2", -4, 2},   {{}, "1", 0, 1},       {{}, "2", -4, 2}, {99, "1x", -3, -1},
        {99, "", 0, 0},    {99, "40000", -3, -1},
    };
    for (const Case& c : cases) {
        printers.details["P1"].capabilities.maxCopies = c.limit;
        ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
        page.SetText(lanvex::kCopiesEdit, c.text);
        EXPECT_EQ(Read(), c.result) << c.text;
        // A number over the limit stays in the state even though the read fails, as 100 does
        // against 99. Text that gives no usable number leaves -1 instead.
        EXPECT_EQ(PaperPage().Copy, c.copy) << c.text;
        if (c.result != 0) {
            EXPECT_EQ(focus, lanvex::kCopiesEdit) << c.text;
        }
    }
}

TEST_F(PaperPageFixture, AUserSizeLiesWithinThePrintersExtents) {
    ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
    Choose(lanvex::kPaperList, Sj("ユーザ定義"));
    EXPECT_TRUE(page.Enabled(lanvex::kLengthEdit));
    EXPECT_TRUE(page.Enabled(lanvex::kWidthEdit));
    EXPECT_EQ(page.At(lanvex::kLengthUpDown).low, 1400);
    EXPECT_EQ(page.At(lanvex::kLengthUpDown).high, 4300);
    EXPECT_EQ(page.At(lanvex::kWidthUpDown).low, 900);
    EXPECT_EQ(page.At(lanvex::kWidthUpDown).high, 3000);

    // The limits themselves are allowed, and the length is judged before the width. "-1" is
    // refused as text with -3, not as a number out of range. A length of 0 beside a real width
    // gives -4, since zero is accepted only when both sizes are zero.
    const UserSizeCase cases[] = {
        {"1399", "2000", -4, lanvex::kLengthEdit},
        {"4301", "2000", -4, lanvex::kLengthEdit},
        {"2000", "3001", -4, lanvex::kWidthEdit},
        {"2000", "899", -4, lanvex::kWidthEdit},
        {"1400", "3000", 0, 0},
        {"4300", "900", 0, 0},
        {"12a", "900", -3, lanvex::kLengthEdit},
        {"1400", "-1", -3, lanvex::kWidthEdit},
        {"0", "2000", -4, lanvex::kLengthEdit},
    };
    ExpectUserSizeReads(cases);
    EXPECT_EQ(PaperPage().PaperSize, 256);

    // Without the printer's extents the size cannot be checked.
    printers.details["P1"].capabilities.maxExtent.reset();
    // The edits still hold 0 and 2000 from the last row, which gave -4 while the extents were
    // known. Without them the read cannot judge the size, so it reports the printer and not the
    // user's text.
    EXPECT_EQ(Read(), -1);
    EXPECT_EQ(focus, lanvex::kLengthEdit);
    EXPECT_EQ(lanvex::FillPaperPage(page, "P1"), -1);
}

TEST_F(PaperPageFixture, ARollsLimitsReachTheUpDownsHeldAtWhatTheBlockTakes) {
    // This allows a width of 50800 and a length of 100000, more than a signed 16-bit field can
    // hold. The up-downs therefore stop at 32767, while the lower limits stay as they were.
    printers.details["P1"].capabilities.maxExtent = platform::PaperExtent{50800, 100000};
    ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
    Choose(lanvex::kPaperList, Sj("ユーザ定義"));
    EXPECT_EQ(page.At(lanvex::kLengthUpDown).low, 1400);
    EXPECT_EQ(page.At(lanvex::kLengthUpDown).high, 32767);
    EXPECT_EQ(page.At(lanvex::kWidthUpDown).low, 900);
    EXPECT_EQ(page.At(lanvex::kWidthUpDown).high, 32767);

    const UserSizeCase cases[] = {
        {"32767", "32767", 0, 0},
        {"30000", "4000", 0, 0},
        {"32768", "4000", -3, lanvex::kLengthEdit},  // more than the block holds
        {"1399", "4000", -4, lanvex::kLengthEdit},
    };
    ExpectUserSizeReads(cases);
}

TEST_F(PaperPageFixture, AUserSizeOfZeroByZeroStillReadsTheMargins) {
    ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
    Choose(lanvex::kPaperList, Sj("ユーザ定義"));
    Click(lanvex::kMarginCheck, true);
    page.SetText(lanvex::kLengthEdit, "0");
    // An empty edit reads as 0, so this is zero by zero. That pair means no size was given and is
    // not checked against the extents.
    page.SetText(lanvex::kWidthEdit, "");
    page.SetText(lanvex::kMarginTopEdit, "12");
    page.SetText(lanvex::kMarginLeftEdit, "34");
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(PaperPage().UserLength, 0);
    EXPECT_EQ(PaperPage().UserWidth, 0);
    EXPECT_EQ(PaperPage().MarginTop, 12);
    EXPECT_EQ(PaperPage().MarginLeft, 34);
    // Nothing was typed into this edit. With the margins on, an empty edit is read as 0 and not as
    // -1.
    EXPECT_EQ(PaperPage().MarginBottom, 0);

    page.SetText(lanvex::kMarginBottomEdit, "40000");  // does not fit the field
    EXPECT_EQ(Read(), -3);
    EXPECT_EQ(focus, lanvex::kMarginBottomEdit);
}

TEST_F(PaperPageFixture, AnyUserSizeFlagShowsTheUserSizeItWillBeReadAs) {
    PrintParameterBlock given = UnsetBlock();
    given.Set(ppb::UserDef, -1);
    given.Set(ppb::UserLength, 2000);
    given.Set(ppb::UserWidth, 1000);
    std::string printer = "P1";
    lanvex::LoadPaperPage(printer, given);
    ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
    // If the box stayed clear for a flag of -1, the page would show a listed paper while the read
    // took a user size. The 2000 by 1000 given here lies within this printer's extents, so the
    // read below passes.
    EXPECT_TRUE(page.Checked(lanvex::kUserDefCheck));
    EXPECT_FALSE(page.Enabled(lanvex::kPaperList));
    EXPECT_EQ(page.Text(lanvex::kLengthEdit), "2000");
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(PaperPage().UserLength, 2000);
    EXPECT_EQ(PaperPage().UserWidth, 1000);
}

TEST_F(PaperPageFixture, APrinterWithoutSourcesShowsOnlyThePlaceholder) {
    for (bool failed : {false, true}) {
        if (failed) {
            printers.details["Bare"].capabilities.sources.reset();
        }
        // Set again in each pass, because the read at the end of the pass leaves 0. The 7 matches
        // nothing in the list, so the fill falls back to the placeholder.
        PaperPage().Bin = 7;
        ASSERT_EQ(lanvex::FillPaperPage(page, "Bare"), 0);
        EXPECT_EQ(page.Items(lanvex::kBinList), std::vector<std::string>{kCurrentBin});
        EXPECT_EQ(Selected(lanvex::kBinList), kCurrentBin);
        EXPECT_EQ(Read("Bare"), 0);
        EXPECT_EQ(PaperPage().Bin, 0);
    }
}

TEST_F(PaperPageFixture, APrinterThatCannotBeReachedFailsTheFill) {
    EXPECT_EQ(lanvex::FillPaperPage(page, "Gone"), -1);    // no "devices" entry
    EXPECT_EQ(lanvex::FillPaperPage(page, "NoPort"), -1);  // an entry without its port
    // Papers are required where sources are not: without a paper list both the fill and the read
    // fail, and the read points at the paper list.
    printers.details["P1"].capabilities.papers.reset();
    EXPECT_EQ(lanvex::FillPaperPage(page, "P1"), -1);
    EXPECT_EQ(Read("P1"), -1);
    EXPECT_EQ(focus, lanvex::kPaperList);
}

TEST_F(PaperPageFixture, APrinterThatCannotBeAskedAtRegisterFailsAsTheServiceNotAsTheUser) {
    // With a user size no paper is looked up, so the copies are the first
    // value checked against the printer.
    ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
    Click(lanvex::kUserDefCheck, true);
    page.SetText(lanvex::kCopiesEdit, "3");
    page.SetText(lanvex::kLengthEdit, "2000");
    page.SetText(lanvex::kWidthEdit, "2000");
    // The same values pass while the printer answers, so the -1 that follows comes from the
    // printer and not from what was typed.
    ASSERT_EQ(Read("P1"), 0);
    // "Gone" is listed nowhere: every query about it fails, as every query
    // does once the print service has stopped answering.
    EXPECT_EQ(Read("Gone"), -1);
    page.SetText(lanvex::kCopiesEdit, "3x");
    // The text is checked before the printer is asked, so a typing mistake is still reported as
    // one when the printer is gone.
    EXPECT_EQ(Read("Gone"), -3);
}

// Names longer than the driver's slots: two papers alike in their first 64
// bytes, one whose cut would fall inside a double-byte character, and two
// sources alike in their first 24 bytes.
class PaperPageLongNames : public PaperPageFixture {
protected:
    // The two names used here are declared further down but are initialised before this body runs.
    // The base constructor has already created the page, which does no harm because the lists are
    // read at the next fill.
    PaperPageLongNames() {
        printers.details["P1"].capabilities.papers =
            std::vector<PaperInfo>{{"A4", 9}, {alike + "1", 300}, {alike + "2", 301}, {odd, 302}};
        printers.details["P1"].capabilities.sources = std::vector<PaperInfo>{
            {"Optional Paper Cassette 1", 256}, {"Optional Paper Cassette 2", 257}};
    }
    // 62 bytes and a double-byte character fill the 64-byte slot.
    const std::string alike = std::string(62, 'P') + Sj("用");
    // This makes 65 bytes, with the last character in bytes 64 and 65. A plain cut at 64 would
    // keep half of it, so the name has to be cut to 63.
    const std::string odd = std::string(63, 'Q') + Sj("用");
};

TEST_F(PaperPageLongNames, EachPaperAndSourceKeepsItsCodeThroughAnUntouchedRegister) {
    struct Case {
        int16_t paper;
        int16_t bin;
        std::string paperShown;
        const char* binShown;
    };
    const Case cases[] = {
        {300, 256, alike + "1", "Optional Paper Cassette 1"},
        {301, 257, alike + "2", "Optional Paper Cassette 2"},
        {302, 257, odd, "Optional Paper Cassette 2"},
    };
    // Going through names cut to the slot would turn 301 into 300, and bin 257 into 256, on a
    // register where the user touched nothing. Each code must therefore come back exactly as it
    // was loaded.
    for (const Case& c : cases) {
        PrintParameterBlock block = UnsetBlock();
        block.Set(ppb::UserDef, 0);
        block.Set(ppb::PaperSize, c.paper);
        block.Set(ppb::Bin, c.bin);
        std::string printer = "P1";
        lanvex::LoadPaperPage(printer, block);
        ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
        EXPECT_EQ(Selected(lanvex::kPaperList), c.paperShown) << c.paper;
        EXPECT_EQ(Selected(lanvex::kBinList), c.binShown) << c.bin;
        ASSERT_EQ(Read(), 0);
        lanvex::StorePaperPage(block);
        EXPECT_EQ(block.Get(ppb::PaperSize), c.paper);
        EXPECT_EQ(block.Get(ppb::Bin), c.bin);
    }
    EXPECT_EQ(page.Items(lanvex::kPaperList),
              (std::vector<std::string>{kCurrentPaper, "A4", alike + "1", alike + "2", odd}));

    // Chosen by the user, each gives its own code too.
    Choose(lanvex::kPaperList, alike + "2");
    Choose(lanvex::kBinList, "Optional Paper Cassette 2");
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(PaperPage().PaperSize, 301);
    // The state keeps the full 65 bytes of the name. It is shortened only when it is stored in the
    // block.
    EXPECT_EQ(PaperPage().PaperName, alike + "2");
    EXPECT_EQ(PaperPage().Bin, 257);
}

TEST_F(PaperPageLongNames, OnlyTheNameInTheBlockIsCutAndTheBlocksCodeDecidesBetweenNames) {
    ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
    Click(lanvex::kPaperByNameCheck, true);
    for (const std::string& name : {alike + "2", odd}) {
        Choose(lanvex::kPaperList, name);
        ASSERT_EQ(Read(), 0);
        PrintParameterBlock block = UnsetBlock();
        lanvex::StorePaperPage(block);
        // Cut to the slot, and before a character the slot cannot hold whole.
        const std::string cut = name == odd ? std::string(63, 'Q') : alike;
        EXPECT_EQ(block.Text(ppb::PaperName), cut);

        std::string printer = "P1";
        lanvex::LoadPaperPage(printer, block);
        ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
        // Only the odd name can be checked here, since no other paper begins with its 63 bytes.
        // The other name is stored as just the part both long papers share, with code -1, and the
        // loop below covers that case.
        if (name == odd) {
            EXPECT_EQ(Selected(lanvex::kPaperList), odd);
        }
    }

    // A block name both long papers begin with: the code the block holds
    // chooses, else the first of them.
    for (int16_t code : {int16_t{301}, int16_t{300}, int16_t{-1}}) {
        PrintParameterBlock block = UnsetBlock();
        block.Set(ppb::UserDef, 0);
        block.Set(ppb::PaperSizeName, 1);
        block.SetText(ppb::PaperName, alike);
        block.Set(ppb::PaperSize, code);
        std::string printer = "P1";
        lanvex::LoadPaperPage(printer, block);
        ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
        EXPECT_EQ(Selected(lanvex::kPaperList), alike + (code == 301 ? "2" : "1")) << code;
        ASSERT_EQ(Read(), 0);
        lanvex::StorePaperPage(block);
        // The page shows a paper with a longer name, yet the block must get back the same 64 bytes
        // it held before.
        EXPECT_EQ(block.Text(ppb::PaperName), alike) << code;
    }
}

TEST_F(PaperPageFixture, TheHandlersFollowTheControls) {
    ASSERT_EQ(lanvex::FillPaperPage(page, "P1"), 0);
    PaperPageState& s = PaperPage();

    Click(lanvex::kMarginCheck, true);
    EXPECT_EQ(s.MarginOn, 1);
    for (int id = lanvex::kMarginTopEdit; id <= lanvex::kMarginRightEdit; ++id) {
        EXPECT_TRUE(page.Enabled(id)) << id;
    }
    // The box is changed without a Click, so its own handler does not run. The change can reach
    // the state only through the paper list's notification on the next line.
    page.SetChecked(lanvex::kMarginCheck, false);
    lanvex::PaperPageCommand(page, lanvex::kPaperList, lanvex::Notification::SelChange);
    EXPECT_EQ(s.MarginOn, 0);  // every notification of the paper list updates the margins
    EXPECT_FALSE(page.Enabled(lanvex::kMarginTopEdit));

    Click(lanvex::kOrientPortrait, true);
    EXPECT_EQ(s.Orientation, 1);
    // Choosing one orientation has to clear the tick that the fill put on another.
    EXPECT_FALSE(page.Checked(lanvex::kOrientCurrent));

    // A user size shows its sizes when both are given; another paper
    // empties and disables the edits.
    s.UserLength = 2000;
    // Placed in the state directly, so the edits can get their texts only from the handler that
    // runs when the user size is chosen.
    s.UserWidth = 1000;
    Choose(lanvex::kPaperList, Sj("ユーザ定義"));
    EXPECT_EQ(page.Text(lanvex::kLengthEdit), "2000");
    EXPECT_EQ(page.Text(lanvex::kWidthEdit), "1000");
    Choose(lanvex::kPaperList, "A4");
    EXPECT_EQ(s.PaperSize, 9);
    EXPECT_FALSE(page.Enabled(lanvex::kLengthEdit));
    EXPECT_EQ(page.Text(lanvex::kLengthEdit), "");

    Click(lanvex::kPaperByNameCheck, true);
    EXPECT_EQ(s.PaperSizeName, 1);
    EXPECT_FALSE(page.Enabled(lanvex::kUserDefCheck));
    Click(lanvex::kPaperByNameCheck, false);
    EXPECT_TRUE(page.Enabled(lanvex::kUserDefCheck));

    Click(lanvex::kUserDefCheck, true);
    EXPECT_EQ(s.UserDef, 1);
    EXPECT_TRUE(page.Enabled(lanvex::kLengthEdit));
    EXPECT_FALSE(page.Enabled(lanvex::kPaperList));
    EXPECT_FALSE(page.Enabled(lanvex::kPaperByNameCheck));
    // The A4 chosen earlier had set the code to 9. A user size given by this box takes the place
    // of a listed paper, so the code is dropped.
    EXPECT_EQ(s.PaperSize, 0);
    Click(lanvex::kUserDefCheck, false);
    EXPECT_FALSE(page.Enabled(lanvex::kLengthEdit));
    EXPECT_TRUE(page.Enabled(lanvex::kPaperList));

    // The copies text is taken when the page is read, not when the user leaves the edit, so the
    // handler answers false for this notification.
    EXPECT_FALSE(
        lanvex::PaperPageCommand(page, lanvex::kCopiesEdit, lanvex::Notification::KillFocus));
}

}  // namespace
