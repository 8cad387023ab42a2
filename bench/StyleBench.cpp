// SETSTYLE_UPRM applying a style that selects every page it can (the
// Windows driver, paper and preview pages, every key present) without a
// dialog, against a parameter library of plain copies and the printers of
// a description file. The argument adds that many unrelated keys to the
// style file, to show that the cost grows with the file only as one read
// per walk does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/CopyingLibrary.h"
#include "common/Kvdef32.h"
#include "common/PrintParameterBlock.h"
#include "platform/PrinterSystem.h"
#include "platform/fakes/FakeDynamicLibrary.h"
#include "platform/fakes/FakeMessageBox.h"
#include "plugin/Procedures.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_ApplyStyleWithoutDialog(benchmark::State& state) {
    kit_bench::g_held = PrintParameterBlock();
    kit_bench::g_held.SetText(ppb::AuxVersion, " 3.20(32)");
    // The styles, with the unrelated keys in a section of their own.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("kit-style-bench-" + std::to_string(getpid())))
            .string();
    {
        std::ofstream out(path, std::ios::binary);
        out << ReadAll(std::string(KIT_TEST_DATA) + "/plugin/styles.ini") << "[Padding]\r\n";
        for (int64_t i = 0; i < state.range(0); ++i) {
            out << "Key" << i << "=value " << i << "\r\n";
        }
    }
    setenv(platform::kPrinterFileVariable,
           (std::string(KIT_TEST_DATA) + "/plugin/printers.txt").c_str(), 1);

    platform::fakes::FakeDynamicLibrary loader;
    platform::fakes::FakeMessageBox boxes;
    kit_bench::AddCopyingLibrary(loader);
    lanvex::LibraryAttach();
    for (auto _ : state) {
        loader.calls.clear();
        benchmark::DoNotOptimize(lanvex::SETSTYLE_UPRM(path.c_str(), "All", "", "", "N", "-1"));
    }
    lanvex::LibraryDetach();
    unsetenv(platform::kPrinterFileVariable);
    std::filesystem::remove(path);
    if (!boxes.shown.empty()) {
        state.SkipWithError("the style was refused");
    }
}
BENCHMARK(BM_ApplyStyleWithoutDialog)->Arg(0)->Arg(100)->Arg(1000);

}  // namespace
