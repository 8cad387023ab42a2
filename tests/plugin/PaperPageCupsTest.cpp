// The paper-layout page against the print service: a private scheduler with
// queues made from test PPDs, asked through the real CupsPrinterSystem. The
// page sees the PPD's papers and sources in its order, its copies limit and
// its custom size range, and the queue's defaults as the printer's current
// settings. One scheduler serves the whole program: libcups reads its
// environment once, before the first call.
#include "plugin/pages/PaperPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/cups/CupsPrinterSystem.h"
#include "plugin/pages/FieldOperations.h"
#include "tests/plugin/FakePageControls.h"
#include "tests/support/ProgramScheduler.h"

namespace {

using namespace lanvex;
using lanvex_test::FakePageControls;

const std::string kAcme = "Acme";    // testprinter.ppd: sources, 50 copies, custom sizes
const std::string kPlain = "Plain";  // plain.ppd: no sources, no custom size
const std::string kForms = "Forms";  // longnames.ppd: names alike in their first 64 and 24 bytes
// testprinter.ppd with defaults of its own: B5, Manual, landscape, 3 copies
const std::string kPreset = "Preset";

std::string Sj(const char* utf8) {
    return platform::Utf8ToCp932(utf8);
}

const std::string kCurrentPaper = Sj(kCurrentPaperItem);
const std::string kCurrentBin = Sj(kCurrentBinItem);

// The paper fields of a block as the parameter library hands them out: every
// value left to the printer, no user size, no name.
PrintParameterBlock UnsetBlock() {
    PrintParameterBlock b;
    for (auto f :
         {ppb::PaperSize, ppb::UserLength, ppb::UserWidth, ppb::Orientation, ppb::Bin, ppb::Copy}) {
        b.Set(f, -1);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        b.Set(ppb::Margin, i, -1);
    }
    return b;
}

class PaperPageOnPrintService : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The last queue added is the default.
        s_scheduler.Start([](kit_test::PrivateScheduler& s) {
            return s.AddQueue(kPlain, kit_test::TestPpd("plain.ppd")) &&
                   s.AddQueue(kForms, kit_test::TestPpd("longnames.ppd")) &&
                   s.AddQueue(kPreset, kit_test::TestPpd("testprinter.ppd")) &&
                   s.Admin({"-p", kPreset, "-o", "PageSize-default=B5", "-o",
                            "InputSlot-default=Manual", "-o", "orientation-requested-default=4",
                            "-o", "copies-default=3"}) &&
                   s.AddQueue(kAcme, kit_test::TestPpd("testprinter.ppd"));
        });
    }
    static void TearDownTestSuite() { s_scheduler.Stop(); }

    PaperPageOnPrintService() : page(kPaperPageTemplate) {}

    void SetUp() override {
        ASSERT_TRUE(s_scheduler.Ready());
        platform::SetPrinters(&printers);
        ApplyPaperPageDefaults();
        PaperPage().PaperName.clear();
        PaperPage().BinName.clear();
        DialogPrinterName() = kAcme;
        CreatePaperPage(page);
    }
    void TearDown() override {
        platform::SetPrinters(nullptr);
        DialogPrinterName().clear();
    }

    // The user accepts an item of a list.
    void Choose(int list, const std::string& text) {
        const int index = FindComboText(page, list, text);
        ASSERT_GE(index, 0) << text;
        page.Select(list, index);
        PaperPageCommand(page, list, Notification::SelEndOk);
    }
    void Click(int id, bool checked) {
        page.SetChecked(id, checked);
        PaperPageCommand(page, id, Notification::Clicked);
    }
    std::string Selected(int list) const {
        const int i = page.Selection(list);
        return i < 0 ? std::string("<none>") : page.ItemText(list, i);
    }
    int Read(const std::string& printer = kAcme) {
        focus = 0;
        return ReadPaperPage(page, printer, focus);
    }

    static kit_test::ProgramScheduler s_scheduler;
    platform::CupsPrinterSystem printers;
    FakePageControls page;
    int focus = 0;
};

kit_test::ProgramScheduler PaperPageOnPrintService::s_scheduler;

