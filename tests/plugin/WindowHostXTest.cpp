// The plug-in's own application on a real X server, seen through a relay
// that records the connections: the question whether the server answers
// keeps its connection until the application has connected, so the server
// never goes without a client in between (a server that resets when its
// last client leaves would drop the application's connection, and Qt would
// end the host).
#include <gtest/gtest.h>

#include <vector>

#include "plugin/ui/WindowHost.h"
#include "tests/support/RelayedXServer.h"
#include "tests/support/TempDir.h"

namespace {

TEST(WindowHostOnX, TheQuestionHoldsTheServerUntilTheApplicationHasConnected) {
    kit_test::Xvfb xvfb;
    if (!xvfb.installed()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    ASSERT_TRUE(xvfb.ok());
    kit_test::XRelay relay(xvfb.socket());
    ASSERT_TRUE(relay.ok());
    kit_test::ScopedEnv platform("QT_QPA_PLATFORM", nullptr);
    kit_test::ScopedEnv display("DISPLAY", relay.name());
    kit_test::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    kit_test::ScopedEnv session("XDG_SESSION_TYPE", nullptr);

    ASSERT_EQ(lanvex::ui::PrepareWindows(), lanvex::ui::WindowReadiness::Ready);
    std::vector<kit_test::XRelay::Connection> seen = relay.Seen();
    ASSERT_EQ(seen.size(), 2u) << "the question's connection, then the application's";
    EXPECT_EQ(seen[1].openAtAnswer, std::vector<std::size_t>{0})
        << "the question's connection is held while the application connects";
    EXPECT_FALSE(seen[0].open) << "and let go once it has";
    EXPECT_TRUE(seen[1].open);

    lanvex::ui::ReleaseWindows();
    seen = relay.Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[1].open);
}

}  // namespace
