// The print service's printer system against a private scheduler with
// queues made from test PPDs. One scheduler serves the whole program: libcups
// reads its environment once, before the first call.
#include "platform/cups/CupsPrinterSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "editor/dialogs/TevixPrintDlg.h"
#include "platform/CodePage.h"
#include "platform/cups/PrinterCodes.h"
#include "platform/cups/SystemFonts.h"
#include "platform/fakes/FakeMessageBox.h"
#include "plugin/pages/PrinterEntries.h"
#include "tests/support/PrivateScheduler.h"
#include "tests/support/TempDir.h"

namespace {

using platform::FontKind;
using platform::PaperExtent;
using platform::PaperInfo;
using platform::PrinterFont;
using platform::PrinterSettings;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

const std::string kAcmeModel = "Acme Test Printer 1000, hand-written test PPD";
const std::string kPlainModel = "Acme Plain 20, test PPD without sources";
const std::string kPort = "file:///dev/null";

// Queue names as the kit holds them.
const std::string kAcme = "Acme";
const std::string kOffice = platform::Utf8ToCp932("事務所");  // from plain.ppd
const std::string kRaw = "Raw";                               // no PPD

std::string Ppd(const char* name) {
    return std::string(KIT_TEST_DATA) + "/cups/" + name;
}

}  // namespace

// Comparisons for the expectations; the kit itself compares fields.
namespace platform {
bool operator==(const PaperInfo& a, const PaperInfo& b) {
    return a.name == b.name && a.code == b.code;
}
bool operator==(const PaperExtent& a, const PaperExtent& b) {
    return a.width == b.width && a.length == b.length;
}
bool operator==(const PrinterFont& a, const PrinterFont& b) {
    return a.face == b.face && a.kind == b.kind;
}
void PrintTo(const PaperInfo& p, std::ostream* os) {
    *os << '{' << platform::Cp932ToUtf8(p.name) << ", " << p.code << '}';
}
void PrintTo(const PaperExtent& e, std::ostream* os) {
    *os << e.width << 'x' << e.length;
}
void PrintTo(const PrinterFont& f, std::ostream* os) {
    *os << '{' << platform::Cp932ToUtf8(f.face) << ", " << static_cast<int>(f.kind) << '}';
}
}  // namespace platform

namespace {

// Fields of the settings in one comparable row.
std::vector<int> Row(const PrinterSettings& s) {
    return {s.paperSize, s.orientation, s.copies, s.defaultSource, s.paperLength, s.paperWidth};
}

class PrintService : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = std::make_unique<kit_test::TempDir>();
        // The server's copies limit shows for a driver that states none.
        s_scheduler = std::make_unique<kit_test::PrivateScheduler>(s_folder->path() / "cups", 77);
        if (!s_scheduler->running()) {
            return;
        }
        // Printer drivers are deprecated in the service; the queues work.
        s_ready =
            s_scheduler->AddQueue(platform::Cp932ToUtf8(kOffice), Ppd("plain.ppd")) &&
            s_scheduler->Admin({"-p", platform::Cp932ToUtf8(kOffice), "-o",
                                "orientation-requested-default=4", "-o", "copies-default=3"}) &&
            s_scheduler->Admin({"-p", kRaw, "-E", "-v", kPort}) &&
            s_scheduler->Admin({"-p", "Drucker-ö", "-E", "-v", kPort}) &&
            s_scheduler->AddQueue(kAcme, Ppd("testprinter.ppd"));
        s_scheduler->SetClientEnvironment();
    }
    static void TearDownTestSuite() {
        const std::string dir = s_scheduler->dir();
        s_scheduler.reset();
        EXPECT_FALSE(kit_test::SchedulerProcessAlive(dir));
        s_folder.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(s_scheduler->running()) << "cupsd did not start:\n" << s_scheduler->log();
        ASSERT_TRUE(s_ready) << s_scheduler->log();
        platform::SetPrinters(&printers);
    }
    void TearDown() override {
        platform::SetPrinters(nullptr);
        // Every fetched PPD copy is gone again.
        EXPECT_TRUE(std::filesystem::is_empty(s_scheduler->tempDir()));
    }

    static std::unique_ptr<kit_test::TempDir> s_folder;
    static std::unique_ptr<kit_test::PrivateScheduler> s_scheduler;
    static bool s_ready;
    platform::CupsPrinterSystem printers;
};

std::unique_ptr<kit_test::TempDir> PrintService::s_folder;
std::unique_ptr<kit_test::PrivateScheduler> PrintService::s_scheduler;
bool PrintService::s_ready = false;

