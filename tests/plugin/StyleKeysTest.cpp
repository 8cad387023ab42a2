#include "plugin/styles/StyleKeys.h"

#include <gtest/gtest.h>

#include "platform/fakes/MemoryProfileFiles.h"

namespace {

using lanvex::StyleKeyEntry;

constexpr StyleKeyEntry kKeys[] = {
    {"Yes", "Y", "はい", 2},
    {"Height", "18/120", "文字高", 11},
    {"Font", "ＭＳ 明朝", "標準フォント", 33},
    {"TextPrint  ", "N", "テキスト形式有効", 2},
};

TEST(StyleKeys, EmptyValuesTakeTheirDefaultsAndLongOnesAreCut) {
    platform::fakes::MemoryProfileFiles files;
    files.files["s.ini"] =
        "[S]\n"
        "Yes=\n"                      // present but empty: the default
        "Height=1234567890123/120\n"  // cut to 10 bytes
        "Font=\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0"
        "\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0"
        "A\x82\xA0\n"     // 31 bytes, then one more character
        "TextPrint=n\n";  // the key with its two blanks finds this line
    const auto v = lanvex::ReadStyleKeys("s.ini", "S", kKeys);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0], "Y");
    EXPECT_EQ(v[1], "1234567890");
    EXPECT_EQ(v[2].size(), 31u);  // never cut inside a double-byte character
    EXPECT_EQ(v[3], "n");
    EXPECT_EQ(files.loads, 1);  // one read of the file for the whole walk
}

TEST(StyleKeys, AMissingFileOrSectionGivesEveryDefault) {
    platform::fakes::MemoryProfileFiles files;
    files.files["s.ini"] = "[Other]\nYes=N\n";
    for (const char* path : {"s.ini", "missing.ini"}) {
        const auto v = lanvex::ReadStyleKeys(path, "S", kKeys);
        EXPECT_EQ(
            v, (std::vector<std::string>{"Y", "18/120", "\x82\x6C\x82\x72 \x96\xBE\x92\xA9", "N"}))
            << path;
    }
}

TEST(StyleKeys, YesNoRules) {
    EXPECT_TRUE(lanvex::StyleYes("y"));
    EXPECT_TRUE(lanvex::StyleYes("x"));
    EXPECT_TRUE(lanvex::StyleYes(""));
    EXPECT_FALSE(lanvex::StyleYes("n"));
    EXPECT_FALSE(lanvex::StyleYes("No"));
    EXPECT_TRUE(lanvex::StyleUpperY("Yes"));
    EXPECT_FALSE(lanvex::StyleUpperY("yes"));
    EXPECT_FALSE(lanvex::StyleUpperY(""));
}

}  // namespace
