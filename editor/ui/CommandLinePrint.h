// Printing from the command line: "/p file" prints the file's view on the
// default printer, "/pt file printer driver port" on the named printer
// (driver and port mean nothing here). The program shows no window and ends
// after the print. The view's drawing is scaled from the screen's resolution
// to the page's, so the sheet comes out at the size it has on screen; the
// page goes to the print service as a PDF document (CommandLineJob.h), and
// the program's exit status and one line on standard error tell whether it
// was printed.
#pragma once

#include <QSize>
#include <optional>
#include <string>
#include <vector>

class QPaintDevice;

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

// Opens the request's file in `frame` (hidden), draws the view's page and
// prints it. Returns the program's exit status: kPrintedStatus once the
// print service took the document; kNotPrintedStatus after a file that
// cannot be opened (its reader has said why, in the program through
// CommandLineMessages, which ends it there) and after a print that did not
// happen, with one line on standard error that says why.
int PrintFromCommandLine(CMainFrame& frame, const PrintRequest& request);

// Draws the view, as it shows on a screen of `screenDpi` dots per inch in
// `size` pixels, onto `device` at the device's resolution.
bool PaintViewDrawing(CTevixView& view, QSize size, QPaintDevice& device, int screenDpi);

// The view's page as a PDF document of one A4 page, titled `title` (UTF-8),
// with the drawing at its top left corner at the size it has on a 96 dpi
// screen; nothing when it cannot be drawn.
std::optional<std::string> ViewPageDocument(CTevixView& view, QSize size, const std::string& title);

}  // namespace editor
