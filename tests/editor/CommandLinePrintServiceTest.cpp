// The program's command-line print against a private print-service scheduler
// with a queue whose driver takes PDF as it is ("Pdf", the default) and the
// shared test queue ("Acme"), which a test sets to refuse jobs. The real
// program runs as a process of its own without a display (none named, only
// ones that do not answer, never answer or refuse, a screen the X server
// lacks, or a compositor that Qt has no platform for or whose platform
// plug-in cannot be loaded), on Qt's offscreen platform (named for it, or
// chosen by the program itself), or on an X server of the tests' own, with
// the scheduler's client environment, and is judged by its exit status, its
// standard error and the jobs the scheduler holds afterwards.
#include <cups/cups.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/CodePage.h"
#include "platform/cups/PrintJob.h"
#include "platform/qt/QtPlatformPlugins.h"
#include "tests/support/DisplayServers.h"
#include "tests/support/ProgramScheduler.h"
#include "tests/support/RelayedXServer.h"
#include "tests/support/SilentServer.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kPdf = "Pdf";
const std::string kAcme = "Acme";

struct ProgramRun {
    int status = -1;
    std::string error;  // standard error
    Clock::duration took{};
};

struct Job {
    std::string queue;
    int id;
    ipp_jstate_t state;
    std::string title;
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

class CommandLinePrintService : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Two more queues that take PDF, whose names code page 932 cannot
        // hold: they are listed as "Drucker-?" and "Drucker-?(2)".
        s_scheduler.Start([](kit_test::PrivateScheduler& s) {
            return s.AddQueue(kAcme, kit_test::TestPpd("testprinter.ppd")) &&
                   s.AddQueue("Drucker-ö", kit_test::TestPpd("pdfprinter.ppd")) &&
                   s.AddQueue("Drucker-ü", kit_test::TestPpd("pdfprinter.ppd")) &&
                   s.AddQueue(kPdf, kit_test::TestPpd("pdfprinter.ppd"));
        });
    }
    static void TearDownTestSuite() { EXPECT_TRUE(s_scheduler.Stop()); }

    void SetUp() override {
        ASSERT_TRUE(s_scheduler.Ready());
        kit_test::WriteFile(File(), std::string("\x18", 1) + std::string(15, '\0') +
                                        std::string(1, '\xFF') + std::string(71, '\0'));
    }

    std::string File() const { return dir.File("glyphs.dat"); }

    // Runs the program with `args`, its print service at `server` (the
    // scheduler's when empty), on Qt's `platform` (none named: nullptr),
    // without a display unless `displays` ("NAME=VALUE" each) names one.
    // Its standard error goes to the test's file `errors`.
    ProgramRun Morvane(const std::vector<std::string>& args, const std::string& server = {},
                       const char* platform = "offscreen",
                       const std::vector<std::string>& displays = {},
                       const std::string& errors = "stderr") {
        const std::string command = Command(args, server, platform, displays) + " 2>" +
                                    Quote(dir.File(errors)) + " >/dev/null";
        ProgramRun run;
        const Clock::time_point start = Clock::now();
        const int status = std::system(command.c_str());
        run.took = Clock::now() - start;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.error = kit_test::ReadFile(dir.File(errors));
        return run;
    }

    // Runs the program with each of `runs` (its arguments and its display
    // variables, no platform named) at the same time, and gives what came
    // of each, in their order.
    using Run = std::pair<std::vector<std::string>, std::vector<std::string>>;
    std::vector<ProgramRun> MorvaneAtOnce(const std::vector<Run>& runs) {
        std::vector<std::future<ProgramRun>> running;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            running.push_back(std::async(std::launch::async, [this, &runs, i] {
                return Morvane(runs[i].first, {}, nullptr, runs[i].second,
                               "stderr" + std::to_string(i));
            }));
        }
        std::vector<ProgramRun> done;
        for (auto& r : running) {
            done.push_back(r.get());
        }
        return done;
    }

    // The shell's command for such a run, without redirections.
    std::string Command(const std::vector<std::string>& args, const std::string& server,
                        const char* platform, const std::vector<std::string>& displays) const {
        const std::string bin = std::filesystem::current_path().string();
        std::string command =
            "env -u KIT_PRINTER_FILE -u LPDEST -u PRINTER -u DISPLAY -u WAYLAND_DISPLAY"
            " -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM XDG_CONFIG_HOME=" +
            Quote(dir.File("config"));
        for (const std::string& display : displays) {
            command += " " + Quote(display);
        }
        if (platform != nullptr) {
            command += " QT_QPA_PLATFORM=" + Quote(platform);
        }
        if (!server.empty()) {
            command += " CUPS_SERVER=" + Quote(server);
        }
        command += " timeout 120 " + Quote(bin + "/morvane");
        for (const std::string& a : args) {
            command += " " + Quote(a);
        }
        return command;
    }

    // Every job the scheduler holds, finished ones included.
    static std::vector<Job> Jobs() {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
        std::vector<Job> out;
        for (int i = 0; i < count; ++i) {
            out.push_back({jobs[i].dest, jobs[i].id, jobs[i].state, jobs[i].title});
        }
        cupsFreeJobs(count, jobs);
        return out;
    }

    // The job of the last print, once the scheduler has finished it; it must
    // be the only one added since `before`.
    static std::optional<Job> FinishedNewJob(const std::vector<Job>& before) {
        for (int tries = 0; tries < 600; ++tries) {
            const std::vector<Job> now = Jobs();
            if (now.size() != before.size() + 1) {
                return std::nullopt;
            }
            const Job& job = *std::max_element(
                now.begin(), now.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
            if (job.state >= IPP_JSTATE_CANCELED) {
                return job;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }

    // The jobs of the last `count` prints, once the scheduler has finished
    // them; they must be the only ones added since `before`.
    static std::vector<Job> FinishedNewJobs(const std::vector<Job>& before, std::size_t count) {
        for (int tries = 0; tries < 600; ++tries) {
            std::vector<Job> now = Jobs();
            if (now.size() > before.size() + count) {
                return {};
            }
            std::sort(now.begin(), now.end(),
                      [](const Job& a, const Job& b) { return a.id < b.id; });
            const std::vector<Job> added(now.begin() + static_cast<std::ptrdiff_t>(before.size()),
                                         now.end());
            if (added.size() == count && std::all_of(added.begin(), added.end(), [](const Job& j) {
                    return j.state >= IPP_JSTATE_CANCELED;
                })) {
                return added;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return {};
    }

    // The document the scheduler spooled for `job`.
    static std::string Spooled(const Job& job) {
        char name[32];
        std::snprintf(name, sizeof name, "/spool/d%05d-001", job.id);
        return kit_test::ReadFile(s_scheduler->dir() + name);
    }

    // On an X server that answers (Xvfb, seen through a relay that records the
    // connections), with the session's other `variables`: the program goes to
    // X, with nothing on standard error, and the question whether X answers
    // keeps its connection until Qt has connected, so that the server never
    // goes without a client in between (a server that resets when its last
    // client leaves would drop Qt's connection, and Qt would end the program).
    void ExpectOnX(const kit_test::Xvfb& xvfb, const std::vector<std::string>& variables);

    static kit_test::ProgramScheduler s_scheduler;
    kit_test::TempDir dir;
};

kit_test::ProgramScheduler CommandLinePrintService::s_scheduler;

TEST_F(CommandLinePrintService, PrintsOneJobWithTheDocumentAndExitsZero) {
    struct Case {
        std::vector<std::string> args;
        std::string queue;
    } cases[] = {
        {{"/p", File()}, kPdf},
        {{"/pt", File(), kPdf, "driver", "port"}, kPdf},
        // The queue's own name, and the listed name with stand-ins, reach
        // that queue, whatever code page 932 holds of the name. (The job's
        // printer comes back escaped, as in the printer's URI.)
        {{"/pt", File(), "Drucker-ü", "driver", "port"}, "Drucker-%C3%BC"},
        {{"/pt", File(), "drucker-ö", "driver", "port"}, "Drucker-%C3%B6"},
        {{"/pt", File(), "Drucker-?(2)", "driver", "port"}, "Drucker-%C3%BC"},
    };
    for (const Case& c : cases) {
        const std::vector<Job> before = Jobs();
        const ProgramRun run = Morvane(c.args);
        EXPECT_EQ(run.status, 0) << c.args[0] << ": " << run.error;
        EXPECT_EQ(run.error, "") << c.args[0];
        const std::optional<Job> job = FinishedNewJob(before);
        ASSERT_TRUE(job.has_value()) << c.args[0];
        EXPECT_EQ(job->queue, c.queue);
        EXPECT_EQ(job->state, IPP_JSTATE_COMPLETED);
        EXPECT_EQ(job->title, "glyphs.dat");
        const std::string document = Spooled(*job);
        EXPECT_EQ(document.rfind("%PDF-", 0), 0u) << c.args[0];
        EXPECT_NE(document.find("/Count 1\n"), std::string::npos) << "one page";
    }
}

// Displays named in the environment that do not answer: an X display
// nobody serves, a compositor's socket that is not there, a compositor's
// name that is not in the runtime folder, and both displays.
std::vector<std::vector<std::string>> SilentDisplays(const std::string& unserved,
                                                     const std::string& folder) {
    return {{"DISPLAY=" + unserved},
            {"WAYLAND_DISPLAY=" + folder + "/nobody"},
            {"WAYLAND_DISPLAY=wayland-kit"},
            {"DISPLAY=" + unserved, "WAYLAND_DISPLAY=wayland-kit"}};
}

TEST_F(CommandLinePrintService, WithoutADisplayThatAnswersOrAPlatformNamedItPrintsAsWithOne) {
    const std::string unserved = kit_test::UnservedXDisplay();
    ASSERT_FALSE(unserved.empty());
    std::vector<std::vector<std::string>> displays = SilentDisplays(unserved, dir.path().string());
    displays.insert(displays.begin(), std::vector<std::string>{});  // none named
    for (const std::vector<std::string>& named : displays) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"/p", File()}, {"/pt", File(), kPdf, "driver", "port"}}) {
            SCOPED_TRACE(args[0] + " " + (named.empty() ? "(none)" : named[0]));
            const std::vector<Job> before = Jobs();
            const ProgramRun run = Morvane(args, {}, nullptr, named);
            EXPECT_EQ(run.status, 0) << run.error;
            EXPECT_EQ(run.error, "");
            const std::optional<Job> job = FinishedNewJob(before);
            ASSERT_TRUE(job.has_value());
            EXPECT_EQ(job->queue, kPdf);
            EXPECT_EQ(job->state, IPP_JSTATE_COMPLETED);
            EXPECT_EQ(job->title, "glyphs.dat");
            const std::string document = Spooled(*job);
            EXPECT_EQ(document.rfind("%PDF-", 0), 0u);
            EXPECT_NE(document.find("/Count 1\n"), std::string::npos) << "one page";
        }
    }
}

