/*
 * Feeds switch strings to ParseSwitches with kSwitchTable and checks what comes back: the result
 * code, the error numbers shown in boxes, and the values left in the plugin block, InfoMode and
 * InfoFileName. That state outlives a parse, so the tables reset whatever could let a leftover
 * pass for a result. The two SwitchScanner tests call HasQuietSwitch and ScanNumber directly and
 * check the switch table row by row. A final run of pseudo-random strings checks the limits on
 * results, counts and buffers.
 */
#include "plugin/SwitchString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/plugin/PluginTestSupport.h"

namespace {

using namespace lanvex;
using lanvex_test::ReportedErrors;

class SwitchStringTest : public ::testing::Test, public lanvex_test::PluginTest {
protected:
    // Resets nothing itself: a caller that checks block values or boxes must prepare them first.
    int Parse(const std::string& text) { return ParseSwitches(text.c_str(), kSwitchTable, "-1"); }
};

// n codes "1,2,...,n".
std::string Codes(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
        // The comma goes before each number but the first, so the list has no trailing comma; a
        // case that needs one adds it.
        s += (i > 1 ? "," : "") + std::to_string(i);
    }
    return s;
}

// The expected failures come in two forms: a malformed or unknown switch returns its kParse code
// and shows no box, while a refused value returns -1 and shows exactly one error number.
TEST_F(SwitchStringTest, ErrorsByTable) {
    struct Case {
        std::string text;
        int result;
        std::vector<int> errors;
    };
    // Several rows sit just past a limit whose last good value is in a later table: /F takes 40
    // but not 41, /O takes 32 codes, and a name may have 287 characters but not 288, quoted or
    // not. A comma after the 32nd code already counts as one code too many, hence error 14 and not
    // 13.
    const Case cases[] = {
        {"", 0, {}},
        {"no switches, only text", 0, {}},
        {"/F20", kParseMissingEquals, {}},
        {"/Z=1", kParseUnknownSwitch, {}},
        {"/F=10 /", kParseUnknownSwitch, {}},
        {"/F=41", -1, {2}},
        {"/F=", -1, {2}},
        {"/F=20x", -1, {2}},
        {"/F=99 /Z=1", -1, {2}},  // the first failing switch ends the scan
        {"/D=H", -1, {1}},
        {"/D=X", -1, {1}},
        {"/D=H5", -1, {1}},
        {"/D=H43", -1, {1}},
        {"/E=13", -1, {3}},
        {"/E=12A", -1, {3}},
        {"/E=\x82\xA0", -1, {3}},  // a Shift-JIS lead byte
        {"/X=27", -1, {4}},
        {"/H=-1", -1, {5}},
        {"/W=", -1, {6}},
        {"/K=x", -1, {7}},
        {"/T=1y", -1, {8}},
        {"/P=", -1, {9}},
        {"/P= /E=27", -1, {9}},
        {"/P=\rNAME", -1, {9}},
        {"/P=/tmp/info.txt", -1, {9}},  // unquoted, "/" starts a switch
        {"/P=" + std::string(288, 'n'), -1, {9}},
        {"/@=\"" + std::string(288, 'n') + "\"", -1, {9}},
        {"/O=", -1, {13}},
        {"/O=256", -1, {13}},
        {"/O=1,,2", -1, {13}},
        {"/O=$FFFF", -1, {13}},  // wraps to -1: no byte
        {"/O=" + Codes(32) + ",", -1, {14}},
        {"/O=" + Codes(33), -1, {14}},
        {"/U=32:1", -1, {15}},
        {"/U=1:2", -1, {15}},
        {"/U=1", -1, {15}},
        {"/U=:1", -1, {15}},
        {"/U=1:", -1, {15}},
        {"/U=$FFFF:1", -1, {15}},  // a flag number below 0
        {"/U=1:$FFFF", -1, {15}},
        {"/U=0:1,", -1, {15}},
    };
    for (const Case& c : cases) {
        // Without this, errors from earlier rows would be counted again.
        boxes.shown.clear();
        EXPECT_EQ(Parse(c.text), c.result) << c.text;
        EXPECT_EQ(ReportedErrors(boxes), c.errors) << c.text;
    }
}

