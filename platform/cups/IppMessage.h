// An IPP answer of the print service as the wire carries it, read in one
// pass over its bytes. The library's own reader keeps every text it reads in
// a shared sorted pool, one insertion at a time, so its work grows with the
// square of the distinct texts an answer holds; this one grows with the
// answer. Internal to the print service's printer system.
//
// What it reads: the version, the status and the request id; then groups
// of attributes (a delimiter tag below 0x10 starts one, 0x03 ends the
// message); an attribute is a value tag, a name and a value, each further
// value of it comes with an empty name. A collection's members are read
// past and not kept. Extended value tags (0x7F) are not read: nothing the
// kit asks for has one.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::cups {

struct IppAttribute {
    int group = 0;                // the delimiter tag of its group (4: a printer)
    std::size_t groupNumber = 0;  // which group of the message, from 1
    std::string name;
    int tag = 0;  // the value tag of its first value
    std::vector<std::string> values;

    bool IsText() const;     // a text, name, keyword, URI ... of any kind
    bool IsName() const;     // a name, with or without its language
    bool IsInteger() const;  // an integer or an enum
    // The value's text (without the language of a text or name that has
    // one, up to a NUL, as the library's C strings give it); "" when the
    // value is no text.
    std::string Text(std::size_t i = 0) const;
    // The value's number (integer, enum, boolean); 0 when it has none.
    int Integer(std::size_t i = 0) const;
    // A range's bounds; {0, 0} when the value is no range.
    std::pair<int, int> Range(std::size_t i = 0) const;
};

struct IppMessage {
    int status = 0;  // the status code of an answer
    std::vector<IppAttribute> attributes;

    // The first attribute of that name; nullptr when there is none.
    const IppAttribute* Find(std::string_view name) const;
};

// Value tags the kit reads.
namespace ipp_tag {
inline constexpr int kInteger = 0x21;
inline constexpr int kBoolean = 0x22;
inline constexpr int kEnum = 0x23;
inline constexpr int kRange = 0x33;
inline constexpr int kBeginCollection = 0x34;
inline constexpr int kTextWithLanguage = 0x35;
inline constexpr int kNameWithLanguage = 0x36;
inline constexpr int kEndCollection = 0x37;
inline constexpr int kText = 0x41;
inline constexpr int kName = 0x42;
inline constexpr int kKeyword = 0x44;
inline constexpr int kPrinterGroup = 0x04;
}  // namespace ipp_tag

// The message `bytes` begin with; nothing when they hold no whole one, or
// when `deadline` passes before it is read (a large answer of the smallest
// attributes takes a while, and the reading is part of the wait on the
// service). Bytes after its end are not read.
std::optional<IppMessage> ReadIppMessage(
    std::string_view bytes,
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

}  // namespace platform::cups
