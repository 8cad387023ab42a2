// The plug-in's static state: its one copy of the parameter block and the
// few values that live from one procedure call to the next. Everything here
// is touched only while the procedure lock is held.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/PrintParameterBlock.h"

namespace lanvex {

// The plug-in's copy of the block. Every procedure fills it from the library
// before it reads it; it keeps its contents between calls.
PrintParameterBlock& PluginBlock();

// 1 while error reports are silent: set by a switch string holding /!, kept
// until the next switch string without it.
extern int16_t QuietFlag;

// 0 no information file, 1 after /P, 2 after /@.
extern int16_t InfoMode;

// The information file's name, zero-terminated; at most 287 bytes.
inline constexpr std::size_t kInfoFileNameSize = 288;
extern char InfoFileName[kInfoFileNameSize];

}  // namespace lanvex
