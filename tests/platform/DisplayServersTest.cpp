// Whether an X server or a Wayland compositor answers, against servers of
// our own that see whether the question's connection was closed again, and
// against displays that nobody serves.
#include "platform/DisplayServers.h"

#include <sys/socket.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/DisplayServers.h"
#include "tests/support/TempDir.h"

namespace {

using kit_test::FakeDisplayServer;

TEST(DisplayServers, AnXServerAnswersOnlyWhenItTakesTheClientAndIsLeftAtOnce) {
    kit_test::TempDir dir;
    struct Case {
        FakeDisplayServer::Kind kind;
        bool answers;
    } cases[] = {
        {FakeDisplayServer::Kind::XServer, true},
        {FakeDisplayServer::Kind::XRefusing, false},
        {FakeDisplayServer::Kind::XHangingUp, false},
    };
    for (const Case& c : cases) {
        FakeDisplayServer server(c.kind, dir.path().string());
        ASSERT_TRUE(server.ok());
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(platform::XServerAnswers(server.name().c_str()), c.answers);
        // DISPLAY is what is asked without a name.
        kit_test::ScopedEnv display("DISPLAY", server.name());
        EXPECT_EQ(platform::XServerAnswers(), c.answers);
        const FakeDisplayServer::Clients seen = server.Seen();
        EXPECT_EQ(seen.connected, 2);
        EXPECT_EQ(seen.open, 0) << "the question's connection is closed again";
    }
}

TEST(DisplayServers, AnXDisplayThatNobodyServesDoesNotAnswer) {
    const std::string unserved = kit_test::UnservedXDisplay();
    ASSERT_FALSE(unserved.empty());
    for (const char* display : {unserved.c_str(), "", "no display at all"}) {
        EXPECT_FALSE(platform::XServerAnswers(display)) << display;
    }
    kit_test::ScopedEnv display("DISPLAY", nullptr);
    EXPECT_FALSE(platform::XServerAnswers());
}

TEST(DisplayServers, ACompositorAnswersWhenItsSocketTakesTheConnection) {
    kit_test::TempDir dir;
    FakeDisplayServer compositor(FakeDisplayServer::Kind::Compositor, dir.path().string());
    ASSERT_TRUE(compositor.ok());
    const std::string folder = dir.path().string();
    struct Case {
        const char* display;   // nullptr: WAYLAND_DISPLAY's
        const char* variable;  // WAYLAND_DISPLAY; nullptr: unset
        const char* runtime;   // XDG_RUNTIME_DIR; nullptr: unset
        bool answers;
        int connections;  // made to the compositor
    };
    const std::string path = compositor.name();
    const std::string nobody = folder + "/nobody";
    const Case cases[] = {
        {path.c_str(), nullptr, nullptr, true, 1},
        {"compositor", nullptr, folder.c_str(), true, 1},
        {nullptr, path.c_str(), nullptr, true, 1},
        {nullptr, "compositor", folder.c_str(), true, 1},
        {"nobody", nullptr, folder.c_str(), false, 0},
        {nobody.c_str(), nullptr, nullptr, false, 0},
        // "wayland-0" in the runtime folder, where nobody is.
        {nullptr, nullptr, folder.c_str(), false, 0},
        // A name and no runtime folder to find it in: the client library
        // would complain on standard error, so it is not asked.
        {"compositor", nullptr, nullptr, false, 0},
        {"compositor", nullptr, "relative", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.display ? c.display : "(variable)") + " " +
                     (c.variable ? c.variable : "(unset)") + " " +
                     (c.runtime ? c.runtime : "(unset)"));
        kit_test::ScopedEnv variable("WAYLAND_DISPLAY", c.variable);
        kit_test::ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
        const int before = compositor.Seen().connected;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(platform::CompositorAnswers(c.display), c.answers);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        const FakeDisplayServer::Clients seen = compositor.Seen();
        EXPECT_EQ(seen.connected - before, c.connections);
        EXPECT_EQ(seen.open, 0) << "the question's connection is closed again";
    }
}

TEST(DisplayServers, AConnectionTheCompositorHandedDownIsLeftForQt) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    {
        kit_test::ScopedEnv handedDown("WAYLAND_SOCKET", std::to_string(pair[0]));
        EXPECT_TRUE(platform::CompositorAnswers("nobody"));
        EXPECT_TRUE(platform::CompositorAnswers());
        const char* left = std::getenv("WAYLAND_SOCKET");
        EXPECT_EQ(left ? std::string(left) : "(unset)", std::to_string(pair[0]));
    }
    // Our end is still open: the other end reads nothing yet rather than the end.
    char c;
    EXPECT_LT(::recv(pair[1], &c, 1, MSG_DONTWAIT), 0);
    ::close(pair[0]);
    ::close(pair[1]);
}

}  // namespace
