// The editing matrix: 65 columns of 65 bytes, one byte per dot (0 white,
// 1 black), dot (x, y) at byte x * 65 + y. Only the top-left 24 by 24 dots
// are ever drawn on; they are exactly one GlyphPattern.
#pragma once

#include <array>
#include <cstdint>

namespace editor {

inline constexpr int kMatrixSide = 65;
inline constexpr int kMatrixBytes = kMatrixSide * kMatrixSide;

struct EditMatrix {
    std::uint8_t& operator()(int x, int y) { return bytes[x * kMatrixSide + y]; }
    std::uint8_t operator()(int x, int y) const { return bytes[x * kMatrixSide + y]; }
    // The 65 consecutive bytes of column x.
    std::uint8_t* Column(int x) { return bytes.data() + x * kMatrixSide; }
    const std::uint8_t* Column(int x) const { return bytes.data() + x * kMatrixSide; }
    bool operator==(const EditMatrix&) const = default;

    std::array<std::uint8_t, kMatrixBytes> bytes{};
};

// Dot (x, y), 0..23 each, of a 72-byte pattern: bit 7 - x % 8 of byte
// x / 8 + 3y.
constexpr int GetPatternBit(const std::uint8_t* pattern, int x, int y) {
    return (pattern[x / 8 + 3 * y] >> (7 - x % 8)) & 1;
}

// Packs dots (0..23, 0..23) of the matrix into 72 pattern bytes.
void PackMatrix(const EditMatrix& matrix, std::uint8_t* pattern);

// Sets dots (0..23, 0..23) from the pattern; every other byte stays.
void LoadPatternToMatrix(EditMatrix& matrix, const std::uint8_t* pattern);

}  // namespace editor
