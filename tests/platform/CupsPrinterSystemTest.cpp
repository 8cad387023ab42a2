// The print service's printer system against a private scheduler with
// queues made from test PPDs. One scheduler serves the whole program: libcups
// reads its environment once, before the first call.
#include "platform/cups/CupsPrinterSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "editor/dialogs/TevixPrintDlg.h"
#include "platform/CodePage.h"
#include "platform/PrintServiceBudget.h"
#include "platform/cups/PrinterCodes.h"
#include "platform/cups/ServiceSession.h"
#include "platform/cups/SystemFonts.h"
#include "platform/fakes/FakeMessageBox.h"
#include "plugin/pages/PrinterEntries.h"
#include "tests/support/FloodServer.h"
#include "tests/support/ProgramScheduler.h"
#include "tests/support/SilentServer.h"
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
// Names code page 932 changes or cannot hold, from names.ppd or without a
// PPD, and the names they are listed under: a '?' for each character lost.
const std::string kWaveQueue = "波〜";  // a wave dash, which CP932 gives back as a full-width tilde
const std::string kWave = platform::Utf8ToCp932("波") + "?";
const std::string kHangulQueue = "프린터";
const std::string kHangul = "???";
const std::string kUmlaut = "Drucker-?";      // "Drucker-ö", no PPD
const std::string kUmlaut2 = "Drucker-?(2)";  // "Drucker-ü", no PPD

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
        // Printer drivers are deprecated in the service; the queues work.
        // The server's copies limit, 77, shows for a driver that states none.
        s_scheduler.Start(
            [](kit_test::PrivateScheduler& s) {
                return s.AddQueue(platform::Cp932ToUtf8(kOffice), kit_test::TestPpd("plain.ppd")) &&
                       s.Admin({"-p", platform::Cp932ToUtf8(kOffice), "-o",
                                "orientation-requested-default=4", "-o", "copies-default=3"}) &&
                       s.Admin({"-p", kRaw, "-E", "-v", kPort, "-o",
                                "media-default=iso_a5_148x210mm", "-o", "copies-default=2"}) &&
                       s.Admin({"-p", "Drucker-ö", "-E", "-v", kPort}) &&
                       s.Admin({"-p", "Drucker-ü", "-E", "-v", kPort}) &&
                       s.AddQueue(kWaveQueue, kit_test::TestPpd("names.ppd")) &&
                       s.AddQueue(kHangulQueue, kit_test::TestPpd("names.ppd")) &&
                       s.AddQueue(kAcme, kit_test::TestPpd("testprinter.ppd"));
            },
            77);
    }
    static void TearDownTestSuite() { EXPECT_TRUE(s_scheduler.Stop()); }

    void SetUp() override {
        ASSERT_TRUE(s_scheduler.Ready());
        platform::SetPrinters(&printers);
    }
    void TearDown() override {
        platform::SetPrinters(nullptr);
        // Every fetched PPD copy is gone again.
        EXPECT_TRUE(std::filesystem::is_empty(s_scheduler->tempDir()));
    }

    static kit_test::ProgramScheduler s_scheduler;
    platform::CupsPrinterSystem printers;
};

kit_test::ProgramScheduler PrintService::s_scheduler;

TEST_F(PrintService, ListsTheQueuesWithMakeAndModelAndWholeDeviceUri) {
    const platform::PrinterListing level1 = printers.LocalPrinters(1);
    ASSERT_TRUE(level1.ok) << level1.error;
    std::vector<std::string> names;
    for (const platform::PrinterEntry& p : level1.printers) {
        names.push_back(p.name);
        EXPECT_EQ(p.driver, "");
        EXPECT_EQ(p.port, "");
    }
    // Names CP932 cannot give back are listed with stand-ins, each name
    // distinct.
    EXPECT_THAT(names,
                UnorderedElementsAre(kAcme, kOffice, kRaw, kUmlaut, kUmlaut2, kWave, kHangul));

    const platform::PrinterListing level2 = printers.LocalPrinters(2);
    ASSERT_TRUE(level2.ok);
    ASSERT_EQ(level2.printers.size(), 7u);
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
    EXPECT_THAT(lanvex::DeviceNames(),
                UnorderedElementsAre(kAcme, kOffice, kRaw, kUmlaut, kUmlaut2, kWave, kHangul));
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
    EXPECT_THAT(list.lines,
                UnorderedElementsAre(kAcme, kOffice, kRaw, kUmlaut, kUmlaut2, kWave, kHangul));
    ASSERT_GE(list.selected, 0);
    EXPECT_EQ(list.lines[list.selected], kAcme);
    EXPECT_TRUE(box.shown.empty());
}

