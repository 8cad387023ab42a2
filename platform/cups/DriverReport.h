// What one queue's driver reports, read at one go from its PPD or, for a
// queue without one, from what the service's details of it say. Internal
// to the print service's printer system.
#pragma once

#include <cups/cups.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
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
// the library can read, or one too large for it to read within the
// waiting bound (see PpdReport.cpp for what counts). The text goes to the
// library through memory, and no file is left behind.
std::optional<DriverReport> ReadPpdReport(const std::string& ppd, const cups_dest_t& dest);

// From what the service's details say of a queue without a PPD: its media,
// sources and their defaults.
DriverReport ReadDestinationReport(const ServiceQueue& queue);

// A page size as a PPD declares it: its keyword and its size in points.
struct DeclaredSize {
    std::string_view keyword;
    double width;
    double length;
};
// A paper choice as a PPD lists it: its keyword and its text (empty for
// none).
struct DeclaredPaper {
    std::string_view keyword;
    std::string_view text;
};

// The papers offered for `choices` in their order: each under the name
// OfferedName gives, sized by the declared size of its keyword (compared
// without case, the first of that name), with its classic number or the
// next other one. A choice without a size of its own, or without a name
// CP932 can hold, is left out; the custom choice is offered when the
// driver takes custom sizes. The list ends where the codes run out.
std::vector<DriverPaper> PaperList(std::span<const DeclaredPaper> choices,
                                   std::span<const DeclaredSize> sizes, bool customSizes);

// A PPD's device fonts in its order, each face once (the first time it
// is named); a face CP932 cannot hold is left out.
std::vector<PrinterFont> DeviceFontList(std::span<const char* const> faces);

}  // namespace platform::cups
