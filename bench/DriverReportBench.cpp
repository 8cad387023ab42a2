// What the kit makes of a print service's answers at the sizes a broken or
// hostile service can send: a PPD of many page sizes or fonts (refused
// after one look over its lines, or read at the limits), the paper and font
// lists built from them, and a listing whose queue names all become one
// text. Each should grow with the answer (times its logarithm), never with
// its square.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/cups/DriverReport.h"
#include "platform/cups/PrinterCodes.h"
#include "tests/support/PpdTexts.h"

namespace {

const cups_dest_t kQueue{const_cast<char*>("Acme"), nullptr, 0, 0, nullptr};

void ReadPpd(benchmark::State& state, const std::string& ppd) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::cups::ReadPpdReport(ppd, kQueue));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ppd.size()));
}

// Up to 1,000 page sizes are read; 60,000 are refused.
void BM_ReadPpdPageSizes(benchmark::State& state) {
    ReadPpd(state, kit_test::kHead + kit_test::PageSizes(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReadPpdPageSizes)->Arg(100)->Arg(1000)->Arg(60000)->Unit(benchmark::kMillisecond);

// Up to 1,900 fonts are read; 200,000 are refused.
void BM_ReadPpdFonts(benchmark::State& state) {
    ReadPpd(state, kit_test::kHead + kit_test::Fonts(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReadPpdFonts)->Arg(190)->Arg(1900)->Arg(200000)->Unit(benchmark::kMillisecond);

// The paper list of as many choices and sizes, the choices in the opposite
// order; past about 32,600 papers the codes run out and the list ends.
void BM_PaperList(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::string> keywords;
    for (int i = 0; i < count; ++i) {
        keywords.push_back("Size" + std::to_string(i));
    }
    std::vector<platform::cups::DeclaredSize> sizes;
    std::vector<platform::cups::DeclaredPaper> choices;
    for (int i = 0; i < count; ++i) {
        sizes.push_back({keywords[i], 100.0 + i % 500, 1000.0 + i / 500});
        choices.push_back({keywords[count - 1 - i], {}});
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::cups::PaperList(choices, sizes, false));
    }
}
BENCHMARK(BM_PaperList)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

// 200,000 fonts naming 50,000 faces four times over.
void BM_DeviceFontList(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("Face" + std::to_string(i % (count / 4)));
    }
    std::vector<const char*> faces;
    for (const std::string& name : names) {
        faces.push_back(name.c_str());
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::cups::DeviceFontList(faces));
    }
}
BENCHMARK(BM_DeviceFontList)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Queue names of two Hangul syllables, which code page 932 lacks: every
// one is listed as "??", "??(2)", "??(3)" ...
void BM_ListedPrinterNames(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<std::string> queues = kit_test::CollidingQueueNames(count);
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::cups::ListedPrinterNames(queues));
    }
}
BENCHMARK(BM_ListedPrinterNames)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
