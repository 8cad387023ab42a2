/*
 * Formats character codes as text and parses typed hexadecimal; CodeText takes a code from the
 * table and converts it before formatting.
 */
#include "editor/view/CodeSystems.h"

#include <cstdio>

namespace editor {
namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 0;
}

}  // namespace

void CodeToHex(std::uint16_t value, char out[5]) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = 0; i < 4; ++i) {
        // Shifts of 12, 8, 4 and 0 put the highest digit first.
        out[i] = kDigits[(value >> (12 - 4 * i)) & 0xF];
    }
    out[4] = '\0';
}

int HexToCode(const char* text) {
    int value = 0;
    bool ended = text == nullptr;
    for (int i = 0; i < 4; ++i) {
        if (!ended && text[i] == '\0') {
            ended = true;
        }
        // Missing positions still multiply by 16, so "8A" gives 0x8A00, not 0x8A.
        value = value * 16 + (ended ? 0 : HexDigitValue(text[i]));
    }
    return value;
}

std::string CodeText(int n, int dispCode, const std::uint16_t* codeTable, std::uint16_t lastCode) {
    // lastCode is an index, not a count, so n equal to it is looked up.
    if (n < 0 || n > lastCode) {
        return "****";
    }
    std::uint16_t sjis = codeTable[n];
    char text[8];
    if (dispCode == kDispSjis) {
        CodeToHex(sjis, text);
    } else if (dispCode == kDispJis) {
        CodeToHex(SjisToJis(sjis), text);
    } else {
        // The 16-bit cast limits the number to five digits, which fit text. SJIS 0x889F becomes
        // JIS 0x3021 and prints 1601.
        std::snprintf(
            text, sizeof text, "%u",
            static_cast<unsigned>(static_cast<std::uint16_t>(JisToKuten(SjisToJis(sjis)))));
    }
    return text;
}

}  // namespace editor
