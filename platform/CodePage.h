// Code page 932 (the Windows variant of Shift-JIS) is the byte form of every
// text the kit stores, exchanges, measures or cuts. These helpers convert to
// and from UTF-8 at the edges and cut byte buffers on character boundaries.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// True for a byte that starts a double-byte character (81..9F, E0..FC).
constexpr bool IsCp932LeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// UTF-8 to CP932. A character CP932 cannot hold becomes '?', and so does
// each run of bytes that is not UTF-8 (or a character cut short); what
// follows it is converted as usual.
std::string Utf8ToCp932(std::string_view utf8);

// CP932 to UTF-8. A byte sequence that is not CP932 becomes U+FFFD: a lead
// byte takes the byte after it along only when that can be a trail byte.
std::string Cp932ToUtf8(std::string_view cp932);

// The length of the longest prefix of `cp932` that fits in `maxBytes` bytes
// without ending inside a double-byte character.
std::size_t Cp932FitLength(std::string_view cp932, std::size_t maxBytes);

// That prefix as a string.
inline std::string Cp932Cut(std::string_view cp932, std::size_t maxBytes) {
    return std::string(cp932.substr(0, Cp932FitLength(cp932, maxBytes)));
}

}  // namespace platform
