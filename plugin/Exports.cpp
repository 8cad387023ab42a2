// liblanvex.so: the exports the runtime looks up by name, a thin shell over
// the plug-in core. Everything else in the library stays hidden.
#include <cstdint>

#include "platform/cups/CupsPrinterSystem.h"
#include "plugin/Binding.h"
#include "plugin/Procedures.h"
#include "plugin/ui/UiAttach.h"

#define LANVEX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

platform::CupsPrinterSystem& PrintService() {
    static platform::CupsPrinterSystem service;
    return service;
}

// The load and unload hooks own the one procedure lock and the printers of
// the print service (a printer description file named in the environment
// takes their place), and install and take down the plug-in's windows (none
// is made before one is needed).
__attribute__((constructor)) void OnLoad() {
    lanvex::LibraryAttach();
    platform::KeepPrintServiceLoaded();
    platform::InstallPrinterSystem(PrintService());
    lanvex::ui::AttachUi();
}
__attribute__((destructor)) void OnUnload() {
    lanvex::ui::DetachUi();
    platform::SetPrinters(nullptr);
    lanvex::LibraryDetach();
}

}  // namespace

LANVEX_EXPORT const lanvex::BindDescriptor* VELTRO_BIND() {
    return &lanvex::VeltroBindDescriptor;
}

LANVEX_EXPORT int32_t KORMI_UPR(const char* switches) {
    return lanvex::KORMI_UPR(switches);
}

LANVEX_EXPORT int32_t KORMI_UPRM(const char* switches, const char* mode) {
    return lanvex::KORMI_UPRM(switches, mode);
}

LANVEX_EXPORT int32_t RESET_UPRM(const char* mode) {
    return lanvex::RESET_UPRM(mode);
}

LANVEX_EXPORT int32_t SETSTYLE_UPR(const char* path, const char* style, const char* type,
                                   const char* paper, const char* dialog) {
    return lanvex::SETSTYLE_UPR(path, style, type, paper, dialog);
}

LANVEX_EXPORT int32_t SETSTYLE_UPR2(const char* path, const char* style, const char* pages) {
    return lanvex::SETSTYLE_UPR2(path, style, pages);
}

LANVEX_EXPORT int32_t SETSTYLE_UPRM(const char* path, const char* style, const char* type,
                                    const char* paper, const char* dialog, const char* mode) {
    return lanvex::SETSTYLE_UPRM(path, style, type, paper, dialog, mode);
}

LANVEX_EXPORT int32_t SETSTYLE_UPRM2(const char* path, const char* style, const char* pages,
                                     const char* mode) {
    return lanvex::SETSTYLE_UPRM2(path, style, pages, mode);
}
