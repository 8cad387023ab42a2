// Opening and saving a pattern file with all 2350 characters registered.
// In memory the figures are the document's own cost; on a RAM-backed folder
// they add the system calls of the real facility, whose flush is then cheap.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "editor/doc/TevixDoc.h"
#include "platform/DocumentFile.h"
#include "platform/fakes/FakeDocumentFiles.h"

namespace {

using editor::CTevixDoc;

void FillStore(CTevixDoc& doc) {
    doc.OnNewDocument();
    for (int n = 0; n < editor::kCharCount; ++n) {
        std::memset(doc.Pattern(n), (n % 255) + 1, editor::kPatternBytes);
        doc.m_pRegistered[n] = 1;
    }
}

std::string ScratchFile() {
    std::filesystem::path folder =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return (folder / ("kit-bench-" + std::to_string(::getpid()) + ".dat")).string();
}

// Installs a facility for one benchmark.
class Installed {
public:
    explicit Installed(platform::DocumentFiles* files) { platform::SetFiles(files); }
    ~Installed() { platform::SetFiles(nullptr); }
};

void BM_SaveFullStore_Memory(benchmark::State& state) {
    platform::fakes::MemoryFiles memory;
    Installed installed(&memory);
    CTevixDoc doc;
    FillStore(doc);
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.OnSaveDocument("full.dat"));
    }
}
BENCHMARK(BM_SaveFullStore_Memory);

void BM_OpenFullStore_Memory(benchmark::State& state) {
    platform::fakes::MemoryFiles memory;
    Installed installed(&memory);
    CTevixDoc doc;
    FillStore(doc);
    doc.OnSaveDocument("full.dat");
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.OnOpenDocument("full.dat"));
    }
}
BENCHMARK(BM_OpenFullStore_Memory);

void BM_SaveFullStore_RamFolder(benchmark::State& state) {
    std::string path = ScratchFile();
    CTevixDoc doc;
    FillStore(doc);
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.OnSaveDocument(path));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveFullStore_RamFolder);

void BM_OpenFullStore_RamFolder(benchmark::State& state) {
    std::string path = ScratchFile();
    CTevixDoc doc;
    FillStore(doc);
    doc.OnSaveDocument(path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.OnOpenDocument(path));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenFullStore_RamFolder);

}  // namespace
