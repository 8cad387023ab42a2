#include "platform/cups/CupsPrinterSystem.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/cups/DriverReport.h"
#include "platform/cups/PrinterCodes.h"
#include "platform/cups/SystemFonts.h"

namespace platform {
namespace {

using cups::DestInfoPtr;
using cups::DestPtr;
using cups::DriverReport;

// Every query uses the default connection (CUPS_HTTP_DEFAULT): it follows
// CUPS_SERVER and client.conf, a local socket included, where a connection
// made for a destination would go to the machine's own port instead.

std::string Option(const cups_dest_t& dest, const char* name) {
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value ? value : "";
}

// A listed printer's name: asked for later by this name, so it must come
// back whole from CP932.
std::optional<std::string> PrinterName(const cups_dest_t& dest) {
    return dest.name ? cups::HeldInCp932(dest.name) : std::nullopt;
}

// One queue for the life of one query.
class Queue {
public:
    explicit Queue(const std::string& printer) {
        const std::string name = Cp932ToUtf8(printer);
        if (!name.empty()) {
            m_dest.reset(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr));
        }
    }

    bool known() const { return m_dest != nullptr; }
    cups_dest_t& dest() { return *m_dest; }

    // The destination's attributes, asked for at most once.
    cups_dinfo_t* info() {
        if (!m_infoAsked) {
            m_infoAsked = true;
            m_info.reset(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, m_dest.get()));
        }
        return m_info.get();
    }

    // What the driver reports: from the PPD, else from the attributes;
    // nothing when neither can be had.
    std::optional<DriverReport> report() {
        if (std::optional<DriverReport> fromPpd = cups::ReadPpdReport(*m_dest)) {
            return fromPpd;
        }
        if (cups_dinfo_t* attributes = info()) {
            return cups::ReadDestinationReport(*m_dest, *attributes);
        }
        return std::nullopt;
    }

private:
    DestPtr m_dest;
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
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // No destinations is either a service without queues (not found) or a
    // service that did not answer.
    const ipp_status_t status = cupsLastError();
    if (count == 0 && status > IPP_STATUS_OK_EVENTS_COMPLETE &&
        status != IPP_STATUS_ERROR_NOT_FOUND) {
        cupsFreeDests(count, dests);
        out.ok = false;
        out.error = static_cast<int>(status);
        return out;
    }
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        std::optional<std::string> name = PrinterName(dest);
        if (dest.instance || !name) {
            continue;
        }
        PrinterEntry e;
        e.name = std::move(*name);
        e.comment = Utf8ToCp932(Option(dest, "printer-info"));
        if (level == 2) {
            e.driver = Utf8ToCp932(Option(dest, "printer-make-and-model"));
            e.port = Utf8ToCp932(Option(dest, "device-uri"));
        }
        out.printers.push_back(std::move(e));
    }
    cupsFreeDests(count, dests);
    return out;
}

std::optional<std::string> CupsPrinterSystem::DefaultPrinter() {
    // Asked on its own rather than through the listing: the listing also
    // browses the network for printers, which takes its time.
    DestPtr dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
    return dest ? PrinterName(*dest) : std::nullopt;
}

std::optional<std::vector<PrinterFont>> CupsPrinterSystem::Fonts(const std::string& printer) {
    Queue queue(printer);
    if (!queue.known()) {
        return std::nullopt;
    }
    // A queue whose driver cannot be read still prints with the system's
    // faces.
    std::optional<DriverReport> report = cups::ReadPpdReport(queue.dest());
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
        caps.maxCopies = info ? cups::ServiceCopiesLimit(queue.dest(), *info) : std::nullopt;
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
    const cups_dest_t& dest = queue.dest();
    PrinterSettings s;
    s.paperSize = PaperCode(*report, report->defaultPaper);
    if (report->defaultExtent) {
        s.paperLength = HeldPaperSize(report->defaultExtent->length);
        s.paperWidth = HeldPaperSize(report->defaultExtent->width);
    }
    s.defaultSource = SourceCode(*report, report->defaultSource);
    // 4 and 5 are the service's landscape and reverse landscape; the older
    // "landscape" option counts when it is set and not switched off.
    const std::string orientation = Option(dest, "orientation-requested");
    const char* landscape = cupsGetOption("landscape", dest.num_options, dest.options);
    if (orientation == "4" || orientation == "5" ||
        (landscape && std::strcmp(landscape, "false") != 0 && std::strcmp(landscape, "no") != 0 &&
         std::strcmp(landscape, "off") != 0)) {
        s.orientation = 2;
    }
    const int copies = std::atoi(Option(dest, "copies").c_str());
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
