// The state and helpers of one print through the print libraries: the
// parameter block handed to KVDEF32, the library handles, the reader of
// VELTRO.INI that KVDEF32 borrows, the driver string, the temporary
// pattern file, and the application's printer choice. The print operations
// themselves are members of CTevixView (TevixViewPrint.cpp and
// TevixViewSheets.cpp).
#pragma once

#include <sys/types.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/PrintParameterBlock.h"
#include "platform/DynamicLibrary.h"

namespace editor {

// The temporary pattern file, in the current folder; the same name goes into
// the block's TevixFile.
inline constexpr char kTempPatternFile[] = "PrnTevix.tmp";
// The settings file KVDEF32 reads through IniReadCallback, in the program's folder.
inline constexpr char kIniFileName[] = "VELTRO.INI";

// Buffer sizes of the print state.
inline constexpr std::size_t kDriverSpecSize = 256;
inline constexpr std::size_t kPrintTitleSize = 32;
inline constexpr std::size_t kIniLineSize = 1024;  // a line with its continuations
inline constexpr std::size_t kIniReadSize = 256;   // one read: 255 bytes and a zero
inline constexpr std::size_t kIniSectionHeaderSize = 264;

// Printer types as the print dialog numbers them, and the code each puts
// at the end of the driver string.
inline constexpr const char* kPrinterTypeCodes[] = {"E1", "N1", "F1", "I1"};

// ---- Static state of printing (one for the program; zero at start) ----------
extern PrintParameterBlock g_printParams;
extern platform::LibraryHandle g_hAuxLib;
extern platform::LibraryHandle g_hDriverLib;
extern std::string g_szIniPath;
extern char g_szPrintTitle[kPrintTitleSize];
extern char g_szDriverSpec[kDriverSpecSize];
extern std::uint8_t g_bPrintAborted;

// ---- VELTRO.INI reader ------------------------------------------------------------
// Removes the first character when it is a blank, in place.
void StripLeadingBlank(char* text);

// The lookup of IniReadCallback over the file's bytes already in memory.
// Lines are read as a line reader with a 256-byte buffer reads them (a longer
// line arrives in pieces of 255 bytes); the section is the first line that
// holds "[section]" anywhere after one leading blank is dropped; the key is
// looked for on every later line, section headers included, and must be
// followed by "=" or white space; a line ending in "+", CR, LF continues on
// the next one, up to 1023 bytes in all. The value is the text after the
// first "=", one leading blank dropped, ended at its first CR, cut to
// outSize - 1 bytes on a character boundary. Result: its length, or 0 when
// the section or key is missing or the key's line has no "=".
int IniLookup(std::string_view file, const char* section, const char* key, char* out, int outSize);

// The settings reader handed to kvdef_load: IniLookup over the file at
// g_szIniPath; -2 when that file cannot be opened. `first` is not used.
extern "C" int IniReadCallback(std::int32_t first, const char* section, const char* key, char* out,
                               int outSize);

// ---- Driver string -------------------------------------------------------------------
// "KVDRV32", the separator (nothing when it is 0), the printer name, the
// separator again, and the code of the printer type (nothing for an unknown
// type). Nothing when the result would not fit in kDriverSpecSize bytes with
// its terminator: a cut name would send the job to another printer.
std::optional<std::string> BuildDriverSpec(char separator, std::string_view printer,
                                           int printerType);

// ---- Temporary pattern file -------------------------------------------------------
// Writes `bytes` as a new file `name` in the current folder. A stale file of
// that name is removed first and the new one is created exclusively without
// following links, so a link planted under the name is never written
// through. Returns 0, or -1 when the file cannot be created and -2 when it
// cannot be written (a partly written file is removed again).
int WriteTempPatternFile(const char* name, const std::string& bytes);

// The system's write, replaceable by tests to make writing fail.
using TempFileWriteHook = ssize_t (*)(int fd, const void* data, std::size_t size);
TempFileWriteHook SetTempFileWriteHook(TempFileWriteHook hook);

}  // namespace editor