void CommandLinePrintService::ExpectOnX(const kit_test::Xvfb& xvfb,
                                        const std::vector<std::string>& variables) {
    using Connections = std::vector<kit_test::XRelay::Connection>;
    const std::vector<std::size_t> theQuestions{0};
    std::vector<std::string> named = variables;
    named.push_back("XDG_RUNTIME_DIR=" + dir.path().string());

    // The command-line print, on X since X answers.
    {
        kit_test::XRelay relay(xvfb.socket());
        ASSERT_TRUE(relay.ok());
        named.push_back("DISPLAY=" + relay.name());
        const std::vector<Job> before = Jobs();
        const ProgramRun run = Morvane({"/p", File()}, {}, nullptr, named);
        named.pop_back();
        EXPECT_EQ(run.status, 0) << run.error;
        EXPECT_EQ(run.error, "");
        const std::optional<Job> job = FinishedNewJob(before);
        ASSERT_TRUE(job.has_value());
        EXPECT_EQ(job->state, IPP_JSTATE_COMPLETED);
        const Connections seen = relay.Seen();
        ASSERT_EQ(seen.size(), 2u) << "the question's connection, then Qt's";
        EXPECT_EQ(seen[1].openAtAnswer, theQuestions);
        EXPECT_FALSE(seen[0].open || seen[1].open);
    }

    // The windows, which stay until closed: the question's connection is let
    // go once Qt has connected, while Qt's stays, and so does the one the
    // clipboard makes after it, on a thread of its own, to ask about what
    // the clipboard holds.
    kit_test::XRelay relay(xvfb.socket());
    ASSERT_TRUE(relay.ok());
    named.push_back("DISPLAY=" + relay.name());
    const std::string errors = dir.File("stderr");
    std::string command =
        "exec " + Command({}, {}, nullptr, named) + " 2>" + Quote(errors) + " >/dev/null";
    char shell[] = "sh";
    char dashC[] = "-c";
    char* argv[] = {shell, dashC, command.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ), 0);
    Connections seen;
    bool ended = false;
    // Bounded only against a program that never gets that far.
    for (int tries = 0; tries < 3000 && !ended; ++tries) {
        seen = relay.Seen();
        if (seen.size() >= 3 && !seen[0].open) {
            break;
        }
        ended = ::waitpid(pid, nullptr, WNOHANG) == pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // What Qt says of the platforms it tries, it says before it connects.
    const std::string said = kit_test::ReadFile(errors);
    if (!ended) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    EXPECT_FALSE(ended) << said;
    EXPECT_EQ(said, "");
    ASSERT_EQ(seen.size(), 3u) << "the question's connection, then Qt's, then the clipboard's";
    EXPECT_EQ(seen[1].openAtAnswer, theQuestions);
    EXPECT_FALSE(seen[0].open);
    EXPECT_TRUE(seen[1].open);
    EXPECT_TRUE(seen[2].open);
}

