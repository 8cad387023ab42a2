// Applying a style: the style section read over the four page states, the
// selected pages stored into the plug-in's block, and the parameter dialog
// when one is asked for. SETSTYLE_UPRM and SETSTYLE_UPRM2 run these inside
// the frame every procedure shares (the lock, the library check and the
// fetch of the block, the hand-back); these are the steps between.
#pragma once

#include <functional>
#include <string>

#include "plugin/pages/PageProtocol.h"

namespace lanvex {

// The INI path and the section of the latest style call, code page 932, at
// most kStyleTextMax bytes each. The dialog shows the name.
std::string& StylePath();
std::string& StyleName();
inline constexpr std::size_t kStyleTextMax = 287;

// Fills `flags` from the top-level keys of the section and lets each
// selected page read its own keys. An empty path or section clears the
// flags and reads nothing.
void ReadStyleSection(PageFlagArray& flags, const std::string& path, const std::string& section);

// From the copy of the path and style through the store of the selected
// pages. `refetch` fetches the library's block once more into the plug-in's
// copy (false when it cannot). False when the call failed; the failure has
// been reported.
bool PrepareStyle(const char* path, const char* style, const std::function<bool()>& refetch,
                  const char* modeText);

// SETSTYLE_UPRM's type, paper and dialog letters, the dialog included.
bool ApplyStyleLetters(const char* type, const char* paper, const char* dialog,
                       const char* modeText);

// SETSTYLE_UPRM2's pages text, the dialog included.
bool ApplyStylePages(const char* pages, const char* modeText);

}  // namespace lanvex