// The default queue `lpstat -d` names with `env` added to this program's
// client environment: its queue without the instance, "" for none.
std::string LpstatDefault(const std::string& dir, const std::vector<std::string>& env) {
    const std::string out = dir + "/lpstat.out";
    std::filesystem::remove(out);
    std::vector<std::string> args = {KIT_PRIVATE_CUPSD, "env", dir, "/usr/bin/env"};
    args.insert(args.end(), env.begin(), env.end());
    args.insert(args.end(), {"/usr/bin/lpstat", "-d"});
    kit_test::scheduler_detail::Run(args, out);
    const std::string text = kit_test::ReadFile(out);
    const std::string said = "system default destination: ";
    const std::size_t at = text.find(said);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t start = at + said.size();
    return text.substr(start, text.find_first_of("/\n", start) - start);
}

TEST_F(PrintService, TheDefaultPrinterIsTheQueueTheServicesOwnClientsName) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> env;
        const char* user;    // ~/.cups/lpoptions, if any
        const char* system;  // $CUPS_SERVERROOT/lpoptions, if any
    };
    const Case cases[] = {
        {"the service's default", {}, nullptr, nullptr},
        {"LPDEST", {{"LPDEST", "Raw"}}, nullptr, nullptr},
        {"LPDEST with an instance", {{"LPDEST", "Raw/draft"}}, nullptr, nullptr},
        {"PRINTER with an instance, in lower case", {{"PRINTER", "raw/draft"}}, nullptr, nullptr},
        {"PRINTER lp is no choice", {{"PRINTER", "lp"}}, nullptr, nullptr},
        {"LPDEST empty names nothing", {{"LPDEST", ""}, {"PRINTER", "Raw"}}, nullptr, nullptr},
        {"PRINTER empty names nothing", {{"PRINTER", ""}}, nullptr, nullptr},
        {"LPDEST before PRINTER", {{"LPDEST", "Nobody"}, {"PRINTER", "Raw"}}, nullptr, nullptr},
        {"LPDEST before the files", {{"LPDEST", "Raw"}}, "Default Nobody\n", nullptr},
        {"the user's file, root's too", {}, "Default Raw\n", nullptr},
        {"the user's file before the system's", {}, "Default Raw\n", "Default Nobody\n"},
        {"a commented line in the user's file", {}, "#Default Nobody\n", "Default Raw\n"},
        {"a default without a queue", {}, "Default /draft\n", nullptr},
        {"the system's file", {}, nullptr, "Default Raw\n"},
        {"a comment is no name", {}, nullptr, "Default #Raw\n"},
        {"an escaped '#' is part of the name", {}, nullptr, "Default \\#Raw\n"},
        {"a comment after the name", {}, nullptr, "Default Raw#Acme\n"},
        {"a directive in lower case, with an instance and options",
         {},
         nullptr,
         "  default\traw/x  sides=two-sided-long-edge\n"},
        {"a Default line without a value", {}, nullptr, "Default\nDefault Raw\n"},
        {"CR LF line ends", {}, nullptr, "Dest Acme\r\nDefault Raw\r\n"},
        {"a file naming no queue", {}, nullptr, "Default Nobody\n"},
    };
    const std::string dir = s_scheduler->dir();
    const std::string user = dir + "/home/.cups/lpoptions";
    const std::string system = dir + "/clientroot/lpoptions";
    std::filesystem::create_directories(dir + "/home/.cups");
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<kit_test::ScopedEnv>> env;
        std::vector<std::string> envText;
        for (const auto& [name, value] : c.env) {
            env.push_back(std::make_unique<kit_test::ScopedEnv>(name, value));
            envText.push_back(std::string(name) + "=" + value);
        }
        std::filesystem::remove(user);
        std::filesystem::remove(system);
        if (c.user) {
            kit_test::WriteFile(user, c.user);
        }
        if (c.system) {
            kit_test::WriteFile(system, c.system);
        }
        const std::string expected = LpstatDefault(dir, envText);
        EXPECT_EQ(printers.DefaultPrinter().value_or(""), expected) << c.what;
    }
    std::filesystem::remove(user);
    std::filesystem::remove(system);
    // The cases above tell every rule apart from the service's default.
    EXPECT_EQ(LpstatDefault(dir, {}), kAcme);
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

