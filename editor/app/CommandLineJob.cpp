#include "editor/app/CommandLineJob.h"

#include <optional>

#include "platform/CodePage.h"
#include "platform/PrintServiceBudget.h"

namespace editor {
namespace {

// The lines of standard error, in the form of the kit's other command-line
// programs: the program's name, then what failed.
constexpr std::string_view kProgram = "morvane: ";
constexpr std::string_view kNoService = "no print service";
constexpr std::string_view kNoDefault = "no default printer";
constexpr std::string_view kNoSuchPrinter = "no such printer: ";
constexpr std::string_view kRefusedBy = "printer ";
constexpr std::string_view kRefused = " refused the document: ";

}  // namespace

CommandLinePrintResult SubmitCommandLinePrint(bool toDefault, const std::string& printer,
                                              const std::string& title, std::string_view pdf) {
    platform::PrintOutcome outcome;
    // An empty name names no printer; it is never taken for the default.
    if (toDefault || !printer.empty()) {
        // One budget for every question the print asks of the service.
        platform::PrintServiceBudget budget;
        outcome = platform::Printers().PrintDocument(toDefault ? std::string() : printer,
                                                     platform::Utf8ToCp932(title), pdf);
    } else {
        outcome.failure = platform::PrintFailure::NoSuchPrinter;
    }
    CommandLinePrintResult result;
    if (!outcome.ok()) {
        result.exitStatus = kNotPrintedStatus;
        result.errorLine = PrintFailureLine(outcome, toDefault, printer);
    }
    return result;
}

std::string PrintFailureLine(const platform::PrintOutcome& outcome, bool toDefault,
                             const std::string& printer) {
    std::string what;
    switch (outcome.failure) {
        case platform::PrintFailure::None:
            return {};
        case platform::PrintFailure::NoService:
            what += kNoService;
            break;
        case platform::PrintFailure::NoSuchPrinter:
            if (toDefault) {
                what += kNoDefault;
            } else {
                what += kNoSuchPrinter;
                what += printer;
            }
            break;
        case platform::PrintFailure::Refused:
            what += kRefusedBy;
            what += outcome.printer;
            what += kRefused;
            what += outcome.status;
            break;
    }
    return CommandLineErrorLine(what);
}

std::string CommandLineErrorLine(std::string_view what) {
    std::string line(kProgram);
    line += what;
    // One line, whatever a name, the service's text or a message holds.
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return line + '\n';
}

}  // namespace editor
