// The print job: temporary pattern file, the parameter library KVDEF32 and
// the print driver KVDRV32, loaded from the program's folder for each print
// and freed after it.
#include <unistd.h>

#include <cstring>

#include "common/Kvdef32.h"
#include "common/Kvdrv32.h"
#include "editor/EditorMessage.h"
#include "editor/EditorTexts.h"
#include "editor/app/TevixApp.h"
#include "editor/view/PrintJob.h"
#include "editor/view/TevixView.h"
#include "platform/CodePage.h"

namespace editor {
namespace {

constexpr char kAuxLibMissing[] = "プリンタドライバ補助ライブラリ(KVDEF32.DLL)が存在しません.";
constexpr char kDriverMissing[] = "プリンタドライバ(KVDRV32.DLL)が存在しません.";
constexpr char kBadPrinterSettings[] = "プリンタの設定が正しくありません.";

// A library that lacks an entry the print needs is as good as missing; it is
// refused at load so that no call ever goes through a null entry.
bool HasEntries(platform::LibraryHandle lib, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (!platform::Libraries().Entry(lib, name)) {
            return false;
        }
    }
    return true;
}

// Reports the temporary file's failure; 0 when it was written.
int ReportTempFile(const std::string& bytes) {
    switch (WriteTempPatternFile(kTempPatternFile, bytes)) {
        case 0:
            return 0;
        case -1:
            ShowEditorMessage(kMsgOpenFailed);
            return -1;
        default:
            ShowEditorMessage(kMsgWriteFailed);
            return -1;
    }
}

}  // namespace

int CTevixView::OpenPrintDriver(int mode) {
    g_hDriverLib = nullptr;
    g_bPrintAborted = 0;
    const std::string dir = platform::ProgramDirectory();
    platform::DynamicLibrary& libs = platform::Libraries();

    g_hAuxLib = libs.Load(dir + kvdef32::kLibraryFile);
    if (g_hAuxLib && !HasEntries(g_hAuxLib, {kvdef32::kLoadEntry, kvdef32::kGetAllEntry,
                                             kvdef32::kSetAllEntry})) {
        libs.Free(g_hAuxLib);
        g_hAuxLib = nullptr;
    }
    if (!g_hAuxLib) {
        ShowEditorMessage(kAuxLibMissing);
        return -1;
    }
    g_szIniPath = dir + kIniFileName;
    InitPrintParameters();
    if (mode != 0) {
        // The name and its terminator only: the rest of the field goes back
        // to the library as it gave it, like every byte the editor does not set.
        static_assert(sizeof kTempPatternFile <= ppb::TevixFile.size);
        std::memcpy(g_printParams.data() + ppb::TevixFile.offset, kTempPatternFile,
                    sizeof kTempPatternFile);
    }
    if (auto setall = platform::EntryAs<kvdef32::SetAllFn>(g_hAuxLib, kvdef32::kSetAllEntry)) {
        setall(g_printParams.data(), -1.0, 0);
    }

    g_hDriverLib = libs.Load(dir + kvdrv32::kLibraryFile);
    if (g_hDriverLib && !HasEntries(g_hDriverLib, {kvdrv32::kOpenEntry, kvdrv32::kChrEntry,
                                                   kvdrv32::kCloseEntry})) {
        libs.Free(g_hDriverLib);
        g_hDriverLib = nullptr;
    }
    if (!g_hDriverLib) {
        ShowEditorMessage(kDriverMissing);
        return -1;
    }

    const std::string title =
        platform::Cp932Cut(platform::Utf8ToCp932(kMainTitle), kPrintTitleSize - 1);
    std::memcpy(g_szPrintTitle, title.c_str(), title.size() + 1);
    // The application keeps the printer of the last print dialog.
    const CTevixApp* app = AfxGetTevixApp();
    std::optional<std::string> spec =
        BuildDriverSpec(g_printParams.Get(ppb::SpecSeparator), app ? app->m_strPrinter : "",
                        app ? app->m_nPrinterType : 0);
    auto open = platform::EntryAs<kvdrv32::OpenFn>(g_hDriverLib, kvdrv32::kOpenEntry);
    if (!spec || !open) {
        // A name too long for the driver string is not cut: a cut name
        // could name another printer. The driver never sees it.
        g_szDriverSpec[0] = '\0';
        ShowEditorMessage(kBadPrinterSettings);
        return -1;
    }
    std::memcpy(g_szDriverSpec, spec->c_str(), spec->size() + 1);
    if (open(0, nullptr, g_szDriverSpec, nullptr, g_szPrintTitle, 0, 0.0, "") == 0) {
        ShowEditorMessage(kBadPrinterSettings);
        return -1;
    }
    return 0;
}