// The editor's print dialog as it lists the printers, on a thread of its
// own (libcups reads its server once per thread): the box it showed, and
// how long that took.
struct DialogListing {
    std::vector<std::string> boxes;
    std::chrono::steady_clock::duration took;
};
DialogListing ListInPrintDialog() {
    DialogListing out;
    std::thread([&] {
        struct Lines : editor::PrinterListControl {
            void AddLine(const std::string&) override {}
            void SelectLine(int) override {}
        } list;
        platform::fakes::FakeMessageBox box;
        editor::CTevixPrintDlg dlg;
        const auto start = std::chrono::steady_clock::now();
        dlg.EnumeratePrinters(list);
        out.took = std::chrono::steady_clock::now() - start;
        for (const auto& shown : box.shown) {
            out.boxes.push_back(shown.text);
        }
    }).join();
    return out;
}

TEST_F(PrintService, AServiceThatDoesNotAnswerHoldsNoCallerForLong) {
    // Where no service runs, the listing fails at once with this box.
    std::vector<std::string> noService;
    {
        kit_test::ScopedEnv server("CUPS_SERVER", s_scheduler->dir() + "/nobody.sock");
        noService = ListInPrintDialog().boxes;
    }
    ASSERT_EQ(noService, std::vector<std::string>{"EnumPrinters 1 failed, 1, GetLastError: 1282"});

    // The budget is a few seconds for all the dialog asks; far below the
    // limit asserted here, and far below the half-minute and minute the
    // library would wait on its own.
    const auto limit = std::chrono::seconds(15);
    const struct {
        kit_test::SilentServer::Kind kind;
        const char* what;
    } cases[] = {
        {kit_test::SilentServer::Socket, "a local socket that never answers"},
        {kit_test::SilentServer::Port, "a port that never answers"},
        {kit_test::SilentServer::FullPort, "a port that never accepts"},
    };
    for (const auto& c : cases) {
        kit_test::SilentServer silent(c.kind, s_scheduler->dir());
        ASSERT_TRUE(silent.ok()) << c.what;
        kit_test::ScopedEnv server("CUPS_SERVER", silent.address());
        const DialogListing listing = ListInPrintDialog();
        EXPECT_EQ(listing.boxes, noService) << c.what;
        EXPECT_LT(listing.took, limit) << c.what;

        if (c.kind != kit_test::SilentServer::Socket) {
            continue;
        }
        // Every query within one budget shares it: together they take no
        // longer than one alone, and each fails as without a service.
        std::thread([&] {
            const auto start = std::chrono::steady_clock::now();
            const platform::PrintServiceBudget budget;
            EXPECT_FALSE(printers.LocalPrinters(2).ok) << c.what;
            EXPECT_EQ(printers.DefaultPrinter(), std::nullopt) << c.what;
            EXPECT_FALSE(printers.Capabilities(kAcme)) << c.what;
            EXPECT_FALSE(printers.CurrentSettings(kAcme)) << c.what;
            EXPECT_FALSE(printers.Fonts(kAcme)) << c.what;
            EXPECT_LT(std::chrono::steady_clock::now() - start, limit) << c.what;
        }).join();
    }
}