TEST_F(PrintService, ListsTheQueuesWithMakeAndModelAndWholeDeviceUri) {
    const platform::PrinterListing level1 = printers.LocalPrinters(1);
    ASSERT_TRUE(level1.ok) << level1.error;
    std::vector<std::string> names;
    for (const platform::PrinterEntry& p : level1.printers) {
        names.push_back(p.name);
        EXPECT_EQ(p.driver, "");
        EXPECT_EQ(p.port, "");
    }
    // "Drucker-ö" cannot be named in CP932: it is not listed.
    EXPECT_THAT(names, UnorderedElementsAre(kAcme, kOffice, kRaw));

    const platform::PrinterListing level2 = printers.LocalPrinters(2);
    ASSERT_TRUE(level2.ok);
    ASSERT_EQ(level2.printers.size(), 3u);
    for (const platform::PrinterEntry& p : level2.printers) {
        if (p.name == kAcme) {
            EXPECT_EQ(p.driver, kAcmeModel);
            EXPECT_EQ(p.port, kPort);
            EXPECT_EQ(p.comment, "Acme");
        }
    }
    EXPECT_FALSE(printers.LocalPrinters(3).ok);
    EXPECT_EQ(printers.LocalPrinters(0).error, EINVAL);
}

TEST_F(PrintService, ProfileEntriesAndTheEditorsDialogShowTheSameQueues) {
    EXPECT_EQ(printers.DefaultPrinter(), kAcme);
    EXPECT_THAT(lanvex::DeviceNames(), UnorderedElementsAre(kAcme, kOffice, kRaw));
    EXPECT_THAT(lanvex::DeviceEntryFields(kAcme), ElementsAre(kAcmeModel, kPort));
    EXPECT_THAT(lanvex::DeviceEntryFields(kOffice), ElementsAre(kPlainModel, kPort));
    EXPECT_THAT(lanvex::DefaultDeviceFields(), ElementsAre(kAcme, kAcmeModel, kPort));

    struct Recorder : editor::PrinterListControl {
        void AddLine(const std::string& cp932) override { lines.push_back(cp932); }
        void SelectLine(int index) override { selected = index; }
        std::vector<std::string> lines;
        int selected = -1;
    } list;
    platform::fakes::FakeMessageBox box;
    editor::CTevixPrintDlg dlg;
    EXPECT_EQ(dlg.EnumeratePrinters(list), 1);
    EXPECT_THAT(list.lines, UnorderedElementsAre(kAcme, kOffice, kRaw));
    ASSERT_GE(list.selected, 0);
    EXPECT_EQ(list.lines[list.selected], kAcme);
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(PrintService, AListingWithoutAnAnsweringServiceFailsWithItsStatus) {
    // libcups keeps its server per thread: a new thread reads it afresh.
    kit_test::ScopedEnv server("CUPS_SERVER", s_scheduler->dir() + "/nobody.sock");
    platform::PrinterListing listing;
    std::optional<std::string> defaultPrinter = "unset";
    std::thread([&] {
        listing = printers.LocalPrinters(1);
        defaultPrinter = printers.DefaultPrinter();
    }).join();
    EXPECT_FALSE(listing.ok);
    EXPECT_NE(listing.error, 0);
    EXPECT_EQ(defaultPrinter, std::nullopt);
}

TEST_F(PrintService, ReadsWhatThePpdDeclares) {
    const auto caps = printers.Capabilities(kAcme);
    ASSERT_TRUE(caps);
    EXPECT_THAT(*caps->papers, ElementsAre(PaperInfo{"A4", 9}, PaperInfo{"B5 (JIS)", 13},
                                           PaperInfo{"US Letter", 1}, PaperInfo{"US Legal", 5},
                                           PaperInfo{"Custom", 256}));
    EXPECT_THAT(*caps->sources, ElementsAre(PaperInfo{"Automatic Selection", 7},
                                            PaperInfo{"Tray 1", 1}, PaperInfo{"Manual Feed", 4}));
    EXPECT_EQ(caps->maxCopies, 50);
    // 3 x 5 in up to 8.5 x 14 in.
    EXPECT_EQ(caps->minExtent, (PaperExtent{762, 1270}));
    EXPECT_EQ(caps->maxExtent, (PaperExtent{2159, 3556}));
}

TEST_F(PrintService, ADriverWithoutSourcesOrCustomSize) {
    const auto caps = printers.Capabilities(kOffice);
    ASSERT_TRUE(caps);
    // Japanese texts come as CP932. "A5ㇰ" cannot be held and is not
    // offered; the second A4 gets a code of its own.
    const auto cp = [](const char* utf8) { return platform::Utf8ToCp932(utf8); };
    EXPECT_THAT(*caps->papers, ElementsAre(PaperInfo{cp("はがき"), 43}, PaperInfo{cp("変形1"), 257},
                                           PaperInfo{cp("変形2"), 258}, PaperInfo{"A4", 9},
                                           PaperInfo{cp("A4 (余白なし)"), 259}));
    EXPECT_TRUE(caps->sources->empty());
    EXPECT_EQ(caps->maxCopies, 77);  // the server's
    // Widths and lengths each from the smallest and the largest paper:
    // postcard 100 mm wide, the 300 pt square 105.8 mm long, A4 the largest.
    EXPECT_EQ(caps->minExtent, (PaperExtent{1000, 1058}));
    EXPECT_EQ(caps->maxExtent, (PaperExtent{2100, 2970}));
}

TEST_F(PrintService, AQueueWithoutPpdHasWhatTheServiceGives) {
    const auto caps = printers.Capabilities(kRaw);
    ASSERT_TRUE(caps);
    EXPECT_TRUE(caps->papers->empty());
    EXPECT_TRUE(caps->sources->empty());
    EXPECT_EQ(caps->maxCopies, 77);
    EXPECT_FALSE(caps->minExtent);
    EXPECT_FALSE(caps->maxExtent);
}

TEST_F(PrintService, CurrentSettingsAreTheQueuesDefaults) {
    struct Case {
        std::string printer;
        std::vector<int> settings;  // paper, orientation, copies, source, length, width
    };
    const Case cases[] = {
        {kAcme, {9, 1, 1, 1, 2970, 2100}},
        // Landscape and three copies are the queue's defaults.
        {kOffice, {258, 2, 3, 0, 1764, 1411}},
        {kRaw, {0, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto settings = printers.CurrentSettings(c.printer);
        ASSERT_TRUE(settings) << c.printer;
        EXPECT_EQ(Row(*settings), c.settings) << c.printer;
    }
}

TEST_F(PrintService, DeviceFontsComeFirstThenEverySystemFaceOnceByName) {
    const auto fonts = printers.Fonts(kAcme);
    ASSERT_TRUE(fonts);
    ASSERT_GE(fonts->size(), 3u);
    EXPECT_EQ((*fonts)[0], (PrinterFont{"Courier", FontKind::Device}));
    EXPECT_EQ((*fonts)[1], (PrinterFont{"Helvetica-Bold", FontKind::Device}));
    const std::vector<PrinterFont> system(fonts->begin() + 2, fonts->end());
    EXPECT_TRUE(std::is_sorted(system.begin(), system.end(),
                               [](const auto& a, const auto& b) { return a.face < b.face; }));
    EXPECT_EQ(std::adjacent_find(system.begin(), system.end(),
                                 [](const auto& a, const auto& b) { return a.face == b.face; }),
              system.end());
    // The Japanese family name, as a TrueType face.
    EXPECT_THAT(system, ::testing::Contains(
                            PrinterFont{platform::Utf8ToCp932("IPAゴシック"), FontKind::TrueType}));
    EXPECT_THAT(
        system,
        ::testing::Not(::testing::Contains(::testing::Field(&PrinterFont::face, "IPAGothic"))));

    // Without device fonts: the system's faces alone.
    EXPECT_EQ(printers.Fonts(kOffice), system);
    EXPECT_EQ(printers.Fonts(kRaw), system);
}

TEST_F(PrintService, AnUnknownPrinterFailsEveryQuery) {
    // The service compares names without case: "acme" would be Acme.
    for (const std::string& name :
         {std::string("Nobody"), std::string("Drucker-o"), std::string()}) {
        EXPECT_FALSE(printers.Fonts(name)) << name;
        EXPECT_FALSE(printers.Capabilities(name)) << name;
        EXPECT_FALSE(printers.CurrentSettings(name)) << name;
    }
}

// Starts a scheduler and fails an assertion while it runs.
std::string g_abandonedDir;
void FailWhileASchedulerRuns(const std::filesystem::path& dir) {
    kit_test::PrivateScheduler scheduler(dir);
    g_abandonedDir = scheduler.dir();
    ASSERT_TRUE(scheduler.running()) << scheduler.log();
    ASSERT_TRUE(kit_test::SchedulerProcessAlive(scheduler.dir()));
    FAIL() << "failed while the scheduler ran";
}

TEST(PrivateScheduler, StopsWhenAnAssertionFails) {
    static kit_test::TempDir folder;
    static std::filesystem::path dir = folder.path() / "cups";
    EXPECT_FATAL_FAILURE(FailWhileASchedulerRuns(dir), "failed while the scheduler ran");
    ASSERT_FALSE(g_abandonedDir.empty());
    EXPECT_FALSE(kit_test::SchedulerProcessAlive(g_abandonedDir));
}

TEST(PrinterCodes, SlotKeywordsThatPlainlyNameAClassicSource) {
    const std::pair<const char*, int> cases[] = {
        {"Upper", 1},
        {"Tray1", 1},
        {"tray-1", 1},
        {"LOWER", 2},
        {"Tray2", 2},
        {"Middle", 3},
        {"Manual", 4},
        {"Envelope", 5},
        {"EnvManual", 6},
        {"Auto", 7},
        {"Tractor", 8},
        {"LargeCapacity", 11},
        {"large-capacity", 11},
        {"Cassette", 14},
        {"Tray3", 0},
        {"ManualFeed", 0},
        {"", 0},
    };
    for (const auto& [keyword, code] : cases) {
        EXPECT_EQ(platform::cups::ClassicSourceCode(keyword), code) << keyword;
    }
}

TEST(PrinterCodes, PapersAreNumberedBySizeAsTheyAreFed) {
    struct Case {
        double width, length;  // points
        int code;
        PaperExtent extent;
    };
    const Case cases[] = {
        {595, 842, 9, {2100, 2970}},    // A4
        {842, 595, 77, {2970, 2100}},   // A4 fed long edge first
        {516, 729, 13, {1820, 2570}},   // B5 (JIS)
        {499, 709, 34, {1760, 2500}},   // ISO B5: its envelope's number
        {283, 420, 43, {1000, 1480}},   // postcard, a point off each way
        {792, 1224, 3, {2794, 4318}},   // tabloid
        {1224, 792, 4, {4318, 2794}},   // ledger
        {709, 1001, 42, {2500, 3530}},  // ISO B4, not its envelope
        {300, 300, 0, {1058, 1058}},    // no classic paper
        {600, 845, 0, {2117, 2981}},    // 2 mm off A4 is not A4
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::cups::ClassicPaperCode(c.width, c.length), c.code) << c.width;
        EXPECT_EQ(platform::cups::ExtentOfPoints(c.width, c.length), c.extent) << c.width;
    }
}

TEST(PrinterCodes, EverySizeNamesOnePaper) {
    const auto papers = platform::cups::ClassicPapers();
    for (std::size_t i = 0; i < papers.size(); ++i) {
        for (std::size_t j = i + 1; j < papers.size(); ++j) {
            EXPECT_LT(papers[i].code, papers[j].code);
            EXPECT_FALSE(std::abs(papers[i].width - papers[j].width) <=
                             platform::cups::kPaperSizeTolerance &&
                         std::abs(papers[i].length - papers[j].length) <=
                             platform::cups::kPaperSizeTolerance)
                << papers[i].code << " and " << papers[j].code;
        }
    }
}

TEST(PrinterCodes, EachCodeNamesOneItem) {
    platform::cups::CodeNumbering codes(256);
    EXPECT_EQ(codes.Next(7), 7);
    EXPECT_EQ(codes.Next(0), 256);
    EXPECT_EQ(codes.Next(7), 257);
    EXPECT_EQ(codes.Next(1), 1);
}

TEST(SystemFonts, KindsFromTheFontFormat) {
    using platform::cups::FaceKind;
    EXPECT_EQ(FaceKind("TrueType", true, true), FontKind::TrueType);
    EXPECT_EQ(FaceKind("CFF", true, true), FontKind::TrueType);  // OpenType outlines
    EXPECT_EQ(FaceKind("Type 1", true, true), FontKind::Vector);
    EXPECT_EQ(FaceKind("TrueType", false, false), FontKind::Raster);  // bitmap strikes only
    EXPECT_EQ(FaceKind("PCF", false, false), FontKind::Raster);
}

}  // namespace

// A second line behind the fixture: nothing the program started outlives it.
class StopSchedulers : public ::testing::Environment {
public:
    void TearDown() override { kit_test::StopAllSchedulers(); }
};
const auto* const kStopSchedulers = ::testing::AddGlobalTestEnvironment(new StopSchedulers);
