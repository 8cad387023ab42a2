// The walk over a page's table of style keys: every key of the table is
// read from the style section first, then each one left empty takes its
// row's default. A key present with an empty value therefore counts as
// absent, and a value longer than its row's buffer is cut to the size less
// one byte, never inside a double-byte character. The page then converts the
// texts by its own rules.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lanvex {

struct StyleKeyEntry {
    const char* key;
    const char* defaultText;  // UTF-8
    const char* caption;      // UTF-8; a label of the key, not read by the walk
    int16_t size;             // the buffer's size with its terminator
};

// The texts of `table`'s keys in `section` of the style file `path`, one per
// row in row order, code page 932. The file is read once per walk and nothing
// is kept between walks. A missing file, section or key gives the default.
// `cut`, when given, receives a flag per row: the style's value was longer
// than the row's buffer, so its text is cut. A page whose field a cut text
// would make name something else refuses such a value by it.
std::vector<std::string> ReadStyleKeys(const std::string& path, std::string_view section,
                                       std::span<const StyleKeyEntry> table,
                                       std::vector<bool>* cut = nullptr);

// The first half of the walk alone: a key present with an empty value
// stays empty. The top-level keys of a style are read this way.
std::vector<std::string> ReadProfileTexts(const std::string& path, std::string_view section,
                                          std::span<const StyleKeyEntry> table,
                                          std::vector<bool>* cut = nullptr);

// The first character of a style text, a letter a to z upper-cased; '\0'
// for the empty text.
char StyleFirstUpper(std::string_view text);

// A style's yes/no text: its first character, upper-cased when it is a
// letter a to z, is anything but "N".
bool StyleYes(std::string_view text);

// Its first character is exactly "Y" (the upper-case letter only).
bool StyleUpperY(std::string_view text);

}  // namespace lanvex
