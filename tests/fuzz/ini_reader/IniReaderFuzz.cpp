// The VELTRO.INI reader that the print job lends the parameter library, on
// any file, section, key and buffer size.
//
// Input: the buffer size in decimal digits (0 to 1100), the section and
// the key, each ended by a zero byte, then the file's bytes.
//
// Properties: the result never passes the buffer, which holds the value and
// zeros after it; the value holds no CR and no zero byte, is cut only
// between characters, and a smaller buffer gets a prefix of what a larger
// one gets; the callback reading the file from disk answers the same.
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "editor/view/PrintJob.h"
#include "platform/CodePage.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/TempDir.h"

namespace {

kit_test::TempDir* g_scratch = nullptr;

// Looks up through a buffer of exactly `outSize` bytes, so that a write
// past it is caught; returns the result and the buffer's text.
std::pair<int, std::string> Lookup(std::string_view file, const std::string& section,
                                   const std::string& key, int outSize, bool fromDisk) {
    auto out = std::make_unique<char[]>(static_cast<std::size_t>(outSize > 0 ? outSize : 1));
    std::memset(out.get(), 0x55, static_cast<std::size_t>(outSize > 0 ? outSize : 1));
    char* buffer = outSize > 0 ? out.get() : nullptr;
    const int n = fromDisk
                      ? editor::IniReadCallback(0, section.c_str(), key.c_str(), buffer, outSize)
                      : editor::IniLookup(file, section.c_str(), key.c_str(), buffer, outSize);
    if (n <= 0) {
        return {n, {}};
    }
    FUZZ_CHECK(n <= outSize - 1);
    // The value, then zeros to the end of the buffer.
    for (int i = n; i < outSize; ++i) {
        FUZZ_CHECK(out[static_cast<std::size_t>(i)] == '\0');
    }
    return {n, std::string(out.get(), static_cast<std::size_t>(n))};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_scratch = new kit_test::TempDir;
    if (g_scratch->path().empty()) {
        std::fprintf(stderr, "no scratch folder\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (g_scratch == nullptr) {
        LLVMFuzzerInitialize(nullptr, nullptr);
    }
    kit_fuzz::FuzzInput input(data, size);
    const int outSize = static_cast<int>(input.Number(1100, editor::kIniReadSize));
    const std::string section = input.Piece();
    const std::string key = input.Piece();
    const std::string file = input.Rest();

    // A buffer larger than any value the reader can give.
    const auto [n, whole] = Lookup(file, section, key, 2048, false);
    FUZZ_CHECK(n >= 0);
    FUZZ_CHECK(static_cast<std::size_t>(n) < editor::kIniLineSize);
    FUZZ_CHECK(whole.find('\r') == std::string::npos && whole.find('\0') == std::string::npos);

    const auto [cut, part] = Lookup(file, section, key, outSize, false);
    FUZZ_CHECK(cut >= 0);
    FUZZ_CHECK(whole.compare(0, part.size(), part) == 0);
    if (outSize > 0 && whole.size() <= static_cast<std::size_t>(outSize) - 1) {
        FUZZ_CHECK(part == whole);
    } else if (!part.empty()) {
        FUZZ_CHECK(part.size() + 2 >= static_cast<std::size_t>(outSize));
        FUZZ_CHECK(platform::Cp932FitLength(part, part.size()) == part.size());
    }

    // The callback reads the same bytes from the file.
    editor::g_szIniPath = g_scratch->File("VELTRO.INI");
    {
        std::ofstream out(editor::g_szIniPath, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    const auto [fromDisk, diskValue] = Lookup(file, section, key, outSize, true);
    FUZZ_CHECK(fromDisk == cut && diskValue == part);
    ::unlink(editor::g_szIniPath.c_str());
    FUZZ_CHECK(Lookup(file, section, key, outSize, true).first == -2);
    return 0;
}