TEST_F(PaperPageOnPrintService, ABlockLeftToThePrinterShowsTheQueuesDefaults) {
    // As a style call does: an empty name is the default queue.
    std::string printer;
    LoadPaperPage(printer, UnsetBlock());
    ASSERT_EQ(printer, kAcme);
    const PaperPageState& s = PaperPage();
    // A4, portrait, one copy, Tray1: the PPD's defaults.
    EXPECT_EQ(s.PaperSize, 9);
    EXPECT_EQ(s.Orientation, 1);
    EXPECT_EQ(s.Copy, 1);
    EXPECT_EQ(s.Bin, 1);
    EXPECT_EQ(s.UserLength, -1);  // not a user size: nothing to complete
    EXPECT_EQ(s.MarginOn, 0);

    ASSERT_EQ(FillPaperPage(page, printer), 0);
    EXPECT_EQ(page.Items(kPaperList),
              (std::vector<std::string>{kCurrentPaper, "A4", "B5 (JIS)", "US Letter", "US Legal",
                                        "Custom"}));
    EXPECT_EQ(page.Items(kBinList), (std::vector<std::string>{kCurrentBin, "Automatic Selection",
                                                              "Tray 1", "Manual Feed"}));
    EXPECT_EQ(Selected(kPaperList), "A4");
    EXPECT_EQ(Selected(kBinList), "Tray 1");
    EXPECT_TRUE(page.Checked(kOrientPortrait));
    EXPECT_EQ(page.Text(kCopiesEdit), "1");
    EXPECT_EQ(page.At(kCopiesUpDown).low, 0);
    EXPECT_EQ(page.At(kCopiesUpDown).high, 50);
    EXPECT_FALSE(page.Enabled(kLengthEdit));
    EXPECT_FALSE(page.Enabled(kWidthEdit));

    // Registered unchanged, the completed values are stored.
    ASSERT_EQ(Read(), 0);
    PrintParameterBlock block = UnsetBlock();
    StorePaperPage(block);
    EXPECT_EQ(block.Get(ppb::PaperSize), 9);
    EXPECT_EQ(block.Get(ppb::Bin), 1);
    EXPECT_EQ(block.Get(ppb::Orientation), 1);
    EXPECT_EQ(block.Get(ppb::Copy), 1);

    // What the block sets is kept; only its -1 values are completed.
    PrintParameterBlock given = UnsetBlock();
    given.Set(ppb::PaperSize, 13);
    given.Set(ppb::Bin, 4);
    LoadPaperPage(printer, given);
    EXPECT_EQ(s.PaperSize, 13);
    EXPECT_EQ(s.Bin, 4);
    EXPECT_EQ(s.Copy, 1);
    ASSERT_EQ(FillPaperPage(page, printer), 0);
    EXPECT_EQ(Selected(kPaperList), "B5 (JIS)");
    EXPECT_EQ(Selected(kBinList), "Manual Feed");
}

TEST_F(PaperPageOnPrintService, CopiesAndCustomSizesKeepToThePpdsLimits) {
    ASSERT_EQ(FillPaperPage(page, kAcme), 0);
    page.SetText(kCopiesEdit, "51");
    EXPECT_EQ(Read(), kPageOutOfRange);
    EXPECT_EQ(focus, kCopiesEdit);
    page.SetText(kCopiesEdit, "50");
    EXPECT_EQ(Read(), 0);

    // The custom size runs from 3 x 5 in to 8.5 x 14 in: lengths 1270 to
    // 3556, widths 762 to 2159 in 0.1 mm.
    Choose(kPaperList, "Custom");
    EXPECT_EQ(PaperPage().PaperSize, 256);
    EXPECT_TRUE(page.Enabled(kLengthEdit));
    EXPECT_TRUE(page.Enabled(kWidthEdit));
    EXPECT_EQ(page.At(kLengthUpDown).low, 1270);
    EXPECT_EQ(page.At(kLengthUpDown).high, 3556);
    EXPECT_EQ(page.At(kWidthUpDown).low, 762);
    EXPECT_EQ(page.At(kWidthUpDown).high, 2159);

    struct Case {
        const char* length;
        const char* width;
        int result;
        int focus;  // with a failure
    };
    const Case cases[] = {
        {"1269", "1000", kPageOutOfRange, kLengthEdit},
        {"3557", "1000", kPageOutOfRange, kLengthEdit},
        {"2000", "761", kPageOutOfRange, kWidthEdit},
        {"2000", "2160", kPageOutOfRange, kWidthEdit},
        {"1270", "2159", 0, 0},
        {"3556", "762", 0, 0},
    };
    for (const Case& c : cases) {
        page.SetText(kLengthEdit, c.length);
        page.SetText(kWidthEdit, c.width);
        EXPECT_EQ(Read(), c.result) << c.length << " x " << c.width;
        if (c.result != 0) {
            EXPECT_EQ(focus, c.focus) << c.length << " x " << c.width;
        }
    }
    PrintParameterBlock block = UnsetBlock();
    StorePaperPage(block);
    EXPECT_EQ(block.Get(ppb::PaperSize), 256);
    EXPECT_EQ(block.Get(ppb::UserLength), 3556);
    EXPECT_EQ(block.Get(ppb::UserWidth), 762);

    // Filled again from the stored block, the size shows in its edits.
    ApplyPaperPageDefaults();
    std::string printer = kAcme;
    LoadPaperPage(printer, block);
    ASSERT_EQ(FillPaperPage(page, kAcme), 0);
    EXPECT_EQ(Selected(kPaperList), "Custom");
    EXPECT_EQ(page.Text(kLengthEdit), "3556");
    EXPECT_EQ(page.Text(kWidthEdit), "762");
}

