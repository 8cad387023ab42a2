#include "plugin/Procedures.h"

#include <clocale>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <new>
#include <string>

#include "common/Kvdef32.h"
#include "platform/DisplayPlatform.h"
#include "platform/DynamicLibrary.h"
#include "platform/PrintServiceBudget.h"
#include "plugin/ErrorReporter.h"
#include "plugin/InfoFile.h"
#include "plugin/PluginState.h"
#include "plugin/SwitchString.h"
#include "plugin/styles/StyleProcedures.h"

namespace lanvex {
namespace {

constexpr const char* kNoMode = "-1";
constexpr const char* kMinimumVersion = " 3.20(32)";

constexpr int kErrorBadSwitch = 0;
constexpr int kErrorNotLoaded = 11;
constexpr int kErrorNoEquals = 12;
constexpr int kErrorSystem = 18;
constexpr int kErrorMemory = 19;
constexpr int kErrorVersion = 21;

std::recursive_mutex* g_procedureLock = nullptr;

// Set while this thread runs a procedure. A host whose timers fire inside
// the parameter dialog's event loop, or inside a box of the reporter, would
// otherwise come back in through the recursive lock and change the block,
// the pages and the flags under the call that is still running.
thread_local bool t_procedureRunning = false;

const char* OrEmpty(const char* text) {
    return text ? text : "";
}

// The parameter library as found among the loaded modules. It is never
// loaded here: the handle only holds a reference for the length of the
// call, and every entry is looked up by name when it is called.
class ParameterLibrary {
public:
    ParameterLibrary() : m_handle(platform::Libraries().FindLoaded(kParameterLibrary)) {}
    ~ParameterLibrary() {
        if (m_handle) {
            platform::Libraries().Free(m_handle);
        }
    }
    ParameterLibrary(const ParameterLibrary&) = delete;
    ParameterLibrary& operator=(const ParameterLibrary&) = delete;

    bool Loaded() const { return m_handle != nullptr; }

    // Each returns false, having called nothing, when the entry is missing.
    bool GetAll(PrintParameterBlock& block, double mode) {
        auto fn = platform::EntryAs<kvdef32::GetAllFn>(m_handle, kvdef32::kGetAllEntry);
        return fn && (fn(block.data(), mode), true);
    }
    bool SetAll(PrintParameterBlock& block, double mode) {
        auto fn = platform::EntryAs<kvdef32::SetAllFn>(m_handle, kvdef32::kSetAllEntry);
        return fn && (fn(block.data(), mode, 1), true);
    }
    bool ResetMode(double mode) {
        auto fn = platform::EntryAs<kvdef32::ResetModeFn>(m_handle, kvdef32::kResetModeEntry);
        return fn && (fn(mode, 0), true);
    }

private:
    platform::LibraryHandle m_handle;
};

// Marks the calling thread as running a procedure for one call.
class RunningMark {
public:
    RunningMark() { t_procedureRunning = true; }
    ~RunningMark() { t_procedureRunning = false; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;
};

// Runs one procedure under the lock and turns any exception into a report
// and the result 0, so nothing unwinds into the host. The report itself may
// fail the same way (memory runs out while the box or line is built); that
// is swallowed after the lock has been given back.
//
// A call made on a thread that is already inside a procedure is refused
// before the lock: it touches nothing of the call underway and reports a
// system error like any other failure. Other threads wait for the lock.
template <typename Body>
int32_t RunProcedure(const char* modeText, Body body) noexcept {
    if (g_procedureLock == nullptr) {
        return 0;
    }
    try {
        if (t_procedureRunning) {
            ReportError(kErrorSystem, modeText);
            return 0;
        }
        std::lock_guard<std::recursive_mutex> hold(*g_procedureLock);
        const RunningMark running;
        // The host waits on the print service for one budget in all, and on
        // a display that does not answer once.
        const platform::PrintServiceBudget budget;
        const platform::DisplayAnswerHeld display;
        try {
            return body();
        } catch (const std::bad_alloc&) {
            ReportError(kErrorMemory, modeText);
        } catch (...) {
            ReportError(kErrorSystem, modeText);
        }
    } catch (...) {
    }
    return 0;
}

// Steps 3 to 5 of the opening of every procedure that changes the block:
// find the library, fetch the block, check the library's version.
bool FetchBlock(ParameterLibrary& library, double mode, const char* modeText) {
    if (!library.Loaded() || !library.GetAll(PluginBlock(), mode)) {
        ReportError(kErrorNotLoaded, modeText);
        return false;
    }
    if (VersionBelowMinimum(PluginBlock().Text(ppb::AuxVersion))) {
        ReportError(kErrorVersion, modeText);
        return false;
    }
    return true;
}

// SETSTYLE_UPRM and SETSTYLE_UPRM2 share all but their last steps: the
// frame, the style applied, `finish` (letters or pages, with the dialog),
// then the hand-back.
template <typename Finish>
int32_t RunStyle(const char* path, const char* style, const char* mode, Finish finish) {
    mode = OrEmpty(mode);
    return RunProcedure(mode, [&]() -> int32_t {
        const double m = ModeOf(mode);
        ParameterLibrary library;
        if (!FetchBlock(library, m, mode)) {
            return 0;
        }
        auto refetch = [&] { return library.GetAll(PluginBlock(), m); };
        if (!PrepareStyle(path, style, refetch, mode) || !finish(mode)) {
            return 0;
        }
        if (!library.SetAll(PluginBlock(), m)) {
            ReportError(kErrorNotLoaded, mode);
            return 0;
        }
        return 1;
    });
}

}  // namespace

void LibraryAttach() {
    if (g_procedureLock == nullptr) {
        g_procedureLock = new std::recursive_mutex;
    }
}

void LibraryDetach() {
    delete g_procedureLock;
    g_procedureLock = nullptr;
}

double ModeOf(const char* modeText) {
    // The number is only what this grammar takes: blanks, a sign, digits
    // with one decimal point, then an exponent when digits follow its "e".
    // The C library would also read hexadecimal, infinity and NaN, which a
    // parameter library would take as a mode.
    const char* p = OrEmpty(modeText);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    auto skipDigits = [&](const char* q) {
        while (digit(*q)) {
            ++q;
        }
        return q;
    };
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
        ++p;
    }
    const char* start = p;
    if (*p == '+' || *p == '-') {
        ++p;
    }
    const char* mantissa = p;
    p = skipDigits(p);
    bool digits = p != mantissa;
    if (*p == '.') {
        const char* fraction = p + 1;
        p = skipDigits(fraction);
        digits = digits || p != fraction;
    }
    if (!digits) {
        return 0.0;
    }
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') {
            ++q;
        }
        if (digit(*q)) {
            p = skipDigits(q);
        }
    }
    // A plain decimal number now, which the C locale's conversion reads
    // exactly, whatever the process locale's decimal point.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string number(start, p);
    return strtod_l(number.c_str(), nullptr, cLocale);
}

