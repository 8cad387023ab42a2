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
// Printers are listed in the order of the file. What a printer's driver
// reports (see PrinterSystem below) follows its printer line:
//   font=FACE,KIND      a face it can print with, KIND one of vector,
//                         truetype, device, raster; faces in file order
//   paper=CODE,NAME     a paper the driver lists, in file order
//   source=CODE,NAME    a paper source, in file order
//   copies=N            the largest number of copies (default 1)
//   min-extent=WxL      the smallest and largest custom paper, width by
//   max-extent=WxL        length in 0.1 mm (no line: that query fails)
//                         held at 0 to 32767 (see HeldPaperSize), as are
//                         the length and width of current=
//   current=PAPER,ORIENTATION,COPIES,SOURCE,LENGTH,WIDTH
//                       the printer's current settings (default: no paper,
//                         portrait, one copy, no source, no size)
//   fonts-error=1, papers-error=1, sources-error=1, copies-error=1,
//   extent-error=1, current-error=1
//                       that query fails for this printer
// Queries about a printer that the file does not list fail. A file only
// describes printers: a document handed to one of them is not printed, as
// where no print service runs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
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

// How a face is drawn: TrueType and OpenType outlines are TrueType fonts,
// other scalable outlines vector fonts, bitmap faces raster fonts, and the
// printer's own resident faces device fonts.
enum class FontKind { Vector, TrueType, Device, Raster };

struct PrinterFont {
    std::string face;  // code page 932
    FontKind kind;
};

// A paper or a paper source as the driver lists it. Paper codes are the
// classic paper numbers (9 A4, 13 B5, 1 Letter ...), 256 a custom size and
// 257 on the driver's other papers; source codes the classic source numbers
// (1 upper, 2 lower, 4 manual, 7 automatic ...), 256 on the others.
struct PaperInfo {
    std::string name;  // code page 932, whole
    int16_t code;
};
using SourceInfo = PaperInfo;

// A paper size in 0.1 mm, 0 to kLargestPaperSize (see HeldExtent).
struct PaperExtent {
    int width = 0;
    int length = 0;
};

// The parameter block keeps a paper size as a 16-bit number of 0.1 mm. A
// driver may report more (a roll of several metres): such a size is held
// at the largest the block takes, never wrapped, and a negative one at 0.
// The print service's sizes and a description file's are held so.
inline constexpr int kLargestPaperSize = 32767;
constexpr int16_t HeldPaperSize(long long tenths) {
    return static_cast<int16_t>(std::clamp<long long>(tenths, 0, kLargestPaperSize));
}
constexpr PaperExtent HeldExtent(PaperExtent e) {
    return {HeldPaperSize(e.width), HeldPaperSize(e.length)};
}

// What the driver reports of a printer. Every query can fail on its own:
// an empty optional is a failed query, an empty list a printer without any.
struct PrinterCapabilities {
    std::optional<std::vector<PaperInfo>> papers = std::vector<PaperInfo>{};
    std::optional<std::vector<SourceInfo>> sources = std::vector<SourceInfo>{};
    std::optional<int> maxCopies = 1;
    std::optional<PaperExtent> minExtent;  // of a custom size
    std::optional<PaperExtent> maxExtent;
};

// A printer's current settings, in the codes above. Orientation 1 is
// portrait, 2 landscape; length and width are those of the current paper,
// held as HeldPaperSize holds them.
struct PrinterSettings {
    int16_t paperSize = 0;
    int16_t orientation = 1;
    int16_t copies = 1;
    int16_t defaultSource = 0;
    int16_t paperLength = 0;
    int16_t paperWidth = 0;
};

// How handing a document to a printer went.
enum class PrintFailure {
    None,           // the service took the document as a job
    NoService,      // no print service, or it did not answer in time
    NoSuchPrinter,  // the printer is not listed; for the default printer: there is none
    Refused,        // the service answered and refused the job; `status` says how
};

struct PrintOutcome {
    PrintFailure failure = PrintFailure::None;
    // The print service's own name of the printer the document was handed
    // to (UTF-8); empty when no printer was found.
    std::string printer;
    // The service's own status text of a refusal (UTF-8): its status
    // keyword and, when it says more, its message in parentheses.
    std::string status;
    // The service's number of the job it took.
    int job = 0;

    bool ok() const { return failure == PrintFailure::None; }
};

class PrinterSystem {
public:
    virtual ~PrinterSystem() = default;

    // The local printers. Level 1 gives names (and comments), level 2 every
    // field; any other level is a failed listing.
    virtual PrinterListing LocalPrinters(int level) = 0;

    // The default printer's name, or nothing when there is none.
    virtual std::optional<std::string> DefaultPrinter() = 0;

    // The faces a job on `printer` can use, each face once, in the order
    // the system enumerates them; nothing when the printer is unknown or
    // cannot be asked.
    virtual std::optional<std::vector<PrinterFont>> Fonts(const std::string& printer) = 0;

    // What the driver of `printer` reports; nothing when the printer is
    // unknown or cannot be asked at all.
    virtual std::optional<PrinterCapabilities> Capabilities(const std::string& printer) = 0;

    // The current settings of `printer`; nothing when it cannot be opened.
    virtual std::optional<PrinterSettings> CurrentSettings(const std::string& printer) = 0;

    // Prints `pdf`, a whole PDF document, on `printer` (UTF-8, as a command
    // line gives it: the printer's own name as the print service knows it,
    // or its name as listed here; empty: the default printer) as one job
    // named `title` (CP932). The job is made
    // together with its document, so a document the service refuses leaves
    // no job behind; a printer that is not listed gets nothing, and neither
    // does any other. Done once the service has taken the document: the job
    // prints, or fails, later on its own.
    virtual PrintOutcome PrintDocument(const std::string& printer, const std::string& title,
                                       std::string_view pdf) = 0;
};

// What a listed printer's driver reports, for ListedPrinterSystem.
struct ListedPrinterDetails {
    std::optional<std::vector<PrinterFont>> fonts = std::vector<PrinterFont>{};
    PrinterCapabilities capabilities;
    std::optional<PrinterSettings> settings = PrinterSettings{};
};

// A fixed list: what a description file gives, and a test double.
class ListedPrinterSystem final : public PrinterSystem {
public:
    std::vector<PrinterEntry> printers;
    std::optional<std::string> defaultPrinter;
    int level1Error = 0;  // non-zero: listing at level 1 fails with it
    int level2Error = 0;

    // By printer name; a listed printer without an entry reports the
    // defaults of ListedPrinterDetails.
    std::map<std::string, ListedPrinterDetails> details;

    PrinterListing LocalPrinters(int level) override;
    std::optional<std::string> DefaultPrinter() override { return defaultPrinter; }
    std::optional<std::vector<PrinterFont>> Fonts(const std::string& printer) override;
    std::optional<PrinterCapabilities> Capabilities(const std::string& printer) override;
    std::optional<PrinterSettings> CurrentSettings(const std::string& printer) override;
    // A list of printers has no print service behind it: nothing is printed,
    // and the outcome says so (NoService).
    PrintOutcome PrintDocument(const std::string& printer, const std::string& title,
                               std::string_view pdf) override;

private:
    // The details of a listed printer, or nullptr when it is not listed.
    const ListedPrinterDetails* Find(const std::string& printer) const;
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
