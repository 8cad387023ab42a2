/*
 * Drives the preview page's functions with in-memory style files, fake controls and parameter
 * blocks built on the spot. They meet in one shared state, returned by PreviewPage(): the
 * defaults, a block's load and the style keys write it, filling copies it to the controls, reading
 * takes the controls back, and storing writes it to a block. A style call runs defaults, load,
 * keys, store in that order. The state outlives a test, so tests that depend on it set it up
 * first.
 */
#include "plugin/pages/PreviewPage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/CodePage.h"
#include "platform/fakes/FakeFolderBrowser.h"
#include "platform/fakes/FakeMessageBox.h"
#include "platform/fakes/MemoryProfileFiles.h"
#include "plugin/pages/HelpTables.h"
#include "tests/plugin/FakePageControls.h"

namespace {

using lanvex::Notification;
using lanvex::PreviewPage;
using lanvex::PreviewPageState;
using lanvex_test::FakePageControls;

// The literals here are UTF-8, while the page's state, edits and block hold code page 932, so
// Japanese text is converted before it is set or compared.
std::string Sj(const char* utf8) {
    return platform::Utf8ToCp932(utf8);
}

// ---- style keys --------------------------------------------------------

class PreviewStyleKeys : public ::testing::Test {
protected:
    // Returns the shared state, not a copy, so the next Read also changes what an earlier
    // reference shows.
    const PreviewPageState& Read(const std::string& lines) {
        // Assigning the whole file drops the keys of the case before.
        files.files["s.ini"] = "[S]\n" + lines;
        lanvex::ApplyPreviewPageDefaults();
        lanvex::ReadPreviewStyleKeys("s.ini", "S");
        return PreviewPage();
    }
    platform::fakes::MemoryProfileFiles files;
};

TEST_F(PreviewStyleKeys, EachKeyHasItsOwnRule) {
    using Field16 = int16_t PreviewPageState::*;
    using Field32 = int32_t PreviewPageState::*;
    // The state mixes 16-bit and 32-bit fields, so a case names its field through one of two
    // member pointers and leaves the other null.
    struct Case {
        const char* lines;
        Field16 field16;
        Field32 field32;
        int expected;
    };
    // Zoom takes a letter for a kind or a number for kind 0 with that percentage; "W" is neither
    // and gives 0 for both. PageLayout is held one below its key, so 2 becomes 1 and 0 becomes -1.
    // AutoDirection=N counts only while PageSize is off: with PageSize=Y it stays 1.
    const Case cases[] = {
        {"Zoom=w", &PreviewPageState::ZoomKind, nullptr, 3},
        {"Zoom=w", &PreviewPageState::ZoomPercent, nullptr, 100},
        {"Zoom=a", &PreviewPageState::ZoomKind, nullptr, 4},
        {"Zoom=p", &PreviewPageState::ZoomKind, nullptr, 2},
        {"Zoom=150", &PreviewPageState::ZoomKind, nullptr, 0},
        {"Zoom=150", &PreviewPageState::ZoomPercent, nullptr, 150},
        {"Zoom=W", &PreviewPageState::ZoomKind, nullptr, 0},  // lower case only
        {"Zoom=W", &PreviewPageState::ZoomPercent, nullptr, 0},
        {"Zoom=5", &PreviewPageState::ZoomPercent, nullptr, 5},  // no range test here
        {"PageLayout=2", &PreviewPageState::PageLayout, nullptr, 1},
        {"PageLayout=0", &PreviewPageState::PageLayout, nullptr, -1},
        {"PageFit=2", &PreviewPageState::PageFit, nullptr, 2},
        {"StartPageNo=7", &PreviewPageState::StartPageNo, nullptr, 7},
        {"DivisionSize=-1", &PreviewPageState::DivisionSize, nullptr, -1},
        {"NoPreview=y", nullptr, &PreviewPageState::NoPreview, 1},
        {"NoPreview=n", nullptr, &PreviewPageState::NoPreview, 0},
        {"NoMenuBar=x", nullptr, &PreviewPageState::NoMenuBar, 1},
        {"DeleteFlat=no", nullptr, &PreviewPageState::DeleteFlat, 0},
        {"ExitEsc=n", nullptr, &PreviewPageState::ExitEsc, 1},  // not upper-cased
        {"ExitEsc=N", nullptr, &PreviewPageState::ExitEsc, 0},
        {"TextPrint=n", nullptr, &PreviewPageState::TextPrint, 1},  // the key with its blanks
        {"TextPrint=N", nullptr, &PreviewPageState::TextPrint, 0},
        {"TextPreview=n", nullptr, &PreviewPageState::TextPreview, 1},
        {"PageSize=N", nullptr, &PreviewPageState::AutoDirection, 1},  // "無効" is not N
        {"PageSize=N\nAutoDirection=N", nullptr, &PreviewPageState::AutoDirection, 0},
        {"PageSize=n\nAutoDirection=y", nullptr, &PreviewPageState::AutoDirection, 1},
        {"PageSize=Y\nAutoDirection=N", nullptr, &PreviewPageState::AutoDirection, 1},
        {"PageSize=Y\nAutoDirection=N", nullptr, &PreviewPageState::PageSize, 1},
    };
    for (const Case& c : cases) {
        const PreviewPageState& s = Read(std::string(c.lines) + "\n");
        // The 16-bit field is widened with its sign, so the -1 cases compare as -1.
        const int got = c.field16 ? s.*c.field16 : s.*c.field32;
        EXPECT_EQ(got, c.expected) << c.lines;
    }
}

TEST_F(PreviewStyleKeys, AnEmptySectionGivesTheKeysDefaults) {
    const PreviewPageState& s = Read("");
    // Twelve switches are summed, so a single one that is on makes the sum differ from 0.
    EXPECT_EQ(s.NoPreview + s.NoPrint + s.NoDialog + s.Thumbnail + s.NoMenuBar + s.NoToolBar +
                  s.NoStatusBar + s.Flat + s.DeleteFlat + s.ExitEsc + s.TextPrint + s.TextPreview,
              0);
    EXPECT_EQ(s.PageLayout, 0);
    EXPECT_EQ(s.ZoomKind, 1);
    EXPECT_EQ(s.ZoomPercent, 100);
    EXPECT_EQ(s.StartPageNo, 1);
    EXPECT_EQ(s.PageFit, 0);
    EXPECT_EQ(s.PageSize, 1);
    EXPECT_EQ(s.AutoDirection, 1);
    EXPECT_EQ(s.DivisionSize, 100);
    EXPECT_EQ(s.OutputFolder, "");

    // The reference s sees this reset too, so the checks on it had to come before.
    lanvex::ApplyPreviewPageDefaults();  // the page's defaults differ in one
    EXPECT_EQ(PreviewPage().AutoDirection, 0);

    // The folder's code page 932 bytes come through the key unchanged.
    Read("OutputFolder=" + Sj("/home/user/出力") + "\n");
    EXPECT_EQ(PreviewPage().OutputFolder, Sj("/home/user/出力"));
}

// ---- the page's tables ---------------------------------------------------

TEST(PreviewPageTables, KeysCaptionsTemplateAndHelpAgree) {
    // insert() reports false for a key already in the set, which is how a duplicate row is found.
    std::set<std::string> keys;
    for (const lanvex::StyleKeyEntry& row : lanvex::PreviewStyleKeys) {
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        // The width is counted in code page 932 bytes, where a kanji takes two; ten of them fill a
        // caption. In UTF-8 the same text would measure 30.
        EXPECT_EQ(Sj(row.caption).size(), 20u) << row.key;
    }
    // This key carries two trailing blanks in the table, yet a style line "TextPrint=N" is still
    // found, as the key cases above show.
    EXPECT_TRUE(keys.count("TextPrint  "));
    std::set<int> ids;
    for (const lanvex::ControlTemplate& c : lanvex::kPreviewPageControls) {
        // Negative ids are left out, so controls that have one may share it.
        if (c.id >= 0) {
            EXPECT_TRUE(ids.insert(c.id).second) << c.id;
        }
    }
    // A help row for a control the template lacks could never be reached; the ids must therefore
    // be collected first.
    for (const lanvex::HelpIdPair& row : lanvex::kPreviewPageHelp) {
        EXPECT_TRUE(ids.count(row.controlId)) << row.controlId;
    }
    EXPECT_EQ(lanvex::kPreviewPageOperations.kind, lanvex::kPreviewPage);
}

// ---- load and store ------------------------------------------------------

TEST(PreviewLoadStore, FourOptionsTravelInTheOppositeSense) {
    PrintParameterBlock block;
    // A filler that is neither 0 nor 1 makes bytes the store leaves alone recognisable afterwards.
    std::memset(block.data(), 0x5A, block.size());
    // The block says what is shown and the page says what is hidden: Preview 0 loads as NoPreview
    // 1 and is stored as 0 again.
    block.Set(ppb::Preview, 0);
    block.Set(ppb::MenuBar, 0);
    // Anything but 0 counts as on, so 3 loads as NoToolBar 0 and comes back as 1.
    block.Set(ppb::ToolBar, 3);
    block.Set(ppb::StatusBar, 1);
    block.Set(ppb::NoPrint, 1);
    block.Set(ppb::PageLayout, 0x10002);  // the low 16 bits count
    block.Set(ppb::ZoomKind, -1);
    block.Set(ppb::ZoomPercent, 5);
    block.Set(ppb::DivisionSize, -1);
    // TextPrint is not reduced to 0 or 1: the 7 is still 7 after load and store.
    block.Set(ppb::TextPrint, 7);
    // Six bytes: "/out", its terminator and a Z behind it. The Z shows whether the store touches
    // the field beyond the text.
    std::memcpy(block.data() + ppb::OutputFolder.offset, "/out\0Z", 6);
    const PrintParameterBlock given = block;

    lanvex::LoadPreviewPage(block);
    const PreviewPageState& s = PreviewPage();
    EXPECT_EQ(s.NoPreview, 1);
    EXPECT_EQ(s.NoMenuBar, 1);
    EXPECT_EQ(s.NoToolBar, 0);
    EXPECT_EQ(s.NoStatusBar, 0);
    EXPECT_EQ(s.NoPrint, 1);
    EXPECT_EQ(s.PageLayout, 2);
    EXPECT_EQ(s.ZoomPercent, 5);
    EXPECT_EQ(s.TextPrint, 7);
    EXPECT_EQ(s.OutputFolder, "/out");

    // The page is created before it is filled, because creation puts the entries in the lists that
    // filling then selects from.
    FakePageControls page(lanvex::kPreviewPageTemplate);
    lanvex::CreatePreviewPage(page);
    lanvex::FillPreviewPage(page);
    EXPECT_TRUE(page.Checked(lanvex::kNoPreviewCheck));
    EXPECT_TRUE(page.Checked(lanvex::kNoMenuBarCheck));
    EXPECT_FALSE(page.Checked(lanvex::kNoToolBarCheck));

    // Stored unchanged, the block gets its own bytes back, but for the
    // options whose byte was neither 0 nor 1 and the fields that go back
    // as the page holds them.
    lanvex::StorePreviewPage(block);
    EXPECT_EQ(block.Get(ppb::Preview), 0);
    EXPECT_EQ(block.Get(ppb::MenuBar), 0);
    EXPECT_EQ(block.Get(ppb::ToolBar), 1);
    EXPECT_EQ(block.Get(ppb::PageLayout), 2);
    EXPECT_EQ(block.Get(ppb::ZoomKind), -1);  // sign-extended
    EXPECT_EQ(block.Get(ppb::ZoomPercent), 5);
    EXPECT_EQ(block.Get(ppb::DivisionSize), -1);
    EXPECT_EQ(block.Get(ppb::TextPrint), 7);
    // The length is given explicitly, as the text has a zero byte in the middle and would
    // otherwise end there.
    EXPECT_EQ(block.Bytes(ppb::OutputFolder.offset, 6), std::string_view("/out\0Z", 6));
    EXPECT_EQ(block.Bytes(ppb::Reserved1412.offset, ppb::Reserved1412.size),
              given.Bytes(ppb::Reserved1412.offset, ppb::Reserved1412.size));
}

TEST(PreviewLoadStore, AStylesFolderTheBlockCannotHoldLeavesTheBlocksOwn) {
    // A style call: defaults, load, the style's keys, store.
    platform::fakes::MemoryProfileFiles files;
    // Exactly kOutputFolderMax bytes, slash included: the longest folder that is still stored.
    const std::string fits = "/" + std::string(lanvex::kOutputFolderMax - 1, 'f');
    struct Case {
        std::string folder;
        bool stored;
    };
    // The last case is 259 bytes plus a two-byte character, 261 in all. Cutting it at 260 would
    // leave half a character, so an overlong folder is dropped whole.
    const Case cases[] = {
        {fits, true},
        {fits + "x", false},                      // 261 bytes
        {"/" + std::string(299, 'f'), false},     // 300 bytes
        {fits.substr(0, 259) + Sj("出"), false},  // a cut would end before the character
    };
    for (const Case& c : cases) {
        files.files["s.ini"] = "[S]\nOutputFolder=" + c.folder + "\n";
        PrintParameterBlock block;
        std::memcpy(block.data() + ppb::OutputFolder.offset, "/own\0Z", 6);
        const PrintParameterBlock given = block;
        lanvex::ApplyPreviewPageDefaults();
        lanvex::LoadPreviewPage(block);
        // The keys are read after the load; the other way round the block's own folder would
        // overwrite the style's.
        lanvex::ReadPreviewStyleKeys("s.ini", "S");
        lanvex::StorePreviewPage(block);
        if (c.stored) {
            EXPECT_EQ(block.Text(ppb::OutputFolder), c.folder) << c.folder.size();
        } else {
            // The whole field is compared, with the Z after the terminator, so a partial write
            // would be noticed as well.
            EXPECT_EQ(block.Bytes(ppb::OutputFolder.offset, ppb::OutputFolder.size),
                      given.Bytes(ppb::OutputFolder.offset, ppb::OutputFolder.size))
                << c.folder.size();
            // The state keeps what the load brought, so a page shown later would have the folder
            // that is really in the block.
            EXPECT_EQ(PreviewPage().OutputFolder, "/own") << c.folder.size();
        }
    }
}

// ---- the page ------------------------------------------------------------

class PreviewPageFixture : public ::testing::Test {
protected:
    // The state is shared by the process, so the defaults are applied before the page is created
    // and filled from it.
    PreviewPageFixture() : page(lanvex::kPreviewPageTemplate) {
        lanvex::ApplyPreviewPageDefaults();
        lanvex::CreatePreviewPage(page);
        lanvex::FillPreviewPage(page);
    }
    // Returns 0 when the controls were taken, -3 for an edit without a usable number and -4 for a
    // folder that is too long. The focus is zeroed first so that an id found there comes from this
    // read.
    int Read() {
        focus = 0;
        return lanvex::ReadPreviewPage(page, focus);
    }
    // The check mark is changed before the command is sent, because the handler looks at the
    // control's new state. The result tells whether the page handled the click.
    bool Click(int id, bool checked) {
        page.SetChecked(id, checked);
        return lanvex::PreviewPageCommand(page, id, Notification::Clicked);
    }
    FakePageControls page;
    int focus = 0;
};

TEST_F(PreviewPageFixture, CreationFillsTheListsAndHidesTheSpoolSize) {
    // The position in this list is the ZoomKind: entry 0 is the fixed percentage, and "Zoom=w"
    // gives 3, the entry that fits the width.
    EXPECT_EQ(page.Items(lanvex::kZoomList),
              (std::vector<std::string>{Sj("倍率指定表示"), Sj("基準画面表示"), Sj("全体表示"),
                                        Sj("描画領域の横幅に合わせる"), Sj("全画面表示")}));
    EXPECT_EQ(page.ItemCount(lanvex::kPageLayoutList), 3);
    EXPECT_EQ(page.ItemCount(lanvex::kPageFitList), 3);
    // The spool size is hidden but still takes part: it is filled below with "100" and is read
    // back with the other edits.
    for (int id :
         {lanvex::kDivisionSizeEdit, lanvex::kDivisionSizeLabel, lanvex::kDivisionSizeUnit}) {
        EXPECT_FALSE(page.At(id).shown) << id;
    }
    // The defaults as shown.
    EXPECT_EQ(page.Selection(lanvex::kZoomList), 1);
    // The percentage can be typed only for kind 0, and the default kind is 1.
    EXPECT_FALSE(page.Enabled(lanvex::kZoomPercentEdit));
    EXPECT_EQ(page.Text(lanvex::kZoomPercentEdit), "100");
    EXPECT_TRUE(page.Checked(lanvex::kPageSizeCheck));
    // PageSize is on by default, which locks the direction and the fit list; the text preview is
    // locked because TextPrint is off.
    EXPECT_FALSE(page.Enabled(lanvex::kAutoDirectionCheck));
    EXPECT_FALSE(page.Enabled(lanvex::kPageFitList));
    EXPECT_FALSE(page.Enabled(lanvex::kTextPreviewCheck));
    EXPECT_EQ(page.Text(lanvex::kDivisionSizeEdit), "100");
}

TEST_F(PreviewPageFixture, ReadTakesTheControlsBackAsTheyStand) {
    // The fields are set directly in the shared state, so the controls show nothing of it until
    // the page is filled.
    PreviewPageState& s = PreviewPage();
    s.PageLayout = -1;
    s.DivisionSize = -1;
    s.ZoomKind = 0;
    s.ZoomPercent = 5;
    s.PageSize = 0;
    s.AutoDirection = 1;
    s.TextPrint = 1;
    s.OutputFolder = Sj("/home/user/出力");
    lanvex::FillPreviewPage(page);
    // A layout of -1 becomes a list without a selection, and the read turns that back into -1.
    EXPECT_EQ(page.Selection(lanvex::kPageLayoutList), -1);
    EXPECT_EQ(page.Text(lanvex::kDivisionSizeEdit), "");
    EXPECT_EQ(page.Text(lanvex::kZoomPercentEdit), "5");
    EXPECT_TRUE(page.Enabled(lanvex::kZoomPercentEdit));
    EXPECT_TRUE(page.Enabled(lanvex::kAutoDirectionCheck));
    EXPECT_TRUE(page.Enabled(lanvex::kTextPreviewCheck));
    EXPECT_EQ(page.Text(lanvex::kOutputFolderEdit), s.OutputFolder);

    page.SetChecked(lanvex::kThumbnailCheck, true);
    // Storing looks at the state and not at the controls, so without this read the Thumbnail mark
    // would not reach the block.
    ASSERT_EQ(Read(), 0);
    PrintParameterBlock block;
    lanvex::StorePreviewPage(block);
    EXPECT_EQ(block.Get(ppb::PageLayout), -1);
    // The -1 was shown as an empty edit, and an empty edit reads as 0, so here the value does not
    // make the round trip.
    EXPECT_EQ(block.Get(ppb::DivisionSize), 0);  // the hidden edit was empty
    EXPECT_EQ(block.Get(ppb::ZoomPercent), 5);   // the read tests no range
    EXPECT_EQ(block.Get(ppb::Thumbnail), 1);
    EXPECT_EQ(block.Get(ppb::AutoDirection), 1);
    EXPECT_EQ(block.Text(ppb::OutputFolder), Sj("/home/user/出力"));
}

TEST_F(PreviewPageFixture, AHiddenSpoolSizeBelowZeroStillRegisters) {
    struct Case {
        int16_t size;
        const char* shown;
        int32_t stored;
    };
    // Values below zero, down to the smallest 16-bit one, show as an empty edit and are stored as
    // 0; 0 and 7 survive. Since the edit is hidden, the user could not correct a value the read
    // refused.
    const Case cases[] = {{-1, "", 0}, {-5, "", 0}, {INT16_MIN, "", 0}, {0, "0", 0}, {7, "7", 7}};
    for (const Case& c : cases) {
        PreviewPage().DivisionSize = c.size;
        lanvex::FillPreviewPage(page);
        EXPECT_EQ(page.Text(lanvex::kDivisionSizeEdit), c.shown) << c.size;
        ASSERT_EQ(Read(), 0) << c.size;
        PrintParameterBlock block;
        lanvex::StorePreviewPage(block);
        EXPECT_EQ(block.Get(ppb::DivisionSize), c.stored) << c.size;
    }
}

TEST_F(PreviewPageFixture, AnEditWithoutANumberIsNamed) {
    struct Case {
        int id;
        const char* text;
    };
    // A usable number has digits alone and fits the 16-bit field: "1a" has a letter, "-1" a sign,
    // and 40000 is above 32767.
    const Case cases[] = {
        {lanvex::kZoomPercentEdit, "1a"},
        {lanvex::kStartPageEdit, "-1"},
        {lanvex::kDivisionSizeEdit, "40000"},
    };
    for (const Case& c : cases) {
        // Filling again removes the bad text of the case before, which would otherwise stop this
        // read first.
        lanvex::FillPreviewPage(page);
        page.SetChecked(lanvex::kNoPrintCheck, true);
        page.SetText(c.id, c.text);
        EXPECT_EQ(Read(), -3) << c.id;
        EXPECT_EQ(focus, c.id);
        // A failed read is not rolled back: the check boxes read before the bad edit have already
        // changed the state.
        EXPECT_EQ(PreviewPage().NoPrint, 1) << c.id;  // what was read before stays
        // NoPrint goes back to 0 here, so the next case cannot pass on the value this one left.
        lanvex::ApplyPreviewPageDefaults();
    }
}

TEST_F(PreviewPageFixture, AFolderLongerThanTheBlockHoldsIsRefused) {
    // A value that neither the defaults nor the edit contains, to show that a refused folder
    // leaves the state alone.
    PreviewPage().OutputFolder = "/before";
    const std::string longest = "/" + std::string(lanvex::kOutputFolderMax - 1, 'd');
    page.SetText(lanvex::kOutputFolderEdit, longest + "x");
    EXPECT_EQ(Read(), -4);
    EXPECT_EQ(focus, lanvex::kOutputFolderEdit);
    EXPECT_EQ(PreviewPage().OutputFolder, "/before");
    // One byte less is accepted, so the limit itself is allowed.
    page.SetText(lanvex::kOutputFolderEdit, longest);
    EXPECT_EQ(Read(), 0);
    EXPECT_EQ(PreviewPage().OutputFolder, longest);
}

TEST_F(PreviewPageFixture, LeavingTheZoomOrStartPageEditChecksItsRange) {
    struct Case {
        int id;
        const char* text;
        const char* box;  // nullptr: no box
        const char* after;
    };
    // The zoom may be 10 to 500 and the start page 1 or more, with the ends included. Text that is
    // no number is treated like one out of range.
    const Case cases[] = {
        {lanvex::kZoomPercentEdit, "9", lanvex::kZoomRangeText, "120"},
        {lanvex::kZoomPercentEdit, "501", lanvex::kZoomRangeText, "120"},
        {lanvex::kZoomPercentEdit, "abc", lanvex::kZoomRangeText, "120"},
        {lanvex::kZoomPercentEdit, "10", nullptr, "10"},
        {lanvex::kZoomPercentEdit, "500", nullptr, "500"},
        {lanvex::kZoomPercentEdit, "99999", lanvex::kZoomRangeText, "120"},
        {lanvex::kStartPageEdit, "0", lanvex::kStartPageText, "3"},
        {lanvex::kStartPageEdit, "", lanvex::kStartPageText, "3"},
        {lanvex::kStartPageEdit, "1", nullptr, "1"},
    };
    // These are what a refused edit goes back to, chosen unlike the defaults 100 and 1. An
    // accepted "500" does not replace 120 in the state: the case after it still returns to 120.
    PreviewPage().ZoomPercent = 120;
    PreviewPage().StartPageNo = 3;
    for (const Case& c : cases) {
        // A new box recorder for each case, so the count starts from nothing.
        platform::fakes::FakeMessageBox boxes;
        page.SetText(c.id, c.text);
        // The result is false even when a box was shown and the text put back.
        EXPECT_FALSE(lanvex::PreviewPageCommand(page, c.id, Notification::KillFocus)) << c.text;
        if (c.box) {
            ASSERT_EQ(boxes.shown.size(), 1u) << c.text;
            EXPECT_EQ(boxes.shown[0].caption, lanvex::kInputErrorTitle);
            EXPECT_EQ(boxes.shown[0].text, c.box);
            EXPECT_EQ(boxes.shown[0].icon, platform::MsgIcon::None);
            EXPECT_EQ(boxes.shown[0].buttons, platform::MsgButtons::Ok);
        } else {
            EXPECT_TRUE(boxes.shown.empty()) << c.text;
        }
        EXPECT_EQ(page.Text(c.id), c.after) << c.text;
    }
}

TEST_F(PreviewPageFixture, TheHandlersFollowTheControls) {
    page.Select(lanvex::kZoomList, 0);
    // Selecting in the fake sends no notification, so the command is called by hand. SelChange and
    // SelEndOk both update the percentage edit.
    EXPECT_TRUE(lanvex::PreviewPageCommand(page, lanvex::kZoomList, Notification::SelChange));
    EXPECT_TRUE(page.Enabled(lanvex::kZoomPercentEdit));
    page.Select(lanvex::kZoomList, 2);
    lanvex::PreviewPageCommand(page, lanvex::kZoomList, Notification::SelEndOk);
    EXPECT_FALSE(page.Enabled(lanvex::kZoomPercentEdit));

    EXPECT_TRUE(Click(lanvex::kPageSizeCheck, false));
    // The click writes PageSize to the state at once, without a read of the page.
    EXPECT_EQ(PreviewPage().PageSize, 0);
    EXPECT_TRUE(page.Enabled(lanvex::kAutoDirectionCheck));
    EXPECT_TRUE(page.Enabled(lanvex::kPageFitList));
    Click(lanvex::kPageSizeCheck, true);
    EXPECT_EQ(PreviewPage().PageSize, 1);
    EXPECT_FALSE(page.Enabled(lanvex::kAutoDirectionCheck));
    EXPECT_FALSE(page.Enabled(lanvex::kPageFitList));

    Click(lanvex::kTextPrintCheck, true);
    EXPECT_TRUE(page.Enabled(lanvex::kTextPreviewCheck));
    page.SetChecked(lanvex::kTextPreviewCheck, true);
    Click(lanvex::kTextPrintCheck, false);
    // Switching TextPrint off clears the dependent mark as well as disabling it, so a later read
    // cannot pick up a preview that is no longer offered.
    EXPECT_FALSE(page.Checked(lanvex::kTextPreviewCheck));
    EXPECT_FALSE(page.Enabled(lanvex::kTextPreviewCheck));

    // Thumbnail has no handler, hence false; its mark reaches the state when the page is read.
    EXPECT_FALSE(Click(lanvex::kThumbnailCheck, true));
}

TEST_F(PreviewPageFixture, TheFolderBrowserOpensOnTheTypedFolder) {
    // With no answer queued the fake browser acts as if it had been cancelled.
    platform::fakes::FakeFolderBrowser browser;
    const std::string typed = Sj("/home/user/出力");
    page.SetText(lanvex::kOutputFolderEdit, typed);

    // Cancelled: the typed folder stays, and the state follows it.
    EXPECT_TRUE(Click(lanvex::kOutputFolderBrowse, false));
    ASSERT_EQ(browser.starts.size(), 1u);
    // The browser works in UTF-8, so the typed folder is converted on the way in and a chosen one
    // on the way back.
    EXPECT_EQ(browser.starts[0], "/home/user/出力");
    EXPECT_EQ(browser.titles[0], lanvex::kFolderBrowserTitle);
    EXPECT_EQ(page.Text(lanvex::kOutputFolderEdit), typed);
    // The click alone brings the typed folder into the state, even though the browser was
    // cancelled.
    EXPECT_EQ(PreviewPage().OutputFolder, typed);

    // Chosen: the edit and the state take it.
    browser.answers.push_back("/srv/帳票");
    Click(lanvex::kOutputFolderBrowse, false);
    EXPECT_EQ(page.Text(lanvex::kOutputFolderEdit), Sj("/srv/帳票"));
    EXPECT_EQ(PreviewPage().OutputFolder, Sj("/srv/帳票"));

    // A folder the block cannot hold, too long or not writable in code page
    // 932, is not taken.
    browser.answers.push_back("/" + std::string(lanvex::kOutputFolderMax, 'd'));
    browser.answers.push_back("/srv/\xF0\x9F\x93\x81");
    // Each click uses up one answer in order: the overlong folder first, then the one with a
    // character code page 932 lacks. The earlier choice stays in the edit and in the state both
    // times.
    for (int i = 0; i < 2; ++i) {
        Click(lanvex::kOutputFolderBrowse, false);
        EXPECT_EQ(page.Text(lanvex::kOutputFolderEdit), Sj("/srv/帳票")) << i;
        EXPECT_EQ(PreviewPage().OutputFolder, Sj("/srv/帳票")) << i;
    }
}

}  // namespace
