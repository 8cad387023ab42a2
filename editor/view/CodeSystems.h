// The three code systems of the editor's characters (SJIS, JIS and kuten),
// the conversions between them and the code tables that map a character
// index to its Shift-JIS code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace editor {

// Display code systems, as the display-code value numbers them.
inline constexpr int kDispSjis = 0;
inline constexpr int kDispJis = 1;
inline constexpr int kDispKuten = 2;

inline constexpr std::size_t kCodeTableSize = 2350;  // F040..FC9E
inline constexpr std::size_t kAltTableSize = 188;    // two kuten rows

// Shift-JIS to JIS X 0208, continued past row 94 for the lead bytes F0..FC.
// 0 for a code below 0x8000. Trail bytes 7F and 80 give the same code.
constexpr std::uint16_t SjisToJis(std::uint16_t s) {
    if (s < 0x8000) {
        return 0;
    }
    std::uint16_t t = static_cast<std::uint16_t>(s < 0xA000 ? s + 0x9000 : s + 0x5000);
    t = static_cast<std::uint16_t>(t + (t & 0xFF00));
    unsigned trail = s & 0xFF;
    if (trail < 0x80) {
        t = static_cast<std::uint16_t>(t + 0xFEE1);
    } else if (trail < 0x9F) {
        t = static_cast<std::uint16_t>(t + 0xFEE0);
    } else {
        t = static_cast<std::uint16_t>(t + 0xFF82);
    }
    return t;
}

// Row * 100 + cell of a JIS code (division truncating toward zero).
constexpr int JisToKuten(std::uint16_t j) {
    int k = static_cast<int>(j) - 0x2020;
    return (k / 256) * 100 + k % 256;
}

// Four upper-case hexadecimal digits and a terminating zero.
void CodeToHex(std::uint16_t value, char out[5]);

// The value of the first four characters of `text` as hexadecimal digits
// weighing 4096, 256, 16 and 1. Anything that is not a digit counts 0, and so
// does every position at or after the end of the text, which is never read
// past. A null text gives 0.
int HexToCode(const char* text);

// Fills `table` with the Shift-JIS codes first..last whose JIS cell byte is
// 21..7E, one entry per JIS code (a later code with the same JIS code
// replaces the earlier one), and returns the last index written. Never
// writes beyond `capacity` entries.
constexpr std::uint16_t BuildCodeTable(std::uint16_t first, std::uint16_t last,
                                       std::uint16_t* table, std::size_t capacity) {
    std::uint16_t index = 0xFFFF;
    std::uint16_t previous = 0xFFFF;
    for (unsigned s = first; s <= last; ++s) {
        std::uint16_t j = SjisToJis(static_cast<std::uint16_t>(s));
        unsigned cell = j & 0xFF;
        if (cell < 0x21 || cell > 0x7E) {
            continue;
        }
        if (j != previous) {
            if (static_cast<std::uint16_t>(index + 1) >= capacity) {
                break;
            }
            index = static_cast<std::uint16_t>(index + 1);
        }
        table[index] = static_cast<std::uint16_t>(s);
        previous = j;
    }
    return index;
}

// The code text of character index n in display system `dispCode`: four hex
// digits (SJIS, JIS), a 4- or 5-digit kuten number, or "****" past
// `lastCode`.
std::string CodeText(int n, int dispCode, const std::uint16_t* codeTable, std::uint16_t lastCode);

}  // namespace editor
