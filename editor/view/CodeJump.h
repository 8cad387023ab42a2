// Finding the character that a code typed in the code-jump dialog names.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace editor {

// The entry as a 16-bit value in display system `dispCode`: hexadecimal for
// SJIS and JIS; for kuten the leading decimal number (blanks and a sign
// allowed, 0 without digits) reduced modulo 65536.
std::uint16_t CodeJumpValue(int dispCode, std::string_view entry);

// The key of a code table entry (a Shift-JIS code) in `dispCode`.
std::uint16_t CodeJumpKey(int dispCode, std::uint16_t sjis);

// The first index of `table` (its entries 0..last) whose key is `value`, or
// -1. Values outside the keys of the first and last entries are not searched.
int FindCodeEntry(int dispCode, std::uint16_t value, std::span<const std::uint16_t> table);

// The entry the jump lands on: in the main table, else in the alternative
// table of the target machine; -1 when neither has the value.
int FindCodeJumpEntry(int dispCode, std::uint16_t value, std::span<const std::uint16_t> mainTable,
                      std::span<const std::uint16_t> altTable);

}  // namespace editor
