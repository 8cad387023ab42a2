// Switch strings through KORMI_UPRM, with a fuzzed mode text and the
// parameter library's log switch on, so every report goes to the log file.
//
// Input: the mode text, then up to eight switch strings, each ended by a
// zero byte; the calls share the library's block, as a host's calls would.
// An input that starts with byte FF takes the next eight bytes as UnitScale
// and the three denominators (little-endian) of the library's block.
//
// The process works in a scratch folder of its own, and every name a switch
// can give stays inside it: the harness turns "." into "_" (no "..", no
// reach to the log file) and a "/" right after a quote into "_" (no
// absolute name). The plug-in itself takes such names as they stand.
//
// Properties: the block goes back only after a clean parse, unchanged but
// for the fields the switches own, and with the mode it came with; a failed
// call reports exactly one error, a quiet one none, and each report is one
// bounded, dated log line, never a box; an information file that was asked
// for holds the report of the block.
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "common/Kvdef32.h"
#include "common/PrintParameterBlock.h"
#include "platform/fakes/FakeDynamicLibrary.h"
#include "platform/fakes/FakeMessageBox.h"
#include "plugin/ErrorReporter.h"
#include "plugin/InfoFile.h"
#include "plugin/PluginState.h"
#include "plugin/Procedures.h"
#include "plugin/SwitchString.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/TempDir.h"

namespace {

// The parameter library: one block, and what it was handed.
struct Library {
    PrintParameterBlock held;
    int getAlls = 0;
    int setAlls = 0;
    double getMode = 0;
    double setMode = 0;
    PrintParameterBlock handedOut;  // as the last getall gave it
    PrintParameterBlock handedBack;  // as the last setall took it
};
Library g_library;

int GetAll(void* block, double mode) {
    std::memcpy(block, g_library.held.data(), PrintParameterBlock::kSize);
    g_library.handedOut = g_library.held;
    g_library.getMode = mode;
    ++g_library.getAlls;
    return 1;
}

int SetAll(void* block, double mode, std::int32_t) {
    std::memcpy(g_library.held.data(), block, PrintParameterBlock::kSize);
    g_library.handedBack = g_library.held;
    g_library.setMode = mode;
    ++g_library.setAlls;
    return 1;
}

int ResetMode(double, std::int32_t) {
    return 1;
}

// The library's first block: every byte that no field sets holds a pattern,
// so that a write to it shows; the version passes, the log switch is on.
PrintParameterBlock FirstBlock() {
    PrintParameterBlock b;
    for (std::size_t i = 0; i < PrintParameterBlock::kSize; ++i) {
        b.data()[i] = static_cast<unsigned char>(0x5A ^ i);
    }
    b.SetText(ppb::AuxVersion, " 3.20(32)");
    b.Set(ppb::LogOut, 1);
    b.Set(ppb::UnitScale, 1440);
    b.Set(ppb::CharHeightDen, 120);
    b.Set(ppb::CharPitchDen, 120);
    b.Set(ppb::FormHeightDen, 120);
    return b;
}

// `block` with the bytes the switches may change set to zero.
PrintParameterBlock WithoutSwitchFields(PrintParameterBlock block) {
    auto mark = [&](std::size_t offset, std::size_t size) {
        std::memset(block.data() + offset, 0, size);
    };
    for (const auto& f : {ppb::CharType, ppb::CharPitchNum, ppb::FormHeightNum, ppb::CharHeightNum,
                          ppb::CharWidthNum}) {
        mark(f.offset, f.size);
    }
    for (const auto& f : {ppb::CharSize, ppb::EscapeChar, ppb::FsChar, ppb::OutCodeCount,
                          ppb::UserFlagBit0Set}) {
        mark(f.offset, f.size);
    }
    mark(ppb::EscCommand.offset, ppb::EscCommand.size);
    mark(ppb::UserFlagLow.offset, ppb::UserFlagLow.size);
    mark(ppb::UserFlagHigh.offset, ppb::UserFlagHigh.size);
    mark(ppb::OutCode.offset, ppb::OutCode.Size());
    return block;
}

// See the head of the file.
std::string Confined(std::string switches) {
    for (std::size_t i = 0; i < switches.size(); ++i) {
        if (switches[i] == '.' || (switches[i] == '/' && i > 0 && switches[i - 1] == '"')) {
            switches[i] = '_';
        }
    }
    return switches;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "YYYY/MM/DD hh:mm:ss " at the start of a log line.
bool DatedLine(std::string_view line) {
    static constexpr char kShape[] = "dddd/dd/dd dd:dd:dd ";
    if (line.size() < sizeof kShape - 1) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < sizeof kShape; ++i) {
        if (kShape[i] == 'd' ? !IsDigit(line[i]) : line[i] != kShape[i]) {
            return false;
        }
    }
    return true;
}

platform::fakes::FakeDynamicLibrary* g_loader = nullptr;
platform::fakes::FakeMessageBox* g_boxes = nullptr;
kit_test::TempDir* g_scratch = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_scratch = new kit_test::TempDir;
    if (g_scratch->path().empty() || ::chdir(g_scratch->path().c_str()) != 0) {
        std::fprintf(stderr, "no scratch folder\n");
        std::abort();
    }
    g_loader = new platform::fakes::FakeDynamicLibrary;
    g_loader
        ->Add(lanvex::kParameterLibrary,
              {{kvdef32::kGetAllEntry, reinterpret_cast<void*>(&GetAll)},
               {kvdef32::kSetAllEntry, reinterpret_cast<void*>(&SetAll)},
               {kvdef32::kResetModeEntry, reinterpret_cast<void*>(&ResetMode)}})
        .loadedInProcess = true;
    g_boxes = new platform::fakes::FakeMessageBox;
    lanvex::LibraryAttach();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (g_scratch == nullptr) {
        LLVMFuzzerInitialize(nullptr, nullptr);
    }
    const std::string logName = lanvex::LogFileName();

