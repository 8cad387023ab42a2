#include "platform/cups/CupsPrinterSystem.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <strings.h>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/cups/DriverReport.h"
#include "platform/cups/PrinterCodes.h"
#include "platform/cups/ServiceSession.h"
#include "platform/cups/SystemFonts.h"

namespace platform {
namespace {

using cups::DestInfoPtr;
using cups::DriverReport;
using cups::ServiceQueue;
using cups::ServiceSession;

// Each query talks to the service over a connection of its own
// (ServiceSession), within what the waiting budget has left.

std::vector<std::string> QueueNames(const std::vector<ServiceQueue>& queues) {
    std::vector<std::string> names;
    for (const ServiceQueue& q : queues) {
        names.push_back(q.name());
    }
    return names;
}

// The queue a listed name stands for. A name without the stand-in is the
// queue's own and is asked for directly; one with it is found as the
// listing names it.
std::optional<ServiceQueue> FindListed(ServiceSession& session, const std::string& listed) {
    if (listed.empty()) {
        return std::nullopt;
    }
    const bool own = listed.find(cups::kNameStandIn) == std::string::npos;
    std::optional<std::vector<ServiceQueue>> queues =
        cups::FetchQueues(session, own ? Cp932ToUtf8(listed) : std::string());
    if (!queues || queues->empty()) {
        return std::nullopt;
    }
    if (own) {
        return std::move(queues->front());
    }
    const std::vector<std::string> names = cups::ListedPrinterNames(QueueNames(*queues));
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == listed) {
            return std::move((*queues)[i]);
        }
    }
    return std::nullopt;
}

// One queue for the life of one query.
class Queue {
public:
    explicit Queue(const std::string& printer) : m_queue(FindListed(m_session, printer)) {}

    bool known() const { return m_queue.has_value(); }
    cups_dest_t& dest() { return m_queue->dest(); }
    std::string Option(const char* name) const { return m_queue->Option(name); }
    ServiceSession& session() { return m_session; }

    // The destination's attributes, asked for at most once.
    cups_dinfo_t* info() {
        if (!m_infoAsked) {
            m_infoAsked = true;
            if (http_t* http = m_session.http()) {
                m_info.reset(cupsCopyDestInfo(http, &dest()));
            }
        }
        return m_session.failed() ? nullptr : m_info.get();
    }

    // What the driver reports: from the PPD, else from the attributes;
    // nothing when neither can be had.
    std::optional<DriverReport> report() {
        if (std::optional<DriverReport> fromPpd = cups::ReadPpdReport(m_session, dest())) {
            return fromPpd;
        }
        if (cups_dinfo_t* attributes = info()) {
            return cups::ReadDestinationReport(m_session.http(), dest(), *attributes);
        }
        return std::nullopt;
    }

private:
    ServiceSession m_session;
    std::optional<ServiceQueue> m_queue;
    DestInfoPtr m_info;
    bool m_infoAsked = false;
};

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
    ServiceSession session;
    // A service without queues lists none; one that does not answer fails
    // the listing with its status.
    const std::optional<std::vector<ServiceQueue>> queues = cups::FetchQueues(session);
    if (!queues) {
        out.ok = false;
        out.error = static_cast<int>(session.status());
        return out;
    }
    const std::vector<std::string> names = cups::ListedPrinterNames(QueueNames(*queues));
    for (std::size_t i = 0; i < names.size(); ++i) {
        const ServiceQueue& queue = (*queues)[i];
        PrinterEntry e;
        e.name = names[i];
        e.comment = Utf8ToCp932(queue.Option("printer-info"));
        if (level == 2) {
            e.driver = Utf8ToCp932(queue.Option("printer-make-and-model"));
            e.port = Utf8ToCp932(queue.Option("device-uri"));
        }
        out.printers.push_back(std::move(e));
    }
    return out;
}

std::optional<std::string> CupsPrinterSystem::DefaultPrinter() {
    ServiceSession session;
    const std::string name = cups::DefaultQueueName(session);
    if (name.empty()) {
        return std::nullopt;
    }
    // Under the name the listing gives it; a default that names no queue
    // is none.
    const std::optional<std::vector<ServiceQueue>> queues = cups::FetchQueues(session);
    if (!queues) {
        return std::nullopt;
    }
    const std::vector<std::string> names = cups::ListedPrinterNames(QueueNames(*queues));
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (strcasecmp((*queues)[i].name().c_str(), name.c_str()) == 0) {
            return names[i];
        }
    }
    return std::nullopt;
}

std::optional<std::vector<PrinterFont>> CupsPrinterSystem::Fonts(const std::string& printer) {
    Queue queue(printer);
    if (!queue.known()) {
        return std::nullopt;
    }
    // A queue whose driver cannot be read still prints with the system's
    // faces.
    std::optional<DriverReport> report = cups::ReadPpdReport(queue.session(), queue.dest());
    std::vector<PrinterFont> fonts = report ? report->deviceFonts : std::vector<PrinterFont>{};
    const std::size_t deviceCount = fonts.size();
    for (PrinterFont& face : cups::SystemFaces()) {
        bool listed = false;
        for (std::size_t i = 0; i < deviceCount && !listed; ++i) {
            listed = fonts[i].face == face.face;
        }
        if (!listed) {
            fonts.push_back(std::move(face));
        }
    }
    return fonts;
}

std::optional<PrinterCapabilities> CupsPrinterSystem::Capabilities(const std::string& printer) {
    Queue queue(printer);
    if (!queue.known()) {
        return std::nullopt;
    }
    std::optional<DriverReport> report = queue.report();
    if (!report) {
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
    caps.maxCopies = report->maxCopies;
    if (!caps.maxCopies) {
        cups_dinfo_t* info = queue.info();
        caps.maxCopies = info
                             ? cups::ServiceCopiesLimit(queue.session().http(), queue.dest(), *info)
                             : std::nullopt;
    }
    if (report->minExtent) {
        caps.minExtent = HeldExtent(*report->minExtent);
    }
    if (report->maxExtent) {
        caps.maxExtent = HeldExtent(*report->maxExtent);
    }
    return caps;
}

std::optional<PrinterSettings> CupsPrinterSystem::CurrentSettings(const std::string& printer) {
    Queue queue(printer);
    if (!queue.known()) {
        return std::nullopt;
    }
    std::optional<DriverReport> report = queue.report();
    if (!report) {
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
    const std::string orientation = queue.Option("orientation-requested");
    const cups_dest_t& dest = queue.dest();
    const char* landscape = cupsGetOption("landscape", dest.num_options, dest.options);
    if (orientation == "4" || orientation == "5" ||
        (landscape && std::strcmp(landscape, "false") != 0 && std::strcmp(landscape, "no") != 0 &&
         std::strcmp(landscape, "off") != 0)) {
        s.orientation = 2;
    }
    const int copies = std::atoi(queue.Option("copies").c_str());
    s.copies = static_cast<int16_t>(copies >= 1 && copies <= INT16_MAX ? copies : 1);
    return s;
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