TEST_F(CommandLinePrintService, OnAnXServerTheQuestionHoldsItUntilQtHasConnected) {
    kit_test::Xvfb xvfb;
    if (!xvfb.installed()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    ASSERT_TRUE(xvfb.ok());
    {
        SCOPED_TRACE("X alone");
        ExpectOnX(xvfb, {});
    }
    {
        // Qt would try Wayland first here, and warn that it is missing.
        SCOPED_TRACE("a Wayland session whose compositor is gone");
        ExpectOnX(xvfb, {"WAYLAND_DISPLAY=" + dir.File("nobody"), "XDG_SESSION_TYPE=wayland"});
    }
    {
        // Qt would wait for it without end.
        SCOPED_TRACE("a Wayland session whose compositor never answers");
        kit_test::FakeDisplayServer compositor(kit_test::FakeDisplayServer::Kind::MuteCompositor,
                                               dir.path().string());
        ASSERT_TRUE(compositor.ok());
        ExpectOnX(xvfb, {"WAYLAND_DISPLAY=" + compositor.name(), "XDG_SESSION_TYPE=wayland"});
        EXPECT_EQ(compositor.Seen().open, 0);
    }
}

// Display servers that are reached but are no display: X servers that take
// the connection and never answer (a stopped or hung server) on their
// local socket and over TCP, a compositor that does the same, and an X
// server that refuses the client. The print goes offscreen and prints once
// the question's bound has passed; the windows do not start, and the line
// says why. Every run is made at once.
TEST_F(CommandLinePrintService, AServerThatNeverAnswersOrRefusesIsNoDisplayAfterTheBoundAtMost) {
    using kit_test::FakeDisplayServer;
    FakeDisplayServer muteX(FakeDisplayServer::Kind::XMute, dir.path().string());
    FakeDisplayServer muteTcp(FakeDisplayServer::Kind::XMute, dir.path().string(),
                              FakeDisplayServer::Over::Tcp);
    FakeDisplayServer muteCompositor(FakeDisplayServer::Kind::MuteCompositor, dir.path().string());
    FakeDisplayServer refusing(FakeDisplayServer::Kind::XRefusing, dir.path().string());
    ASSERT_TRUE(muteX.ok() && muteTcp.ok() && muteCompositor.ok() && refusing.ok());
    const struct Case {
        std::string variable;
        std::string line;
    } cases[] = {
        {"DISPLAY=" + muteX.name(), "DISPLAY " + muteX.name() + " does not answer within 4 s"},
        {"DISPLAY=" + muteTcp.name(), "DISPLAY " + muteTcp.name() + " does not answer within 4 s"},
        {"WAYLAND_DISPLAY=" + muteCompositor.name(),
         "WAYLAND_DISPLAY " + muteCompositor.name() + " does not answer within 4 s"},
        {"DISPLAY=" + refusing.name(),
         "DISPLAY " + refusing.name() +
             " refuses the connection: Authorization required, but no authorization protocol "
             "specified"},
    };
    std::vector<Run> runs;
    for (const Case& c : cases) {
        runs.push_back({{"/p", File()}, {c.variable}});
        runs.push_back({{}, {c.variable}});
    }
    const std::vector<Job> before = Jobs();
    const std::vector<ProgramRun> done = MorvaneAtOnce(runs);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].variable);
        const ProgramRun& print = done[2 * i];
        const ProgramRun& windows = done[2 * i + 1];
        EXPECT_EQ(print.status, 0) << print.error;
        EXPECT_EQ(print.error, "");
        EXPECT_EQ(windows.status, 1);
        EXPECT_EQ(windows.error, "morvane: no display (" + cases[i].line + ")\n");
        // Generous for a loaded machine: the bound is 4 s, and Qt alone
        // would have waited without end.
        EXPECT_LT(print.took, std::chrono::seconds(20));
        EXPECT_LT(windows.took, std::chrono::seconds(20));
    }
    const std::vector<Job> jobs = FinishedNewJobs(before, std::size(cases));
    ASSERT_EQ(jobs.size(), std::size(cases));
    for (const Job& job : jobs) {
        EXPECT_EQ(job.state, IPP_JSTATE_COMPLETED);
        EXPECT_NE(Spooled(job).find("/Count 1\n"), std::string::npos) << "one page";
    }
    for (FakeDisplayServer* server : {&muteX, &muteTcp, &muteCompositor, &refusing}) {
        EXPECT_EQ(server->Seen().open, 0) << server->name();
    }
}

