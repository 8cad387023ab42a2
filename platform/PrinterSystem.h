// The printers of this machine as the print dialogs need them: the local
// printers, listed at two levels of detail, and the default printer.
//
// Behaviour code asks through `platform::Printers()`. Which system answers:
//   1. one installed with SetPrinters (the program installs the system's
//      print service; tests install a ListedPrinterSystem of their own);
//   2. otherwise, when the environment variable KIT_PRINTER_FILE names a
//      printer description file, the printers that file lists;
//   3. otherwise no printers at all.
// A program that installs the real service first checks PrinterFileNamed():
// the file replaces the service on machines without printers and in tests.
//
// Printer description file: UTF-8 text, one "key=value" a line; blanks
// around key and value are dropped; empty lines and lines starting with '#'
// are skipped; other lines are ignored.
//   printer=NAME        a printer; the lines below until the next printer
//   driver=NAME           describe it
//   port=NAME
//   comment=TEXT
//   default=NAME        the default printer (need not be listed)
//   level1-error=N      listing at level 1 fails with system error N
//   level2-error=N      listing at level 2 fails with system error N
// Printers are listed in the order of the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One printer. Texts are code page 932.
struct PrinterEntry {
    std::string name;
    std::string driver;
    std::string port;
    std::string comment;
};

// The result of a listing: either the printers, or the system's error number.
struct PrinterListing {
    bool ok = true;
    int error = 0;
    std::vector<PrinterEntry> printers;
};

class PrinterSystem {
public:
    virtual ~PrinterSystem() = default;

    // The local printers. Level 1 gives names (and comments), level 2 every
    // field; any other level is a failed listing.
    virtual PrinterListing LocalPrinters(int level) = 0;

    // The default printer's name, or nothing when there is none.
    virtual std::optional<std::string> DefaultPrinter() = 0;
};

// A fixed list: what a description file gives, and a test double.
class ListedPrinterSystem final : public PrinterSystem {
public:
    std::vector<PrinterEntry> printers;
    std::optional<std::string> defaultPrinter;
    int level1Error = 0;  // non-zero: listing at level 1 fails with it
    int level2Error = 0;

    PrinterListing LocalPrinters(int level) override;
    std::optional<std::string> DefaultPrinter() override { return defaultPrinter; }
};

// Parses a printer description (the file's text, UTF-8).
ListedPrinterSystem ParsePrinterDescription(std::string_view utf8);

// The environment variable that names a printer description file.
inline constexpr const char* kPrinterFileVariable = "KIT_PRINTER_FILE";

// True when that variable names a file.
bool PrinterFileNamed();

// The system in force (see above).
PrinterSystem& Printers();

// Installs `system` (not owned; nullptr removes it) and returns the one it
// replaces.
PrinterSystem* SetPrinters(PrinterSystem* system);

}  // namespace platform
