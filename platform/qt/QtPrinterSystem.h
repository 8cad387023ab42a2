// The real printer system: the printers that the system's print service
// (through Qt) knows on this machine.
#pragma once

#include "platform/PrinterSystem.h"

namespace platform {

class QtPrinterSystem final : public PrinterSystem {
public:
    PrinterListing LocalPrinters(int level) override;
    std::optional<std::string> DefaultPrinter() override;
};

// Installs `system` as the printer system unless a printer description file
// is named in the environment, which then takes its place.
void InstallPrinterSystem(QtPrinterSystem& system);

}  // namespace platform