TEST_F(PrintService, AnAnswerTooLongForTheBudgetIsCutOff) {
    // Each job default of the flood takes 23 bytes.
    using Flood = kit_test::FloodServer;
    const struct {
        Flood::Kind kind;
        int count;
        Flood::Target target;
        bool listed;
        bool detailed;
        const char* what;
    } cases[] = {
        // Read and gone through at the cost of its length, not its square.
        {Flood::ManyAttributes, 100000, Flood::Details, true, true,
         "one printer with 100,000 job defaults"},
        // A listing may be longer than the details of one queue.
        {Flood::ManyAttributes, 190000, Flood::Details, true, false,
         "details past the size allowed"},
        {Flood::ManyAttributes, 400000, Flood::Listing, false, false,
         "a listing past the size allowed"},
        {Flood::Endless, 0, Flood::EveryAnswer, false, false, "an answer without end"},
    };
    for (const auto& c : cases) {
        Flood flood(s_scheduler->dir(), c.kind, c.count, c.target);
        ASSERT_TRUE(flood.ok()) << c.what;
        kit_test::ScopedEnv server("CUPS_SERVER", flood.address());
        platform::PrinterListing listing;
        std::optional<PrinterSettings> settings;
        std::chrono::steady_clock::duration took{};
        std::thread([&] {
            const auto start = std::chrono::steady_clock::now();
            listing = printers.LocalPrinters(2);
            settings = printers.CurrentSettings("Flood");
            took = std::chrono::steady_clock::now() - start;
        }).join();
        EXPECT_EQ(listing.ok, c.listed) << c.what;
        if (c.listed) {
            EXPECT_EQ(listing.printers.size(), 1u) << c.what;
        } else {
            // As a service that does not answer: far below the limit asserted.
            EXPECT_EQ(listing.error, 1282) << c.what;
        }
        EXPECT_EQ(settings.has_value(), c.detailed) << c.what;
        if (settings) {
            EXPECT_EQ(Row(*settings), (std::vector<int>{0, 1, 1, 0, 0, 0})) << c.what;
        }
        EXPECT_LT(took, std::chrono::seconds(15)) << c.what;
    }
}

// A print job of a few bytes to the raw queue, sent on a session of its
// own: the job's id, or 0 when the request failed; and how long it took.
struct SentJob {
    int id = 0;
    bool failed = false;
    std::chrono::steady_clock::duration took{};
};
SentJob SendJob() {
    SentJob out;
    std::thread([&] {
        const auto start = std::chrono::steady_clock::now();
        platform::cups::ServiceSession session;
        ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
        char uri[1024];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                         ippPort(), "/printers/%s", kRaw.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                     "application/octet-stream");
        if (const auto response = session.Request(request, "/printers/Raw", "page\f")) {
            const platform::cups::IppAttribute* id = response->Find("job-id");
            out.id = session.status() <= IPP_STATUS_OK_EVENTS_COMPLETE && id ? id->Integer() : 0;
        }
        out.failed = session.failed();
        out.took = std::chrono::steady_clock::now() - start;
    }).join();
    return out;
}

TEST_F(PrintService, ARequestWithADocumentIsAnsweredWithinTheBound) {
    const SentJob job = SendJob();
    EXPECT_GT(job.id, 0);
    EXPECT_FALSE(job.failed);

    kit_test::SilentServer silent(kit_test::SilentServer::Socket, s_scheduler->dir());
    ASSERT_TRUE(silent.ok());
    kit_test::ScopedEnv server("CUPS_SERVER", silent.address());
    const SentJob unanswered = SendJob();
    EXPECT_EQ(unanswered.id, 0);
    EXPECT_TRUE(unanswered.failed);
    EXPECT_LT(unanswered.took, std::chrono::seconds(15));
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
    // Japanese texts come as CP932. "A5ㇰ" cannot be held and is offered
    // under its keyword; the second A4 gets a code of its own.
    const auto cp = [](const char* utf8) { return platform::Utf8ToCp932(utf8); };
    EXPECT_THAT(*caps->papers,
                ElementsAre(PaperInfo{cp("はがき"), 43}, PaperInfo{cp("変形1"), 257},
                            PaperInfo{"A5", 11}, PaperInfo{cp("変形2"), 258}, PaperInfo{"A4", 9},
                            PaperInfo{cp("A4 (余白なし)"), 259}));
    EXPECT_TRUE(caps->sources->empty());
    EXPECT_EQ(caps->maxCopies, 77);  // the server's
    // Widths and lengths each from the smallest and the largest paper:
    // postcard 100 mm wide, the 300 pt square 105.8 mm long, A4 the largest.
    EXPECT_EQ(caps->minExtent, (PaperExtent{1000, 1058}));
    EXPECT_EQ(caps->maxExtent, (PaperExtent{2100, 2970}));
}

