#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

using platform::Cp932Cut;
using platform::Cp932FitLength;
using platform::Cp932ToUtf8;
using platform::Utf8ToCp932;

TEST(CodePage, RoundTripsJapaneseIncludingHalfWidthKana) {
    // "ﾌｧｲﾙ" is half-width katakana: one byte each in CP932.
    EXPECT_EQ(Utf8ToCp932("ﾌｧｲﾙ"), "\xCC\xA7\xB2\xD9");
    EXPECT_EQ(Utf8ToCp932("外字"), "\x8A\x4F\x8E\x9A");
    for (const char* text : {"データの誤りです。", "ＭＳ 明朝", "A/B 1", "～－"}) {
        EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932(text)), text) << text;
    }
}

TEST(CodePage, Cp932DiffersFromPlainShiftJis) {
    // U+FF0D, the full-width hyphen-minus, is 817C in CP932; plain Shift-JIS
    // has no mapping for it.
    EXPECT_EQ(Utf8ToCp932("－"), "\x81\x7C");
}

TEST(CodePage, UnconvertibleTextIsReplacedNotDropped) {
    EXPECT_EQ(Utf8ToCp932("a\xF0\x9F\x98\x80"
                          "b"),
              "a?b");
    EXPECT_EQ(Cp932ToUtf8("a\x80"
                          "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(Cp932ToUtf8("a\x8A"), "a\xEF\xBF\xBD");  // lead byte at the end
}

TEST(CodePage, BadInputTakesNothingAfterItWithIt) {
    // Bytes that are not UTF-8 (a Latin-1 file, a cut character) become one
    // "?" each run; the characters after them stay. (Octal escapes end after
    // three digits, so a letter may follow them.)
    EXPECT_EQ(Utf8ToCp932("\377abc"), "?abc");
    EXPECT_EQ(Utf8ToCp932("caf\351 au lait"), "caf? au lait");
    EXPECT_EQ(Utf8ToCp932("\343\201a"), "?a");
    EXPECT_EQ(Utf8ToCp932("\303(x"), "?(x");
    EXPECT_EQ(Utf8ToCp932("\343\201"), "?");
    // A lead byte without a trail byte after it stands alone.
    EXPECT_EQ(Cp932ToUtf8("\201\na"), "\xEF\xBF\xBD\na");
}

TEST(CodePage, EachConversionStartsAfreshAndAsciiIsTheSameBytes) {
    // A conversion that stopped inside a character leaves nothing behind
    // for the next one.
    EXPECT_EQ(Utf8ToCp932("\343\201"), "?");
    EXPECT_EQ(Utf8ToCp932("\201\202外"), "??\x8A\x4F");
    EXPECT_EQ(Cp932ToUtf8("a\x8A"), "a\xEF\xBF\xBD");
    EXPECT_EQ(Cp932ToUtf8("\x4F\x8A\x4F"), "O外");
    // Backslash and tilde included: CP932 holds them as ASCII does.
    std::string ascii;
    for (int b = 0; b < 0x80; ++b) {
        ascii += static_cast<char>(b);
    }
    EXPECT_EQ(Utf8ToCp932(ascii), ascii);
    EXPECT_EQ(Cp932ToUtf8(ascii), ascii);
}

TEST(CodePage, CutNeverSplitsADoubleByteCharacter) {
    const std::string text = Utf8ToCp932("A外字B");  // A, 2, 2, B = 6 bytes
    struct Case {
        std::size_t max;
        std::size_t fit;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 5}, {6, 6}, {99, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(Cp932FitLength(text, c.max), c.fit) << c.max;
    }
    EXPECT_EQ(Cp932Cut(text, 4), Utf8ToCp932("A外"));
    // A lone lead byte at the end is not a whole character.
    EXPECT_EQ(Cp932FitLength("A\x8A", 5), 1u);
}

}  // namespace
