// The style procedures, their dialog and the printer system against a
// private scheduler behind a proxy of ours (tests/support/ServiceProxy.h)
// that counts the requests, holds back every answer, or leaves the PPD
// files unanswered: how often a call asks the service, and what a slow or
// stalling service costs. One scheduler for the whole program: libcups
// reads its environment once. Each call runs on a thread of its own, which
// reads CUPS_SERVER afresh.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/PrintServiceBudget.h"
#include "platform/cups/CupsPrinterSystem.h"
#include "platform/fakes/FakeMessageBox.h"
#include "plugin/Procedures.h"
#include "plugin/pages/FieldOperations.h"
#include "plugin/pages/PaperPage.h"
#include "plugin/pages/ParameterDialog.h"
#include "tests/plugin/FakeDialogWindow.h"
#include "tests/plugin/FakePageControls.h"
#include "tests/plugin/PluginTestSupport.h"
#include "tests/support/ProgramScheduler.h"
#include "tests/support/ServiceProxy.h"
#include "tests/support/TempDir.h"

namespace {

using namespace lanvex;
using lanvex_test::FakeDialogWindow;
using lanvex_test::FakePageControls;
using Requests = std::vector<std::string>;
using std::chrono::milliseconds;

const std::string kAcme = "Acme";  // testprinter.ppd, the default: 50 copies
const std::string kBeta = "Beta";  // plain.ppd
const std::string kLost = "Lost";  // testprinter.ppd; a test deletes its PPD file

// A style with all four pages and the paper page's keys: three copies.
const char kStyle[] =
    "[S]\n"
    "PrintType=W\n"
    "Device=Y\n"
    "DirectFlat=Y\n"
    "PaperSize=A4\n"
    "Orientation=LAND\n"
    "Bin=AUTO\n"
    "Copy=3\n"
    "Margin=100X100X100X100\n";

// Where each answer took its time: far more than any of these calls needs
// with a fast service, far less than the library's own waits.
constexpr auto kLimit = std::chrono::seconds(15);

// What the dialog a procedure opens is to do, and the requests the service
// saw up to its opening, for the choice of a printer and for Register.
struct DialogScript {
    kit_test::ServiceProxy* proxy = nullptr;
    std::string choose;  // a printer chosen after the opening, if any
    bool opened = false;
    int connectionsAtOpen = 0;
    Requests atOpen;
    Requests atChoice;
    Requests atRegister;
};
DialogScript* g_script = nullptr;

Requests Take(kit_test::ServiceProxy* proxy) {
    if (proxy == nullptr) {
        return {};
    }
    Requests seen = proxy->Requests();
    proxy->ResetCounts();
    return seen;
}

int ScriptedDialog(PrintParameterBlock& block, std::string_view style) {
    DialogScript& script = *g_script;
    FakeDialogWindow window;
    ParameterDialog dialog(window, block);
    if (!dialog.Open(PageFlags(), style)) {
        return window.result.value_or(kDialogNotCreated);
    }
    script.opened = true;
    script.connectionsAtOpen = script.proxy ? script.proxy->Connections() : 0;
    script.atOpen = Take(script.proxy);
    if (!script.choose.empty()) {
        window.controls.Select(kPrinterList,
                               FindComboText(window.controls, kPrinterList, script.choose));
        dialog.OnCommand(kPrinterList, Notification::SelEndOk);
        script.atChoice = Take(script.proxy);
    }
    if (!window.result) {
        dialog.OnCommand(kRegisterButton, Notification::Clicked);
        script.atRegister = Take(script.proxy);
    }
    dialog.OnDestroy();
    // A Register that found a wrong field leaves the dialog open: the user
    // would then cancel.
    return window.result.value_or(kDialogCancelled);
}

// What a procedure call did.
struct CallResult {
    int result = -1;
    std::vector<int> errors;         // the error numbers reported
    std::vector<std::string> boxes;  // every box shown
    std::string block;               // the block the library holds afterwards
    std::chrono::steady_clock::duration took{};
};

std::string Lines(const Requests& requests) {
    std::string text;
    for (const std::string& r : requests) {
        text += r + "; ";
    }
    return text;
}

class SlowService : public ::testing::Test, public lanvex_test::PluginTest {
protected:
    static void SetUpTestSuite() {
        // The last queue added is the default.
        s_scheduler.Start([](kit_test::PrivateScheduler& s) {
            return s.AddQueue(kBeta, kit_test::TestPpd("plain.ppd")) &&
                   s.AddQueue(kLost, kit_test::TestPpd("testprinter.ppd")) &&
                   s.AddQueue(kAcme, kit_test::TestPpd("testprinter.ppd"));
        });
    }
    static void TearDownTestSuite() { EXPECT_TRUE(s_scheduler.Stop()); }

