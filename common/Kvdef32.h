// Entry points of the print parameter library KVDEF32. Callers never link
// the library: they load it (the editor) or find it already loaded (the
// plug-in) and look each entry up by the names below at the moment of each
// call, through the pointer types below. The prototypes are C so that the
// mode, a double, travels as a double. No caller uses a result.
#pragma once

#include <cstdint>
#include <type_traits>

// The settings reader that the editor lends the library through kvdef_load.
// Arguments: a value the reader ignores, the section, the key, a buffer for
// the value and the buffer's size in bytes. Result: the value's length, 0 when
// the key is absent, -2 when the settings file cannot be opened.
extern "C" typedef int (*KvdefIniReader)(std::int32_t unused, const char* section, const char* key,
                                         char* out, int outSize);

extern "C" {
// Hands the library the settings reader.
int kvdef_load(KvdefIniReader reader);
// Fills all of `block` (a PrintParameterBlock, 1692 bytes) with the settings of `mode`.
int kvdef_getall(void* block, double mode);
// Takes `block` over as the settings of `mode` for the jobs that follow.
int kvdef_setall(void* block, double mode, std::int32_t flag);
// Resets the settings of `mode`; the second argument is always 0.
int kvdef_resetmode(double mode, std::int32_t zero);
}

namespace kvdef32 {

// The library's file in the program's folder and its module name.
inline constexpr const char* kLibraryFile = "libKVDEF32.so";
// The name the system writes in its messages.
inline constexpr const char* kDisplayName = "KVDEF32.DLL";

inline constexpr const char* kLoadEntry = "kvdef_load";
inline constexpr const char* kGetAllEntry = "kvdef_getall";
inline constexpr const char* kSetAllEntry = "kvdef_setall";
inline constexpr const char* kResetModeEntry = "kvdef_resetmode";

using LoadFn = int (*)(KvdefIniReader);
using GetAllFn = int (*)(void*, double);
using SetAllFn = int (*)(void*, double, std::int32_t);
using ResetModeFn = int (*)(double, std::int32_t);

static_assert(std::is_same_v<decltype(&kvdef_load), LoadFn>);
static_assert(std::is_same_v<decltype(&kvdef_getall), GetAllFn>);
static_assert(std::is_same_v<decltype(&kvdef_setall), SetAllFn>);
static_assert(std::is_same_v<decltype(&kvdef_resetmode), ResetModeFn>);

}  // namespace kvdef32
