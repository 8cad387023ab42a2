// The parameter dialog and the paper-layout page against a private
// print-service scheduler as a user's machine may have it: the default queue
// deleted, so that no default is left, and a roll printer whose sizes go
// beyond what the block holds. One scheduler for the whole program: libcups
// reads its environment once, before the first call.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cups/CupsPrinterSystem.h"
#include "plugin/pages/PaperPage.h"
#include "plugin/pages/ParameterDialog.h"
#include "plugin/pages/PrinterEntries.h"
#include "tests/plugin/FakeDialogWindow.h"
#include "tests/plugin/FakePageControls.h"
#include "tests/support/ProgramScheduler.h"

namespace {

using namespace lanvex;
using lanvex_test::FakeDialogWindow;
using lanvex_test::FakePageControls;

const std::string kAcme = "Acme";  // testprinter.ppd
const std::string kRoll = "Roll";  // roll.ppd: 5080 mm wide, up to 10 m long
const std::string kGone = "Gone";  // the default, deleted by the first test

class DialogOnPrintService : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The last queue added is the default.
        s_scheduler.Start([](kit_test::PrivateScheduler& s) {
            return s.AddQueue(kAcme, kit_test::TestPpd("testprinter.ppd")) &&
                   s.AddQueue(kRoll, kit_test::TestPpd("roll.ppd")) &&
                   s.AddQueue(kGone, kit_test::TestPpd("plain.ppd"));
        });
    }
    static void TearDownTestSuite() { s_scheduler.Stop(); }

    void SetUp() override {
        ASSERT_TRUE(s_scheduler.Ready());
        platform::SetPrinters(&printers);
        DialogPrinterName().clear();
        for (PageKind kind : {kWinPage, kDosPage, kPaperPage, kPreviewPage}) {
            AllPages().PageOf(kind)->applyDefaults();
        }
    }
    void TearDown() override {
        platform::SetPrinters(nullptr);
        DialogPrinterName().clear();
    }

    static kit_test::ProgramScheduler s_scheduler;
    platform::CupsPrinterSystem printers;
    PrintParameterBlock block;
};

kit_test::ProgramScheduler DialogOnPrintService::s_scheduler;

TEST_F(DialogOnPrintService, ADeletedDefaultQueueLeavesTheFirstListedPrinter) {
    const PageFlagArray windowsAndPaper = {1, 0, 1, 0, 0};
    FakeDialogWindow first;
    ASSERT_TRUE(ParameterDialog(first, block).Open(windowsAndPaper, "S")) << *first.result;
    EXPECT_EQ(DialogPrinterName(), kGone);

    // Deleting the default queue leaves the service without a default, and
    // the dialog without the printer it remembers.
    ASSERT_TRUE(s_scheduler->Admin({"-x", kGone})) << s_scheduler->log();
    ASSERT_EQ(printers.DefaultPrinter(), std::nullopt);
    ASSERT_EQ(DeviceNames(), (std::vector<std::string>{kAcme, kRoll}));

    FakeDialogWindow next;
    ASSERT_TRUE(ParameterDialog(next, block).Open(windowsAndPaper, "S")) << *next.result;
    EXPECT_EQ(DialogPrinterName(), kAcme);
    EXPECT_EQ(next.controls.Text(kPrinterList), kAcme);
    EXPECT_EQ(next.pages[1]->ItemText(kPaperList, 1), "A4");  // Acme's papers
}

TEST_F(DialogOnPrintService, ARollsSizesAreHeldAtWhatTheBlockTakes) {
    // 5080 x 10000 mm: 50800 and 100000 in 0.1 mm, held at 32767, never
    // wrapped into negative sizes.
    const auto caps = printers.Capabilities(kRoll);
    ASSERT_TRUE(caps && caps->minExtent && caps->maxExtent);
    EXPECT_EQ(caps->minExtent->width, 762);
    EXPECT_EQ(caps->minExtent->length, 1270);
    EXPECT_EQ(caps->maxExtent->width, 32767);
    EXPECT_EQ(caps->maxExtent->length, 32767);
    const auto now = printers.CurrentSettings(kRoll);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->paperWidth, 32767);
    EXPECT_EQ(now->paperLength, 32767);

    // A user size left to the printer takes its held size.
    for (auto f : {ppb::UserLength, ppb::UserWidth, ppb::Orientation, ppb::Bin, ppb::Copy}) {
        block.Set(f, -1);
    }
    block.Set(ppb::PaperSize, 256);
    std::string printer = kRoll;
    LoadPaperPage(printer, block);
    EXPECT_EQ(PaperPage().UserLength, 32767);
    EXPECT_EQ(PaperPage().UserWidth, 32767);

    // The up-downs stop there, and a length inside the roll's range is
    // taken.
    FakePageControls page(kPaperPageTemplate);
    CreatePaperPage(page);
    ASSERT_EQ(FillPaperPage(page, kRoll), 0);
    EXPECT_EQ(page.At(kLengthUpDown).low, 1270);
    EXPECT_EQ(page.At(kLengthUpDown).high, 32767);
    EXPECT_EQ(page.At(kWidthUpDown).high, 32767);
    EXPECT_EQ(page.Text(kLengthEdit), "32767");
    page.SetText(kLengthEdit, "30000");
    page.SetText(kWidthEdit, "20000");
    int focus = 0;
    EXPECT_EQ(ReadPaperPage(page, kRoll, focus), 0);
    EXPECT_EQ(PaperPage().UserLength, 30000);
}

}  // namespace
