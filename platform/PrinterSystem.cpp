/*
 * Answers printer queries from a fixed list, which is either built in memory or parsed from a
 * description file. The parser walks the text line by line, and a description line applies to the
 * printer named most recently, so the order of lines matters. Basic fields land in the printer
 * list and driver data in a map keyed by printer name; the query methods look a name up in the
 * list first and then in the map. An installed system takes precedence over the file, which is
 * parsed again at each request that finds none installed.
 */
#include "platform/PrinterSystem.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/CodePage.h"

namespace platform {
namespace {

// The result is a view into the caller's text, so that text must outlive it. Blank-only input
// gives an empty view.
std::string_view Trim(std::string_view s) {
    const char* blanks = " \t\r\n";
    std::size_t b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos) {
        return {};
    }
    std::size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

// The copy supplies the terminating null that atoi needs and a view lacks. Text without leading
// digits gives 0.
int ToNumber(std::string_view s) {
    return std::atoi(std::string(s).c_str());
}

// "CODE,NAME": the name may hold commas of its own.
PaperInfo CodeAndName(std::string_view value) {
    // The first comma splits: "9,A4, plain" gives code 9 and name "A4, plain". Without a comma the
    // whole value is read as the code and the name stays empty.
    const std::size_t comma = value.find(',');
    const std::string_view name = comma == std::string_view::npos ? "" : value.substr(comma + 1);
    return {std::string(Trim(name)), static_cast<int16_t>(ToNumber(value.substr(0, comma)))};
}

// "FACE,KIND": the kind follows the last comma, so a face may hold commas.
std::optional<PrinterFont> FontLine(std::string_view value) {
    const std::size_t comma = value.rfind(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view kind = Trim(value.substr(comma + 1));
    // Matching is exact, case included; a kind outside this table makes the caller drop the line.
    static constexpr std::pair<std::string_view, FontKind> kKinds[] = {
        {"vector", FontKind::Vector},
        {"truetype", FontKind::TrueType},
        {"device", FontKind::Device},
        {"raster", FontKind::Raster},
    };
    for (const auto& [text, k] : kKinds) {
        if (kind == text) {
            return PrinterFont{std::string(Trim(value.substr(0, comma))), k};
        }
    }
    return std::nullopt;
}

// A size in 0.1 mm, held at what the block takes however long its digits.
int16_t SizeNumber(std::string_view s) {
    // strtoll stops at the limits of long long when the digits overflow, so an overlong number
    // still clamps to 32767.
    return HeldPaperSize(std::strtoll(std::string(s).c_str(), nullptr, 10));
}

// "WxL" in 0.1 mm.
PaperExtent ExtentLine(std::string_view value) {
    // "1000x1480" gives width 1000 and length 1480; "1000" alone gives length 0.
    const std::size_t x = value.find('x');
    return {SizeNumber(value.substr(0, x)),
            x == std::string_view::npos ? 0 : SizeNumber(value.substr(x + 1))};
}

// "PAPER,ORIENTATION,COPIES,SOURCE,LENGTH,WIDTH"; missing fields stay 0.
PrinterSettings SettingsLine(std::string_view value) {
    // Zeros, not the defaults of PrinterSettings: "9,2" gives paper 9, orientation 2 and 0 copies.
    int16_t fields[6] = {};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const std::size_t comma = value.find(',');
        const std::string_view field = value.substr(0, comma);
        // Fields 4 and 5 are the length and width, hence the clamping.
        fields[i] = i >= 4 ? SizeNumber(field) : static_cast<int16_t>(ToNumber(field));
        if (comma == std::string_view::npos) {
            break;
        }
        value.remove_prefix(comma + 1);
    }
    return {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
}

// One "key=value" line that describes the printer listed last.
void DescribePrinter(ListedPrinterSystem& system, std::string_view key, const std::string& value) {
    // back() needs a listed printer; the parser calls this only once there is one.
    PrinterEntry& p = system.printers.back();
    // Creates the entry on first use. Printers listed twice under one name share it.
    ListedPrinterDetails& d = system.details[p.name];
    PrinterCapabilities& caps = d.capabilities;
    if (key == "driver") {
        p.driver = value;
    } else if (key == "port") {
        p.port = value;
    } else if (key == "comment") {
        p.comment = value;
    } else if (key == "font") {
        // Once "fonts-error" has emptied the optional, later font lines are ignored; papers and
        // sources behave alike.
        if (auto font = FontLine(value); font && d.fonts) {
            d.fonts->push_back(*font);
        }
    } else if (key == "paper") {
        if (caps.papers) {
            caps.papers->push_back(CodeAndName(value));
        }
    } else if (key == "source") {
        if (caps.sources) {
            caps.sources->push_back(CodeAndName(value));
        }
    } else if (key == "copies") {
        // Unlike the lists, a single value is simply assigned, so the later of "copies" and
        // "copies-error" wins.
        caps.maxCopies = ToNumber(value);
    } else if (key == "min-extent") {
        caps.minExtent = ExtentLine(value);
    } else if (key == "max-extent") {
        caps.maxExtent = ExtentLine(value);
    } else if (key == "current") {
        d.settings = SettingsLine(value);
    } else if (key == "fonts-error") {
        // The value is not looked at: the key alone makes the query fail.
        d.fonts.reset();
    } else if (key == "papers-error") {
        caps.papers.reset();
    } else if (key == "sources-error") {
        caps.sources.reset();
    } else if (key == "copies-error") {
        caps.maxCopies.reset();
    } else if (key == "extent-error") {
        caps.minExtent.reset();
        caps.maxExtent.reset();
    } else if (key == "current-error") {
        d.settings.reset();
    }
}

PrinterSystem* g_installed = nullptr;

}  // namespace

PrinterListing ListedPrinterSystem::LocalPrinters(int level) {
    PrinterListing out;
    int error = level == 1 ? level1Error : level == 2 ? level2Error : EINVAL;
    if (error != 0) {
        out.ok = false;
        out.error = error;
        return out;
    }
    // A copy, so blanking fields for level 1 leaves the stored list intact.
    out.printers = printers;
    if (level == 1) {
        for (PrinterEntry& p : out.printers) {
            p.driver.clear();
            p.port.clear();
        }
    }
    return out;
}

const ListedPrinterDetails* ListedPrinterSystem::Find(const std::string& printer) const {
    // Static, so the returned pointer stays valid after the call.
    static const ListedPrinterDetails kPlain;
    // The list decides whether a printer exists; an entry in the map alone does not make it known.
    for (const PrinterEntry& p : printers) {
        if (p.name == printer) {
            auto it = details.find(printer);
            return it == details.end() ? &kPlain : &it->second;
        }
    }
    return nullptr;
}

std::optional<std::vector<PrinterFont>> ListedPrinterSystem::Fonts(const std::string& printer) {
    const ListedPrinterDetails* d = Find(printer);
    return d ? d->fonts : std::nullopt;
}

std::optional<PrinterCapabilities> ListedPrinterSystem::Capabilities(const std::string& printer) {
    const ListedPrinterDetails* d = Find(printer);
    // The explicit optional gives both branches a common type. Individual queries inside it may
    // still be empty.
    return d ? std::optional<PrinterCapabilities>(d->capabilities) : std::nullopt;
}

std::optional<PrinterSettings> ListedPrinterSystem::CurrentSettings(const std::string& printer) {
    const ListedPrinterDetails* d = Find(printer);
    return d ? d->settings : std::nullopt;
}

PrintOutcome ListedPrinterSystem::PrintDocument(const std::string&, const std::string&,
                                                std::string_view) {
    PrintOutcome out;
    out.failure = PrintFailure::NoService;
    return out;
}

ListedPrinterSystem ParsePrinterDescription(std::string_view utf8) {
    ListedPrinterSystem system;
    while (!utf8.empty()) {
        std::size_t end = utf8.find('\n');
        std::string_view line = utf8.substr(0, end);
        // A last line without a newline ends the loop by leaving an empty view.
        utf8 = end == std::string_view::npos ? std::string_view() : utf8.substr(end + 1);
        line = Trim(line);
        std::size_t eq = line.find('=');
        // The empty test must come before front(), which needs at least one character.
        if (line.empty() || line.front() == '#' || eq == std::string_view::npos) {
            continue;
        }
        std::string_view key = Trim(line.substr(0, eq));
        // The first '=' splits, so a value may contain more of them. Later comma splits work on
        // the converted bytes, where a comma is never half of a double-byte character.
        std::string value = Utf8ToCp932(Trim(line.substr(eq + 1)));
        if (key == "printer") {
            system.printers.push_back({value, {}, {}, {}});
        } else if (key == "default") {
            system.defaultPrinter = value;
        } else if (key == "level1-error") {
            system.level1Error = ToNumber(value);
        } else if (key == "level2-error") {
            // Describing lines above the first printer are dropped; the default and level errors
            // may stand anywhere.
            system.level2Error = ToNumber(value);
        } else if (!system.printers.empty()) {
            DescribePrinter(system, key, value);
        }
    }
    return system;
}

bool PrinterFileNamed() {
    const char* path = std::getenv(kPrinterFileVariable);
    // A variable set to an empty text counts as not set.
    return path && *path;
}

PrinterSystem& Printers() {
    if (g_installed) {
        return *g_installed;
    }
    // Read afresh at each request, so a file edited while the program runs
    // shows at the next dialog, as a newly installed printer would.
    static ListedPrinterSystem fromFile;
    // Cleared first, so a file that has become unreadable gives no printers instead of the
    // previous ones. Callers share this object, and its contents change at the next request.
    fromFile = ListedPrinterSystem();
    if (PrinterFileNamed()) {
        std::ifstream in(std::getenv(kPrinterFileVariable), std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            fromFile = ParsePrinterDescription(text.str());
        }
    }
    return fromFile;
}

// Passing the returned pointer back restores the previous state, including nullptr for none
// installed.
PrinterSystem* SetPrinters(PrinterSystem* system) {
    PrinterSystem* old = g_installed;
    g_installed = system;
    return old;
}

}  // namespace platform
