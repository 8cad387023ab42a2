// Entry points of the DOS-compatible print driver KVDRV32, which the editor
// loads for each print and looks up by name at each call (the byte entry once
// per byte). C prototypes, as the driver exports them.
#pragma once

#include <cstdint>
#include <type_traits>

extern "C" {
// Opens a print job. Arguments: 0; the calling window; the driver string
// ("KVDRV32", separator, printer name, separator, type code);
// the program instance; the job title; 0; 0.0; "". Non-zero: the job is open.
int kvprint_open(std::int32_t zero, void* window, const char* driverSpec, void* instance,
                 const char* title, std::int32_t zero2, double zero3, const char* empty);
// Sends one byte, 0..255. Non-zero: accepted.
int kvprint_chr(std::int32_t zero, unsigned int byte);
// Closes the job. The result is not used.
int kvprint_close(std::int32_t zero);
}

namespace kvdrv32 {

inline constexpr const char* kLibraryFile = "libKVDRV32.so";
inline constexpr const char* kDisplayName = "KVDRV32.DLL";

inline constexpr const char* kOpenEntry = "kvprint_open";
inline constexpr const char* kChrEntry = "kvprint_chr";
inline constexpr const char* kCloseEntry = "kvprint_close";

using OpenFn = int (*)(std::int32_t, void*, const char*, void*, const char*, std::int32_t, double,
                       const char*);
using ChrFn = int (*)(std::int32_t, unsigned int);
using CloseFn = int (*)(std::int32_t);

static_assert(std::is_same_v<decltype(&kvprint_open), OpenFn>);
static_assert(std::is_same_v<decltype(&kvprint_chr), ChrFn>);
static_assert(std::is_same_v<decltype(&kvprint_close), CloseFn>);

}  // namespace kvdrv32
