#include "plugin/SwitchString.h"

#include "plugin/ErrorReporter.h"
#include "plugin/PluginState.h"

namespace lanvex {
namespace {

constexpr uint8_t kDefaultEscape = 27;
constexpr uint8_t kDefaultFs = 28;
constexpr int kMaxOutCodes = 32;
constexpr int16_t kMaxFormHeight = 40;

int Fail(int error, const char* modeText) {
    ReportError(error, modeText);
    return -1;
}

int HandleQuietSwitch(const char*, const char*) {
    // Quiet mode was decided before the scan, from the whole string.
    return 0;
}

int HandleCharSpecSwitch(const char* value, const char* modeText) {
    int16_t type = 0;
    int16_t pitch = 0;
    uint8_t size = 0;
    int r = ParseCharSpec(value, type, pitch, size);
    if (r < 0) {
        return Fail(1, modeText);
    }
    PrintParameterBlock& b = PluginBlock();
    b.Set(ppb::CharType, type);
    b.Set(ppb::CharPitchNum, pitch);
    b.Set(ppb::CharSize, size);
    return r;
}

int HandleFormHeightSwitch(const char* value, const char* modeText) {
    int16_t n = 0;
    int r = ScanSwitchNumber(value, n);
    if (r < 0 || n < 0 || n > kMaxFormHeight) {
        return Fail(2, modeText);
    }
    PluginBlock().Set(ppb::FormHeightNum, n);
    return r;
}

int HandleCharCode(const char* value, const char* modeText, BlockNumber<uint8_t> field,
                   uint8_t defaultCharacter, int error) {
    uint8_t c = 0;
    int r = ParseCharCode(value, c, defaultCharacter);
    if (r < 0) {
        return Fail(error, modeText);
    }
    PluginBlock().Set(field, c);
    return r;
}

int HandleEscapeCharSwitch(const char* value, const char* modeText) {
    return HandleCharCode(value, modeText, ppb::EscapeChar, kDefaultEscape, 3);
}

int HandleFsCharSwitch(const char* value, const char* modeText) {
    return HandleCharCode(value, modeText, ppb::FsChar, kDefaultFs, 4);
}

// The size switches refuse a numerator whose size in logical units,
// numerator * UnitScale / denominator, would be negative. A zero
// denominator gives no size at all and is refused too.
int HandleSizeSwitch(const char* value, const char* modeText, BlockNumber<int16_t> numerator,
                     BlockNumber<int16_t> denominator, int error) {
    int16_t n = 0;
    int r = ScanSwitchNumber(value, n);
    if (r < 0) {
        return Fail(error, modeText);
    }
    PrintParameterBlock& b = PluginBlock();
    const int32_t den = b.Get(denominator);
    if (den == 0) {
        return Fail(error, modeText);
    }
    const int32_t logical = int32_t{n} * int32_t{b.Get(ppb::UnitScale)} / den;
    if (logical < 0) {
        return Fail(error, modeText);
    }
    b.Set(numerator, n);
    return r;
}

int HandleCharHeightSwitch(const char* value, const char* modeText) {
    return HandleSizeSwitch(value, modeText, ppb::CharHeightNum, ppb::CharHeightDen, 5);
}

int HandleCharWidthSwitch(const char* value, const char* modeText) {
    return HandleSizeSwitch(value, modeText, ppb::CharWidthNum, ppb::CharHeightDen, 6);
}

int HandleExtPitchSwitch(const char* value, const char* modeText) {
    return HandleSizeSwitch(value, modeText, ppb::CharPitchNum, ppb::CharPitchDen, 7);
}

int HandleExtFormHeightSwitch(const char* value, const char* modeText) {
    return HandleSizeSwitch(value, modeText, ppb::FormHeightNum, ppb::FormHeightDen, 8);
}

int HandleEscCommandSwitch(const char* value, const char*) {
    PrintParameterBlock& b = PluginBlock();
    uint16_t flags = b.Get(ppb::UserFlagLow);
    // Only an upper-case Y switches the common commands on.
    if (value[0] == 'Y') {
        b.Set(ppb::EscCommand, 1);
        flags |= 0x0002;
    } else {
        b.Set(ppb::EscCommand, 0);
        flags &= static_cast<uint16_t>(~0x0002);
    }
    b.Set(ppb::UserFlagLow, flags);
    return 0;
}

int HandleInfoFileSwitch(const char* value, const char* modeText, int16_t mode) {
    char name[kInfoFileNameSize];
    int r = ParseFileName(value, 1, name, sizeof name);
    if (r < 0) {
        return Fail(9, modeText);
    }
    for (std::size_t i = 0; i < kInfoFileNameSize; ++i) {
        InfoFileName[i] = name[i];
        if (name[i] == '\0') {
            break;
        }
    }
    InfoMode = mode;
    return r;
}

int HandleInfoSwitch(const char* value, const char* modeText) {
    return HandleInfoFileSwitch(value, modeText, 1);
}

int HandleFullInfoSwitch(const char* value, const char* modeText) {
    return HandleInfoFileSwitch(value, modeText, 2);
}

int HandleOutCodeSwitch(const char* value, const char* modeText) {
    PrintParameterBlock& b = PluginBlock();
    uint8_t count = 0;
    b.Set(ppb::OutCodeCount, count);
    int i = 0;
    for (;;) {
        int cls = 0;
        int16_t code = 0;
        int r = ScanNumber(value + i, cls, code);
        // A code is a byte: a number that wrapped below zero is no code either.
        if (r < 0 || code < 0 || code > 255) {
            return Fail(13, modeText);
        }
        b.Set(ppb::OutCode, count, static_cast<uint8_t>(code));
        ++count;
        b.Set(ppb::OutCodeCount, count);
        i += r;
        if (value[i] != ',') {
            return i - 1;
        }
        ++i;
        if (count == kMaxOutCodes) {
            return Fail(14, modeText);
        }
    }
}

int HandleUserFlagSwitch(const char* value, const char* modeText) {
    PrintParameterBlock& b = PluginBlock();
    int i = 0;
    for (;;) {
        int cls = 0;
        int16_t flag = 0;
        int r = ScanNumber(value + i, cls, flag);
        // Flags 0 to 31 exist; a number that wrapped below zero names none.
        if (r < 0 || flag < 0 || flag / 16 >= 2) {
            return Fail(15, modeText);
        }
        if (flag == 0) {
            b.Set(ppb::UserFlagBit0Set, 1);
        }
        i += r;
        if (value[i] != ':') {
            return Fail(15, modeText);
        }
        ++i;
        int16_t on = 0;
        r = ScanNumber(value + i, cls, on);
        if (r < 0 || on < 0 || on >= 2) {
            return Fail(15, modeText);
        }
        const BlockNumber<uint16_t> word = flag < 16 ? ppb::UserFlagLow : ppb::UserFlagHigh;
        const uint16_t bit = static_cast<uint16_t>(1u << (flag % 16));
        uint16_t bits = b.Get(word);
        bits = on ? static_cast<uint16_t>(bits | bit) : static_cast<uint16_t>(bits & ~bit);
        b.Set(word, bits);
        i += r;
        if (value[i] != ',') {
            return i - 1;
        }
        ++i;
    }
}

}  // namespace

constexpr SwitchEntry SwitchRows[15] = {
    {'!', '0', HandleQuietSwitch},
    {'D', '1', HandleCharSpecSwitch},
    {'F', '1', HandleFormHeightSwitch},
    {'E', '2', HandleEscapeCharSwitch},
    {'X', '2', HandleFsCharSwitch},
    {'H', '1', HandleCharHeightSwitch},
    {'W', '1', HandleCharWidthSwitch},
    {'K', '1', HandleExtPitchSwitch},
    {'T', '1', HandleExtFormHeightSwitch},
    {'C', '1', HandleEscCommandSwitch},
    {'P', '1', HandleInfoSwitch},
    {'@', '1', HandleFullInfoSwitch},
    {'O', '1', HandleOutCodeSwitch},
    {'U', '1', HandleUserFlagSwitch},
    {0, 0, nullptr},
};

constexpr SwitchTable kSwitchTable{14, SwitchRows};

int ParseSwitches(const char* text, const SwitchTable& table, const char* modeText) {
    const char* p = text;
    for (;;) {
        if (*p == '\r' || *p == '\n' || *p == '\0') {
            return kParseDone;
        }
        if (*p != '/') {
            ++p;
            continue;
        }
        ++p;
        const char letter = UpperAscii(*p);
        const SwitchEntry* row = nullptr;
        for (int i = 0; i < table.count; ++i) {
            if (table.rows[i].letter == letter) {
                row = &table.rows[i];
                break;
            }
        }
        // A "/" at the very end looks up the terminator and finds nothing.
        if (row == nullptr || letter == '\0') {
            return kParseUnknownSwitch;
        }
        ++p;
        if (row->kind == '1' || row->kind == '2') {
            if (*p == '=') {
                ++p;
            } else if (row->kind == '1') {
                return kParseMissingEquals;
            }
        }
        const int r = row->handler(p, modeText);
        if (r < 0) {
            return kParseHandlerFailed;
        }
        // p now stands on the last character consumed, or on the value's first
        // character when none was; the next pass steps over it unless it is
        // a "/" that starts the next switch.
        p += r;
    }
}

int HasQuietSwitch(const char* text) {
    for (const char* p = text; *p != '\r' && *p != '\0'; ++p) {
        if (p[0] == '/' && p[1] == '!') {
            return 1;
        }
    }
    return 0;
}

int ClassifyNumberChar(char c, bool hexadecimal, int& cls) {
    const char u = UpperAscii(c);
    if ((u >= '0' && u <= '9') || (hexadecimal && u >= 'A' && u <= 'F')) {
        cls = kClassDigit;
        return 0;
    }
    if (u == ',') {
        cls = kClassSeparator;
    } else if (u == '\0' || u == ' ' || u == '/' || u == ':') {
        cls = kClassValueEnd;
    } else if (u == '\r' || u == '\n') {
        cls = kClassLineEnd;
    } else {
        cls = kClassInvalid;
    }
    return -1;
}

int ScanNumber(const char* text, int& cls, int16_t& value) {
    value = 0;
    const bool hexadecimal = text[0] == '$';
    int i = hexadecimal ? 1 : 0;
    bool anyDigit = false;
    while (ClassifyNumberChar(text[i], hexadecimal, cls) == 0) {
        const char u = UpperAscii(text[i]);
        const int digit = (u >= 'A') ? u - 'A' + 10 : u - '0';
        // A signed 16-bit number that wraps around, so $FFFF is -1.
        value = static_cast<int16_t>(value * (hexadecimal ? 16 : 10) + digit);
        anyDigit = true;
        ++i;
    }
    if (!anyDigit) {
        cls = kClassNoNumber;
        return -1;
    }
    if (cls == kClassInvalid) {
        return -1;
    }
    return i;
}

int ScanSwitchNumber(const char* text, int16_t& value) {
    int cls = 0;
    int r = ScanNumber(text, cls, value);
    return r < 0 ? -1 : r - 1;
}

int ParseCharSpec(const char* value, int16_t& type, int16_t& pitch, uint8_t& size) {
    pitch = 4;
    size = 0;
    switch (UpperAscii(value[0])) {
        case 'P':
            type = 0;
            return 0;
        case 'H':
            type = 1;
            break;
        case 'I':
            type = 2;
            break;
        default:
            return -1;
    }
    if (value[1] < '0' || value[1] > '4') {
        return -1;
    }
    pitch = static_cast<int16_t>(value[1] - '0');
    if (value[2] >= '0' && value[2] <= '9') {
        if (value[2] > '2') {
            return -1;
        }
        size = static_cast<uint8_t>(value[2] - '0');
        return 2;
    }
    size = 0;
    return 1;
}

int ParseCharCode(const char* value, uint8_t& character, uint8_t defaultCharacter) {
    if (IsValueEnd(value[0])) {
        character = defaultCharacter;
        return 0;
    }
    int cls = 0;
    int16_t code = 0;
    int consumed = ScanNumber(value, cls, code);
    if (consumed < 0) {
        if (cls != kClassNoNumber) {
            return -1;
        }
        // Not a number: the character stands for itself.
        code = static_cast<unsigned char>(value[0]);
        consumed = 1;
    }
    const uint8_t c = static_cast<uint8_t>(code & 0xFF);
    if (IsSjisLeadByte(c) || (c <= 32 && c != defaultCharacter)) {
        return -1;
    }
    character = c;
    return consumed - 1;
}

namespace {

// True when the quote opened just before `text` closes before the quoted
// name would end anyway: at CR, LF, the end of the text or a second blank
// in a row.
bool QuoteCloses(const char* text) {
    for (std::size_t i = 0; text[i] != '"'; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n' || c == '\0' || (c == ' ' && i > 0 && text[i - 1] == ' ')) {
            return false;
        }
    }
    return true;
}

}  // namespace

