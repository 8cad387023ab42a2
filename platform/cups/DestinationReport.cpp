// A driver as the service's destination attributes describe it: what a
// queue without a PPD (a raw queue, a printer found on the network) can
// tell. Papers keep the service's order; their names are the PPD names the
// service knows for them, else the service's keywords.
#include <algorithm>
#include <cstring>

#include "platform/cups/DriverReport.h"
#include "platform/cups/PrinterCodes.h"

namespace platform::cups {
namespace {

constexpr const char kCustomMin[] = "custom_min_";
constexpr const char kCustomMax[] = "custom_max_";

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

// The queue's own default option, else the service's default value.
std::string DefaultKeyword(http_t* http, cups_dest_t& dest, cups_dinfo_t& info,
                           const char* option) {
    if (const char* value = cupsGetOption(option, dest.num_options, dest.options)) {
        return value;
    }
    ipp_attribute_t* attr = cupsFindDestDefault(http, &dest, &info, option);
    const char* value = attr ? ippGetString(attr, 0, nullptr) : nullptr;
    return value ? value : "";
}

void Papers(http_t* http, cups_dest_t& dest, cups_dinfo_t& info, DriverReport& report) {
    ipp_attribute_t* media = cupsFindDestSupported(http, &dest, &info, CUPS_MEDIA);
    const int count = media ? ippGetCount(media) : 0;
    CodeNumbering codes(kFirstOtherPaperCode);
    std::optional<PaperExtent> customMin;
    std::optional<PaperExtent> customMax;
    for (int i = 0; i < count; ++i) {
        const char* keyword = ippGetString(media, i, nullptr);
        const pwg_media_t* size = keyword ? pwgMediaForPWG(keyword) : nullptr;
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
        const int16_t code =
            codes.Next(ClassicPaperCode(PointsOf(size->width), PointsOf(size->length)));
        report.papers.push_back({{*name, code}, keyword, ExtentOf(*size)});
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

void Sources(http_t* http, cups_dest_t& dest, cups_dinfo_t& info, DriverReport& report) {
    ipp_attribute_t* slots = cupsFindDestSupported(http, &dest, &info, CUPS_MEDIA_SOURCE);
    const int count = slots ? ippGetCount(slots) : 0;
    CodeNumbering codes(kFirstOtherSourceCode);
    for (int i = 0; i < count; ++i) {
        const char* keyword = ippGetString(slots, i, nullptr);
        std::optional<std::string> name = keyword ? HeldInCp932(keyword) : std::nullopt;
        if (name && !name->empty()) {
            report.sources.push_back({{*name, codes.Next(ClassicSourceCode(keyword))}, keyword});
        }
    }
}

}  // namespace

DriverReport ReadDestinationReport(http_t* http, cups_dest_t& dest, cups_dinfo_t& info) {
    DriverReport report;
    Papers(http, dest, info, report);
    Sources(http, dest, info, report);
    report.defaultPaper = DefaultKeyword(http, dest, info, CUPS_MEDIA);
    if (const pwg_media_t* size =
            report.defaultPaper.empty() ? nullptr : pwgMediaForPWG(report.defaultPaper.c_str())) {
        report.defaultExtent = ExtentOf(*size);
    }
    report.defaultSource = DefaultKeyword(http, dest, info, CUPS_MEDIA_SOURCE);
    return report;
}

std::optional<int> ServiceCopiesLimit(http_t* http, cups_dest_t& dest, cups_dinfo_t& info) {
    ipp_attribute_t* copies = cupsFindDestSupported(http, &dest, &info, CUPS_COPIES);
    if (!copies) {
        return std::nullopt;
    }
    int upper = 0;
    if (ippGetValueTag(copies) == IPP_TAG_RANGE) {
        ippGetRange(copies, 0, &upper);
    } else if (ippGetValueTag(copies) == IPP_TAG_INTEGER) {
        upper = ippGetInteger(copies, 0);
    }
    return upper > 0 ? std::optional<int>(upper) : std::nullopt;
}

}  // namespace platform::cups
