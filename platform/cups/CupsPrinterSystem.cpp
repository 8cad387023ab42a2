#include "platform/cups/CupsPrinterSystem.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/PrintServiceBudget.h"
#include "platform/cups/DriverReport.h"
#include "platform/cups/PrintJob.h"
#include "platform/cups/PrinterCodes.h"
#include "platform/cups/ServiceSession.h"
#include "platform/cups/SystemFonts.h"

namespace platform {
namespace {

using cups::DriverReport;
using cups::ServiceQueue;
using cups::ServiceSession;

// The largest PPD read. The largest drivers' files stay well below; a
// server that sends more is broken, and the printer cannot be described.
constexpr std::size_t kPpdLimit = std::size_t{16} << 20;

// What cupsd names a queue without a PPD (or anything else that would
// describe its driver).
constexpr const char kRawModel[] = "Local Raw Printer";

std::vector<std::string> QueueNames(const std::vector<ServiceQueue>& queues) {
    std::vector<std::string> names;
    for (const ServiceQueue& q : queues) {
        names.push_back(q.name());
    }
    return names;
}

// Two queue names alike as the service compares them: ASCII letters without
// case, every other byte as it stands, whatever the process's locale.
bool SameQueueName(std::string_view a, std::string_view b) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return fold(x) == fold(y); });
}

// A queue the service describes without a driver: no PPD to fetch, its
// listing says all there is.
bool IsRaw(const ServiceQueue& queue) {
    const std::string model = queue.Option("printer-make-and-model");
    return model.empty() || model == kRawModel;
}

// The queues as the listing gives them, each with its entry at level 2:
// the name it is listed under (CP932, ListedPrinterNames), its comment,
// driver and port in CP932.
struct Listing {
    std::vector<ServiceQueue> queues;
    std::vector<PrinterEntry> entries;
};

// The listing's entries for `queues`, listed under `names`; nothing once
// the deadline of `wait` passed first: the texts come from the service, and
// making the entries is part of the wait on it.
std::optional<std::vector<PrinterEntry>> ListedEntries(const std::vector<ServiceQueue>& queues,
                                                       std::vector<std::string> names,
                                                       const ServiceSession::Wait& wait) {
    std::vector<PrinterEntry> entries(queues.size());
    for (std::size_t i = 0; i < queues.size(); ++i) {
        if (!wait.TimeLeft()) {
            return std::nullopt;
        }
        PrinterEntry& e = entries[i];
        e.name = std::move(names[i]);
        e.comment = Utf8ToCp932(queues[i].Option("printer-info"));
        e.driver = Utf8ToCp932(queues[i].Option("printer-make-and-model"));
        e.port = Utf8ToCp932(queues[i].Option("device-uri"));
    }
    return entries;
}

// What the service told one call (see PrintServiceBudget): the connection
// the call talks over, and every answer, held until the call ends. An
// answer is held also when it is a refusal or a queue the service cannot
// describe; no answer at all (a service that did not answer in time, or
// could not be reached) is not held, so a later action asks again.
class CallMemory final : public PrintServiceMemory {
public:
    ServiceSession session{ServiceSession::ForCall};
    std::optional<Listing> listing;
    std::optional<ipp_status_t> listingRefused;
    std::optional<std::string> serverDefault;  // "" when the service has none
    // What came of asking for a queue's details, by queue name: Got once
    // they are in the listed queue, NotFound or Refused when it cannot be
    // described.
    std::map<std::string, ServiceSession::Fetched> details;
    // By queue name; nothing held for a queue whose driver cannot be read.
    std::map<std::string, std::optional<DriverReport>> reports;
};

// The memory of the call in force; a budget is open (every query opens
// one, so that a query outside any call is a call of its own).
CallMemory& MemoryOf(const CupsPrinterSystem* system) {
    if (PrintServiceMemory* kept = PrintServiceBudget::CallMemory(system)) {
        return static_cast<CallMemory&>(*kept);
    }
    std::unique_ptr<PrintServiceMemory> fresh = std::make_unique<CallMemory>();
    return static_cast<CallMemory&>(*PrintServiceBudget::KeepForCall(system, fresh));
}

