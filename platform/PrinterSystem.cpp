#include "platform/PrinterSystem.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/CodePage.h"

namespace platform {
namespace {

std::string_view Trim(std::string_view s) {
    const char* blanks = " \t\r\n";
    std::size_t b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos) {
        return {};
    }
    std::size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

int ToNumber(std::string_view s) {
    return std::atoi(std::string(s).c_str());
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
    out.printers = printers;
    if (level == 1) {
        for (PrinterEntry& p : out.printers) {
            p.driver.clear();
            p.port.clear();
        }
    }
    return out;
}

ListedPrinterSystem ParsePrinterDescription(std::string_view utf8) {
    ListedPrinterSystem system;
    while (!utf8.empty()) {
        std::size_t end = utf8.find('\n');
        std::string_view line = utf8.substr(0, end);
        utf8 = end == std::string_view::npos ? std::string_view() : utf8.substr(end + 1);
        line = Trim(line);
        std::size_t eq = line.find('=');
        if (line.empty() || line.front() == '#' || eq == std::string_view::npos) {
            continue;
        }
        std::string_view key = Trim(line.substr(0, eq));
        std::string value = Utf8ToCp932(Trim(line.substr(eq + 1)));
        if (key == "printer") {
            system.printers.push_back({value, {}, {}, {}});
        } else if (key == "default") {
            system.defaultPrinter = value;
        } else if (key == "level1-error") {
            system.level1Error = ToNumber(value);
        } else if (key == "level2-error") {
            system.level2Error = ToNumber(value);
        } else if (!system.printers.empty()) {
            PrinterEntry& p = system.printers.back();
            if (key == "driver") {
                p.driver = value;
            } else if (key == "port") {
                p.port = value;
            } else if (key == "comment") {
                p.comment = value;
            }
        }
    }
    return system;
}

bool PrinterFileNamed() {
    const char* path = std::getenv(kPrinterFileVariable);
    return path && *path;
}

PrinterSystem& Printers() {
    if (g_installed) {
        return *g_installed;
    }
    // Read afresh at each request, so a file edited while the program runs
    // shows at the next dialog, as a newly installed printer would.
    static ListedPrinterSystem fromFile;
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

PrinterSystem* SetPrinters(PrinterSystem* system) {
    PrinterSystem* old = g_installed;
    g_installed = system;
    return old;
}

}  // namespace platform