// DISPLAY naming a screen that the X server lacks: Qt would end the
// program; the print goes offscreen, and the windows say so.
TEST_F(CommandLinePrintService, AScreenTheXServerLacksIsNoDisplay) {
    kit_test::Xvfb xvfb;
    if (!xvfb.installed()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    ASSERT_TRUE(xvfb.ok());
    const std::string display = ":" + xvfb.socket().substr(xvfb.socket().rfind('X') + 1) + ".5";
    const std::vector<Job> before = Jobs();
    const std::vector<ProgramRun> done =
        MorvaneAtOnce({{{"/p", File()}, {"DISPLAY=" + display}}, {{}, {"DISPLAY=" + display}}});
    EXPECT_EQ(done[0].status, 0) << done[0].error;
    EXPECT_EQ(done[0].error, "");
    EXPECT_EQ(done[1].status, 1);
    EXPECT_EQ(done[1].error, "morvane: no display (DISPLAY " + display +
                                 " names a screen its server lacks (it has 1))\n");
    const std::optional<Job> job = FinishedNewJob(before);
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->state, IPP_JSTATE_COMPLETED);
}

// Qt's Wayland plug-in present but unable to load (its libraries gone, as
// a partial install leaves it), in a Wayland session whose compositor
// answers: the platform is passed over for X, as Qt itself would pass it
// over; without X the print goes offscreen and the windows say so. The
// tests' plug-in that cannot be loaded stands in front of Qt's own, so this
// holds whether Qt's Wayland platform is installed or not.
TEST_F(CommandLinePrintService, AWaylandPlugInThatCannotBeLoadedIsPassedOver) {
    const std::string broken =
        "QT_PLUGIN_PATH=" + (std::filesystem::current_path() / "kit-qt-plugins").string();
    kit_test::FakeDisplayServer compositor(kit_test::FakeDisplayServer::Kind::Compositor,
                                           dir.path().string());
    ASSERT_TRUE(compositor.ok());
    const std::vector<std::string> session{broken, "WAYLAND_DISPLAY=" + compositor.name(),
                                           "XDG_SESSION_TYPE=wayland"};
    {
        SCOPED_TRACE("without X");
        const std::vector<Job> before = Jobs();
        const std::vector<ProgramRun> done =
            MorvaneAtOnce({{{"/p", File()}, session}, {{}, session}});
        EXPECT_EQ(done[0].status, 0) << done[0].error;
        EXPECT_EQ(done[0].error, "");
        EXPECT_EQ(done[1].status, 1);
        EXPECT_EQ(done[1].error, "morvane: no display (WAYLAND_DISPLAY " + compositor.name() +
                                     " answers but Qt has no Wayland platform (package "
                                     "qt6-wayland))\n");
        const std::optional<Job> job = FinishedNewJob(before);
        ASSERT_TRUE(job.has_value());
        EXPECT_EQ(job->state, IPP_JSTATE_COMPLETED);
    }
    kit_test::Xvfb xvfb;
    if (!xvfb.installed()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    ASSERT_TRUE(xvfb.ok());
    ExpectOnX(xvfb, session);
    const kit_test::FakeDisplayServer::Clients seen = compositor.Seen();
    EXPECT_EQ(seen.connected, 4) << "asked by each run";
    EXPECT_EQ(seen.open, 0);
}

// The suite's compositor, which takes connections but serves no Wayland,
// stands for one without Qt's Wayland platform: the program must not take
// it for a display. Where that platform is installed, the program would.
bool QtHasWayland() {
    return platform::QtPlatformPlugins().Installed("wayland");
}
constexpr const char* kQtHasWayland =
    "Qt's Wayland platform (package qt6-wayland) is installed: the program would take the "
    "suite's compositor, which serves no Wayland, for a display";

// A Wayland session as a desktop's with Xwayland has it, without Qt's
// Wayland platform: X is chosen and named to Qt, which then neither tries
// Wayland nor warns that it has no platform for it.
TEST_F(CommandLinePrintService, InAWaylandSessionWithoutQtsWaylandPlatformItGoesToX) {
    if (QtHasWayland()) {
        GTEST_SKIP() << kQtHasWayland;
    }
    kit_test::Xvfb xvfb;
    if (!xvfb.installed()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    ASSERT_TRUE(xvfb.ok());
    kit_test::FakeDisplayServer compositor(kit_test::FakeDisplayServer::Kind::Compositor,
                                           dir.path().string());
    ASSERT_TRUE(compositor.ok());
    ExpectOnX(xvfb, {"WAYLAND_DISPLAY=" + compositor.name(), "XDG_SESSION_TYPE=wayland"});
    const kit_test::FakeDisplayServer::Clients seen = compositor.Seen();
    EXPECT_EQ(seen.connected, 2) << "asked by the print and by the windowed start";
    EXPECT_EQ(seen.open, 0);
}

// A compositor that answers, without Qt's Wayland platform and with no X
// server: the print goes offscreen and prints; the windows do not start,
// and the line says why.
TEST_F(CommandLinePrintService, ACompositorWithoutQtsWaylandPlatformIsNoDisplay) {
    if (QtHasWayland()) {
        GTEST_SKIP() << kQtHasWayland;
    }
    kit_test::FakeDisplayServer compositor(kit_test::FakeDisplayServer::Kind::Compositor,
                                           dir.path().string());
    const std::string unserved = kit_test::UnservedXDisplay();
    ASSERT_TRUE(compositor.ok() && !unserved.empty());
    const std::string wayland = "WAYLAND_DISPLAY=" + compositor.name();
    const std::string noPlatform = "WAYLAND_DISPLAY " + compositor.name() +
                                   " answers but Qt has no Wayland platform (package qt6-wayland)";
    const struct Case {
        std::vector<std::string> variables;
        std::string line;
    } cases[] = {
        {{wayland}, "morvane: no display (" + noPlatform + ")\n"},
        {{wayland, "XDG_SESSION_TYPE=wayland"}, "morvane: no display (" + noPlatform + ")\n"},
        {{wayland, "DISPLAY=" + unserved},
         "morvane: no display (DISPLAY " + unserved + " does not answer; " + noPlatform + ")\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variables.back());
        const int asked = compositor.Seen().connected;
        const std::vector<Job> before = Jobs();
        ProgramRun run = Morvane({"/p", File()}, {}, nullptr, c.variables);
        EXPECT_EQ(run.status, 0) << run.error;
        EXPECT_EQ(run.error, "");
        const std::optional<Job> job = FinishedNewJob(before);
        ASSERT_TRUE(job.has_value());
        EXPECT_EQ(job->state, IPP_JSTATE_COMPLETED);
        EXPECT_NE(Spooled(*job).find("/Count 1\n"), std::string::npos) << "one page";

        run = Morvane({}, {}, nullptr, c.variables);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.error, c.line);

        const kit_test::FakeDisplayServer::Clients seen = compositor.Seen();
        EXPECT_EQ(seen.connected - asked, 2) << "asked by each, and left at once";
        EXPECT_EQ(seen.open, 0);
    }
}

TEST_F(CommandLinePrintService, WhatTheReaderWouldSayInABoxIsOneLineAndTheEnd) {
    kit_test::WriteFile(dir.File("bad.dat"), std::string("\0\x18", 2) + std::string(14, '\0'));
    struct Case {
        std::string file;
        std::string line;
    } cases[] = {
        {dir.File("missing.dat"), "morvane: ファイルのオープンに失敗しました。\n"},
        {dir.File("bad.dat"), "morvane: データの誤りです。\n"},
    };
    const std::vector<Job> before = Jobs();
    for (const Case& c : cases) {
        // No platform named, and the offscreen one, on which a box would
        // wait for ever where nobody sees it.
        for (const char* platform : {static_cast<const char*>(nullptr), "offscreen"}) {
            for (const std::vector<std::string>& args : {std::vector<std::string>{"/p", c.file},
                                                         {"/pt", c.file, kPdf, "driver", "port"}}) {
                const ProgramRun run = Morvane(args, {}, platform);
                const std::string what = args[0] + " " + (platform ? platform : "(none)");
                EXPECT_EQ(run.status, 1) << what;
                EXPECT_EQ(run.error, c.line) << what;
                EXPECT_LT(run.took, std::chrono::seconds(10)) << what;
            }
        }
    }
    EXPECT_EQ(Jobs().size(), before.size());
}

TEST_F(CommandLinePrintService, WithoutADisplayThatAnswersTheWindowsDoNotStartAndItSaysSo) {
    const std::string unserved = kit_test::UnservedXDisplay();
    ASSERT_FALSE(unserved.empty());
    const std::vector<std::vector<std::string>> silent =
        SilentDisplays(unserved, dir.path().string());
    const std::string nobody = dir.File("nobody");
    const struct Case {
        std::vector<std::string> displays;
        std::string line;
    } cases[] = {
        {{}, "morvane: no display (DISPLAY and WAYLAND_DISPLAY are unset)\n"},
        {silent[0], "morvane: no display (DISPLAY " + unserved + " does not answer)\n"},
        {silent[1], "morvane: no display (WAYLAND_DISPLAY " + nobody + " does not answer)\n"},
        {silent[2], "morvane: no display (WAYLAND_DISPLAY wayland-kit does not answer)\n"},
        {silent[3], "morvane: no display (DISPLAY " + unserved +
                        " and WAYLAND_DISPLAY wayland-kit do not answer)\n"},
    };
    for (const Case& c : cases) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{}, {File()}, {"/x", File()}}) {
            SCOPED_TRACE(std::to_string(args.size()) + " " +
                         (c.displays.empty() ? "(none)" : c.displays[0]));
            const ProgramRun run = Morvane(args, {}, nullptr, c.displays);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.error, c.line);
            EXPECT_LT(run.took, std::chrono::seconds(10));
        }
    }
}