    void SetUp() override {
        ASSERT_TRUE(s_scheduler.Ready());
        proxy = std::make_unique<kit_test::ServiceProxy>(folder.path().string(), Direct());
        ASSERT_TRUE(proxy->ok());
        platform::SetPrinters(&printers);
        SetParameterDialogRunner(&ScriptedDialog);
        g_script = &script;
        script.proxy = proxy.get();
        style = folder.File("style.ini");
        kit_test::WriteFile(style, kStyle);
    }
    void TearDown() override {
        g_script = nullptr;
        SetParameterDialogRunner(nullptr);
        platform::SetPrinters(nullptr);
        DialogPrinterName().clear();
    }

    std::string Direct() const { return s_scheduler->dir() + "/cups.sock"; }
    std::string Nobody() const { return folder.File("nobody.sock"); }

    // Runs `call` on a thread of its own with the service at `server`, the
    // library's block and the dialog's printer as a fresh host has them.
    CallResult Call(const std::string& server, const std::function<int32_t()>& call) {
        CallResult out;
        kvdef.held = lanvex_test::UsualBlock();
        DialogPrinterName().clear();
        DialogScript fresh;
        fresh.proxy = script.proxy;
        fresh.choose = script.choose;
        script = fresh;
        proxy->ResetCounts();
        platform::fakes::FakeMessageBox box;
        kit_test::ScopedEnv env("CUPS_SERVER", server);
        std::thread([&] {
            const auto start = std::chrono::steady_clock::now();
            out.result = call();
            out.took = std::chrono::steady_clock::now() - start;
        }).join();
        out.errors = lanvex_test::ReportedErrors(box);
        for (const auto& shown : box.shown) {
            out.boxes.push_back(shown.text);
        }
        out.block.assign(reinterpret_cast<const char*>(kvdef.held.data()), kvdef.held.size());
        return out;
    }

    // Runs `queries` on a thread of its own with the service at the proxy.
    void Query(const std::function<void()>& queries) {
        kit_test::ScopedEnv env("CUPS_SERVER", proxy->address());
        proxy->ResetCounts();
        std::thread(queries).join();
    }

    int32_t OpenAll() { return SETSTYLE_UPR2(style.c_str(), "S", "WDPR"); }

