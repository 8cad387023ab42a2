// A queue's driver as its PPD declares it. The PPD calls are deprecated in
// favour of the destination API, which gives papers sorted by size under the
// service's own names, no default source, no copies limit of the driver and
// no device fonts; they still work, and only they give what the driver
// declares, in its order and with its texts.
//
// The library reads a PPD in one call that nothing interrupts, and its work
// grows faster than the text: it keeps the page sizes, each option's
// choices, the attributes and the constraints in lists it grows by one
// entry at a time (so that under AddressSanitizer every entry copies the
// whole list), and it looks each page size up among those before it. So
// the text is looked over first, line by line as the library reads it:
// what the kit never reads and the library handles at a cost is left out,
// and a text that would still cost more than a real driver's ever does is
// not handed over at all: such a printer cannot be described, as when the
// service sends no PPD.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

#include "platform/cups/DriverReport.h"
#include "platform/cups/PrinterCodes.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/file.h>
#include <cups/ppd.h>

namespace platform::cups {
namespace {

constexpr const char kCustom[] = "Custom";

// What a PPD handed to the library may hold, counted over the lines handed
// (see LibraryText). The largest of some 14,500 PPDs measured (the vendor
// PPDs that drivers install, and a large driver's generated ones) hold 163
// page sizes, 156 options, 13 groups, 5 patch files, about 1,700 lines
// other than choices, and a sum of squared counts of about 1,000,000 (an
// option of 602 choices among a hundred others); their bulk, up to 9,300
// constraints and thousands of translations, is left out. Each limit is
// several times the largest. A text at every limit at once, filled up to
// the 16 MiB read with lines left out, is read in under 50 ms, and in under
// two seconds in the sanitizer build: well inside the bound on waiting for
// the service.
//
// Page sizes: distinct names among the PageSize, PaperDimension and
// ImageableArea lines (each looked up among all before it).
constexpr std::size_t kMaxPageSizes = 1000;
// Options opened (OpenUI, JCLOpenUI) and groups (OpenGroup): each is looked
// up among the others of its kind, and every option once more among all
// attributes.
constexpr int kMaxOptions = 500;
constexpr int kMaxGroups = 100;
// Lines other than an option's choices: the attributes, one list for all.
constexpr int kMaxOtherLines = 5000;
// The sum over main keywords of the square of their line counts: each
// option's choices (and every other line of one keyword) form a list of
// their own, whose growing costs the square of its length.
constexpr long long kMaxSquaredCounts = 4'000'000;
// JobPatchFile lines: each appends to all before it, measured anew.
constexpr int kMaxPatchFiles = 20;

// The longest physical line and the longest line with its quoted value
// that the library reads; a longer one fails the whole PPD.
constexpr std::size_t kMaxColumns = PPD_MAX_LINE - 1;
constexpr std::size_t kMaxLineBytes = 262143;

// Keywords the kit never reads whose lines the library handles at a cost:
// the constraints between options (only ever tested for conflicts, each
// against every marking), and attributes parsed pair by pair into option
// lists when IPP attributes are mapped, which the kit never asks for.
constexpr std::string_view kLeftOut[] = {
    "UIConstraints",   "NonUIConstraints",  "cupsUIConstraints",
    "APPrinterPreset", "cupsIPPFinishings", "cupsMandatory",
};

// Keywords the library takes as its own before a line can be a choice of
// the option open: such a line is an attribute whatever option is open.
constexpr std::string_view kLibraryKeywords[] = {
    "LanguageLevel",
    "LanguageEncoding",
    "LanguageVersion",
    "Manufacturer",
    "ModelName",
    "Protocols",
    "PCFileName",
    "NickName",
    "Product",
    "ShortNickName",
    "TTRasterizer",
    "JCLBegin",
    "JCLEnd",
    "JCLToPSInterpreter",
    "AccurateScreensSupport",
    "ColorDevice",
    "ContoneOnly",
    "cupsFlipDuplex",
    "cupsManualCopies",
    "cupsModelNumber",
    "cupsColorProfile",
    "cupsFilter",
    "Throughput",
    "Font",
    "HWMargins",
    "LandscapeOrientation",
    "Emulators",
    "JobPatchFile",
    "OpenUI",
    "JCLOpenUI",
    "CloseUI",
    "JCLCloseUI",
    "OpenGroup",
    "CloseGroup",
    "OrderDependency",
    "UIConstraints",
    "NonUIConstraints",
    "PaperDimension",
    "ImageableArea",
};

// The blanks the library skips between the parts of a line.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// One line as the library reads it: the keyword after the asterisk, the
// option keyword after blanks, the text after a slash, and the value after
// the colon, which may run over line ends when it is quoted.
struct PpdLine {
    std::string_view text;   // without its line end
    std::string_view whole;  // with it
    std::string_view keyword;
    std::string_view option;
    std::string_view label;  // the text after the slash
    bool hasValue = false;
};

// The lines of a PPD in order. Raw characters throughout: a text of many
// megabytes is looked over in the sanitizer build too.
class PpdLines {
public:
    explicit PpdLines(std::string_view ppd) : m_pos(ppd.data()), m_end(ppd.data() + ppd.size()) {}

