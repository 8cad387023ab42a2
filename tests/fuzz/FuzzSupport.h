// What the fuzz targets share: a check that stops the run at a broken
// property, and a reader that cuts the fuzzer's bytes into the pieces a
// target needs. Each target defines LLVMFuzzerTestOneInput; the clang build
// links it with libFuzzer, the regular build with ReplayMain.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Stops the run when `cond` does not hold. Unlike assert it stays on in
// every build, so a replayed finding fails the regular tests as well.
#define FUZZ_CHECK(cond) \
    ((cond) ? static_cast<void>(0) : ::kit_fuzz::PropertyFailed(#cond, __FILE__, __LINE__))

namespace kit_fuzz {

[[noreturn]] inline void PropertyFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

// The fuzzer's bytes, taken from the front piece by piece.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : m_rest(reinterpret_cast<const char*>(data), size) {}

    bool Empty() const { return m_rest.empty(); }

    // The bytes up to the next `separator` (dropped), or all that is left.
    std::string Piece(char separator = '\0') {
        const std::size_t end = m_rest.find(separator);
        std::string piece(m_rest.substr(0, end));
        m_rest = end == std::string_view::npos ? std::string_view() : m_rest.substr(end + 1);
        return piece;
    }

    // All that is left.
    std::string Rest() {
        std::string rest(m_rest);
        m_rest = {};
        return rest;
    }

    // One byte, 0 when nothing is left.
    std::uint8_t Byte() {
        if (m_rest.empty()) {
            return 0;
        }
        const auto b = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return b;
    }

    // The next piece read as a decimal number within 0..max; `fallback` when
    // it holds no digit.
    std::size_t Number(std::size_t max, std::size_t fallback, char separator = '\0') {
        const std::string piece = Piece(separator);
        std::size_t n = 0;
        bool any = false;
        for (char c : piece) {
            if (c < '0' || c > '9') {
                break;
            }
            n = n * 10 + static_cast<std::size_t>(c - '0');
            if (n > max) {
                n = max;
            }
            any = true;
        }
        return any ? n : fallback;
    }

private:
    std::string_view m_rest;
};

}  // namespace kit_fuzz