    static kit_test::ProgramScheduler s_scheduler;
    kit_test::TempDir folder;
    std::unique_ptr<kit_test::ServiceProxy> proxy;
    platform::CupsPrinterSystem printers;
    DialogScript script;
    std::string style;
};

kit_test::ProgramScheduler SlowService::s_scheduler;

TEST_F(SlowService, ACallAsksTheServiceEachThingOnceOverOneConnection) {
    Query([&] {
        const platform::PrintServiceBudget call;
        EXPECT_TRUE(printers.LocalPrinters(1).ok);
        EXPECT_EQ(printers.LocalPrinters(2).printers.size(), 3u);
        EXPECT_EQ(printers.DefaultPrinter(), kAcme);
        for (int action = 0; action < 2; ++action) {
            // The dialog's actions share what the call learnt.
            const platform::PrintServiceBudget fresh(platform::PrintServiceBudget::Fresh);
            const auto caps = printers.Capabilities(kAcme);
            ASSERT_TRUE(caps);
            EXPECT_EQ(caps->maxCopies, 50);
            EXPECT_TRUE(printers.CurrentSettings(kAcme));
            EXPECT_TRUE(printers.Fonts(kAcme));
            // As the service compares names: without case.
            EXPECT_TRUE(printers.Capabilities("acme"));
        }
    });
    // The queues, the default, Acme's details and its PPD.
    EXPECT_EQ(proxy->Requests(),
              (Requests{"POST /", "POST /", "POST /", "GET /printers/Acme.ppd"}));
    EXPECT_EQ(proxy->Connections(), 1);

    // The next call asks again: a queue may change between calls. So does
    // each query outside any call.
    Query([&] {
        EXPECT_TRUE(printers.Capabilities(kBeta));
        EXPECT_TRUE(printers.Capabilities(kBeta));
    });
    EXPECT_EQ(proxy->Requests(), (Requests{"POST /", "POST /", "GET /printers/Beta.ppd", "POST /",
                                           "POST /", "GET /printers/Beta.ppd"}));
}

TEST_F(SlowService, TheDialogAsksLittleOfTheService) {
    const CallResult opened = Call(proxy->address(), [&] { return OpenAll(); });
    EXPECT_EQ(opened.result, 1);
    EXPECT_TRUE(opened.boxes.empty());
    ASSERT_TRUE(script.opened);
    // The list, the default, and the default printer's details and PPD.
    EXPECT_LE(script.atOpen.size(), 6u) << Lines(script.atOpen);
    EXPECT_EQ(script.connectionsAtOpen, 1);
    // Register checks the pages against what they showed.
    EXPECT_LE(script.atRegister.size(), 2u) << Lines(script.atRegister);
    EXPECT_TRUE(script.atRegister.empty()) << Lines(script.atRegister);

    script.choose = kBeta;
    const CallResult chosen = Call(proxy->address(), [&] { return OpenAll(); });
    EXPECT_EQ(chosen.result, 1);
    EXPECT_TRUE(chosen.boxes.empty());
    // The other printer's details and PPD, once.
    EXPECT_LE(script.atChoice.size(), 4u) << Lines(script.atChoice);
    EXPECT_EQ(script.atChoice, (Requests{"POST /", "GET /printers/Beta.ppd"}));
    EXPECT_TRUE(script.atRegister.empty()) << Lines(script.atRegister);
}

TEST_F(SlowService, ADialogOnAServiceHalfASecondLateOpensAndRegistersAsOnAFastOne) {
    const CallResult fast = Call(proxy->address(), [&] { return OpenAll(); });
    ASSERT_TRUE(script.opened);
    ASSERT_EQ(fast.result, 1);

    proxy->SetDelay(milliseconds(500));
    const CallResult slow = Call(proxy->address(), [&] { return OpenAll(); });
    EXPECT_TRUE(script.opened);
    EXPECT_EQ(slow.result, 1);
    EXPECT_TRUE(slow.boxes.empty()) << slow.boxes.front();
    EXPECT_EQ(slow.block, fast.block);
    EXPECT_LT(slow.took, kLimit);
}

TEST_F(SlowService, AStalledPpdEndsTheCallAsAMissingServiceDoes) {
    const std::vector<std::function<int32_t()>> calls = {
        // The paper page asks for the default printer's current settings.
        [&] { return SETSTYLE_UPR(style.c_str(), "S", "W", "Y", "N"); },
        // The dialog's Windows-driver page asks for the printer's fonts.
        [&] { return SETSTYLE_UPR2(style.c_str(), "S", "WP"); },
    };
    proxy->StallGets(true);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const CallResult without = Call(Nobody(), calls[i]);
        const CallResult stalled = Call(proxy->address(), calls[i]);
        EXPECT_EQ(stalled.result, without.result) << i;
        EXPECT_EQ(stalled.errors, without.errors) << i;
        EXPECT_EQ(stalled.block, without.block) << i;
        EXPECT_LT(stalled.took, kLimit) << i;
    }
}

