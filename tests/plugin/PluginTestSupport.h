// What the plug-in's tests share: a parameter library made of test
// functions behind the fake loader, a block with the library's usual
// settings, and the error numbers read back from the boxes shown.
#pragma once

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/Kvdef32.h"
#include "common/PrintParameterBlock.h"
#include "platform/fakes/FakeDynamicLibrary.h"
#include "platform/fakes/FakeMessageBox.h"
#include "plugin/ErrorReporter.h"
#include "plugin/PluginState.h"
#include "plugin/Procedures.h"

namespace lanvex_test {

// DOS-compatible units, denominators 120, a version that passes the check.
inline PrintParameterBlock UsualBlock() {
    PrintParameterBlock b;
    b.SetText(ppb::AuxVersion, " 3.20(32)");
    b.SetText(ppb::WinDriverVersion, " 3.20(32)");
    b.SetText(ppb::DosDriverVersion, " 3.20(32)");
    b.Set(ppb::Mode, 6);
    b.Set(ppb::UnitScale, 1440);
    b.Set(ppb::CharHeightNum, 18);
    b.Set(ppb::CharWidthNum, 9);
    b.Set(ppb::CharHeightDen, 120);
    b.Set(ppb::CharPitchNum, 4);
    b.Set(ppb::CharPitchDen, 120);
    b.Set(ppb::FormHeightNum, 20);
    b.Set(ppb::FormHeightDen, 120);
    return b;
}

// The parameter library of the tests: one block, and what it was asked.
struct FakeKvdef {
    PrintParameterBlock held = UsualBlock();
    std::vector<std::string> calls;
    double lastMode = 0;
    // Set by the lock test: time spent inside kvdef_getall, and how many
    // threads were inside at once.
    std::chrono::milliseconds getAllDelay{0};
    std::atomic<int> inside{0};
    std::atomic<int> mostInside{0};
};

inline FakeKvdef* g_kvdef = nullptr;

inline int FakeGetAll(void* block, double mode) {
    int now = ++g_kvdef->inside;
    if (now > g_kvdef->mostInside) {
        g_kvdef->mostInside = now;
    }
    std::this_thread::sleep_for(g_kvdef->getAllDelay);
    std::memcpy(block, g_kvdef->held.data(), PrintParameterBlock::kSize);
    g_kvdef->calls.push_back("getall");
    g_kvdef->lastMode = mode;
    --g_kvdef->inside;
    return 1;
}

inline int FakeSetAll(void* block, double mode, std::int32_t flag) {
    std::memcpy(g_kvdef->held.data(), block, PrintParameterBlock::kSize);
    g_kvdef->calls.push_back("setall " + std::to_string(flag));
    g_kvdef->lastMode = mode;
    return 1;
}

inline int FakeResetMode(double mode, std::int32_t zero) {
    g_kvdef->calls.push_back("resetmode " + std::to_string(zero));
    g_kvdef->lastMode = mode;
    return 1;
}

// The error numbers of the boxes shown, in order.
inline std::vector<int> ReportedErrors(const platform::fakes::FakeMessageBox& boxes) {
    std::vector<int> numbers;
    for (const auto& box : boxes.shown) {
        int number = -1;
        for (int i = 0; i < lanvex::kErrorCount; ++i) {
            if (box.text == lanvex::ErrorMessages[i]) {
                number = i;
            }
        }
        numbers.push_back(number);
    }
    return numbers;
}

// Installs the fake library as loaded in the process, resets the plug-in's
// state and holds the procedure lock's lifetime for one test.
class PluginTest {
public:
    PluginTest() {
        g_kvdef = &kvdef;
        lanvex::LibraryAttach();
        auto& lib =
            loader.Add(lanvex::kParameterLibrary,
                       {{kvdef32::kGetAllEntry, reinterpret_cast<void*>(&FakeGetAll)},
                        {kvdef32::kSetAllEntry, reinterpret_cast<void*>(&FakeSetAll)},
                        {kvdef32::kResetModeEntry, reinterpret_cast<void*>(&FakeResetMode)}});
        lib.loadedInProcess = true;
        lanvex::PluginBlock() = UsualBlock();
        lanvex::QuietFlag = 0;
        lanvex::InfoMode = 0;
        lanvex::InfoFileName[0] = '\0';
    }
    ~PluginTest() {
        lanvex::LibraryDetach();
        g_kvdef = nullptr;
    }

    void Unload() { loader.Remove(lanvex::kParameterLibrary); }

    FakeKvdef kvdef;
    platform::fakes::FakeDynamicLibrary loader;
    platform::fakes::FakeMessageBox boxes;
};

}  // namespace lanvex_test
