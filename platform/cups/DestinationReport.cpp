// A driver as the service details its queue: what a queue without a PPD
// (a raw queue) can tell. Papers keep the service's order; their names
// are the PPD names the service knows for them, else the service's
// keywords.
#include <algorithm>
#include <cstring>
#include <span>

#include "platform/cups/DriverReport.h"
#include "platform/cups/PrinterCodes.h"

namespace platform::cups {
namespace {

constexpr const char kCustomMin[] = "custom_min_";
constexpr const char kCustomMax[] = "custom_max_";
// A list names no more papers or sources than there are codes for them, so
// only that many of its entries are looked at (each name is converted): an
// answer may hold hundreds of thousands.
constexpr std::size_t kListedEntries = kLastCode + 1;

bool StartsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// PWG sizes are in hundredths of a millimetre.
double PointsOf(int hundredthsOfMillimetre) {
    return hundredthsOfMillimetre * 72.0 / 2540.0;
}

PaperExtent ExtentOf(const pwg_media_t& media) {
    return ExtentOfPoints(PointsOf(media.width), PointsOf(media.length));
}

void Papers(const QueueSupport& support, DriverReport& report) {
    CodeNumbering codes(kFirstOtherPaperCode);
    std::optional<PaperExtent> customMin;
    std::optional<PaperExtent> customMax;
    // Once the codes have run out, or past the entries looked at, no
    // further paper is offered; the custom range may still follow.
    bool ended = false;
    for (std::size_t i = 0; i < support.media.size(); ++i) {
        const char* keyword = support.media[i].c_str();
        ended = ended || i >= kListedEntries;
        if (ended && !StartsWith(keyword, kCustomMin) && !StartsWith(keyword, kCustomMax)) {
            continue;
        }
        const pwg_media_t* size = pwgMediaForPWG(keyword);
        if (!size || size->width <= 0 || size->length <= 0) {
            continue;
        }
        // A range's ends are no standard papers: in 0.1 mm as they stand.
        const PaperExtent exact{(size->width + 5) / 10, (size->length + 5) / 10};
        if (StartsWith(keyword, kCustomMin)) {
            customMin = exact;
            continue;
        }
        if (StartsWith(keyword, kCustomMax)) {
            customMax = exact;
            continue;
        }
        std::optional<std::string> name = HeldInCp932(size->ppd ? size->ppd : keyword);
        if (!name) {
            continue;
        }
        const std::optional<int16_t> code =
            codes.Next(ClassicPaperCode(PointsOf(size->width), PointsOf(size->length)));
        if (!code) {
            ended = true;
            continue;
        }
        report.papers.push_back({{*name, *code}, keyword, ExtentOf(*size)});
    }
    if (customMin && customMax) {
        report.papers.push_back({{"Custom", kCustomPaperCode}, "Custom", {}});
        report.minExtent = customMin;
        report.maxExtent = customMax;
        return;
    }
    for (const DriverPaper& p : report.papers) {
        if (!report.minExtent) {
            report.minExtent = report.maxExtent = p.extent;
            continue;
        }
        report.minExtent->width = std::min(report.minExtent->width, p.extent.width);
        report.minExtent->length = std::min(report.minExtent->length, p.extent.length);
        report.maxExtent->width = std::max(report.maxExtent->width, p.extent.width);
        report.maxExtent->length = std::max(report.maxExtent->length, p.extent.length);
    }
}

void Sources(const QueueSupport& support, DriverReport& report) {
    CodeNumbering codes(kFirstOtherSourceCode);
    const std::size_t looked = std::min(support.sources.size(), kListedEntries);
    for (const std::string& keyword : std::span(support.sources).first(looked)) {
        std::optional<std::string> name = HeldInCp932(keyword);
        if (!name || name->empty()) {
            continue;
        }
        const std::optional<int16_t> code = codes.Next(ClassicSourceCode(keyword));
        if (!code) {
            break;
        }
        report.sources.push_back({{*name, *code}, keyword});
    }
}

}  // namespace

DriverReport ReadDestinationReport(const ServiceQueue& queue) {
    DriverReport report;
    Papers(queue.support(), report);
    Sources(queue.support(), report);
    // The queue's details give its job defaults as its options.
    report.defaultPaper = queue.Option("media");
    if (const pwg_media_t* size =
            report.defaultPaper.empty() ? nullptr : pwgMediaForPWG(report.defaultPaper.c_str())) {
        report.defaultExtent = ExtentOf(*size);
    }
    report.defaultSource = queue.Option("media-source");
    return report;
}

}  // namespace platform::cups
