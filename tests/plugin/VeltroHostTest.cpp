// End to end: veltro-host loads the stand-in parameter library and the
// plug-in, as the runtime would, and calls procedures by name.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/PrintParameterBlock.h"
#include "tests/plugin/HostRun.h"
#include "tests/support/TempDir.h"

namespace {

using lanvex_test::Host;
using lanvex_test::HostRun;
using lanvex_test::ReadBlock;

// The host takes its arguments in order, so one process saves mode 3 before the change, after it,
// and again after a KORMI_UPR call. Saves print nothing, which is why the output holds just the
// two result lines.
TEST(VeltroHost, SwitchesReachTheParameterLibrary) {
    kit_test::TempDir dir;
    const std::string before = dir.File("before.bin");
    const std::string after = dir.File("after.bin");
    HostRun r = Host({"./liblanvex.so", ":save", "3", before, "KORMI_UPRM",
                      "/F=30 /D=H42 /E=$41 /X /O=1,2,$FF /U=0:0,17:1 /C=Y", "3", ":save", "3",
                      after, "KORMI_UPR", "/F=7", ":save", "3", dir.File("mode3-again.bin")});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "KORMI_UPRM = 1\nKORMI_UPR = 1\n");

    const PrintParameterBlock b0 = ReadBlock(before);
    const PrintParameterBlock b = ReadBlock(after);
    EXPECT_EQ(b.Get(ppb::FormHeightNum), 30);
    // The one switch /D=H42 fills three fields: H gives type 1, then 4 the pitch and 2 the size.
    EXPECT_EQ(b.Get(ppb::CharType), 1);
    EXPECT_EQ(b.Get(ppb::CharPitchNum), 4);
    EXPECT_EQ(b.Get(ppb::CharSize), 2);
    EXPECT_EQ(b.Get(ppb::EscapeChar), 0x41);
    EXPECT_EQ(b.Get(ppb::FsChar), 28);
    EXPECT_EQ(b.Get(ppb::OutCodeCount), 3);
    EXPECT_EQ(b.Bytes(ppb::OutCode.offset, 3), "\x01\x02\xFF");
    EXPECT_EQ(b.Get(ppb::UserFlagLow), 0x0002);  // flag 0 named and cleared, /C sets bit 1
    // Flag 17 from /U lands in the high word as bit 17 - 16 = 1, which is 0x0002.
    EXPECT_EQ(b.Get(ppb::UserFlagHigh), 0x0002);
    EXPECT_EQ(b.Get(ppb::UserFlagBit0Set), 1);
    EXPECT_EQ(b.Get(ppb::EscCommand), 1);
    // Every byte the switches do not name went back as the library gave it.
    PrintParameterBlock expected = b0;
    // Each pair is an offset and a size that the switches may change, 22 bytes in all. Those bytes
    // are copied from the result into the first save, so the comparison below fails on a change
    // anywhere else.
    for (auto [offset, size] : {std::pair<std::size_t, std::size_t>{39, 4},
                                {47, 2},
                                {57, 2},
                                {61, 2},
                                {225, 2},
                                {251, 1},
                                {255, 6},
                                {1043, 3}}) {
        std::memcpy(expected.data() + offset, b.data() + offset, size);
    }
    EXPECT_EQ(b, expected);
    // KORMI_UPR works on mode -1: mode 3 keeps its line feed.
    EXPECT_EQ(ReadBlock(dir.File("mode3-again.bin")).Get(ppb::FormHeightNum), 30);
}

TEST(VeltroHost, WithoutTheParameterLibraryEveryCallIsError11) {
    // Both calls return 0, yet the host still exits with status 0: a refused procedure is not a
    // failed run.
    HostRun r = Host({"--no-kvdef", "liblanvex.so", "KORMI_UPR", "/F=30", "RESET_UPRM", "1"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("KORMI_UPR = 0"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("RESET_UPRM = 0"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("KVDEF32.DLLがロードされていません."), std::string::npos) << r.output;
}

TEST(VeltroHost, OldLibraryVersionRefusesChangesButNotResets) {
    kit_test::ScopedEnv version("KVDEF32_VERSION", " 3.10(32)");
    // The version gate sits in front of the change only, so the same run shows KORMI_UPR refused
    // and RESET_UPRM accepted.
    HostRun r = Host({"liblanvex.so", "KORMI_UPR", "/F=30", "RESET_UPRM", "-1", ":list"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("KORMI_UPR = 0"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("印刷補助モジュールのバージョンが違います."), std::string::npos);
    EXPECT_NE(r.output.find("RESET_UPRM = 1"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("LANVEX: 7 procedures\n  KORMI_UPR 1 A\n  KORMI_UPRM 2 AAL\n"),
              std::string::npos);
}

TEST(VeltroHost, LogOutWritesTheLogFileInTheCurrentFolder) {
    kit_test::TempDir dir;
    kit_test::ScopedEnv logOut("KVDEF32_LOGOUT", "1");
    // The host runs with the temporary folder as its current one, so the plug-in needs an absolute
    // path here.
    const std::string plugin = std::filesystem::current_path().string() + "/liblanvex.so";
    HostRun r = Host({plugin, "KORMI_UPRM", "/Z=1", "7"}, dir.path().string());
    EXPECT_EQ(r.output, "KORMI_UPRM = 0\n");
    int logs = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        ASSERT_EQ(name.rfind("LANVEX.", 0), 0u) << name;
        const std::string line = kit_test::ReadFile(e.path().string());
        // The first 19 bytes are left unchecked. The rest must match to the end of the file, so
        // the log holds exactly one line, closed by CR LF.
        EXPECT_EQ(line.substr(19),
                  " 7  \x95\x73\x90\xB3\x82\xC8\x83\x70\x83\x89\x83\x81\x81\x5B\x83\x5E"
                  "\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7.\r\n");
        ++logs;
    }
    // Without this count an empty folder would pass, since the loop would check nothing.
    EXPECT_EQ(logs, 1);
}

}  // namespace
