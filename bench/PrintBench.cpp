// Sending the all-pages sheet (56375 bytes, one driver call per byte)
// through the stand-in driver, and a whole print of it.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "editor/view/PrintJob.h"
#include "editor/view/TevixView.h"

namespace {

// Members are built in order, so the view finds its document made, and is destroyed before it.
struct PrintSetUp {
    PrintSetUp() {
        // Output goes to /dev/null and both journals are off, so that neither disk writes nor
        // journal lines count in the figures.
        setenv("KVDRV32_OUTPUT", "/dev/null", 1);
        unsetenv("KVDEF32_JOURNAL");
        unsetenv("KVDRV32_JOURNAL");
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kit-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place. If it fails, the folder stays empty and the working
        // directory is left as it was.
        folder = mkdtemp(pattern.data()) ? pattern : std::string();
        old = std::filesystem::current_path();
        if (!folder.empty()) {
            std::filesystem::current_path(folder);
        }
        doc.OnNewDocument();
        view.InitLayout();
    }
    ~PrintSetUp() {
        // Leaves the folder before deleting it; the error code keeps a failed removal from
        // throwing out of the destructor.
        std::filesystem::current_path(old);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
    std::filesystem::path old;
    editor::CTevixDoc doc;
    editor::CTevixView view{doc};
};

void BM_SendAllPagesSheet(benchmark::State& state) {
    PrintSetUp s;
    // The driver is opened and closed outside the loop, so only the sending is timed. It is closed
    // after a failed open too.
    if (s.view.OpenPrintDriver(0) != 0) {
        state.SkipWithError("the stand-in libraries are not beside the benchmark");
        s.view.ClosePrintDriver(0);
        return;
    }
    for (auto _ : state) {
        s.view.PrintAllPages();
    }
    s.view.ClosePrintDriver(0);
    state.SetBytesProcessed(state.iterations() * 56375);
}
BENCHMARK(BM_SendAllPagesSheet)->Unit(benchmark::kMillisecond);

void BM_WholePrintOfAllPages(benchmark::State& state) {
    PrintSetUp s;
    for (auto _ : state) {
        s.view.PrintPatterns(4);
    }
}
BENCHMARK(BM_WholePrintOfAllPages)->Unit(benchmark::kMillisecond);

}  // namespace