TEST_F(CommandLinePrintService, AnUnlistedPrinterGetsNothingAndNeitherDoesAnyOther) {
    const std::vector<Job> before = Jobs();
    // A listed name with a stand-in the listing does not give, and a name
    // that only code page 932's form of it would match, name nothing.
    for (const std::string printer : {"Nope", "", "Drucker-?(3)", "Drucker-ä"}) {
        const ProgramRun run = Morvane({"/pt", File(), printer, "driver", "port"});
        EXPECT_EQ(run.status, 1) << printer;
        EXPECT_EQ(run.error, "morvane: no such printer: " + printer + "\n");
    }
    EXPECT_EQ(Jobs().size(), before.size());
}

TEST_F(CommandLinePrintService, ARefusedDocumentSaysSoAndLeavesNoJob) {
    // For this test the default printer becomes a queue that refuses every
    // job. (Whether a queue refuses PDF depends on the machine: where the
    // usual PDF filters are installed, the shared queue converts it.)
    struct RefusingDefault {
        RefusingDefault() {
            ok = s_scheduler->Command("cupsreject", {kAcme}) && s_scheduler->Admin({"-d", kAcme});
        }
        ~RefusingDefault() {
            s_scheduler->Admin({"-d", kPdf});
            s_scheduler->Command("cupsaccept", {kAcme});
        }
        bool ok;
    } refusing;
    ASSERT_TRUE(refusing.ok) << s_scheduler->log();
    const std::vector<Job> before = Jobs();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/p", File()}, {"/pt", File(), kAcme, "driver", "port"}}) {
        const ProgramRun run = Morvane(args);
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_EQ(run.error,
                  "morvane: printer Acme refused the document: "
                  "server-error-not-accepting-jobs (Destination \"Acme\" is not accepting "
                  "jobs.)\n")
            << args[0];
    }
    EXPECT_EQ(Jobs().size(), before.size());
}

