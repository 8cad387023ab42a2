// What an X server or a Wayland compositor made of the question, against
// servers of our own that see whether the question's connection was closed
// again, against displays that nobody serves, and against servers that take
// the connection and never answer, which hold the question only within the
// bound.
#include "platform/DisplayServers.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/DisplayServers.h"
#include "tests/support/HangGuard.h"
#include "tests/support/TempDir.h"

namespace {

using kit_test::FakeDisplayServer;
using Kind = platform::DisplayAnswer::Kind;

platform::DisplayAnswer Answer(Kind kind, std::string reason = {}, int screens = 0) {
    platform::DisplayAnswer answer;
    answer.kind = kind;
    answer.reason = std::move(reason);
    answer.screens = screens;
    return answer;
}

TEST(DisplayServers, AnXServerAnswersWhenItTakesTheClientAndHasTheScreenAndIsLeftAtOnceOtherwise) {
    kit_test::TempDir dir;
    struct Case {
        FakeDisplayServer::Kind kind;
        FakeDisplayServer::Over over;
        const char* screen;  // after the display's number
        platform::DisplayAnswer answer;
        int connected;  // connections made to the server by one question
    };
    using Over = FakeDisplayServer::Over;
    const Case cases[] = {
        {FakeDisplayServer::Kind::XServer, Over::LocalSocket, "", Answer(Kind::Answers), 1},
        {FakeDisplayServer::Kind::XServer, Over::LocalSocket, ".0", Answer(Kind::Answers), 1},
        {FakeDisplayServer::Kind::XServer, Over::Tcp, "", Answer(Kind::Answers), 1},
        {FakeDisplayServer::Kind::XServer, Over::LocalSocket, ".1", Answer(Kind::NoScreen, "", 1),
         1},
        {FakeDisplayServer::Kind::XServer, Over::Tcp, ".7", Answer(Kind::NoScreen, "", 1), 1},
        // The server's reason, without its line end and padding.
        {FakeDisplayServer::Kind::XRefusing, Over::LocalSocket, "",
         Answer(Kind::Refuses, "Authorization required, but no authorization protocol specified"),
         1},
        {FakeDisplayServer::Kind::XAuthenticating, Over::Tcp, "",
         Answer(Kind::Refuses, FakeDisplayServer::kAuthenticate), 1},
        // A server on a local socket that hangs up is asked once more.
        {FakeDisplayServer::Kind::XHangingUp, Over::LocalSocket, "", Answer(Kind::NoAnswer), 2},
        {FakeDisplayServer::Kind::XHangingUp, Over::Tcp, "", Answer(Kind::NoAnswer), 1},
    };
    kit_test::ScopedEnv authority("XAUTHORITY", dir.File("none"));
    for (const Case& c : cases) {
        FakeDisplayServer server(c.kind, dir.path().string(), c.over);
        ASSERT_TRUE(server.ok());
        const std::string display = server.name() + c.screen;
        SCOPED_TRACE(display + " " + std::to_string(static_cast<int>(c.kind)));
        // DISPLAY is what is asked without a name.
        for (const bool named : {true, false}) {
            kit_test::ScopedEnv variable("DISPLAY", display);
            platform::XServerReply reply = platform::AskXServer(named ? display.c_str() : nullptr);
            EXPECT_EQ(reply.answer, c.answer);
            EXPECT_EQ(reply.connection.IsOpen(), c.answer.Answered());
            FakeDisplayServer::Clients seen = server.Seen();
            EXPECT_EQ(seen.open, c.answer.Answered() ? 1 : 0)
                << "only the connection of a server that answers is held";
            reply.connection.Close();
            seen = server.Seen();
            EXPECT_EQ(seen.open, 0);
            EXPECT_EQ(seen.connected, (named ? 1 : 2) * c.connected);
        }
    }
}

TEST(DisplayServers, ALocalXServerThatDropsTheQuestionAsItResetsIsAskedOnceMore) {
    kit_test::TempDir dir;
    FakeDisplayServer server(FakeDisplayServer::Kind::XResetting, dir.path().string());
    ASSERT_TRUE(server.ok());
    const platform::XServerReply reply = platform::AskXServer(server.name().c_str());
    EXPECT_TRUE(reply.answer.Answered());
    EXPECT_TRUE(reply.connection.IsOpen());
    const FakeDisplayServer::Clients seen = server.Seen();
    EXPECT_EQ(seen.connected, 2);
    EXPECT_EQ(seen.open, 1);

    // A remote server is not asked twice: its hang-up has other causes.
    FakeDisplayServer remote(FakeDisplayServer::Kind::XResetting, dir.path().string(),
                             FakeDisplayServer::Over::Tcp);
    ASSERT_TRUE(remote.ok());
    EXPECT_EQ(platform::AskXServer(remote.name().c_str()).answer, Answer(Kind::NoAnswer));
    EXPECT_EQ(remote.Seen().connected, 1);
    EXPECT_TRUE(platform::AskXServer(remote.name().c_str()).connection.IsOpen());
}

TEST(DisplayServers, AnXServerThatAnswersKeepsTheQuestionsConnectionUntilItIsLetGo) {
    kit_test::TempDir dir;
    FakeDisplayServer server(FakeDisplayServer::Kind::XServer, dir.path().string());
    ASSERT_TRUE(server.ok());
    const auto open = [&] { return server.Seen().open; };
    {
        platform::XServerConnection first = platform::AskXServer(server.name().c_str()).connection;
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
        platform::XServerConnection held = platform::AskXServer(server.name().c_str()).connection;
        EXPECT_EQ(open(), 1);
        // One taking another's place closes the one it held.
        held = platform::AskXServer(server.name().c_str()).connection;
        EXPECT_EQ(open(), 1);
    }
    EXPECT_EQ(open(), 0) << "the end of its life closes it";
    EXPECT_EQ(server.Seen().connected, 3);
}

TEST(DisplayServers, AnXDisplayThatNobodyServesDoesNotAnswer) {
    const std::string unserved = kit_test::UnservedXDisplay();
    ASSERT_FALSE(unserved.empty());
    kit_test::ScopedEnv display("DISPLAY", nullptr);
    // Names the X client library does not take, and one for a protocol
    // the local socket does not speak.
    for (const char* name : {unserved.c_str(), "", "no display at all", ":1x", "dnet/:0",
                             static_cast<const char*>(nullptr)}) {
        const platform::XServerReply reply = platform::AskXServer(name);
        EXPECT_EQ(reply.answer, Answer(Kind::NoAnswer)) << (name ? name : "(DISPLAY unset)");
        EXPECT_FALSE(reply.connection.IsOpen());
    }
}

TEST(DisplayServers, TheQuestionGivesTheCookieTheAuthorityFileHoldsForTheServer) {
    kit_test::TempDir dir;
    using Over = FakeDisplayServer::Over;
    const std::string cookie("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x00",
                             16);
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    constexpr std::uint16_t kLocal = 256, kInternet = 0, kWild = 65535;
    const std::string elsewhere("\x7F\x00\x00\x02", 4);  // 127.0.0.2
    const char* const magic = "MIT-MAGIC-COOKIE-1";
    struct Case {
        const char* what;
        Over over;
        std::uint16_t family;
        std::string address;
        bool sameNumber;  // the entry is for the server's display number
        bool rightCookie;
        bool inHome;  // the file is ~/.Xauthority, XAUTHORITY unset
        platform::DisplayAnswer answer;
    };
    const platform::DisplayAnswer takes = Answer(Kind::Answers);
    const platform::DisplayAnswer wrong = Answer(Kind::Refuses, FakeDisplayServer::kWrongCookie);
    const platform::DisplayAnswer none =
        Answer(Kind::Refuses, "Authorization required, but no authorization protocol specified");
    const Case cases[] = {
        {"local socket", Over::LocalSocket, kLocal, host, true, true, false, takes},
        {"in the home folder", Over::LocalSocket, kLocal, host, true, true, true, takes},
        {"a wrong cookie", Over::LocalSocket, kLocal, host, true, false, false, wrong},
        {"another display", Over::LocalSocket, kLocal, host, false, true, false, none},
        {"another host", Over::LocalSocket, kLocal, "elsewhere", true, true, false, none},
        {"any address", Over::LocalSocket, kWild, "", true, true, false, takes},
        // 127.0.0.1 is this machine, by its name; any other address is a
        // host of its own.
        {"loopback", Over::Tcp, kLocal, host, true, true, false, takes},
        {"address", Over::TcpElsewhere, kInternet, elsewhere, true, true, false, takes},
        {"address by the name", Over::TcpElsewhere, kLocal, host, true, true, false, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDisplayServer server(FakeDisplayServer::Kind::XWantingCookie, dir.path().string(),
                                 c.over, cookie);
        ASSERT_TRUE(server.ok());
        const std::string number = server.name().substr(server.name().rfind(':') + 1);
        const std::string file =
            kit_test::AuthorityFile({{c.family, c.address, c.sameNumber ? number : "0", magic,
                                      c.rightCookie ? cookie : std::string(16, 'x')}});
        kit_test::WriteFile(dir.File(".Xauthority"), file);
        kit_test::ScopedEnv home("HOME", dir.path().string());
        kit_test::ScopedEnv authority("XAUTHORITY",
                                      c.inHome ? nullptr : dir.File(".Xauthority").c_str());
        EXPECT_EQ(platform::AskXServer(server.name().c_str()).answer, c.answer);
    }
    // Without an authority file the greeting gives no authorisation.
    FakeDisplayServer server(FakeDisplayServer::Kind::XWantingCookie, dir.path().string());
    ASSERT_TRUE(server.ok());
    kit_test::ScopedEnv authority("XAUTHORITY", dir.File("missing"));
    EXPECT_EQ(platform::AskXServer(server.name().c_str()).answer, none);
}

// Servers that take the connection, or are being connected to, and never
// answer: a stopped or hung X server on its local socket or over TCP, an X
// server on a network that does not answer, a hung compositor, and one
// whose queue of connections is full. All are asked at once; each holds
// its question for the bound and no longer, and the question's connection
// is closed again.
TEST(DisplayServers, AServerThatNeverAnswersHoldsTheQuestionOnlyWithinTheBound) {
    const kit_test::HangGuard guard;
    kit_test::TempDir dir;
    using Over = FakeDisplayServer::Over;
    using Clock = std::chrono::steady_clock;
    struct Case {
        const char* what;
        FakeDisplayServer::Kind kind;
        Over over;
        bool compositor;
    } const cases[] = {
        {"X on its local socket", FakeDisplayServer::Kind::XMute, Over::LocalSocket, false},
        {"X over TCP", FakeDisplayServer::Kind::XMute, Over::Tcp, false},
        {"X out of reach", FakeDisplayServer::Kind::XFull, Over::Tcp, false},
        {"a compositor", FakeDisplayServer::Kind::MuteCompositor, Over::LocalSocket, true},
        {"a busy compositor", FakeDisplayServer::Kind::FullCompositor, Over::LocalSocket, true},
    };
    std::vector<std::unique_ptr<FakeDisplayServer>> servers;
    std::vector<std::future<std::pair<platform::DisplayAnswer, Clock::duration>>> questions;
    for (const Case& c : cases) {
        servers.push_back(std::make_unique<FakeDisplayServer>(c.kind, dir.path().string(), c.over));
        ASSERT_TRUE(servers.back()->ok()) << c.what;
        const std::string name = servers.back()->name();
        questions.push_back(std::async(std::launch::async, [name, compositor = c.compositor] {
            const Clock::time_point start = Clock::now();
            const platform::DisplayAnswer answer = compositor
                                                       ? platform::AskCompositor(name.c_str())
                                                       : platform::AskXServer(name.c_str()).answer;
            return std::make_pair(answer, Clock::now() - start);
        }));
    }
    for (std::size_t i = 0; i < questions.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const auto [answer, took] = questions[i].get();
        EXPECT_EQ(answer, Answer(Kind::TooLate));
        EXPECT_GE(took, platform::kDisplayAnswerBound - std::chrono::milliseconds(50));
        // Generous for a loaded machine: the bound is what is waited.
        EXPECT_LT(took, platform::kDisplayAnswerBound + std::chrono::seconds(4));
        EXPECT_EQ(servers[i]->Seen().open, 0);
    }
}

TEST(DisplayServers, ACompositorAnswersWhenItAnswersARoundTrip) {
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
    const std::string tooLong = "/" + std::string(120, 'x');
    const Case cases[] = {
        {path.c_str(), nullptr, nullptr, true, 1},
        {"compositor", nullptr, folder.c_str(), true, 1},
        {nullptr, path.c_str(), nullptr, true, 1},
        {nullptr, "compositor", folder.c_str(), true, 1},
        {"nobody", nullptr, folder.c_str(), false, 0},
        {nobody.c_str(), nullptr, nullptr, false, 0},
        // "wayland-0" in the runtime folder, where nobody is.
        {nullptr, nullptr, folder.c_str(), false, 0},
        // A name and no runtime folder to find it in, or a path too long
        // for a socket: the client library would complain on standard
        // error, so it is not asked.
        {"compositor", nullptr, nullptr, false, 0},
        {"compositor", nullptr, "relative", false, 0},
        {tooLong.c_str(), nullptr, nullptr, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.display ? c.display : "(variable)") + " " +
                     (c.variable ? c.variable : "(unset)") + " " +
                     (c.runtime ? c.runtime : "(unset)"));
        kit_test::ScopedEnv variable("WAYLAND_DISPLAY", c.variable);
        kit_test::ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
        const int before = compositor.Seen().connected;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(platform::AskCompositor(c.display),
                  Answer(c.answers ? Kind::Answers : Kind::NoAnswer));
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
        EXPECT_TRUE(platform::AskCompositor("nobody").Answered());
        EXPECT_TRUE(platform::AskCompositor().Answered());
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
