/*
 * Checks the paper, bin and orientation tables and the two lookups over them, from name to code
 * and from code to name. Each table ends in a row with a null name and code -1, which the lookups
 * must treat as the end and not as an entry.
 */
#include "plugin/NameTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace lanvex;

// The result is the length of the matched name, as 5 for "Kaku2", or -1. The whole name has to
// match: "A4X" does not find A4.
TEST(NameTables, FindNameCodeIgnoresCaseAndLeavesCodeWhenNotFound) {
    struct Case {
        const char* name;
        NameCodeTable table;
        int result;
        int16_t code;
    };
    const Case cases[] = {
        {"a4", PaperNames, 2, 9},
        {"Kaku2", PaperNames, 5, 71},
        {"user", PaperNames, 4, 256},
        {"onlyone", BinNames, 7, 1},
        {"CASSETTE", BinNames, 8, 14},
        {"land", OrientationNames, 4, 2},
        {"A4X", PaperNames, -1, 777},
        {"", BinNames, -1, 777},
        {"PORTRAIT", OrientationNames, -1, 777},
    };
    for (const Case& c : cases) {
        // No row expects 777 from a match, so finding it afterwards shows that the code was left
        // alone.
        int16_t code = 777;
        EXPECT_EQ(FindNameCode(c.name, c.table, code), c.result) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }
}

TEST(NameTables, CodeToNameTakesFirstRowOrWritesDecimal) {
    // ONLYONE has code 1 too, but UPPER comes first.
    EXPECT_EQ(CodeToName(1, BinNames), "UPPER");
    EXPECT_EQ(CodeToName(256, PaperNames), "USER");
    EXPECT_EQ(CodeToName(118, PaperNames), "PENV_10_ROTATED");
    EXPECT_EQ(CodeToName(200, PaperNames), "200");
    EXPECT_EQ(CodeToName(12, BinNames), "12");
    for (NameCodeTable t : {PaperNames, BinNames, OrientationNames}) {
        EXPECT_EQ(CodeToName(-1, t), "-1");  // the end row is never matched
    }
    EXPECT_EQ(CodeToName(-32768, OrientationNames), "-32768");
}

TEST(NameTables, TablesHaveTheirRowsAndUniqueNames) {
    auto rows = [](NameCodeTable t) {
        int n = 0;
        std::set<std::string> names;
        for (; t[n].name; ++n) {
            names.insert(t[n].name);
        }
        // A repeated name would make the set smaller than the row count.
        EXPECT_EQ(names.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(t[n].code, -1);
        return n;
    };
    EXPECT_EQ(rows(PaperNames), 119);
    EXPECT_EQ(rows(BinNames), 14);
    EXPECT_EQ(rows(OrientationNames), 2);
    // Paper rows are in code order: 1 to 118, then USER.
    for (int i = 0; i < 118; ++i) {
        EXPECT_EQ(PaperNames[i].code, i + 1);
    }
}

}  // namespace
