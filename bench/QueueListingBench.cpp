// A site of many queues, each of which carries some 2 KB of job defaults
// when asked for them, as a scripted print service of the test programs
// serves it (tests/support/ScriptedServer.h), over its local socket: a call
// that lists the queues, as the editor's print dialog does, and a call as a
// style call on the default printer makes it (the listing, the default,
// then the default queue's details and PPD). The figures include the
// service's own time to make its answers. They should grow with the number
// of queues, not with its square.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/PrintServiceBudget.h"
#include "platform/cups/CupsPrinterSystem.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TempDir.h"

namespace {

// Acme, the default, and `count - 1` further queues.
struct Site {
    explicit Site(int count) {
        std::vector<std::string> others;
        for (int i = 1; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "Q%05d", i);
            others.push_back(name);
        }
        server = std::make_unique<kit_test::ScriptedServer>(
            folder.path().string(), kit_test::ScriptedServer::Fault::None,
            kit_test::ScriptedServer::Fault::None,
            kit_test::ReadFile(KIT_TEST_DATA "/cups/testprinter.ppd"),
            kit_test::ScriptedServer::Default::Acme, std::move(others));
    }
    kit_test::TempDir folder;
    std::unique_ptr<kit_test::ScriptedServer> server;
};

// One site of each size for the whole program.
const Site& SiteOf(int count) {
    static std::map<int, std::unique_ptr<Site>> sites;
    std::unique_ptr<Site>& site = sites[count];
    if (!site) {
        site = std::make_unique<Site>(count);
    }
    return *site;
}

// Runs `call` on a thread of its own, which reads CUPS_SERVER afresh (the
// library keeps what a thread read first), with the service at `site`.
template <typename Call>
void OnSite(const Site& site, Call call) {
    const kit_test::ScopedEnv env("CUPS_SERVER", site.server->address());
    std::thread(call).join();
}

void BM_ListQueues(benchmark::State& state) {
    const Site& site = SiteOf(static_cast<int>(state.range(0)));
    platform::CupsPrinterSystem printers;
    bool listed = true;
    for (auto _ : state) {
        OnSite(site, [&] {
            const platform::PrinterListing listing = printers.LocalPrinters(2);
            listed = listed && listing.ok &&
                     listing.printers.size() == static_cast<std::size_t>(state.range(0));
        });
    }
    if (!listed) {
        state.SkipWithError("the listing failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListQueues)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_DescribeTheDefaultQueue(benchmark::State& state) {
    const Site& site = SiteOf(static_cast<int>(state.range(0)));
    platform::CupsPrinterSystem printers;
    bool described = true;
    for (auto _ : state) {
        OnSite(site, [&] {
            const platform::PrintServiceBudget call;
            const std::optional<std::string> printer = printers.DefaultPrinter();
            described = described && printer && printers.CurrentSettings(*printer) &&
                        printers.Capabilities(*printer);
        });
    }
    if (!described) {
        state.SkipWithError("the default queue was not described");
    }
}
BENCHMARK(BM_DescribeTheDefaultQueue)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