// The listing, asked for once per call; nullptr when the service did not
// give it, with `error` its status.
Listing* HeldListing(CallMemory& memory, int& error) {
    if (memory.listing) {
        return &*memory.listing;
    }
    if (!memory.listingRefused) {
        // Naming the queues is work on the service's answer: it counts
        // against the same deadline as reading it.
        const ServiceSession::Wait wait(memory.session);
        std::optional<std::vector<ServiceQueue>> queues = cups::FetchQueues(memory.session);
        std::optional<std::vector<PrinterEntry>> entries;
        if (queues) {
            std::optional<std::vector<std::string>> names =
                cups::ListedPrinterNames(QueueNames(*queues), [&] { return wait.TimeLeft(); });
            if (names) {
                entries = ListedEntries(*queues, std::move(*names), wait);
            }
        }
        if (entries) {
            Listing listing;
            listing.entries = std::move(*entries);
            listing.queues = std::move(*queues);
            memory.listing = std::move(listing);
            return &*memory.listing;
        }
        const ipp_status_t status = queues ? IPP_STATUS_OK : memory.session.status();
        if (!memory.session.failed() && status > IPP_STATUS_OK_EVENTS_COMPLETE) {
            memory.listingRefused = status;
        }
        // A listing cut short by the budget failed as a service that did
        // not answer.
        error = static_cast<int>(
            status > IPP_STATUS_OK_EVENTS_COMPLETE ? status : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE);
        return nullptr;
    }
    error = static_cast<int>(*memory.listingRefused);
    return nullptr;
}

// The queue a listed name stands for: the one listed under it, else, for a
// name without the stand-in, the one the service would find by it (names
// are compared without case).
ServiceQueue* FindListed(CallMemory& memory, const std::string& listed) {
    int error = 0;
    Listing* listing = listed.empty() ? nullptr : HeldListing(memory, error);
    if (listing == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < listing->entries.size(); ++i) {
        if (listing->entries[i].name == listed) {
            return &listing->queues[i];
        }
    }
    if (listed.find(cups::kNameStandIn) != std::string::npos) {
        return nullptr;
    }
    const std::string name = Cp932ToUtf8(listed);
    for (ServiceQueue& queue : listing->queues) {
        if (SameQueueName(queue.name(), name)) {
            return &queue;
        }
    }
    return nullptr;
}

// The default queue's own name, as the client configuration gives it or
// else as the service does, asked once per call: "" when there is none,
// nothing when the service did not answer.
std::optional<std::string> HeldDefaultName(CallMemory& memory) {
    if (std::optional<std::string> name = cups::ClientDefaultName()) {
        return name;
    }
    if (!memory.serverDefault) {
        memory.serverDefault = cups::ServerDefaultName(memory.session);
    }
    return memory.serverDefault;
}

// The queue a name typed by a user stands for (UTF-8): the queue of that
// name, as the service compares names, else the one listed under it. The
// two never name different queues: a listed name that differs from its
// queue's own holds a stand-in, which no queue's name holds.
ServiceQueue* FindNamed(Listing& listing, const std::string& name) {
    for (ServiceQueue& queue : listing.queues) {
        if (SameQueueName(queue.name(), name)) {
            return &queue;
        }
    }
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
        if (Cp932ToUtf8(listing.entries[i].name) == name) {
            return &listing.queues[i];
        }
    }
    return nullptr;
}

// The queue's details (its job defaults, what it supports), asked for
// once per call, when a query first needs them; an answer that did not
// come is not held, and the next action asks again.
ServiceSession::Fetched HeldDetails(CallMemory& memory, ServiceQueue& queue) {
    if (const auto it = memory.details.find(queue.name()); it != memory.details.end()) {
        return it->second;
    }
    const ServiceSession::Fetched fetched = cups::FetchQueueDetails(memory.session, queue);
    if (fetched != ServiceSession::Fetched::Failed) {
        memory.details.emplace(queue.name(), fetched);
    }
    return fetched;
}

