/*
 * Keeps the shared page flags and printer name, created on first use.
 */
#include "plugin/pages/PageProtocol.h"

namespace lanvex {

PageFlagArray& PageFlags() {
    static PageFlagArray flags{};
    return flags;
}

std::string& DialogPrinterName() {
    static std::string name;
    return name;
}

}  // namespace lanvex