using Getter = long (*)();
// The unary plus turns the captureless lambda into a plain function pointer, so fields of
// different descriptor types fit one Getter column. The block is read when the getter is called,
// after the parse, not when the table is built.
#define FIELD(f) +[]() -> long { return PluginBlock().Get(ppb::f); }
// Pass a literal index: a local variable would need a capture, and a capturing lambda does not
// convert to Getter.
#define CODE(i) +[]() -> long { return PluginBlock().Get(ppb::OutCode, i); }

TEST_F(SwitchStringTest, ValuesByTable) {
    struct Case {
        std::string text;
        std::vector<std::pair<Getter, long>> fields;
    };
    // Flags are numbered across two words: in "/U=16:1,15:1" flag 16 is bit 0 of the high word and
    // flag 15 is 0x8000 in the low word. Pairs apply in order, so 17:1,17:0 leaves the flag clear.
    // /C also writes flag 1: Y sets it, y clears what /U=1:1 had set. An LF ends the parse, so the
    // /E=30 after it leaves EscapeChar at 0.
    const Case cases[] = {
        {"/f=20", {{FIELD(FormHeightNum), 20}}},
        {"/F=40", {{FIELD(FormHeightNum), 40}}},
        {"/F=20\n/E=30", {{FIELD(FormHeightNum), 20}, {FIELD(EscapeChar), 0}}},
        {"\x82\xA0/F=10 \x82\xA0", {{FIELD(FormHeightNum), 10}}},
        {"/E", {{FIELD(EscapeChar), 27}}},
        {"/E/X=28", {{FIELD(EscapeChar), 27}, {FIELD(FsChar), 28}}},
        {"/E=/X=28", {{FIELD(EscapeChar), 27}, {FIELD(FsChar), 28}}},
        {"/E=$1B", {{FIELD(EscapeChar), 27}}},
        {"/E=A /X=$41", {{FIELD(EscapeChar), 65}, {FIELD(FsChar), 65}}},
        {"/E=$1b/X", {{FIELD(EscapeChar), 27}, {FIELD(FsChar), 28}}},
        {"/D=P", {{FIELD(CharType), 0}, {FIELD(CharPitchNum), 4}, {FIELD(CharSize), 0}}},
        {"/D=H42", {{FIELD(CharType), 1}, {FIELD(CharPitchNum), 4}, {FIELD(CharSize), 2}}},
        {"/D=I3", {{FIELD(CharType), 2}, {FIELD(CharPitchNum), 3}, {FIELD(CharSize), 0}}},
        {"/D=I2x", {{FIELD(CharType), 2}, {FIELD(CharPitchNum), 2}, {FIELD(CharSize), 0}}},
        {"/C=Y", {{FIELD(EscCommand), 1}, {FIELD(UserFlagLow), 0x0002}}},
        {"/U=1:1 /C=y", {{FIELD(EscCommand), 0}, {FIELD(UserFlagLow), 0}}},
        {"/O=1,2,$FF", {{FIELD(OutCodeCount), 3}, {CODE(0), 1}, {CODE(1), 2}, {CODE(2), 255}}},
        {"/O=" + Codes(32), {{FIELD(OutCodeCount), 32}, {CODE(31), 32}}},
        {"/U=0:1,17:1,17:0",
         {{FIELD(UserFlagLow), 1}, {FIELD(UserFlagHigh), 0}, {FIELD(UserFlagBit0Set), 1}}},
        {"/U=16:1,15:1",
         {{FIELD(UserFlagHigh), 1}, {FIELD(UserFlagLow), 0x8000}, {FIELD(UserFlagBit0Set), 0}}},
        {"/H=36 /W=18 /K=6 /T=30",
         {{FIELD(CharHeightNum), 36},
          {FIELD(CharWidthNum), 18},
          {FIELD(CharPitchNum), 6},
          {FIELD(FormHeightNum), 30}}},
        {"/! /F=12", {{FIELD(FormHeightNum), 12}}},
        {"/P= /E=30 NAME", {{FIELD(EscapeChar), 0}}},  // the passed-over switch is not applied
        // Values longer than a 16-bit count.
        {"/F=" + std::string(40000, '0') + "12", {{FIELD(FormHeightNum), 12}}},
        {"/P= " + std::string(10000, ' ') + "/F=5" + std::string(60000, ' ') + "NAME",
         {{FIELD(FormHeightNum), 20}}},
    };
    for (const Case& c : cases) {
        // Rows that expect an untouched field, such as EscapeChar 0 or height 20, rely on this
        // fresh block.
        PluginBlock() = lanvex_test::UsualBlock();
        boxes.shown.clear();
        EXPECT_EQ(Parse(c.text), 0) << c.text;
        EXPECT_TRUE(boxes.shown.empty()) << c.text;
        for (const auto& [get, value] : c.fields) {
            EXPECT_EQ(get(), value) << c.text;
        }
    }
}