// What the queue's driver reports, fetched once per call after the queue's
// details, whose defaults it marks: a raw queue from its details; any other
// from its PPD, which must come. A PPD the service no longer has (the file
// gone under a running scheduler), refuses, or sends unreadable fails the
// query: the service's attributes would describe another printer (other
// papers, sources, copies limit and fonts). So does a queue the service no
// longer knows, or will not detail, though the listing of the call still
// has it: it cannot be described as it is now, and the call does not ask
// again, as for a PPD the service lost.
const DriverReport* HeldReport(CallMemory& memory, ServiceQueue& queue) {
    if (const auto it = memory.reports.find(queue.name()); it != memory.reports.end()) {
        return it->second ? &*it->second : nullptr;
    }
    const ServiceSession::Fetched details = HeldDetails(memory, queue);
    if (details == ServiceSession::Fetched::Failed) {
        return nullptr;
    }
    std::optional<DriverReport> report;
    const bool detailed = details == ServiceSession::Fetched::Got;
    if (detailed && IsRaw(queue)) {
        report = cups::ReadDestinationReport(queue);
    } else if (detailed) {
        // Reading the PPD counts against the same deadline as fetching it.
        const ServiceSession::Wait wait(memory.session);
        std::string text;
        const ServiceSession::Fetched fetched =
            memory.session.Get("/printers/" + queue.name() + ".ppd", kPpdLimit, text);
        if (fetched == ServiceSession::Fetched::Failed) {
            return nullptr;
        }
        if (fetched == ServiceSession::Fetched::Got) {
            report = cups::ReadPpdReport(text, queue.dest());
            // A PPD that could not be read through within the bound is no
            // answer either: the next action asks again.
            if (!wait.TimeLeft()) {
                return nullptr;
            }
        }
    }
    std::optional<DriverReport>& held = memory.reports[queue.name()];
    held = std::move(report);
    return held ? &*held : nullptr;
}

int16_t PaperCode(const DriverReport& report, const std::string& keyword) {
    for (const cups::DriverPaper& p : report.papers) {
        if (p.keyword == keyword) {
            return p.info.code;
        }
    }
    return 0;
}

int16_t SourceCode(const DriverReport& report, const std::string& keyword) {
    for (const cups::DriverSource& s : report.sources) {
        if (s.keyword == keyword) {
            return s.info.code;
        }
    }
    return 0;
}

}  // namespace

PrinterListing CupsPrinterSystem::LocalPrinters(int level) {
    PrinterListing out;
    if (level != 1 && level != 2) {
        out.ok = false;
        out.error = EINVAL;
        return out;
    }
    const PrintServiceBudget call;
    // A service without queues lists none; one that does not answer fails
    // the listing with its status.
    const Listing* listing = HeldListing(MemoryOf(this), out.error);
    if (listing == nullptr) {
        out.ok = false;
        return out;
    }
    out.printers = listing->entries;
    if (level == 1) {
        for (PrinterEntry& e : out.printers) {
            e.driver.clear();
            e.port.clear();
        }
    }
    return out;
}

