// The real printer system: the printers that the system's print service
// (through Qt) knows on this machine.
#pragma once

#include "platform/PrinterSystem.h"

namespace platform {

class QtPrinterSystem final : public PrinterSystem {
public:
    PrinterListing LocalPrinters(int level) override;
    std::optional<std::string> DefaultPrinter() override;
    // Qt's printer information gives no sources, copies limit or device
    // fonts; these queries are answered by the print service's own library.
    std::optional<std::vector<PrinterFont>> Fonts(const std::string&) override { return {}; }
    std::optional<PrinterCapabilities> Capabilities(const std::string&) override { return {}; }
    std::optional<PrinterSettings> CurrentSettings(const std::string&) override { return {}; }
};

// Installs `system` as the printer system unless a printer description file
// is named in the environment, which then takes its place.
void InstallPrinterSystem(QtPrinterSystem& system);

}  // namespace platform