bool VersionBelowMinimum(std::string_view auxVersion) {
    auto fold = [](char c) {
        return static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
    };
    const std::string_view minimum = kMinimumVersion;
    for (std::size_t i = 0;; ++i) {
        const unsigned char a = i < auxVersion.size() ? fold(auxVersion[i]) : 0;
        const unsigned char b = i < minimum.size() ? fold(minimum[i]) : 0;
        if (a != b) {
            return a < b;
        }
        if (a == 0) {
            return false;
        }
    }
}

int32_t KORMI_UPRM(const char* switches, const char* mode) {
    switches = OrEmpty(switches);
    mode = OrEmpty(mode);
    return RunProcedure(mode, [&]() -> int32_t {
        const double m = ModeOf(mode);
        // Decided before the library is looked for, so this call's own
        // errors are silent too.
        QuietFlag = HasQuietSwitch(switches) ? 1 : 0;
        ParameterLibrary library;
        if (!FetchBlock(library, m, mode)) {
            return 0;
        }
        InfoMode = 0;
        switch (ParseSwitches(switches, kSwitchTable, mode)) {
            case kParseDone:
                break;
            case kParseUnknownSwitch:
                ReportError(kErrorBadSwitch, mode);
                return 0;
            case kParseMissingEquals:
                ReportError(kErrorNoEquals, mode);
                return 0;
            default:  // the switch has reported its own error
                return 0;
        }
        if (!library.SetAll(PluginBlock(), m)) {
            ReportError(kErrorNotLoaded, mode);
            return 0;
        }
        // Flag 0 is on unless the switches named it; the block has gone back
        // already, so only the information file shows this.
        PrintParameterBlock& block = PluginBlock();
        if (block.Get(ppb::UserFlagBit0Set) == 0) {
            block.Set(ppb::UserFlagLow, static_cast<uint16_t>(block.Get(ppb::UserFlagLow) | 1u));
        }
        if (InfoMode != 0) {
            WriteInfoFile(mode);
        }
        return 1;
    });
}

int32_t KORMI_UPR(const char* switches) {
    return KORMI_UPRM(switches, kNoMode);
}

int32_t RESET_UPRM(const char* mode) {
    mode = OrEmpty(mode);
    return RunProcedure(mode, [&]() -> int32_t {
        ParameterLibrary library;
        if (!library.Loaded()) {
            ReportError(kErrorNotLoaded, mode);
            return 0;
        }
        // No fetch and no version check: a reset only passes the mode on.
        if (!library.ResetMode(ModeOf(mode))) {
            ReportError(kErrorNotLoaded, mode);
            return 0;
        }
        return 1;
    });
}

int32_t SETSTYLE_UPRM(const char* path, const char* style, const char* type, const char* paper,
                      const char* dialog, const char* mode) {
    return RunStyle(path, style, mode, [&](const char* modeText) {
        return ApplyStyleLetters(type, paper, dialog, modeText);
    });
}

int32_t SETSTYLE_UPRM2(const char* path, const char* style, const char* pages, const char* mode) {
    return RunStyle(path, style, mode,
                    [&](const char* modeText) { return ApplyStylePages(pages, modeText); });
}

int32_t SETSTYLE_UPR(const char* path, const char* style, const char* type, const char* paper,
                     const char* dialog) {
    return SETSTYLE_UPRM(path, style, type, paper, dialog, kNoMode);
}

int32_t SETSTYLE_UPR2(const char* path, const char* style, const char* pages) {
    return SETSTYLE_UPRM2(path, style, pages, kNoMode);
}

}  // namespace lanvex
