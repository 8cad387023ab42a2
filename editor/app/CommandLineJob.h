// The command line's print past the drawing: the drawn document goes to the
// printer the command line names, or to the default printer, through the
// printer system within one waiting budget, and what came of it becomes the
// program's exit status and, for a print that did not happen, one line for
// standard error. No box is shown: a print from the command line may have
// nobody to close one (what the document reader would say in a box becomes
// such a line too, CommandLineMessages.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/PrinterSystem.h"

namespace editor {

// The exit status of a print the service took, and of one that did not happen.
inline constexpr int kPrintedStatus = 0;
inline constexpr int kNotPrintedStatus = 1;

// The line for a page that could not be drawn (its document not made).
inline constexpr const char kPageNotDrawnLine[] = "morvane: the page could not be drawn\n";

struct CommandLinePrintResult {
    int exitStatus = kPrintedStatus;
    std::string errorLine;  // UTF-8 with its line end; empty after a print
};

// Prints `pdf` as a job named `title` (UTF-8) on `printer`, the name the
// command line gives (UTF-8), or, when `toDefault`, on the default printer.
// The name is the printer's own, as the print service knows it, or the one
// it is listed under in the print dialogs; any other name, the empty one
// included, is no printer at all: it is never taken for another one.
CommandLinePrintResult SubmitCommandLinePrint(bool toDefault, const std::string& printer,
                                              const std::string& title, std::string_view pdf);

// The line for standard error that says why `outcome` printed nothing, for
// a print on the default printer or on `printer` as the command line named
// it. Empty for an outcome that printed.
std::string PrintFailureLine(const platform::PrintOutcome& outcome, bool toDefault,
                             const std::string& printer);

// The line for standard error that says `what` (UTF-8): the program's name
// first, a control character in `what` as '?', so that it stays one line.
std::string CommandLineErrorLine(std::string_view what);

}  // namespace editor