    bool Next(PpdLine& line) {
        if (m_pos >= m_end) {
            return false;
        }
        const char* const start = m_pos;
        // As the library does: a colon outside a comment opens the value,
        // and a quote in the value opens or closes a quoted run, inside
        // which a line end does not end the line.
        const bool comment = m_end - start >= 2 && start[0] == '*' && start[1] == '%';
        bool colon = false;
        bool quoted = false;
        const char* end = start;
        for (; end < m_end; ++end) {
            const char c = *end;
            if (c == '\r' || c == '\n') {
                if (!quoted) {
                    break;
                }
            } else if (c == ':') {
                colon = !comment;
            } else if (c == '"' && colon) {
                quoted = !quoted;
            }
        }
        m_pos = end;
        if (m_pos < m_end) {
            m_pos += *m_pos == '\r' && m_pos + 1 < m_end && m_pos[1] == '\n' ? 2 : 1;
        }
        line = PpdLine{};
        line.text = {start, static_cast<std::size_t>(end - start)};
        line.whole = {start, static_cast<std::size_t>(m_pos - start)};
        if (!comment && end > start && *start == '*') {
            Split(line);
        }
        return true;
    }

private:
    static void Split(PpdLine& line) {
        const char* p = line.text.data() + 1;
        const char* const end = line.text.data() + line.text.size();
        const char* keyword = p;
        while (p < end && *p != ':' && !IsBlank(*p)) {
            ++p;
        }
        line.keyword = {keyword, static_cast<std::size_t>(p - keyword)};
        if (p < end && IsBlank(*p)) {
            p = SkipBlanks(p, end);
            const char* option = p;
            while (p < end && !IsBlank(*p) && *p != ':' && *p != '/') {
                ++p;
            }
            line.option = {option, static_cast<std::size_t>(p - option)};
            p = SkipBlanks(p, end);
            if (p < end && *p == '/') {
                const char* label = ++p;
                while (p < end && *p != ':' && *p != '\n') {
                    ++p;
                }
                line.label = {label, static_cast<std::size_t>(p - label)};
            }
        }
        p = SkipBlanks(p, end);
        line.hasValue = p < end && *p == ':';
    }

    static const char* SkipBlanks(const char* p, const char* end) {
        while (p < end && IsBlank(*p)) {
            ++p;
        }
        return p;
    }

