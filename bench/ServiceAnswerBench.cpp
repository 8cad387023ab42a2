// Reading the print service's answers: the HTTP framing and the IPP message
// of a long listing, and a queue with a great many job defaults. Each should
// grow with the answer, not with its square.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/cups/HttpAnswer.h"
#include "platform/cups/IppMessage.h"
#include "platform/cups/ServiceSession.h"
#include "tests/support/TestServerIo.h"

namespace {

using kit_test::IppInt;
using kit_test::IppValue;

// A listing of `count` queues, in chunks of 32 KiB as the service sends it.
std::string ChunkedListing(int count) {
    std::string ipp("\x02\x00\x00\x00\x00\x00\x00\x01", 8);
    ipp += '\x01' + IppValue(0x47, "attributes-charset", "utf-8");
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "Queue%06d", i);
        ipp += '\x04' + IppValue(0x42, "printer-name", name) +
               IppValue(0x41, "printer-make-and-model", "Acme Laser 1") +
               IppValue(0x45, "device-uri", std::string("socket://printer/") + name) +
               IppValue(0x23, "printer-type", IppInt(0)) +
               IppValue(0x44, "media-supported", "iso_a4_210x297mm") +
               IppValue(0x44, "", "na_letter_8.5x11in");
    }
    ipp += '\x03';
    std::string http = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (std::size_t at = 0; at < ipp.size(); at += 32768) {
        const std::string chunk = ipp.substr(at, 32768);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
        http += size + chunk + "\r\n";
    }
    return http + "0\r\n\r\n";
}

void BM_ReadListing(benchmark::State& state) {
    const std::string bytes = ChunkedListing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        platform::cups::HttpAnswer answer(std::size_t{4} << 20);
        // As the socket gives it: 16 KiB at a time.
        for (std::size_t at = 0; at < bytes.size(); at += 16384) {
            answer.Take(std::string_view(bytes).substr(at, 16384));
        }
        benchmark::DoNotOptimize(platform::cups::ReadIppMessage(answer.body()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadListing)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Job defaults named in falling order, each before all the others.
void BM_ManyJobDefaults(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    char name[32];
    for (auto _ : state) {
        platform::cups::ServiceQueue queue("Flood");
        for (int i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, "o%08d", 99999999 - i);
            queue.AddOption(name, "v");
        }
        benchmark::DoNotOptimize(queue.dest());
    }
}
BENCHMARK(BM_ManyJobDefaults)->Arg(15000)->Arg(150000)->Unit(benchmark::kMillisecond);

}  // namespace
