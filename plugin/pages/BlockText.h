// Writing a text field of the block the way the pages always have: the text
// and its terminator, nothing more; and the one-byte character fields. The bytes after the
// terminator go back to the parameter library as it gave them, like every byte a page does not own.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/PrintParameterBlock.h"

namespace lanvex {

// Writes `cp932` and its terminator into `field`. A text that does not fit
// with its terminator is not written at all and gives false: the caller
// decides how a longer text is brought in, never a silent cut here.
inline bool PutBlockText(PrintParameterBlock& block, BlockText field, std::string_view cp932) {
    if (cp932.size() >= field.size) {
        return false;
    }
    unsigned char* p = block.data() + field.offset;
    if (!cp932.empty()) {
        std::memcpy(p, cp932.data(), cp932.size());
    }
    p[cp932.size()] = '\0';
    return true;
}

// The one-byte command characters (EscapeChar, FsChar): 0 is no character.
inline std::string CharFromByte(uint8_t b) {
    return b == 0 ? std::string() : std::string(1, static_cast<char>(b));
}
inline uint8_t ByteFromChar(std::string_view text) {
    return text.empty() ? 0 : static_cast<uint8_t>(text.front());
}

}  // namespace lanvex
