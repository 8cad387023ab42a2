// The real printer system: the queues of the system's print service (CUPS),
// asked through libcups. Within one call (see PrintServiceBudget: a
// procedure call with its dialog, or the editor's print dialog) the service
// is asked each thing once, over one connection: the queues once, the
// service's default once, and for each printer when a query first needs
// it, its details (one request for that queue: its job defaults and what
// it supports), then its PPD; every later query of the call is answered
// from what the call holds. The listing asks each queue only for its name
// and description, a few hundred bytes however many job defaults it has,
// so that a site of many thousand queues is listed within the bound. A
// queue may change between calls, so nothing is kept from one to the next;
// a query outside any call is a call of its own.
//
// Printers: every queue of the service, in its order; level 1 gives the
// name and comment (printer-info), level 2 also the driver
// (printer-make-and-model) and the port (device-uri, whole). A queue is
// listed under its own name where that comes back from CP932 exactly, else
// under a form with '?' for each character it loses, made distinct from
// every other listed name (ListedPrinterNames); every query by a listed name
// reaches that queue. A listing the service refuses or does not answer fails
// with its status code (1282 when no scheduler answers); a service without
// queues lists none.
//
// Every request waits no longer than the waiting budget (PrintServiceBudget)
// has left, and every byte of its answer is read within it; past that the
// query fails as it does when no service runs, and so does every further
// query of that action that would need the service. An answer that did not
// come is not held: the next action asks again.
//
// What a driver reports comes from the queue's PPD, read from the service
// into memory, with the queue's job defaults marked on it; a raw queue (one
// the service lists without a driver) is described by what the service's
// details of it say, as far as that goes. A queue whose details or PPD
// cannot be had (the service no longer knows the queue or will not detail
// it, lost or refuses its PPD, or sends no readable PPD) cannot be
// described for the rest of the call: every query about it but the
// listing fails, as with a service that does not answer, rather than
// describe it by the service's attributes, which give other papers,
// sources, copies limit and fonts. Texts are CP932. A paper or source whose text CP932
// cannot hold is offered under its keyword, and a text the library cut inside a character is cut
// back to its last whole character; a face whose name CP932 cannot hold is not offered.
//   papers    the PPD's PageSize choices in its order, with their texts; the
//             code is the classic paper number found by size (A4 9, B5 (JIS)
//             13, Letter 1, Legal 5 ...), 256 for the custom size, and 257 on
//             for the others in order, also for a paper whose size another
//             paper already numbered. A raw queue: media-supported in order,
//             named by their PPD names where the service knows them.
//   sources   the InputSlot choices in order; keywords that plainly name a
//             classic source get its number (Upper/Tray1 1, Lower/Tray2 2,
//             Middle 3, Manual 4, Envelope 5, EnvManual 6, Auto 7, Tractor 8,
//             LargeCapacity 11, Cassette 14), the others 256 on. A raw
//             queue: media-source-supported.
//   copies    *cupsMaxCopies, else the upper bound of the server's
//             copies-supported; no answer is a failed query.
//   extents   the custom size's limits; for a printer without a custom size
//             the smallest and the largest width and length among all its
//             papers (each taken on its own); no papers is a failed query.
//             Sizes here and in the settings are held at 0 to 32767.
//   settings  the default paper (the queue's options applied to the PPD's
//             defaults; for a raw queue its media-default) with its size, the
//             default source, copies from the queue's default (else 1),
//             landscape when the queue's default orientation is landscape
//             (else portrait).
//   fonts     the PPD's *Font lines as device fonts in the PPD's order, then
//             the system's faces (SystemFaces: sorted by name, each once),
//             leaving out a face already listed as a device font.
//
// A document goes to the queue named by its own name or by the name it is
// listed under (or to the default queue) as PDF, in one Print-Job request
// on a connection of its own, so that it is never sent twice (PrintJob.h).
#pragma once

#include "platform/PrinterSystem.h"

namespace platform {

class CupsPrinterSystem final : public PrinterSystem {
public:
    PrinterListing LocalPrinters(int level) override;
    std::optional<std::string> DefaultPrinter() override;
    std::optional<std::vector<PrinterFont>> Fonts(const std::string& printer) override;
    std::optional<PrinterCapabilities> Capabilities(const std::string& printer) override;
    std::optional<PrinterSettings> CurrentSettings(const std::string& printer) override;
    PrintOutcome PrintDocument(const std::string& printer, const std::string& title,
                               std::string_view pdf) override;
};

// Installs `system` as the printer system unless a printer description file
// is named in the environment, which then takes its place.
void InstallPrinterSystem(CupsPrinterSystem& system);

// Keeps the print service's library (and fontconfig) loaded for the life of
// the process. A plug-in that uses them may be unloaded; their caches would
// then be freed by nobody and show as leaks, so they stay where they are.
void KeepPrintServiceLoaded();

}  // namespace platform
