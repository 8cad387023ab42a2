// Paper sizes, paper sources and orientations by name: the names a person
// reads in the information file and writes in a style, mapped to the
// platform's numeric codes. Each table ends with a row without a name and
// the code -1; a lookup takes the first matching row in table order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lanvex {

struct NameCodeEntry {
    const char* name;  // nullptr in the end row
    int16_t code;
};

// A table is addressed by its first row and walked up to its end row.
using NameCodeTable = const NameCodeEntry*;

// The platform's paper numbers without their common prefix, in code order.
// The Japanese sizes keep their short names (POSTCARD, KAKU2, CHOU3, YOU4).
inline constexpr NameCodeEntry PaperNames[] = {
    {"LETTER", 1},
    {"LETTERSMALL", 2},
    {"TABLOID", 3},
    {"LEDGER", 4},
    {"LEGAL", 5},
    {"STATEMENT", 6},
    {"EXECUTIVE", 7},
    {"A3", 8},
    {"A4", 9},
    {"A4SMALL", 10},
    {"A5", 11},
    {"B4", 12},
    {"B5", 13},
    {"FOLIO", 14},
    {"QUARTO", 15},
    {"10X14", 16},
    {"11X17", 17},
    {"NOTE", 18},
    {"ENV_9", 19},
    {"ENV_10", 20},
    {"ENV_11", 21},
    {"ENV_12", 22},
    {"ENV_14", 23},
    {"CSHEET", 24},
    {"DSHEET", 25},
    {"ESHEET", 26},
    {"ENV_DL", 27},
    {"ENV_C5", 28},
    {"ENV_C3", 29},
    {"ENV_C4", 30},
    {"ENV_C6", 31},
    {"ENV_C65", 32},
    {"ENV_B4", 33},
    {"ENV_B5", 34},
    {"ENV_B6", 35},
    {"ENV_ITALY", 36},
    {"ENV_MONARCH", 37},
    {"ENV_PERSONAL", 38},
    {"FANFOLD_US", 39},
    {"FANFOLD_STD_GERMAN", 40},
    {"FANFOLD_LGL_GERMAN", 41},
    {"ISO_B4", 42},
    {"POSTCARD", 43},
    {"9X11", 44},
    {"10X11", 45},
    {"15X11", 46},
    {"ENV_INVITE", 47},
    {"RESERVED_48", 48},
    {"RESERVED_49", 49},
    {"LETTER_EXTRA", 50},
    {"LEGAL_EXTRA", 51},
    {"TABLOID_EXTRA", 52},
    {"A4_EXTRA", 53},
    {"LETTER_TRANSVERSE", 54},
    {"A4_TRANSVERSE", 55},
    {"LETTER_EXTRA_TRANSVERSE", 56},
    {"A_PLUS", 57},
    {"B_PLUS", 58},
    {"LETTER_PLUS", 59},
    {"A4_PLUS", 60},
    {"A5_TRANSVERSE", 61},
    {"B5_TRANSVERSE", 62},
    {"A3_EXTRA", 63},
    {"A5_EXTRA", 64},
    {"B5_EXTRA", 65},
    {"A2", 66},
    {"A3_TRANSVERSE", 67},
    {"A3_EXTRA_TRANSVERSE", 68},
    {"DBL_POSTCARD", 69},
    {"A6", 70},
    {"KAKU2", 71},
    {"KAKU3", 72},
    {"CHOU3", 73},
    {"CHOU4", 74},
    {"LETTER_ROTATED", 75},
    {"A3_ROTATED", 76},
    {"A4_ROTATED", 77},
    {"A5_ROTATED", 78},
    {"B4_JIS_ROTATED", 79},
    {"B5_JIS_ROTATED", 80},
    {"POSTCARD_ROTATED", 81},
    {"DBL_POSTCARD_ROTATED", 82},
    {"A6_ROTATED", 83},
    {"KAKU2_ROTATED", 84},
    {"KAKU3_ROTATED", 85},
    {"CHOU3_ROTATED", 86},
    {"CHOU4_ROTATED", 87},
    {"B6_JIS", 88},
    {"B6_JIS_ROTATED", 89},
    {"12X11", 90},
    {"YOU4", 91},
    {"YOU4_ROTATED", 92},
    {"P16K", 93},
    {"P32K", 94},
    {"P32KBIG", 95},
    {"PENV_1", 96},
    {"PENV_2", 97},
    {"PENV_3", 98},
    {"PENV_4", 99},
    {"PENV_5", 100},
    {"PENV_6", 101},
    {"PENV_7", 102},
    {"PENV_8", 103},
    {"PENV_9", 104},
    {"PENV_10", 105},
    {"P16K_ROTATED", 106},
    {"P32K_ROTATED", 107},
    {"P32KBIG_ROTATED", 108},
    {"PENV_1_ROTATED", 109},
    {"PENV_2_ROTATED", 110},
    {"PENV_3_ROTATED", 111},
    {"PENV_4_ROTATED", 112},
    {"PENV_5_ROTATED", 113},
    {"PENV_6_ROTATED", 114},
    {"PENV_7_ROTATED", 115},
    {"PENV_8_ROTATED", 116},
    {"PENV_9_ROTATED", 117},
    {"PENV_10_ROTATED", 118},
    {"USER", 256},
    {nullptr, -1},
};

// Paper sources. UPPER and ONLYONE share the code 1; UPPER comes first, so
// the code 1 reads back as UPPER.
inline constexpr NameCodeEntry BinNames[] = {
    {"UPPER", 1},     {"ONLYONE", 1},        {"LOWER", 2},     {"MIDDLE", 3},      {"MANUAL", 4},
    {"ENVELOPE", 5},  {"ENVMANUAL", 6},      {"AUTO", 7},      {"TRACTOR", 8},     {"SMALLFMT", 9},
    {"LARGEFMT", 10}, {"LARGECAPACITY", 11}, {"CASSETTE", 14}, {"FORMSOURCE", 15}, {nullptr, -1},
};

inline constexpr NameCodeEntry OrientationNames[] = {
    {"PORT", 1},
    {"LAND", 2},
    {nullptr, -1},
};

// Looks `name` up, ignoring the case of ASCII letters. Found: `code` takes
// the row's code and the result is the name's length. Not found: -1, and
// `code` is left as it was.
int FindNameCode(std::string_view name, NameCodeTable table, int16_t& code);

// The name of the first row with `code`, or the code in decimal when no row
// has it. The end row is never matched.
std::string CodeToName(int16_t code, NameCodeTable table);

}  // namespace lanvex
