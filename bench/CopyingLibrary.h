// A parameter library of plain copies for the plug-in's benchmarks: the
// block it holds goes out and comes back by memcpy, so what is measured is
// the plug-in's own cost. Installed as loaded in the process through the
// fake loader.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/Kvdef32.h"
#include "common/PrintParameterBlock.h"
#include "platform/fakes/FakeDynamicLibrary.h"
#include "plugin/Procedures.h"

namespace kit_bench {

inline PrintParameterBlock g_held;

inline int CopyOut(void* block, double) {
    std::memcpy(block, g_held.data(), g_held.size());
    return 1;
}
inline int CopyIn(void* block, double, std::int32_t) {
    std::memcpy(g_held.data(), block, g_held.size());
    return 1;
}

inline void AddCopyingLibrary(platform::fakes::FakeDynamicLibrary& loader) {
    loader
        .Add(lanvex::kParameterLibrary, {{kvdef32::kGetAllEntry, reinterpret_cast<void*>(&CopyOut)},
                                         {kvdef32::kSetAllEntry, reinterpret_cast<void*>(&CopyIn)}})
        .loadedInProcess = true;
}

}  // namespace kit_bench