std::optional<std::string> CupsPrinterSystem::DefaultPrinter() {
    const PrintServiceBudget call;
    CallMemory& memory = MemoryOf(this);
    const std::optional<std::string> name = HeldDefaultName(memory);
    if (!name || name->empty()) {
        return std::nullopt;
    }
    // Under the name the listing gives it; a default that names no queue
    // is none.
    int error = 0;
    const Listing* listing = HeldListing(memory, error);
    if (listing == nullptr) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < listing->entries.size(); ++i) {
        if (SameQueueName(listing->queues[i].name(), *name)) {
            return listing->entries[i].name;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<PrinterFont>> CupsPrinterSystem::Fonts(const std::string& printer) {
    const PrintServiceBudget call;
    CallMemory& memory = MemoryOf(this);
    ServiceQueue* queue = FindListed(memory, printer);
    const DriverReport* report = queue ? HeldReport(memory, *queue) : nullptr;
    if (report == nullptr) {
        return std::nullopt;
    }
    std::vector<PrinterFont> fonts = report->deviceFonts;
    // A face the printer holds is listed once, as its own.
    std::set<std::string> device;
    for (const PrinterFont& f : fonts) {
        device.insert(f.face);
    }
    for (PrinterFont& face : cups::SystemFaces()) {
        if (device.count(face.face) == 0) {
            fonts.push_back(std::move(face));
        }
    }
    return fonts;
}

std::optional<PrinterCapabilities> CupsPrinterSystem::Capabilities(const std::string& printer) {
    const PrintServiceBudget call;
    CallMemory& memory = MemoryOf(this);
    ServiceQueue* queue = FindListed(memory, printer);
    const DriverReport* report = queue ? HeldReport(memory, *queue) : nullptr;
    if (report == nullptr) {
        return std::nullopt;
    }
    PrinterCapabilities caps;
    caps.papers.emplace();
    for (const cups::DriverPaper& p : report->papers) {
        caps.papers->push_back(p.info);
    }
    caps.sources.emplace();
    for (const cups::DriverSource& s : report->sources) {
        caps.sources->push_back(s.info);
    }
    caps.maxCopies = report->maxCopies ? report->maxCopies : queue->support().copiesLimit;
    if (report->minExtent) {
        caps.minExtent = HeldExtent(*report->minExtent);
    }
    if (report->maxExtent) {
        caps.maxExtent = HeldExtent(*report->maxExtent);
    }
    return caps;
}

std::optional<PrinterSettings> CupsPrinterSystem::CurrentSettings(const std::string& printer) {
    const PrintServiceBudget call;
    CallMemory& memory = MemoryOf(this);
    ServiceQueue* queue = FindListed(memory, printer);
    const DriverReport* report = queue ? HeldReport(memory, *queue) : nullptr;
    if (report == nullptr) {
        return std::nullopt;
    }
    PrinterSettings s;
    s.paperSize = PaperCode(*report, report->defaultPaper);
    if (report->defaultExtent) {
        s.paperLength = HeldPaperSize(report->defaultExtent->length);
        s.paperWidth = HeldPaperSize(report->defaultExtent->width);
    }
    s.defaultSource = SourceCode(*report, report->defaultSource);
    // 4 and 5 are the service's landscape and reverse landscape; the older
    // "landscape" option counts when it is set and not switched off.
    const std::string orientation = queue->Option("orientation-requested");
    const cups_dest_t& dest = queue->dest();
    const char* landscape = cupsGetOption("landscape", dest.num_options, dest.options);
    if (orientation == "4" || orientation == "5" ||
        (landscape && std::strcmp(landscape, "false") != 0 && std::strcmp(landscape, "no") != 0 &&
         std::strcmp(landscape, "off") != 0)) {
        s.orientation = 2;
    }
    const int copies = std::atoi(queue->Option("copies").c_str());
    s.copies = static_cast<int16_t>(copies >= 1 && copies <= INT16_MAX ? copies : 1);
    return s;
}

PrintOutcome CupsPrinterSystem::PrintDocument(const std::string& printer, const std::string& title,
                                              std::string_view pdf) {
    const PrintServiceBudget call;
    CallMemory& memory = MemoryOf(this);
    PrintOutcome out;
    std::string name = printer;
    if (name.empty()) {
        const std::optional<std::string> defaultName = HeldDefaultName(memory);
        if (!defaultName) {
            out.failure = PrintFailure::NoService;
            return out;
        }
        name = *defaultName;
    }
    int error = 0;
    Listing* listing = name.empty() ? nullptr : HeldListing(memory, error);
    if (listing == nullptr) {
        // No default printer, else no listing: nothing to print on.
        out.failure = name.empty() ? PrintFailure::NoSuchPrinter : PrintFailure::NoService;
        return out;
    }
    const ServiceQueue* queue = FindNamed(*listing, name);
    if (queue == nullptr) {
        out.failure = PrintFailure::NoSuchPrinter;
        return out;
    }
    return cups::SendDocument(memory.session, *queue, title, pdf);
}

void KeepPrintServiceLoaded() {
    for (const void* symbol : {reinterpret_cast<const void*>(&cupsGetNamedDest),
                               reinterpret_cast<const void*>(&FcInit)}) {
        Dl_info info{};
        if (dladdr(symbol, &info) != 0 && info.dli_fname != nullptr) {
            dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
    }
}

void InstallPrinterSystem(CupsPrinterSystem& system) {
    if (!PrinterFileNamed()) {
        SetPrinters(&system);
    }
}

}  // namespace platform
