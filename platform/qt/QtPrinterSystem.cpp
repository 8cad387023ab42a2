/*
 * Lists the printers Qt knows and names the default one, turning Qt's texts into code page 932 on
 * the way out.
 */
#include "platform/qt/QtPrinterSystem.h"

#include <QPrinterInfo>
#include <cerrno>

#include "platform/CodePage.h"

namespace platform {
namespace {

std::string ToCp932(const QString& s) {
    return Utf8ToCp932(s.toUtf8().toStdString());
}

}  // namespace

PrinterListing QtPrinterSystem::LocalPrinters(int level) {
    PrinterListing out;
    if (level != 1 && level != 2) {
        // An unknown level is told apart from a machine without printers, which gives an empty
        // list with `ok` left as it was.
        out.ok = false;
        out.error = EINVAL;
        return out;
    }
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        PrinterEntry e;
        e.name = ToCp932(info.printerName());
        e.comment = ToCp932(info.description());
        if (level == 2) {
            e.driver = ToCp932(info.makeAndModel());
            e.port = ToCp932(info.location());
        }
        out.printers.push_back(std::move(e));
    }
    return out;
}

std::optional<std::string> QtPrinterSystem::DefaultPrinter() {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // A null info means there is no default printer; an empty name is treated the same way.
    if (info.isNull() || info.printerName().isEmpty()) {
        return std::nullopt;
    }
    return ToCp932(info.printerName());
}

void InstallPrinterSystem(QtPrinterSystem& system) {
    if (!PrinterFileNamed()) {
        SetPrinters(&system);
    }
}

}  // namespace platform