TEST_F(PaperPageOnPrintService, APaperChosenByNameIsStoredByNameAndSelectedAgain) {
    ASSERT_EQ(FillPaperPage(page, kAcme), 0);
    Click(kPaperByNameCheck, true);
    Choose(kPaperList, "B5 (JIS)");
    ASSERT_EQ(Read(), 0);
    PrintParameterBlock block = UnsetBlock();
    StorePaperPage(block);
    EXPECT_EQ(block.Get(ppb::PaperSizeName), 1);
    EXPECT_EQ(block.Text(ppb::PaperName), "B5 (JIS)");
    EXPECT_EQ(block.Get(ppb::PaperSize), -1);

    // The next dialog: the name is not completed from the queue's A4.
    ApplyPaperPageDefaults();
    std::string printer = kAcme;
    LoadPaperPage(printer, block);
    EXPECT_EQ(PaperPage().PaperSize, -1);
    ASSERT_EQ(FillPaperPage(page, kAcme), 0);
    EXPECT_EQ(Selected(kPaperList), "B5 (JIS)");
    EXPECT_TRUE(page.Checked(kPaperByNameCheck));
    EXPECT_EQ(PaperPage().PaperSize, 13);

    // A queue that does not list the name shows no paper selected.
    printer = kPlain;
    LoadPaperPage(printer, block);
    ASSERT_EQ(FillPaperPage(page, kPlain), 0);
    EXPECT_EQ(page.Selection(kPaperList), -1);
}

TEST_F(PaperPageOnPrintService, ABlockLeftToThePrinterShowsTheDefaultsSetOnTheQueue) {
    // The queue's own job defaults over its driver's A4, Tray 1, portrait
    // and one copy.
    std::string printer = kPreset;
    LoadPaperPage(printer, UnsetBlock());
    const PaperPageState& s = PaperPage();
    EXPECT_EQ(s.PaperSize, 13);
    EXPECT_EQ(s.Orientation, 2);
    EXPECT_EQ(s.Copy, 3);
    EXPECT_EQ(s.Bin, 4);
    ASSERT_EQ(FillPaperPage(page, printer), 0);
    EXPECT_EQ(Selected(kPaperList), "B5 (JIS)");
    EXPECT_EQ(Selected(kBinList), "Manual Feed");
    EXPECT_TRUE(page.Checked(kOrientLandscape));
    EXPECT_EQ(page.Text(kCopiesEdit), "3");
}

TEST_F(PaperPageOnPrintService, NamesAlikeInTheirFirstBytesKeepTheirOwnCodes) {
    const std::string form = "Continuous Form Paper Fed Long Edge First From The Tractor Unit ";
    ASSERT_EQ(form.size(), 64u);
    struct Case {
        int16_t paper;  // -1: the queue's default, FormWide
        int16_t bin;    // -1: the queue's default, Cassette2
        int16_t storedPaper;
        int16_t storedBin;
        std::string paperShown;
        const char* binShown;
    };
    const Case cases[] = {
        {-1, -1, 258, 257, form + "Wide", "Optional Paper Cassette 2"},
        {257, 256, 257, 256, form + "Narrow", "Optional Paper Cassette 1"},
        {258, 257, 258, 257, form + "Wide", "Optional Paper Cassette 2"},
    };
    for (const Case& c : cases) {
        // Load, fill, read and store with nothing touched between them.
        PrintParameterBlock block = UnsetBlock();
        block.Set(ppb::PaperSize, c.paper);
        block.Set(ppb::Bin, c.bin);
        std::string printer = kForms;
        LoadPaperPage(printer, block);
        ASSERT_EQ(FillPaperPage(page, kForms), 0);
        EXPECT_EQ(Selected(kPaperList), c.paperShown) << c.paper;
        EXPECT_EQ(Selected(kBinList), c.binShown) << c.bin;
        ASSERT_EQ(Read(kForms), 0);
        StorePaperPage(block);
        EXPECT_EQ(block.Get(ppb::PaperSize), c.storedPaper) << c.paper;
        EXPECT_EQ(block.Get(ppb::Bin), c.storedBin) << c.bin;
    }
    EXPECT_EQ(page.Items(kPaperList),
              (std::vector<std::string>{kCurrentPaper, "A4", form + "Narrow", form + "Wide"}));
    EXPECT_EQ(page.Items(kBinList),
              (std::vector<std::string>{kCurrentBin, "Tray 1", "Optional Paper Cassette 1",
                                        "Optional Paper Cassette 2"}));
}

TEST_F(PaperPageOnPrintService, AQueueWithoutSourcesOffersOnlyTheCurrentMethod) {
    ASSERT_EQ(FillPaperPage(page, kPlain), 0);
    EXPECT_EQ(page.Items(kBinList), std::vector<std::string>{kCurrentBin});
    EXPECT_EQ(Selected(kBinList), kCurrentBin);
    EXPECT_EQ(page.ItemText(kPaperList, 1), Sj("はがき"));
    ASSERT_EQ(Read(kPlain), 0);
    EXPECT_EQ(PaperPage().Bin, 0);

    // A queue the service does not have cannot be filled.
    EXPECT_EQ(FillPaperPage(page, "Nobody"), kPageSystemFailure);
}

}  // namespace

// A second line behind the fixture: nothing the program started outlives it.
class StopSchedulers : public ::testing::Environment {
public:
    void TearDown() override { kit_test::StopAllSchedulers(); }
};
const auto* const kStopSchedulers = ::testing::AddGlobalTestEnvironment(new StopSchedulers);