TEST_F(SlowService, AConnectionTheServerClosedIsMadeAgain) {
    Query([&] {
        const platform::PrintServiceBudget call;
        EXPECT_TRUE(printers.LocalPrinters(2).ok);
        // The server closes the idle connection while the dialog waits for
        // its user.
        proxy->CloseAll();
        const platform::PrintServiceBudget action(platform::PrintServiceBudget::Fresh);
        EXPECT_TRUE(printers.Capabilities(kAcme));
    });
    EXPECT_EQ(proxy->Requests(), (Requests{"POST /", "POST /", "GET /printers/Acme.ppd"}));
    EXPECT_EQ(proxy->Connections(), 2);
}

TEST_F(SlowService, APpdGoneFromARunningSchedulerFailsTheQueriesAboutItsQueue) {
    // The queue stays listed with the PPD's papers; the file is gone, so the
    // service answers its GET with "not found".
    ASSERT_TRUE(std::filesystem::remove(s_scheduler->dir() + "/root/ppd/" + kLost + ".ppd"));
    Query([&] {
        const platform::PrinterListing listing = printers.LocalPrinters(2);
        ASSERT_TRUE(listing.ok);
        EXPECT_EQ(listing.printers.size(), 3u);
        // Not described by the service's attributes (B5, Letter, auto,
        // tray-1, 9999 copies) instead.
        EXPECT_EQ(printers.Capabilities(kLost), std::nullopt);
        EXPECT_EQ(printers.CurrentSettings(kLost), std::nullopt);
        EXPECT_EQ(printers.Fonts(kLost), std::nullopt);
        EXPECT_TRUE(printers.Capabilities(kAcme));

        FakePageControls page(kPaperPageTemplate);
        CreatePaperPage(page);
        EXPECT_EQ(FillPaperPage(page, kLost), kPageSystemFailure);
    });
}

TEST_F(SlowService, AQueueGoneFromARunningSchedulerFailsTheQueriesAboutItForTheCall) {
    const std::string gone = "Gone";
    ASSERT_TRUE(s_scheduler->Admin(
        {"-p", gone, "-E", "-v", "file:///dev/null", "-P", kit_test::TestPpd("testprinter.ppd")}));
    Query([&] {
        const platform::PrintServiceBudget call;
        ASSERT_EQ(printers.LocalPrinters(2).printers.size(), 4u);
        // Deleted while the dialog lists it: the service no longer knows it.
        ASSERT_TRUE(s_scheduler->Admin({"-x", gone}));
        for (int action = 0; action < 2; ++action) {
            const platform::PrintServiceBudget fresh(platform::PrintServiceBudget::Fresh);
            EXPECT_EQ(printers.Capabilities(gone), std::nullopt);
            EXPECT_EQ(printers.CurrentSettings(gone), std::nullopt);
            EXPECT_EQ(printers.Fonts(gone), std::nullopt);
        }
        FakePageControls page(kPaperPageTemplate);
        CreatePaperPage(page);
        EXPECT_EQ(FillPaperPage(page, gone), kPageSystemFailure);
        EXPECT_TRUE(printers.Capabilities(kAcme));
    });
    // The queues; the gone queue's details once, and no PPD of it; Acme's
    // details and PPD.
    EXPECT_EQ(proxy->Requests(),
              (Requests{"POST /", "POST /", "POST /", "GET /printers/Acme.ppd"}));
}

}  // namespace

// A second line behind the fixture: nothing the program started outlives it.
class StopSchedulers : public ::testing::Environment {
public:
    void TearDown() override { kit_test::StopAllSchedulers(); }
};
const auto* const kStopSchedulers = ::testing::AddGlobalTestEnvironment(new StopSchedulers);