// /P gives mode 1 and /@ gives mode 2; when both occur, the later one supplies both name and mode.
// Quotes are dropped wherever they stand, and they let "/" be part of the name.
TEST_F(SwitchStringTest, InformationFileNames) {
    struct Case {
        std::string text;
        std::string name;
        int mode;
    };
    const Case cases[] = {
        {"/P=C:\\INFO.TXT", "C:\\INFO.TXT", 1},
        {"/P=\"A B.TXT\"", "A B.TXT", 1},
        {"/P=\"A  B.TXT\"", "A ", 1},  // a second blank in a row ends the name
        {"/@=\"/tmp/info.txt\" /F=5", "/tmp/info.txt", 2},
        {"/P=a\"b/c\"d", "ab/cd", 1},
        // Without its closing quote a name ends at "/", blank and all.
        {"/P=\"n_g /F=9", "n_g ", 1},
        {"/P=\"n_g/F=9", "n_g", 1},
        {"/P=/tmp/x.txt ok.txt", "ok.txt", 1},
        {"/P= /E=27 NAME", "NAME", 1},
        {"/P=A /@=B", "B", 2},
        {"/P=\x83\x65\x83\x58\x83\x67.TXT", "\x83\x65\x83\x58\x83\x67.TXT", 1},
        {"/P=" + std::string(287, 'n'), std::string(287, 'n'), 1},
    };
    for (const Case& c : cases) {
        // Zero is a mode that no row expects, so a parse that leaves it alone fails. InfoFileName
        // needs no clearing because every row expects a different name.
        InfoMode = 0;
        EXPECT_EQ(Parse(c.text), 0) << c.text;
        EXPECT_EQ(std::string(InfoFileName), c.name) << c.text;
        EXPECT_EQ(InfoMode, c.mode) << c.text;
    }
    // The switches after an unclosed name apply.
    PluginBlock() = lanvex_test::UsualBlock();
    // Rows above already parsed /F=9, so only the fresh block proves that this call set the
    // height.
    EXPECT_EQ(Parse("/P=\"n_g /F=9 /E=$41"), 0);
    EXPECT_EQ(PluginBlock().Get(ppb::FormHeightNum), 9);
    EXPECT_EQ(PluginBlock().Get(ppb::EscapeChar), 0x41);
}

// These switches set a numerator, and the size is that number over a denominator already in the
// block. With 1 as numerator, -1 gives a negative size and 0 gives none; /H and /W share
// CharHeightDen.
TEST_F(SwitchStringTest, SizeSwitchRefusesNegativeOrUndefinedSizes) {
    struct Case {
        const char* text;
        BlockNumber<int16_t> denominator;
        int error;
    };
    const Case cases[] = {
        {"/H=1", ppb::CharHeightDen, 5},
        {"/W=1", ppb::CharHeightDen, 6},
        {"/K=1", ppb::CharPitchDen, 7},
        {"/T=1", ppb::FormHeightDen, 8},
    };
    for (const Case& c : cases) {
        for (int16_t den : {int16_t{-1}, int16_t{0}}) {
            PluginBlock() = lanvex_test::UsualBlock();
            PluginBlock().Set(c.denominator, den);
            boxes.shown.clear();
            EXPECT_EQ(Parse(c.text), -1) << c.text << " over " << den;
            EXPECT_EQ(ReportedErrors(boxes), std::vector<int>{c.error}) << c.text;
        }
        // A zero numerator has size 0 over a negative denominator: allowed.
        PluginBlock().Set(c.denominator, -1);
        // Keeps the first three characters and appends a zero, so "/H=1" becomes "/H=0".
        std::string zero = std::string(c.text, 3) + "0";
        EXPECT_EQ(Parse(zero), 0) << zero;
    }
}