int ParseFileName(const char* value, int token, char* name, std::size_t nameSize) {
    if (token == 0 || nameSize == 0) {
        return -1;
    }
    // Find the token's first character. A run is a switch ("/" up to the
    // next blank) or a token that is not the one asked for.
    int i = 0;
    int seen = 0;
    bool inRun = false;
    for (;; ++i) {
        const char c = value[i];
        if (c == '\r' || c == '\0') {
            return -1;
        }
        if (c == ' ') {
            inRun = false;
        } else if (!inRun) {
            if (c != '/' && ++seen == token) {
                break;
            }
            inRun = true;
        }
    }
    // Copy the name. A double quote toggles quoting and is not copied; while
    // quoting, one blank at a time belongs to the name: a second blank in a
    // row ends it. So does "/" (paths here are written with it), but only
    // within quotes that close: without its closing quote a name ends at
    // "/", which starts the next switch.
    std::size_t n = 0;
    bool quoting = false;
    bool quotedBlank = false;
    bool closes = false;
    for (;; ++i) {
        const char c = value[i];
        if (c == '"') {
            quoting = !quoting;
            quotedBlank = false;
            closes = quoting && QuoteCloses(value + i + 1);
            continue;
        }
        const bool blank = c == ' ';
        const bool end = quoting ? (c == '\r' || c == '\n' || c == '\0' || (blank && quotedBlank) ||
                                    (c == '/' && !closes))
                                 : IsValueEnd(c);
        if (end) {
            break;
        }
        quotedBlank = quoting && blank;
        if (n + 1 >= nameSize) {
            return -1;  // longer than the name can hold
        }
        name[n++] = c;
    }
    name[n] = '\0';
    return i - 1;
}

}  // namespace lanvex