int CTevixView::InitPrintParameters() {
    if (auto load = platform::EntryAs<kvdef32::LoadFn>(g_hAuxLib, kvdef32::kLoadEntry)) {
        load(&IniReadCallback);
    }
    if (auto getall = platform::EntryAs<kvdef32::GetAllFn>(g_hAuxLib, kvdef32::kGetAllEntry)) {
        getall(g_printParams.data(), 0.0);
    }
    g_printParams.Set(ppb::CharType, 0);
    g_printParams.Set(ppb::CharHeightNum, 18);
    g_printParams.Set(ppb::CharWidthNum, 9);
    g_printParams.Set(ppb::CharPitchNum, 4);
    g_printParams.Set(ppb::FormHeightNum, 20);
    g_printParams.Set(ppb::EscapeChar, 0x1B);
    g_printParams.Set(ppb::FsChar, 0x1C);
    g_printParams.Set(ppb::CharSize, 0);
    if (auto setall = platform::EntryAs<kvdef32::SetAllFn>(g_hAuxLib, kvdef32::kSetAllEntry)) {
        setall(g_printParams.data(), -1.0, 0);
    }
    return 0;
}

int CTevixView::SendPrintText(const char* text) {
    if (g_bPrintAborted == 1) {
        return 2;
    }
    for (const char* p = text; p && *p; ++p) {
        auto chr = platform::EntryAs<kvdrv32::ChrFn>(g_hDriverLib, kvdrv32::kChrEntry);
        // The byte travels as 0..255: a plain char above 0x7F is negative
        // and must not reach the driver sign-extended.
        if (!chr || chr(0, static_cast<unsigned char>(*p)) == 0) {
            g_bPrintAborted = 1;
            return 1;
        }
    }
    return 0;
}

int CTevixView::ClosePrintDriver(int mode) {
    platform::DynamicLibrary& libs = platform::Libraries();
    if (g_hDriverLib) {
        if (auto close = platform::EntryAs<kvdrv32::CloseFn>(g_hDriverLib, kvdrv32::kCloseEntry)) {
            close(0);
        }
        libs.Free(g_hDriverLib);
        g_hDriverLib = nullptr;
    }
    if (g_hAuxLib) {
        libs.Free(g_hAuxLib);
        g_hAuxLib = nullptr;
    }
    if (mode != 0) {
        ::unlink(kTempPatternFile);
    }
    return 0;
}

int CTevixView::WriteFullTempFile() {
    const CTevixDoc& doc = *GetDocument();
    const int last = doc.m_pRegistered ? doc.LastRegistered() : -1;
    std::string bytes(kPatternFileHeader.begin(), kPatternFileHeader.end());
    bytes.resize(kFileHeaderBytes + static_cast<std::size_t>(last + 1) * kPatternBytes, '\0');
    for (int n = 0; n <= last; ++n) {
        if (doc.m_pRegistered[n] != 0) {
            std::memcpy(
                bytes.data() + kFileHeaderBytes + static_cast<std::size_t>(n) * kPatternBytes,
                doc.Pattern(n), kPatternBytes);
        }
    }
    return ReportTempFile(bytes);
}

int CTevixView::WriteSingleTempFile() {
    std::string bytes(kPatternFileHeader.begin(), kPatternFileHeader.end());
    std::uint8_t pattern[kPatternBytes];
    PackMatrix(pattern);
    bytes.append(reinterpret_cast<const char*>(pattern), kPatternBytes);
    return ReportTempFile(bytes);
}

}  // namespace editor
