// The faces a print job can use: the system's fonts through fontconfig.
#pragma once

#include <string_view>
#include <vector>

#include "platform/PrinterSystem.h"

namespace platform::cups {

// The kind of a face from fontconfig's description of one of its files:
// TrueType and OpenType outlines (format "TrueType" or "CFF") are
// TrueType fonts, other scalable outlines vector fonts, bitmaps raster.
FontKind FaceKind(std::string_view fontFormat, bool outline, bool scalable);

// Every family once, sorted by its CP932 name (byte order), under its
// Japanese name when it has one, else its first. A family whose files
// differ in kind counts as its best (TrueType, then vector, then raster).
// A name CP932 cannot hold is left out. Empty when fontconfig fails.
std::vector<PrinterFont> SystemFaces();

}  // namespace platform::cups
