/*
 * Checks that ReportError sends a message to one of two places, a dated log line or a warning box,
 * and that the quiet flag stops both. The LogFileTest fixture gives each such test its own folder,
 * the UTC zone and a fixed clock, so whole log lines can be compared byte for byte. Expected text
 * is built from ErrorMessages converted to code page 932, the encoding of the log.
 */
#include "plugin/ErrorReporter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

#include "platform/CodePage.h"
#include "tests/plugin/PluginTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using namespace lanvex;
using lanvex_test::PluginTest;

// 2026/01/31 09:05:07 UTC.
std::time_t FrozenClock() {
    return 1769850307;
}

// Runs a test in a scratch folder (the log file lands in the current one),
// in UTC, with the clock frozen.
class LogFileTest : public ::testing::Test, public PluginTest {
protected:
    // The LogOut setting starts as 1 here, so a test that wants boxes has to set it to 0 itself.
    void SetUp() override {
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.path());
        m_tz.emplace("TZ", "UTC0");
        // The C library picks up a changed TZ only on tzset, so this must follow the emplace.
        tzset();
        m_oldClock = SetTimeSource(&FrozenClock);
        PluginBlock().Set(ppb::LogOut, 1);
    }
    // The old folder is current again before m_dir is destroyed with the fixture, and m_tz is
    // dropped before tzset so that the zone is read from the environment left afterwards.
    void TearDown() override {
        SetTimeSource(m_oldClock);
        std::filesystem::current_path(m_oldDir);
        m_tz.reset();
        tzset();
    }
    std::string Log() const { return kit_test::ReadFile(m_dir.File(LogFileName())); }

    kit_test::TempDir m_dir;
    std::filesystem::path m_oldDir;
    std::optional<kit_test::ScopedEnv> m_tz;
    TimeSource m_oldClock = nullptr;
};

TEST(ErrorMessages, FitTheirSlotsInCodePage932) {
    for (int i = 0; i < kErrorCount; ++i) {
        const std::string sjis = platform::Utf8ToCp932(ErrorMessages[i]);
        // At most 63 bytes, which leaves room for a terminating zero in a 64-byte slot.
        EXPECT_LT(sjis.size(), 64u) << i;
        EXPECT_EQ(sjis.find('?'), std::string::npos) << i;  // every character converts
        EXPECT_EQ(sjis.find('%'), std::string::npos) << i;
    }
}

// Two reports in a row show that the second line is appended rather than replacing the first. Each
// line is the date, the mode text, two spaces, the message and CR LF.
TEST_F(LogFileTest, LogOutAppendsDatedLinesInCodePage932) {
    ReportError(21, "-1");
    ReportError(11, "3");
    const std::string expected =
        "2026/01/31 09:05:07 -1  " + platform::Utf8ToCp932(ErrorMessages[21]) +
        "\r\n2026/01/31 09:05:07 3  " + platform::Utf8ToCp932(ErrorMessages[11]) + "\r\n";
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(LogFileName(), "LANVEX." + std::to_string(getpid()));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LogFileTest, OverlongModeTextIsShortenedToTheLineBuffer) {
    const std::string mode(5000, 'm');
    ReportError(0, mode.c_str());
    const std::string log = Log();
    EXPECT_EQ(log.size(), kLogLineBuffer - 1 + 2);  // the line fills the buffer, then CR LF
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
    // The message is still whole, so it is the mode text that gives up the excess bytes.
    EXPECT_NE(log.find(platform::Utf8ToCp932(ErrorMessages[0])), std::string::npos);
}

TEST_F(LogFileTest, QuietModeSilencesBoxesAndLines) {
    QuietFlag = 1;
    // Quiet has to win on both routes: 0 would otherwise open boxes and 1 would write lines.
    for (int logOut : {0, 1}) {
        PluginBlock().Set(ppb::LogOut, logOut);
        for (int i = 0; i < kErrorCount; ++i) {
            ReportError(i, "-1");
        }
    }
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(m_dir.File(LogFileName())));
}

TEST_F(LogFileTest, WithoutLogOutAWarningBoxShowsTheMessageOnly) {
    PluginBlock().Set(ppb::LogOut, 0);
    ReportError(9, "-1");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "印刷パラメータ変更ユーザプロシジャ Ver3.00");
    // The mode text "-1" belongs to the log line only and must not appear in the box.
    EXPECT_EQ(boxes.shown[0].text, "ファイル名がありません.");
    EXPECT_EQ(boxes.shown[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(boxes.shown[0].buttons, platform::MsgButtons::Ok);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File(LogFileName())));
}

}  // namespace
