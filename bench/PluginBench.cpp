// KORMI_UPRM with a string of ten switches, against a parameter library of
// plain copies (the plug-in's own cost) and against the stand-in library
// found in the process (the cost a host sees).
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstring>
#include <string>

#include "bench/CopyingLibrary.h"
#include "common/Kvdef32.h"
#include "common/PrintParameterBlock.h"
#include "platform/DynamicLibrary.h"
#include "platform/fakes/FakeDynamicLibrary.h"
#include "platform/fakes/FakeMessageBox.h"
#include "plugin/Procedures.h"

namespace {

constexpr const char* kTenSwitches =
    "/D=H42 /F=20 /E=$1B /X=$1C /H=18 /W=9 /K=4 /T=20 /C=Y /O=1,2,3";

// The held block is shared by the whole program, so the fields are set here before the library is
// attached. What is copied in during one iteration stays for the next.
void BM_KormiUprmTenSwitches(benchmark::State& state) {
    kit_bench::g_held.SetText(ppb::AuxVersion, " 3.20(32)");
    kit_bench::g_held.Set(ppb::UnitScale, 1440);
    kit_bench::g_held.Set(ppb::CharHeightDen, 120);
    kit_bench::g_held.Set(ppb::CharPitchDen, 120);
    kit_bench::g_held.Set(ppb::FormHeightDen, 120);
    platform::fakes::FakeDynamicLibrary loader;
    platform::fakes::FakeMessageBox boxes;
    kit_bench::AddCopyingLibrary(loader);
    lanvex::LibraryAttach();
    for (auto _ : state) {
        // Empties the record of calls so that it does not grow with the iterations; the clearing
        // is part of the time measured.
        loader.calls.clear();
        benchmark::DoNotOptimize(lanvex::KORMI_UPRM(kTenSwitches, "-1"));
    }
    lanvex::LibraryDetach();
    // Refusals are gathered in the fake message box and looked at once, after the loop, so the
    // check costs no measured time.
    if (!boxes.shown.empty()) {
        state.SkipWithError("a switch was refused");
    }
}
BENCHMARK(BM_KormiUprmTenSwitches);

// Uses no fake loader: the library is loaded here first, so that it is already in the process when
// the plug-in is attached, and is released only after the detach.
void BM_KormiUprmTenSwitchesStandIn(benchmark::State& state) {
    const std::string path = platform::ProgramDirectory() + kvdef32::kLibraryFile;
    void* kvdef = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!kvdef) {
        state.SkipWithError("the stand-in parameter library is not built");
        return;
    }
    platform::fakes::FakeMessageBox boxes;
    lanvex::LibraryAttach();
    for (auto _ : state) {
        benchmark::DoNotOptimize(lanvex::KORMI_UPRM(kTenSwitches, "-1"));
    }
    lanvex::LibraryDetach();
    dlclose(kvdef);
    if (!boxes.shown.empty()) {
        state.SkipWithError("a switch was refused");
    }
}
BENCHMARK(BM_KormiUprmTenSwitchesStandIn);

}  // namespace