    kit_fuzz::FuzzInput input(data, size);
    g_library = Library{};
    g_library.held = FirstBlock();
    if (size >= 9 && data[0] == 0xFF) {
        input.Byte();
        std::int16_t v[4];
        for (std::int16_t& n : v) {
            n = static_cast<std::int16_t>(input.Byte() | input.Byte() << 8);
        }
        g_library.held.Set(ppb::UnitScale, v[0]);
        g_library.held.Set(ppb::CharHeightDen, v[1]);
        g_library.held.Set(ppb::CharPitchDen, v[2]);
        g_library.held.Set(ppb::FormHeightDen, v[3]);
    }
    lanvex::QuietFlag = 0;
    lanvex::InfoMode = 0;
    lanvex::InfoFileName[0] = '\0';
    g_boxes->shown.clear();
    g_loader->calls.clear();  // an input that leaves memory behind is checked for leaks

    const std::string mode = input.Piece();
    for (int call = 0; call < 8 && !input.Empty(); ++call) {
        const std::string switches = Confined(input.Piece());
        const std::string logBefore = ReadAll(logName);
        const int getAlls = g_library.getAlls;
        const int setAlls = g_library.setAlls;

        const int32_t result = lanvex::KORMI_UPRM(switches.c_str(), mode.c_str());

        FUZZ_CHECK(result == 0 || result == 1);
        FUZZ_CHECK(g_library.getAlls == getAlls + 1);
        FUZZ_CHECK(g_library.setAlls == setAlls + result);
        FUZZ_CHECK(!std::isnan(g_library.getMode));
        const bool quiet = lanvex::HasQuietSwitch(switches.c_str()) == 1;
        FUZZ_CHECK(lanvex::QuietFlag == (quiet ? 1 : 0));

        if (result == 1) {
            // Handed back with the mode it came with, and changed only where
            // a switch writes.
            FUZZ_CHECK(g_library.setMode == g_library.getMode);
            FUZZ_CHECK(std::memcmp(WithoutSwitchFields(g_library.handedOut).data(),
                                   WithoutSwitchFields(g_library.handedBack).data(),
                                   PrintParameterBlock::kSize) == 0);
            // A field a switch wrote holds what the switch allows.
            const auto changedTo = [&](auto field, long long max) {
                const long long now = g_library.handedBack.Get(field);
                return now == g_library.handedOut.Get(field) || (now >= 0 && now <= max);
            };
            FUZZ_CHECK(changedTo(ppb::OutCodeCount, 32));
            FUZZ_CHECK(changedTo(ppb::CharSize, 2));
            FUZZ_CHECK(changedTo(ppb::CharType, 2));
            FUZZ_CHECK(changedTo(ppb::EscCommand, 1));
            FUZZ_CHECK(changedTo(ppb::UserFlagBit0Set, 1));
        }

        // One report for a failure, none in quiet mode; at most one, a
        // failed information file, after success. Never a box.
        FUZZ_CHECK(g_boxes->shown.empty());
        const std::string logAfter = ReadAll(logName);
        FUZZ_CHECK(logAfter.size() >= logBefore.size() &&
                   logAfter.compare(0, logBefore.size(), logBefore) == 0);
        const std::string_view added = std::string_view(logAfter).substr(logBefore.size());
        if (quiet) {
            FUZZ_CHECK(added.empty());
        } else if (result == 0) {
            FUZZ_CHECK(!added.empty());
        }
        if (!added.empty()) {
            FUZZ_CHECK(added.size() <= lanvex::kLogLineBuffer - 1 + 2);
            FUZZ_CHECK(DatedLine(added) && added.ends_with("\r\n"));
        }

        // The information file, when one was asked for and written.
        const std::size_t nameLength =
            ::strnlen(lanvex::InfoFileName, lanvex::kInfoFileNameSize);
        FUZZ_CHECK(nameLength < lanvex::kInfoFileNameSize);
        if (result == 1 && lanvex::InfoMode != 0 && !quiet && added.empty()) {
            FUZZ_CHECK(ReadAll(lanvex::InfoFileName) ==
                       lanvex::BuildInfoText(lanvex::PluginBlock(), lanvex::InfoMode));
        }
    }

    // The next input starts in an empty folder.
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator(g_scratch->path(), ignored)) {
        std::filesystem::remove_all(e.path(), ignored);
    }
    return 0;
}