TEST(SwitchScanner, QuietSwitchAndNumbers) {
    EXPECT_EQ(HasQuietSwitch("/F=20\n/!"), 1);  // an LF does not stop the search
    EXPECT_EQ(HasQuietSwitch("/F=20\r/!"), 0);
    // The mark must directly follow a slash to count.
    EXPECT_EQ(HasQuietSwitch("!/ /"), 0);

    struct Case {
        const char* text;
        int result;
        int16_t value;
    };
    // The result is the number of characters read, without the delimiter, or -1. Values wrap to 16
    // bits: 32768 becomes -32768. On failure the value still receives the digits read so far, 12
    // for "12A" and 0 for "x".
    const Case cases[] = {
        {"12,", 2, 12}, {"$ff/", 3, 255}, {"$FFFF", 5, -1}, {"32768", 5, -32768},
        {"7\r", 1, 7},  {"12A", -1, 12},  {"$", -1, 0},     {"x", -1, 0},
    };
    for (const Case& c : cases) {
        int cls = 0;
        // No row expects 99, so a scan that leaves the value unwritten shows up.
        int16_t value = 99;
        EXPECT_EQ(ScanNumber(c.text, cls, value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // "x" and "12A" both return -1; the class tells a missing number from one followed by a bad
    // character.
    int cls = 0;
    int16_t v = 0;
    ScanNumber("x", cls, v);
    EXPECT_EQ(cls, kClassNoNumber);
    ScanNumber("1x", cls, v);
    EXPECT_EQ(cls, kClassInvalid);
}

TEST(SwitchScanner, TableRowsReachTheirHandlers) {
    const std::string letters = "!DFEXHWKTCP@OU";
    // Must stop the test on a mismatch, since the loop indexes letters by the table's own count.
    ASSERT_EQ(kSwitchTable.count, 14);
    for (int i = 0; i < kSwitchTable.count; ++i) {
        EXPECT_EQ(kSwitchTable.rows[i].letter, letters[i]);
        EXPECT_NE(kSwitchTable.rows[i].handler, nullptr);
        const char kind = kSwitchTable.rows[i].kind;
        // Kind '0' is the bare "!", '2' marks E and X, which work with or without "=", and '1'
        // marks the rest, such as F, where "/F20" is a missing equals sign.
        EXPECT_EQ(kind, i == 0 ? '0' : (i == 3 || i == 4) ? '2' : '1') << letters[i];
    }
    // The closing row lies just past count and is not included in it.
    EXPECT_EQ(kSwitchTable.rows[14].letter, 0);
    EXPECT_EQ(kSwitchTable.rows[14].handler, nullptr);
}

}  // namespace

namespace {

// Random strings over the switch alphabet, each in a buffer of exactly its
// length, so that a read past the terminator shows under AddressSanitizer.
TEST_F(SwitchStringTest, RandomStringsStayInsideTheirBuffers) {
    static constexpr char kAlphabet[] =
        "/!DFEXHWKTCP@OUdfex=$0123456789ABCDEFabcdef,: \"\r\n\x82\xA0xyz";
    // The fixed seed makes a failing string come up again on every run. Unsigned arithmetic wraps
    // by definition, and the upper bits are used because the low bits of such a generator repeat
    // quickly.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int n = 0; n < 20000; ++n) {
        const std::size_t length = next() % 40;
        // The extra element stays '\0' as the terminator; lengths run from 0 to 39.
        std::vector<char> text(length + 1, '\0');
        for (std::size_t i = 0; i < length; ++i) {
            // Subtracting 1 leaves out the array's own terminator, so no string ends early.
            text[i] = kAlphabet[next() % (sizeof kAlphabet - 1)];
        }
        PluginBlock() = lanvex_test::UsualBlock();
        const int r = ParseSwitches(text.data(), kSwitchTable, "-1");
        ASSERT_GE(r, -3) << text.data();
        ASSERT_LE(r, 0) << text.data();
        ASSERT_LE(PluginBlock().Get(ppb::OutCodeCount), 32) << text.data();
        // Holds after refused strings too: the name buffer must stay terminated within its size.
        ASSERT_NE(std::memchr(InfoFileName, '\0', kInfoFileNameSize), nullptr);
        // The result does not matter here; the call is made so that its reads are checked as well.
        HasQuietSwitch(text.data());
    }
}

}  // namespace
