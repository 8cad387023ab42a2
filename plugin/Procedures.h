// The procedures the runtime calls, and the frame every one of them runs in:
// the one procedure lock, the search for the already loaded parameter
// library, the fetch of the block with its version check, and the hand-back.
// Every procedure returns 1 for done and 0 for failed; none lets an
// exception out.
#pragma once

#include <cstdint>
#include <string_view>

namespace lanvex {

// Create and delete the procedure lock; the library's load and unload hooks
// call them. A procedure called outside that span fails at once.
void LibraryAttach();
void LibraryDetach();

int32_t KORMI_UPR(const char* switches);
int32_t KORMI_UPRM(const char* switches, const char* mode);
int32_t RESET_UPRM(const char* mode);

// The style procedures: a style section of an INI file applied to the
// block, optionally through the parameter dialog.
int32_t SETSTYLE_UPR(const char* path, const char* style, const char* type, const char* paper,
                     const char* dialog);
int32_t SETSTYLE_UPR2(const char* path, const char* style, const char* pages);
int32_t SETSTYLE_UPRM(const char* path, const char* style, const char* type, const char* paper,
                      const char* dialog, const char* mode);
int32_t SETSTYLE_UPRM2(const char* path, const char* style, const char* pages, const char* mode);

// The mode of a mode text by the C rules for text to number, limited to
// leading blanks, sign, digits, decimal point and exponent (0 when there is
// no number; so hexadecimal, infinity and NaN give 0), whatever the process's
// locale.
double ModeOf(const char* modeText);

// True when the library's version text sorts below " 3.20(32)", compared
// character by character with ASCII letters folded to lower case.
bool VersionBelowMinimum(std::string_view auxVersion);

// The library file the plug-in looks for among the loaded modules.
inline constexpr const char* kParameterLibrary = "libKVDEF32.so";

}  // namespace lanvex
