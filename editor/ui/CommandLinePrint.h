// Printing from the command line: "/p file" prints the file's view on the
// default printer, "/pt file printer driver port" on the named printer
// (driver and port mean nothing here). The program shows no window and ends
// after the print. The view's drawing is scaled from the screen's resolution
// to the printer's, so the sheet comes out at the size it has on screen.
#pragma once

#include <QSize>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPaintDevice;
class QPrinter;

namespace editor {

class CMainFrame;
class CTevixView;

struct PrintRequest {
    bool printTo = false;  // "/pt": on the named printer
    std::string file;
    std::string printer;  // "/pt" only
};

// The print request of a command line, if it holds one. The switch is a
// slash or a dash and "p" or "pt" in either case; the arguments that are not
// switches after it are the file and, for "pt", the printer.
std::optional<PrintRequest> FindPrintRequest(const std::vector<std::string>& args);

// Opens the request's file in `frame` (hidden), prints the view's drawing
// and returns false, which ends the program; after a file that cannot be
// opened (its reader has said why) or printed, too.
bool PrintFromCommandLine(CMainFrame& frame, const PrintRequest& request);

// Draws the view, as it shows on a screen of `screenDpi` dots per inch in
// `size` pixels, onto `device` at the device's resolution.
bool PaintViewDrawing(CTevixView& view, QSize size, QPaintDevice& device, int screenDpi);

// Makes the printer of a command-line print: the default printer for an
// empty name. Tests install one that prints into a file.
using CommandLinePrinterFactory = std::function<std::unique_ptr<QPrinter>(const std::string&)>;
CommandLinePrinterFactory SetCommandLinePrinterFactory(CommandLinePrinterFactory factory);

}  // namespace editor