    const char* m_pos;
    const char* m_end;
};

// A translation ("ja.PageSize", "zh_TW.Translation"): the kit reads no
// translated text.
bool IsTranslation(std::string_view keyword) {
    return keyword.size() >= 3 && IsLetter(keyword[0]) && IsLetter(keyword[1]) &&
           (keyword[2] == '.' ||
            (keyword.size() >= 6 && keyword[2] == '_' && IsLetter(keyword[3]) &&
             IsLetter(keyword[4]) && keyword[5] == '.'));
}

bool IsOneOf(std::string_view keyword, std::span<const std::string_view> list) {
    return std::find(list.begin(), list.end(), keyword) != list.end();
}

// Whether the library reads `line` without failing the whole PPD: the
// checks it makes of every line whatever its keyword, so that leaving a
// line out never turns a PPD it refuses into one it reads.
bool Readable(const PpdLine& line) {
    const std::string_view t = line.text;
    if (t.size() > kMaxLineBytes) {
        return false;
    }
    std::size_t column = 0;
    for (const char *p = t.data(), *end = p + t.size(); p < end; ++p) {
        column = *p == '\r' || *p == '\n' ? 0 : column + 1;
        if (column > kMaxColumns) {
            return false;
        }
    }
    // Keywords are printable ASCII of up to 40 characters; a text has no
    // control character but tabs, and up to 255 bytes.
    auto printable = [](std::string_view part) {
        for (const char *p = part.data(), *end = p + part.size(); p < end; ++p) {
            if (*p <= ' ' || *p > '~') {
                return false;
            }
        }
        return true;
    };
    if (line.keyword.size() > PPD_MAX_NAME - 1 || !printable(line.keyword) ||
        line.keyword.find('/') != std::string_view::npos || line.option.size() > PPD_MAX_NAME - 1 ||
        !printable(line.option) || line.label.size() > PPD_MAX_LINE - 1) {
        return false;
    }
    for (const char *p = line.label.data(), *end = p + line.label.size(); p < end; ++p) {
        if (static_cast<unsigned char>(*p) < ' ' && *p != '\t') {
            return false;
        }
    }
    if (!line.hasValue || (line.keyword != "UIConstraints" && line.keyword != "NonUIConstraints")) {
        return true;
    }
    // A constraint names two options, each keyword read in pieces of up to
    // 40 characters: fewer than two pieces fail the PPD. The value is what
    // follows the colon, without the blanks around it and without the
    // quotes of a quoted one.
    const char* p = t.data() + t.find(':') + 1;
    const char* end = t.data() + t.size();
    while (p < end && IsBlank(*p)) {
        ++p;
    }
    while (end > p && IsBlank(end[-1])) {
        --end;
    }
    if (end > p && end[-1] == '"') {
        ++p;
        --end;
    }
    std::size_t pieces = 0;
    while (p < end && pieces < 2) {
        if (IsBlank(*p)) {
            ++p;
            continue;
        }
        const char* word = p;
        while (p < end && !IsBlank(*p)) {
            ++p;
        }
        pieces += static_cast<std::size_t>(p - word + 39) / 40;
    }
    return pieces >= 2;
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The text handed to the library: the PPD without the lines left out
// (kLeftOut, translations); nothing when what remains exceeds a limit, or
// when a line left out would have failed the PPD. One pass over the text.
std::optional<std::string> LibraryText(std::string_view ppd) {
    std::string handed;
    handed.reserve(ppd.size());
    // Lines handed on go in runs, from the end of the last line left out.
    const char* run = ppd.data();
    PpdLines lines(ppd);
    PpdLine line;
    // The first line must say what the file is; it goes as it stands.
    lines.Next(line);
    std::map<std::string_view, long long> perKeyword;
    long long squares = 0;  // of the counts in perKeyword
    std::set<std::string> pageSizes;
    int options = 0;
    int groups = 0;
    int otherLines = 0;
    int patchFiles = 0;
    std::string_view openOption;
    while (lines.Next(line)) {
        const std::string_view keyword = line.keyword;
        // Lines without a keyword, "*" and "*End" cost the library nothing.
        if (line.keyword.data() == nullptr || line.text == "*" || keyword == "End") {
            continue;
        }
        if (line.text == "*%APLWORKSET START") {
            // The library reads nothing after this line.
            break;
        }
        if (IsTranslation(keyword) ? keyword != openOption : IsOneOf(keyword, kLeftOut)) {
            if (!Readable(line)) {
                return std::nullopt;
            }
            handed.append(run, line.text.data());
            run = line.whole.data() + line.whole.size();
            continue;
        }
        long long& count = perKeyword[keyword];
        squares += 2 * count + 1;
        ++count;
        if (keyword == "OpenUI" || keyword == "JCLOpenUI") {
            ++options;
            openOption = line.option.starts_with('*') ? line.option.substr(1) : line.option;
        } else if (keyword == "CloseUI" || keyword == "JCLCloseUI") {
            openOption = {};
        } else if (keyword == "OpenGroup") {
            ++groups;
        } else if (keyword == "JobPatchFile") {
            ++patchFiles;
        }
        const bool bareUiKeyword =
            openOption.empty() && (keyword == "PageSize" || keyword == "PageRegion");
        const bool choice = (keyword == openOption || bareUiKeyword) && !line.option.empty() &&
                            line.hasValue && !IsOneOf(keyword, kLibraryKeywords) &&
                            !keyword.starts_with("Default") && !keyword.starts_with("ParamCustom");
        if (!choice) {
            ++otherLines;
        }
        if ((keyword == "PageSize" || keyword == "PaperDimension" || keyword == "ImageableArea") &&
            !line.option.empty()) {
            pageSizes.insert(LowerAscii(line.option));
        }
        if (pageSizes.size() > kMaxPageSizes || options > kMaxOptions || groups > kMaxGroups ||
            otherLines > kMaxOtherLines || squares > kMaxSquaredCounts ||
            patchFiles > kMaxPatchFiles) {
            return std::nullopt;
        }
    }
    handed.append(run, ppd.data() + ppd.size());
    return handed;
}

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
bool IsCustom(std::string_view keyword) {
    return keyword == kCustom || keyword.starts_with("Custom.");
}

std::string_view TextOr(std::string_view text, std::string_view keyword) {
    return text.empty() ? keyword : text;
}

std::vector<DriverPaper> Papers(ppd_file_t* ppd) {
    std::vector<DeclaredSize> sizes;
    sizes.reserve(static_cast<std::size_t>(std::max(ppd->num_sizes, 0)));
    for (int i = 0; i < ppd->num_sizes; ++i) {
        sizes.push_back({ppd->sizes[i].name, ppd->sizes[i].width, ppd->sizes[i].length});
    }
    std::vector<DeclaredPaper> choices;
    if (const ppd_option_t* option = ppdFindOption(ppd, "PageSize")) {
        for (int i = 0; i < option->num_choices; ++i) {
            choices.push_back({option->choices[i].choice, option->choices[i].text});
        }
    } else {
        for (const DeclaredSize& size : sizes) {
            choices.push_back({size.keyword, {}});
        }
    }
    return PaperList(choices, sizes, ppd->variable_sizes != 0);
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
        std::optional<std::string> name =
            OfferedName(TextOr(choice.text, choice.choice), choice.choice);
        if (!name) {
            continue;
        }
        const std::optional<int16_t> code = codes.Next(ClassicSourceCode(choice.choice));
        if (!code) {
            break;
        }
        sources.push_back({{*name, *code}, choice.choice});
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

// The queue's default options that bear on its paper and source. The
// library marks "media" part by part (split at commas), each part looked
// up among all sizes, and would map IPP attributes such as finishings
// through lists the kit left out; a default is one size (with, at most, a
// source and a media type), so a "media" of more parts is none a queue
// holds: nothing when it has them.
constexpr const char* kPaperOptions[] = {"media", "PageSize", "PageRegion", "InputSlot",
                                         "ManualFeed"};
constexpr std::size_t kMaxMediaParts = 16;

std::optional<std::vector<cups_option_t>> PaperOptions(const cups_dest_t& dest) {
    std::vector<cups_option_t> options;
    for (const char* name : kPaperOptions) {
        const char* value = cupsGetOption(name, dest.num_options, dest.options);
        if (value == nullptr) {
            continue;
        }
        if (std::strcmp(name, "media") == 0 &&
            static_cast<std::size_t>(std::count(value, value + std::strlen(value), ',')) >=
                kMaxMediaParts) {
            return std::nullopt;
        }
        options.push_back({const_cast<char*>(name), const_cast<char*>(value)});
    }
    return options;
}

// What the queue prints with when a job says nothing: the PPD's defaults
// with the queue's own default options over them.
bool Defaults(ppd_file_t* ppd, const cups_dest_t& dest, DriverReport& report) {
    std::optional<std::vector<cups_option_t>> options = PaperOptions(dest);
    if (!options) {
        return false;
    }
    ppdMarkDefaults(ppd);
    cupsMarkOptions(ppd, static_cast<int>(options->size()), options->data());
    if (const ppd_size_t* size = ppdPageSize(ppd, nullptr)) {
        report.defaultPaper = IsCustom(size->name) ? kCustom : size->name;
        if (size->width > 0 && size->length > 0) {
            report.defaultExtent = ExtentOfPoints(size->width, size->length);
        }
    }
    if (const ppd_choice_t* slot = ppdFindMarkedChoice(ppd, "InputSlot")) {
        report.defaultSource = slot->choice;
    }
    return true;
}

// Sizes by their keyword without case, the first of each name, as the
// library looks a size up.
class SizeIndex {
public:
    explicit SizeIndex(std::span<const DeclaredSize> sizes) {
        for (const DeclaredSize& size : sizes) {
            m_byName.try_emplace(LowerAscii(size.keyword), &size);
        }
    }
    const DeclaredSize* Find(std::string_view keyword) const {
        const auto it = m_byName.find(LowerAscii(keyword));
        return it == m_byName.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, const DeclaredSize*> m_byName;
};

}  // namespace

std::vector<DriverPaper> PaperList(std::span<const DeclaredPaper> choices,
                                   std::span<const DeclaredSize> sizes, bool customSizes) {
    std::vector<DriverPaper> papers;
    const SizeIndex index(sizes);
    CodeNumbering codes(kFirstOtherPaperCode);
    for (const DeclaredPaper& choice : choices) {
        if (IsCustom(choice.keyword)) {
            std::optional<std::string> name =
                OfferedName(TextOr(choice.text, choice.keyword), kCustom);
            if (customSizes && name) {
                papers.push_back({{*name, kCustomPaperCode}, kCustom, {}});
            }
            continue;
        }
        const DeclaredSize* size = index.Find(choice.keyword);
        std::optional<std::string> name =
            OfferedName(TextOr(choice.text, choice.keyword), choice.keyword);
        if (!size || size->width <= 0 || size->length <= 0 || !name) {
            continue;
        }
        const std::optional<int16_t> code = codes.Next(ClassicPaperCode(size->width, size->length));
        if (!code) {
            break;
        }
        papers.push_back({{*name, *code},
                          std::string(choice.keyword),
                          ExtentOfPoints(size->width, size->length)});
    }
    return papers;
}

std::vector<PrinterFont> DeviceFontList(std::span<const char* const> faces) {
    std::vector<PrinterFont> fonts;
    std::set<std::string> listed;
    for (const char* utf8 : faces) {
        std::optional<std::string> face = HeldInCp932(utf8 ? utf8 : "");
        if (face && !face->empty() && listed.insert(*face).second) {
            fonts.push_back({std::move(*face), FontKind::Device});
        }
    }
    return fonts;
}

std::optional<DriverReport> ReadPpdReport(const std::string& text, const cups_dest_t& dest) {
    const std::optional<std::string> handed = LibraryText(text);
    if (!handed) {
        return std::nullopt;
    }
    OpenedPpd file(*handed);
    ppd_file_t* ppd = file.get();
    if (!ppd) {
        return std::nullopt;
    }
    DriverReport report;
    report.papers = Papers(ppd);
    report.sources = Sources(ppd);
    report.maxCopies = DriverCopiesLimit(ppd);
    Extents(ppd, report);
    report.deviceFonts =
        DeviceFontList({ppd->fonts, static_cast<std::size_t>(std::max(ppd->num_fonts, 0))});
    if (!Defaults(ppd, dest, report)) {
        return std::nullopt;
    }
    return report;
}

}  // namespace platform::cups

#pragma GCC diagnostic pop
