// Whether an X server or a Wayland compositor answers, against servers of
// our own that see whether the question's connection was closed again, and
// against displays that nobody serves.
#include "platform/DisplayServers.h"

#include <sys/socket.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "tests/support/DisplayServers.h"
#include "tests/support/TempDir.h"

namespace {

using kit_test::FakeDisplayServer;

TEST(DisplayServers, AnXServerAnswersOnlyWhenItTakesTheClientAndIsLeftAtOnceOtherwise) {
    kit_test::TempDir dir;
    for (const auto kind :
         {FakeDisplayServer::Kind::XRefusing, FakeDisplayServer::Kind::XHangingUp}) {
        FakeDisplayServer server(kind, dir.path().string());
        ASSERT_TRUE(server.ok());
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_FALSE(platform::ConnectXServer(server.name().c_str()).IsOpen());
        // DISPLAY is what is asked without a name.
        kit_test::ScopedEnv display("DISPLAY", server.name());
        const platform::XServerConnection connection = platform::ConnectXServer();
        EXPECT_FALSE(connection.IsOpen());
        const FakeDisplayServer::Clients seen = server.Seen();
        EXPECT_EQ(seen.connected, 4)
            << "a local server is asked twice before it counts as not answering";
        EXPECT_EQ(seen.open, 0) << "the question's connections are closed at once";
    }
}

TEST(DisplayServers, ALocalXServerThatDropsTheQuestionAsItResetsIsAskedOnceMore) {
    kit_test::TempDir dir;
    FakeDisplayServer server(FakeDisplayServer::Kind::XResetting, dir.path().string());
    ASSERT_TRUE(server.ok());
    const platform::XServerConnection connection = platform::ConnectXServer(server.name().c_str());
    EXPECT_TRUE(connection.IsOpen());
    const FakeDisplayServer::Clients seen = server.Seen();
    EXPECT_EQ(seen.connected, 2);
    EXPECT_EQ(seen.open, 1);

    // A remote server is not asked twice: its attempt may take long.
    FakeDisplayServer remote(FakeDisplayServer::Kind::XResetting, dir.path().string(),
                             FakeDisplayServer::Over::Tcp);
    ASSERT_TRUE(remote.ok());
    EXPECT_FALSE(platform::ConnectXServer(remote.name().c_str()).IsOpen());
    EXPECT_EQ(remote.Seen().connected, 1);
    EXPECT_TRUE(platform::ConnectXServer(remote.name().c_str()).IsOpen());
}

TEST(DisplayServers, AnXServerThatAnswersKeepsTheQuestionsConnectionUntilItIsLetGo) {
    kit_test::TempDir dir;
    FakeDisplayServer server(FakeDisplayServer::Kind::XServer, dir.path().string());
    ASSERT_TRUE(server.ok());
    const auto open = [&] { return server.Seen().open; };
    {
        platform::XServerConnection first = platform::ConnectXServer(server.name().c_str());
        EXPECT_TRUE(first.IsOpen());
        EXPECT_EQ(open(), 1);
        // Handed on, it is still the one connection, closed once.
        platform::XServerConnection moved = std::move(first);
        EXPECT_FALSE(first.IsOpen());
        EXPECT_TRUE(moved.IsOpen());
        EXPECT_EQ(open(), 1);
        moved.Close();
        EXPECT_FALSE(moved.IsOpen());
        EXPECT_EQ(open(), 0);
        moved.Close();
    }
    {
        kit_test::ScopedEnv display("DISPLAY", server.name());
        platform::XServerConnection held = platform::ConnectXServer();
        EXPECT_TRUE(held.IsOpen());
        EXPECT_EQ(open(), 1);
        // One taking another's place closes the one it held.
        held = platform::ConnectXServer();
        EXPECT_EQ(open(), 1);
    }
    EXPECT_EQ(open(), 0) << "the end of its life closes it";
    EXPECT_EQ(server.Seen().connected, 3);
}

TEST(DisplayServers, AnXDisplayThatNobodyServesDoesNotAnswer) {
    const std::string unserved = kit_test::UnservedXDisplay();
    ASSERT_FALSE(unserved.empty());
    for (const char* display : {unserved.c_str(), "", "no display at all"}) {
        EXPECT_FALSE(platform::ConnectXServer(display).IsOpen()) << display;
    }
    kit_test::ScopedEnv display("DISPLAY", nullptr);
    EXPECT_FALSE(platform::ConnectXServer().IsOpen());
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
