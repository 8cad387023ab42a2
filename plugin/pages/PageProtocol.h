// What the four pages of the parameter dialog have in common: the page
// kinds and the flags that select them, the printer the dialog works with,
// the page results, and the operations every page provides.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "common/PrintParameterBlock.h"
#include "plugin/pages/PageControls.h"
#include "plugin/pages/PageTemplate.h"

namespace lanvex {

// A page's kind is the position of its flag in PageFlags. Kind 3 belongs to
// the Kvrw flag and never has a page.
enum PageKind : int {
    kWinPage = 0,
    kDosPage = 1,
    kPaperPage = 2,
    kKvrwFlag = 3,
    kPreviewPage = 4,
};
inline constexpr int kPageFlagCount = 5;

// Which pages a style selects; each flag 0 or 1, by PageKind.
using PageFlagArray = std::array<int32_t, kPageFlagCount>;

// The library's one set of flags: the style procedures fill it, the
// parameter dialog makes one page for each set flag but Kvrw.
PageFlagArray& PageFlags();

// The printer the dialog and its pages work with: empty when the library is
// loaded, kept from one dialog to the next while the print service still
// lists it. Code page 932, at most kPrinterNameMax bytes.
std::string& DialogPrinterName();
inline constexpr std::size_t kPrinterNameMax = 259;

// Page results.
inline constexpr int kPageOk = 0;
inline constexpr int kPageSystemFailure = -1;  // printer or system
inline constexpr int kPageNoMemory = -2;
inline constexpr int kPageNotNumber = -3;
inline constexpr int kPageOutOfRange = -4;

// One (control id, help number) row of a dialog's help table.
struct HelpIdPair {
    int32_t controlId;
    int32_t helpNumber;
};
using HelpIdTable = std::span<const HelpIdPair>;

// The operations of one page kind, as the parameter dialog and the style
// procedures walk them. Every page gets the dialog's printer name; the pages
// that do not work against a printer ignore it. A page keeps its state in
// static storage of its own: these functions are its only way in.
struct PageOperations {
    PageKind kind;
    const char* tabText;       // UTF-8
    const char* templateName;  // "QXKVWIN", ...
    PageTemplate pageTemplate;
    HelpIdTable help;

    void (*applyDefaults)();
    void (*readStyleKeys)(const std::string& path, const std::string& section);
    // `printer` is in/out for the paper page: empty, it receives the
    // default printer's name.
    void (*load)(std::string& printer, PrintParameterBlock& block);
    void (*store)(PrintParameterBlock& block);
    // Sets up the controls once, when the page is created.
    void (*create)(PageControls& page);
    // State to controls: 0 or a negative page result.
    int (*fill)(PageControls& page, const std::string& printer);
    // Controls to state, with validation: a page result; with -3 and -4,
    // `focus` names the control that holds the wrong value.
    int (*read)(PageControls& page, const std::string& printer, int& focus);
    // A control's notification; true when the page handled it.
    bool (*command)(PageControls& page, int id, Notification what);
    // The dialog's printer changed to `printer`: 0 or a negative page
    // result that ends the dialog. Only the pages that work against a
    // printer have this step.
    int (*printerChanged)(PageControls& page, std::string& printer,
                          PrintParameterBlock& block) = nullptr;
};

}  // namespace lanvex