TEST_F(CommandLinePrintService, WithoutAServiceItEndsAtOnceAndSaysSo) {
    const ProgramRun run = Morvane({"/p", File()}, dir.File("nobody.sock"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error, "morvane: no print service\n");
    EXPECT_LT(run.took, std::chrono::seconds(15));
}

TEST_F(CommandLinePrintService, AServiceThatNeverAnswersHoldsItOnlyWithinTheBudget) {
    kit_test::SilentServer silent(kit_test::SilentServer::Socket, dir.path().string());
    ASSERT_TRUE(silent.ok());
    // The default printer is asked for first; a named one is looked up in
    // the listing.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/p", File()}, {"/pt", File(), kPdf, "driver", "port"}}) {
        const ProgramRun run = Morvane(args, silent.address());
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_EQ(run.error, "morvane: no print service\n") << args[0];
        // The budget is a few seconds; Qt's own connection waited minutes.
        EXPECT_LT(run.took, std::chrono::seconds(15)) << args[0];
    }
}

TEST(PrintJobName, IsTheTitleCutBackToWholeCharacters) {
    const std::string kanji = "外";  // three bytes in UTF-8, two in CP932
    std::string many;
    for (int i = 0; i < 100; ++i) {
        many += kanji;
    }
    struct Case {
        std::string title;  // UTF-8
        std::string name;
    } cases[] = {
        {"glyphs.dat", "glyphs.dat"},
        {std::string(255, 'a'), std::string(255, 'a')},
        {std::string(300, 'a'), std::string(255, 'a')},
        {many, many.substr(0, 85 * 3)},  // 255 bytes are 85 whole characters
        {"a" + many, "a" + many.substr(0, 84 * 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::cups::JobName(platform::Utf8ToCp932(c.title)), c.name)
            << c.title.size();
    }
}

}  // namespace
