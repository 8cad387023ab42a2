#include <gtest/gtest.h>

#include <cstring>

#include "editor/view/PrintJob.h"
#include "tests/support/TempDir.h"

namespace {

using editor::IniLookup;
using editor::IniReadCallback;

TEST(StripLeadingBlank, RemovesOneBlankOnly) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{" abc", "abc"}, {"abc", "abc"}, {"  abc", " abc"}, {" ", ""}, {"", ""}};
    for (const Case& c : cases) {
        char buf[16];
        std::strcpy(buf, c.in);
        editor::StripLeadingBlank(buf);
        EXPECT_STREQ(buf, c.out) << "'" << c.in << "'";
    }
}

TEST(IniReader, LookupRules) {
    struct Case {
        const char* file;
        int result;
        const char* value;  // nullptr: out untouched
    } cases[] = {
        {"[S]\r\nK = v\r\n", 1, "v"},
        {"[T]\r\nK=x\r\n[S]\r\nK=v\r\n", 1, "v"},
        {"[S]\r\nKX=v\r\nK=w\r\n", 1, "w"},        // a longer key is passed over
        {"[S]\r\nK v\r\nK=w\r\n", 0, nullptr},     // no "=": the search ends
        {"[S]\r\nK=ab+\r\ncd\r\n", 4, "abcd"},     // continuation
        {"[S]\r\nK=a+\r\nb+\r\nc\r\n", 3, "abc"},  // a chain of them
        {"[S]\r\n[U]\r\nK=v\r\n", 1, "v"},         // a later section does not end it
        {"[S]\r\nK=\r\n", 0, ""},                  // empty value
        {"[S]\nK=v\n", 2, "v\n"},                  // a bare line feed stays
        {"[S]\r\nK=v w \r\n", 4, "v w "},          // trailing blanks stay
        {"[S]\r\nK=a=b\r\n", 3, "a=b"},            // after the first "="
        {"[S]\r\n K=v\r\n", 1, "v"},               // one leading blank dropped
        {"[S]\r\n  K=v\r\n", 0, nullptr},          // two are not
        {"  x[S]y\r\nK=v\r\n", 1, "v"},            // header anywhere in the line
        {"[s]\r\nK=v\r\n", 0, nullptr},            // case counts
        {"K=v\r\n[S]\r\n", 0, nullptr},            // only after the section
        {"[S]\r\nK\tv=1\r\n", 1, "1"},             // tab after the key
        {"", 0, nullptr},
    };
    for (const Case& c : cases) {
        char out[32];
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(IniLookup(c.file, "S", "K", out, sizeof out), c.result) << c.file;
        if (c.value) {
            EXPECT_STREQ(out, c.value) << c.file;
        } else {
            EXPECT_EQ(out[0], '#') << c.file;
        }
    }
}

TEST(IniReader, NeverWritesOrReadsPastItsBuffers) {
    // A value longer than the buffer is cut, on a character boundary.
    char out[8];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(IniLookup("[S]\r\nK=abcdef\r\n", "S", "K", out, 4), 3);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(out[4], '#');
    // One that fits arrives whole, though its blank and line end do not.
    EXPECT_EQ(IniLookup("[S]\r\nK = abc\r\n", "S", "K", out, 4), 3);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(IniLookup("[S]\r\nK=ab\x8A\x4F\r\n", "S", "K", out, 4), 2);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(IniLookup("[S]\r\nK=v\r\n", "S", "K", out, 0), 0);
    EXPECT_EQ(IniLookup("[S]\r\nK=v\r\n", "S", "K", nullptr, 8), 0);

    // A chain of continuations longer than the line buffer stops growing.
    std::string file = "[S]\r\nK=";
    for (int i = 0; i < 20; ++i) {
        file += std::string(200, 'a') + "+\r\n";
    }
    file += "end\r\n";
    std::vector<char> big(4096, '#');
    int n = IniLookup(file, "S", "K", big.data(), static_cast<int>(big.size()));
    EXPECT_GT(n, 200);
    EXPECT_LT(n, 1024);

    // A physical line longer than 255 bytes arrives in pieces, and each piece
    // counts as a line of its own.
    std::string longLine = "[S]\r\n" + std::string(255, 'x') + "K=v\r\n";
    EXPECT_EQ(IniLookup(longLine, "S", "K", out, 8), 1);
    std::string header = std::string(300, 'h');
    EXPECT_EQ(IniLookup("[S]\r\nK=v\r\n", header.c_str(), "K", out, 8), 0);
}

TEST(IniReader, CallbackReadsTheFileAtTheIniPath) {
    kit_test::TempDir dir;
    editor::g_szIniPath = dir.File("VELTRO.INI");
    char out[16] = {};
    EXPECT_EQ(IniReadCallback(0, "S", "K", out, sizeof out), -2);
    kit_test::WriteFile(editor::g_szIniPath, "[Other]\r\nK=1\r\n");
    EXPECT_EQ(IniReadCallback(0, "S", "K", out, sizeof out), 0);
    kit_test::WriteFile(editor::g_szIniPath, "[S]\r\nK = v\r\n");
    EXPECT_EQ(IniReadCallback(0, "S", "K", out, sizeof out), 1);
    EXPECT_STREQ(out, "v");
    editor::g_szIniPath.clear();
}

}  // namespace

namespace {

TEST(IniReader, RandomFilesStayInsideExactSizeBuffers) {
    // Texts built from the pieces the reader reacts to, read into buffers
    // of exactly outSize bytes on the heap: the sanitizer reports any byte
    // touched outside them.
    const std::string longRun(300, 'a');
    const char* pieces[] = {"[S]", "[T]",      "K",    "KX", "=",
                            " ",   "+",        "\r\n", "\n", "\r",
                            "v",   "\x8A\x4F", "\x8A", "\t", longRun.c_str()};
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string file;
        int count = static_cast<int>(next() % 40);
        for (int i = 0; i < count; ++i) {
            file += pieces[next() % std::size(pieces)];
        }
        int outSize = static_cast<int>(next() % 12);
        auto out = std::make_unique<char[]>(static_cast<std::size_t>(std::max(outSize, 1)));
        int n = editor::IniLookup(file, "S", "K", outSize ? out.get() : nullptr, outSize);
        ASSERT_GE(n, 0);
        if (outSize > 0) {
            ASSERT_LT(n, outSize) << file;
        }
    }
}

}  // namespace
