// What one queue's driver reports, read at one go from its PPD or, for a
// queue without one, from what the service's listing says of it. Internal
// to the print service's printer system.
#pragma once

#include <cups/cups.h>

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

// From a PPD's text (as the service sends it), with the queue's default
// options applied to the PPD's defaults; nothing when the text is no PPD
// the library can read. The text goes to the library through memory, and
// no file is left behind.
std::optional<DriverReport> ReadPpdReport(const std::string& ppd, const cups_dest_t& dest);

// From what the service's listing says of a queue without a PPD: its media,
// sources and their defaults.
DriverReport ReadDestinationReport(const ServiceQueue& queue);

}  // namespace platform::cups