TEST_F(PrintService, EveryQueuePaperAndSourceIsOfferedUnderANameCp932Holds) {
    // Every listed name reaches its own queue: names.ppd's papers, or none
    // for the queues without a PPD.
    for (const std::string& name : {kWave, kHangul}) {
        const auto caps = printers.Capabilities(name);
        ASSERT_TRUE(caps) << name;
        // A name CP932 cannot hold is offered under its keyword; one the
        // library cut inside a character, up to its last whole character.
        const std::string cut =
            platform::Utf8ToCp932("あいうえおかきくけこさしすせそたちつてとなにぬねのは");
        EXPECT_THAT(*caps->papers, ElementsAre(PaperInfo{"Letter", 1}, PaperInfo{cut, 9},
                                               PaperInfo{"A4Korean", 257}))
            << name;
        EXPECT_THAT(*caps->sources, ElementsAre(PaperInfo{"Upper", 1}, PaperInfo{cut, 4})) << name;
        const auto settings = printers.CurrentSettings(name);
        ASSERT_TRUE(settings) << name;
        EXPECT_EQ(Row(*settings), (std::vector<int>{1, 1, 1, 1, 2794, 2159})) << name;
        EXPECT_TRUE(printers.Fonts(name)) << name;
    }
    for (const std::string& name : {kUmlaut, kUmlaut2}) {
        const auto caps = printers.Capabilities(name);
        ASSERT_TRUE(caps) << name;
        EXPECT_TRUE(caps->papers->empty()) << name;
    }
    // A name with a stand-in that no queue is listed under reaches none, and
    // neither does the look-alike CP932 gives back for the wave dash.
    for (const std::string& name :
         {std::string("Drucker-?(3)"), std::string("?"), platform::Utf8ToCp932("波～")}) {
        EXPECT_FALSE(printers.Capabilities(name)) << name;
    }

    // As the default printer, under its listed name, with its papers.
    for (const auto& [queue, listed] : {std::pair{kWaveQueue, kWave}, {kHangulQueue, kHangul}}) {
        ASSERT_TRUE(s_scheduler->Admin({"-d", queue})) << s_scheduler->log();
        EXPECT_EQ(printers.DefaultPrinter(), listed);
        const std::vector<std::string> fields = lanvex::DefaultDeviceFields();
        ASSERT_EQ(fields.size(), 3u);
        EXPECT_EQ(fields[0], listed);
        EXPECT_EQ(fields[1], "Acme Names 30, test PPD with hard names");
    }
    ASSERT_TRUE(s_scheduler->Admin({"-d", kAcme}));
}

TEST(PrinterCodes, ListedPrinterNamesAreHeldByCp932AndDistinct) {
    const auto cp = [](const char* utf8) { return platform::Utf8ToCp932(utf8); };
    struct Case {
        std::vector<std::string> queues;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {{"Acme", "事務所", "A～B"}, {"Acme", cp("事務所"), cp("A～B")}},
        // Characters CP932 holds only as look-alikes: wave dash, minus sign,
        // em dash, double vertical line, cent, pound, not, yen.
        {{"a〜", "b−", "c—", "d‖", "e¢", "f£", "g¬", "h¥"},
         {"a?", "b?", "c?", "d?", "e?", "f?", "g?", "h?"}},
        {{"Drucker📠", "Drucker?", "Drucker🖨"}, {"Drucker?", "Drucker?(2)", "Drucker?(3)"}},
        // A name cut inside a character.
        {{"ab\xE3\x81"}, {"ab??"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::cups::ListedPrinterNames(c.queues), c.listed) << c.queues[0];
    }
}

TEST(PrinterCodes, TextsCutInsideACharacterAreCutBackToAWholeOne) {
    using platform::cups::WholeCharacters;
    EXPECT_EQ(WholeCharacters("abc"), "abc");
    EXPECT_EQ(WholeCharacters("\xE3\x81\x82"), "\xE3\x81\x82");  // あ
    EXPECT_EQ(WholeCharacters("a\xE3\x81\x82\xE3\x81"), "a\xE3\x81\x82");
    EXPECT_EQ(WholeCharacters("a\xF0\x9F\x93"), "a");
    EXPECT_EQ(WholeCharacters("a\xC3"), "a");
    EXPECT_EQ(WholeCharacters(""), "");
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
        // A raw queue's from what the service details of it: A5 (which it
        // does not list among its papers) and two copies.
        {kRaw, {0, 1, 2, 0, 2100, 1480}},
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
