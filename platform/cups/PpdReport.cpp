// A queue's driver as its PPD declares it. The PPD calls are deprecated in
// favour of the destination API, which gives papers sorted by size under the
// service's own names, no default source, no copies limit of the driver and
// no device fonts; they still work, and only they give what the driver
// declares, in its order and with its texts.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/cups/DriverReport.h"
#include "platform/cups/PrinterCodes.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/file.h>
#include <cups/ppd.h>

namespace platform::cups {
namespace {

constexpr const char kCustom[] = "Custom";

// A PPD's text opened by the library from memory (libcups converts its
// texts to UTF-8); closed when it goes. No file is written: nothing is left
// behind in a temporary folder, whatever happens.
class OpenedPpd {
public:
    explicit OpenedPpd(const std::string& text) {
        const int fd = ::memfd_create("ppd", MFD_CLOEXEC);
        if (fd < 0) {
            return;
        }
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
            if (n <= 0) {
                ::close(fd);
                return;
            }
            written += static_cast<std::size_t>(n);
        }
        if (::lseek(fd, 0, SEEK_SET) != 0) {
            ::close(fd);
            return;
        }
        // The file closes the descriptor.
        if (cups_file_t* file = cupsFileOpenFd(fd, "r")) {
            m_ppd = ppdOpen2(file);
            cupsFileClose(file);
        } else {
            ::close(fd);
        }
    }
    ~OpenedPpd() {
        if (m_ppd) {
            ppdClose(m_ppd);
        }
    }
    OpenedPpd(const OpenedPpd&) = delete;
    OpenedPpd& operator=(const OpenedPpd&) = delete;

    ppd_file_t* get() const { return m_ppd; }

private:
    ppd_file_t* m_ppd = nullptr;
};

// "Custom", or "Custom.WxH" for a custom size already chosen.
bool IsCustom(const char* keyword) {
    return std::strcmp(keyword, kCustom) == 0 ||
           std::strncmp(keyword, "Custom.", sizeof kCustom) == 0;
}

const char* TextOr(const char* text, const char* keyword) {
    return text && *text ? text : keyword;
}

std::vector<DriverPaper> Papers(ppd_file_t* ppd) {
    std::vector<DriverPaper> papers;
    CodeNumbering codes(kFirstOtherPaperCode);
    auto add = [&](const char* keyword, const char* text) {
        if (IsCustom(keyword)) {
            std::optional<std::string> name = OfferedName(TextOr(text, keyword), kCustom);
            if (ppd->variable_sizes && name) {
                papers.push_back({{*name, kCustomPaperCode}, kCustom, {}});
            }
            return;
        }
        const ppd_size_t* size = ppdPageSize(ppd, keyword);
        std::optional<std::string> name = OfferedName(TextOr(text, keyword), keyword);
        if (!size || size->width <= 0 || size->length <= 0 || !name) {
            return;
        }
        const int16_t code = codes.Next(ClassicPaperCode(size->width, size->length));
        papers.push_back({{*name, code}, keyword, ExtentOfPoints(size->width, size->length)});
    };
    if (const ppd_option_t* option = ppdFindOption(ppd, "PageSize")) {
        for (int i = 0; i < option->num_choices; ++i) {
            add(option->choices[i].choice, option->choices[i].text);
        }
    } else {
        for (int i = 0; i < ppd->num_sizes; ++i) {
            add(ppd->sizes[i].name, nullptr);
        }
    }
    return papers;
}

std::vector<DriverSource> Sources(ppd_file_t* ppd) {
    std::vector<DriverSource> sources;
    const ppd_option_t* option = ppdFindOption(ppd, "InputSlot");
    if (!option) {
        return sources;
    }
    CodeNumbering codes(kFirstOtherSourceCode);
    for (int i = 0; i < option->num_choices; ++i) {
        const ppd_choice_t& choice = option->choices[i];
        if (std::optional<std::string> name =
                OfferedName(TextOr(choice.text, choice.choice), choice.choice)) {
            const int16_t code = codes.Next(ClassicSourceCode(choice.choice));
            sources.push_back({{*name, code}, choice.choice});
        }
    }
    return sources;
}

// The custom size's limits, else the extremes of every paper the PPD sizes
// (whether or not its name can be offered: the printer takes it).
void Extents(ppd_file_t* ppd, DriverReport& report) {
    if (ppd->variable_sizes) {
        report.minExtent = {TenthsOfMillimetre(ppd->custom_min[0]),
                            TenthsOfMillimetre(ppd->custom_min[1])};
        report.maxExtent = {TenthsOfMillimetre(ppd->custom_max[0]),
                            TenthsOfMillimetre(ppd->custom_max[1])};
        return;
    }
    for (int i = 0; i < ppd->num_sizes; ++i) {
        const ppd_size_t& size = ppd->sizes[i];
        if (IsCustom(size.name) || size.width <= 0 || size.length <= 0) {
            continue;
        }
        const PaperExtent e = ExtentOfPoints(size.width, size.length);
        if (!report.minExtent) {
            report.minExtent = report.maxExtent = e;
            continue;
        }
        report.minExtent->width = std::min(report.minExtent->width, e.width);
        report.minExtent->length = std::min(report.minExtent->length, e.length);
        report.maxExtent->width = std::max(report.maxExtent->width, e.width);
        report.maxExtent->length = std::max(report.maxExtent->length, e.length);
    }
}

std::optional<int> DriverCopiesLimit(ppd_file_t* ppd) {
    const ppd_attr_t* attr = ppdFindAttr(ppd, "cupsMaxCopies", nullptr);
    const int limit = attr && attr->value ? std::atoi(attr->value) : 0;
    return limit > 0 ? std::optional<int>(limit) : std::nullopt;
}

// What the queue prints with when a job says nothing: the PPD's defaults
// with the queue's own default options over them.
void Defaults(ppd_file_t* ppd, const cups_dest_t& dest, DriverReport& report) {
    ppdMarkDefaults(ppd);
    cupsMarkOptions(ppd, dest.num_options, dest.options);
    if (const ppd_size_t* size = ppdPageSize(ppd, nullptr)) {
        report.defaultPaper = IsCustom(size->name) ? kCustom : size->name;
        if (size->width > 0 && size->length > 0) {
            report.defaultExtent = ExtentOfPoints(size->width, size->length);
        }
    }
    if (const ppd_choice_t* slot = ppdFindMarkedChoice(ppd, "InputSlot")) {
        report.defaultSource = slot->choice;
    }
}

std::vector<PrinterFont> DeviceFonts(ppd_file_t* ppd) {
    std::vector<PrinterFont> fonts;
    for (int i = 0; i < ppd->num_fonts; ++i) {
        std::optional<std::string> face = HeldInCp932(ppd->fonts[i]);
        if (!face || face->empty()) {
            continue;
        }
        bool listed = false;
        for (const PrinterFont& f : fonts) {
            listed = listed || f.face == *face;
        }
        if (!listed) {
            fonts.push_back({*face, FontKind::Device});
        }
    }
    return fonts;
}

}  // namespace

std::optional<DriverReport> ReadPpdReport(const std::string& text, const cups_dest_t& dest) {
    OpenedPpd file(text);
    ppd_file_t* ppd = file.get();
    if (!ppd) {
        return std::nullopt;
    }
    DriverReport report;
    report.papers = Papers(ppd);
    report.sources = Sources(ppd);
    report.maxCopies = DriverCopiesLimit(ppd);
    Extents(ppd, report);
    report.deviceFonts = DeviceFonts(ppd);
    Defaults(ppd, dest, report);
    return report;
}

}  // namespace platform::cups

#pragma GCC diagnostic pop
