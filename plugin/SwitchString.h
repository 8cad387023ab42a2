// The switch string of KORMI_UPR and KORMI_UPRM, such as "/D=H42 /F=20
// /E=$1B": a scanner over a table of fourteen switches, each with a handler
// that writes the plug-in's block copy and reports its own error.
//
// The scanner works on bytes. Only ASCII characters mean anything to it:
// outside a switch every other byte, both bytes of a Shift-JIS character
// included, is skipped; inside a file name such bytes are copied.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lanvex {

// A handler gets the value (which runs to the end of the whole string) and
// the procedure's mode text for its error reports. It returns the index,
// from the value's first character, of the last character it consumed (0
// when it consumed nothing), or -1 after it has reported its error. The
// index is a whole int: a value may run past 32767 characters, and a
// shorter count would wrap into a false failure or a rescan of the value.
using SwitchHandler = int (*)(const char* value, const char* modeText);

// Value kinds: '0' the value follows the letter; '1' "=" must follow the
// letter; '2' "=" may follow the letter and is skipped.
struct SwitchEntry {
    char letter;  // upper case
    char kind;
    SwitchHandler handler;
};

struct SwitchTable {
    int16_t count;
    const SwitchEntry* rows;
};

// The fourteen switches, followed by a row of zeros.
extern const SwitchEntry SwitchRows[15];
extern const SwitchTable kSwitchTable;

// Results of ParseSwitches.
inline constexpr int kParseDone = 0;
inline constexpr int kParseHandlerFailed = -1;
inline constexpr int kParseUnknownSwitch = -2;
inline constexpr int kParseMissingEquals = -3;

// Applies the switches of `text` up to its first CR, LF or NUL outside a
// value. Stops at the first failing switch.
int ParseSwitches(const char* text, const SwitchTable& table, const char* modeText);

// 1 when `text` holds "/!" before its first CR or NUL (an LF does not stop
// this search), else 0.
int HasQuietSwitch(const char* text);

// Character classes of the number scanner.
inline constexpr int kClassDigit = 0;
inline constexpr int kClassSeparator = 1;  // ","
inline constexpr int kClassValueEnd = 2;   // NUL, blank, "/", ":"
inline constexpr int kClassLineEnd = 3;    // CR, LF
inline constexpr int kClassInvalid = 4;
inline constexpr int kClassNoNumber = 6;  // no digit was read

// Classifies `c` ("A" to "F" are digits in hexadecimal mode). 0 for a digit,
// -1 otherwise.
int ClassifyNumberChar(char c, bool hexadecimal, int& cls);

// A decimal number, or a hexadecimal one after "$", as a signed 16-bit value
// that wraps around. Returns the characters consumed, "$" included, or -1
// when no digit was read (class 6) or digits ran into an invalid character.
int ScanNumber(const char* text, int& cls, int16_t& value);

// The index of the number's last character, or -1.
int ScanSwitchNumber(const char* text, int16_t& value);

// The value of /D: P, or H or I with a pitch digit 0..4 and an optional size
// digit 0..2. Returns the index of the last character consumed, or -1.
int ParseCharSpec(const char* value, int16_t& type, int16_t& pitch, uint8_t& size);

// The value of /E and /X: empty for the default, a number, or a character
// standing for itself. Returns the index of the last character consumed,
// or -1.
int ParseCharCode(const char* value, uint8_t& character, uint8_t defaultCharacter);

// The `token`-th blank-separated name in `value`, passing over switches
// ("/" up to the next blank). A name ends at "/", CR, LF, blank or NUL;
// between double quotes it may hold "/" and single blanks. Writes at most
// `nameSize` - 1 bytes and a terminator; a longer name, or none, gives -1.
// Otherwise returns the index of the character before the name's end.
int ParseFileName(const char* value, int token, char* name, std::size_t nameSize);

constexpr char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

constexpr int IsSjisLeadByte(unsigned char b) {
    return ((b >= 0x80 && b <= 0x9F) || b >= 0xE0) ? 1 : 0;
}

constexpr int IsValueEnd(char c) {
    return (c == '/' || c == '\r' || c == '\n' || c == ' ' || c == '\0') ? 1 : 0;
}

}  // namespace lanvex
