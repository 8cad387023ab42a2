// What the plug-in's fuzz targets share: a parameter library made of
// functions of the harness, found as loaded by the fake loader; a scratch
// folder that is the process's working folder, emptied after each input;
// and the checks on the log file that every report goes to.
#pragma once

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "common/Kvdef32.h"
#include "common/PrintParameterBlock.h"
#include "platform/fakes/FakeDynamicLibrary.h"
#include "platform/fakes/FakeMessageBox.h"
#include "plugin/ErrorReporter.h"
#include "plugin/Procedures.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/TempDir.h"

namespace kit_fuzz {

// The parameter library: one block, and what it was handed.
struct FakeLibrary {
    PrintParameterBlock held;
    int getAlls = 0;
    int setAlls = 0;
    double getMode = 0;
    double setMode = 0;
    PrintParameterBlock handedOut;   // as the last getall gave it
    PrintParameterBlock handedBack;  // as the last setall took it
};

inline FakeLibrary g_library;

inline int FakeGetAll(void* block, double mode) {
    std::memcpy(block, g_library.held.data(), PrintParameterBlock::kSize);
    g_library.handedOut = g_library.held;
    g_library.getMode = mode;
    ++g_library.getAlls;
    return 1;
}

inline int FakeSetAll(void* block, double mode, std::int32_t) {
    std::memcpy(g_library.held.data(), block, PrintParameterBlock::kSize);
    g_library.handedBack = g_library.held;
    g_library.setMode = mode;
    ++g_library.setAlls;
    return 1;
}

inline int FakeResetMode(double, std::int32_t) {
    return 1;
}

// The process's set-up, made once: the library as loaded, reports that go
// to the log file (a box would be a fault), the working folder a scratch
// folder of its own.
struct PluginProcess {
    PluginProcess() {
        if (scratch.path().empty() || ::chdir(scratch.path().c_str()) != 0) {
            std::fprintf(stderr, "no scratch folder\n");
            std::abort();
        }
        loader
            .Add(lanvex::kParameterLibrary,
                 {{kvdef32::kGetAllEntry, reinterpret_cast<void*>(&FakeGetAll)},
                  {kvdef32::kSetAllEntry, reinterpret_cast<void*>(&FakeSetAll)},
                  {kvdef32::kResetModeEntry, reinterpret_cast<void*>(&FakeResetMode)}})
            .loadedInProcess = true;
        lanvex::LibraryAttach();
    }

    // Before each input: nothing left from the last one. The loader's
    // record is cleared too: an input that leaves memory behind is checked
    // for leaks, which costs more than the input.
    void Reset(const PrintParameterBlock& first) {
        g_library = FakeLibrary{};
        g_library.held = first;
        boxes.shown.clear();
        loader.calls.clear();
        std::error_code ignored;
        for (const auto& e : std::filesystem::directory_iterator(scratch.path(), ignored)) {
            std::filesystem::remove_all(e.path(), ignored);
        }
    }

    kit_test::TempDir scratch;
    platform::fakes::FakeDynamicLibrary loader;
    platform::fakes::FakeMessageBox boxes;
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the log file gained since it held `before`: it only ever grows.
inline std::string LogAddedSince(const std::string& before) {
    const std::string after = ReadAll(lanvex::LogFileName());
    FUZZ_CHECK(after.size() >= before.size() && after.compare(0, before.size(), before) == 0);
    return after.substr(before.size());
}

// One report: a line that starts "YYYY/MM/DD hh:mm:ss ", ends in CR LF and
// fits the line buffer.
inline bool OneLogLine(std::string_view added) {
    static constexpr char kShape[] = "dddd/dd/dd dd:dd:dd ";
    constexpr std::size_t kShapeLength = sizeof kShape - 1;
    if (added.size() < kShapeLength + 2 || added.size() > lanvex::kLogLineBuffer - 1 + 2 ||
        !added.ends_with("\r\n")) {
        return false;
    }
    for (std::size_t i = 0; i < kShapeLength; ++i) {
        const bool digit = added[i] >= '0' && added[i] <= '9';
        if (kShape[i] == 'd' ? !digit : added[i] != kShape[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace kit_fuzz
