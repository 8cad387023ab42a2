// What one queue's driver reports, read at one go from its PPD or, for a
// queue without one, from the service's destination attributes. Internal
// to the print service's printer system.
#pragma once

#include <cups/cups.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PrinterSystem.h"
#include "platform/cups/ServiceSession.h"

namespace platform::cups {

// A paper or source with the keyword the service chooses it by.
struct DriverPaper {
    PaperInfo info;
    std::string keyword;
    PaperExtent extent;  // 0 by 0 for the custom size
};
struct DriverSource {
    SourceInfo info;
    std::string keyword;
};

struct DriverReport {
    std::vector<DriverPaper> papers;
    std::vector<DriverSource> sources;
    std::optional<int> maxCopies;  // the driver's own limit, when it states one
    std::optional<PaperExtent> minExtent;
    std::optional<PaperExtent> maxExtent;
    std::string defaultPaper;  // keyword; empty for none
    std::optional<PaperExtent> defaultExtent;
    std::string defaultSource;  // keyword; empty for none
    std::vector<PrinterFont> deviceFonts;
};

struct DestInfoFree {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using DestInfoPtr = std::unique_ptr<cups_dinfo_t, DestInfoFree>;

// From the queue's PPD, fetched over `session`, with the queue's default
// options applied to the PPD's defaults; nothing when the queue has no PPD
// or it cannot be read. The fetched copy is removed before this returns.
std::optional<DriverReport> ReadPpdReport(ServiceSession& session, const cups_dest_t& dest);

// From the destination's attributes, as asked over `http`.
DriverReport ReadDestinationReport(http_t* http, cups_dest_t& dest, cups_dinfo_t& info);

// The upper bound of the service's copies-supported, if it gives one.
std::optional<int> ServiceCopiesLimit(http_t* http, cups_dest_t& dest, cups_dinfo_t& info);

}  // namespace platform::cups
