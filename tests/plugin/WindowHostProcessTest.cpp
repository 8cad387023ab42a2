// The window host in processes of their own, loaded and unloaded as the
// runtime loads the plug-in (WindowProbeModule and WindowProbeHost): asking
// for a window where none can be made (no display, or one Qt could not
// start on) answers "not creatable", and the host process lives on and
// exits normally, through the unload and the exit under the sanitizers
// alike.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/DisplayServers.h"
#include "tests/support/HangGuard.h"
#include "tests/support/TempDir.h"

namespace {

struct ProbeRun {
    int status;          // the exit status, -1 for a process that did not exit
    std::string output;  // standard output only
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// Runs the probe with an environment of `env` alone, but for the
// sanitizers' settings, which it keeps.
ProbeRun Probe(const std::vector<std::string>& env, const std::string& mode, bool keep = false) {
    const std::string bin = std::filesystem::current_path().string();
    std::string command = "env -i";
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (const char* v = std::getenv(name)) {
            command += " " + Quote(std::string(name) + "=" + v);
        }
    }
    for (const std::string& e : env) {
        command += " " + Quote(e);
    }
    command += " " + Quote(bin + "/lanvex-window-probe") + " " +
               Quote(bin + "/liblanvex_window_probe.so") + " " + mode + (keep ? " keep" : "");
    ProbeRun run{-1, {}};
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buf[1024];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) {
            run.output.append(buf, n);
        }
        const int status = pclose(p);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

struct Case {
    const char* what;
    std::vector<std::string> env;
    const char* mode;
    bool keep;
    const char* expected;
};

TEST(WindowHostProcess, AnswersWithoutEverTakingTheHostDown) {
    const Case cases[] = {
        {"an empty environment", {}, "main", false, "main: no display\n"},
        {"a display naming no server", {"DISPLAY=:4711"}, "main", false, "main: no display\n"},
        // Told to use X, Qt itself would end the process here.
        {"the X platform with no server",
         {"QT_QPA_PLATFORM=xcb", "DISPLAY=:4711"},
         "main",
         false,
         "main: no display\n"},
        {"a compositor that is not there",
         {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=kit-no-such-compositor"},
         "main",
         false,
         "main: no display\n"},
        {"a platform that cannot be checked",
         {"QT_QPA_PLATFORM=eglfs"},
         "main",
         false,
         "main: no display\n"},
        {"a platform that is not installed",
         {"QT_QPA_PLATFORM=kit-none"},
         "main",
         false,
         "main: no display\n"},
        {"a host application without widgets",
         {"QT_QPA_PLATFORM=offscreen"},
         "core-app",
         false,
         "main: no widgets\n"},
        // The plug-in's own application, released at the unload ...
        {"the offscreen platform", {"QT_QPA_PLATFORM=offscreen"}, "main", false, "main: ready\n"},
        // ... or left to the end of the process when the host never unloads.
        {"a host that never unloads", {"QT_QPA_PLATFORM=offscreen"}, "main", true, "main: ready\n"},
        // The first thread to need a window owns the application; another
        // thread, here the one that later unloads the module, gets none.
        {"a second thread",
         {"QT_QPA_PLATFORM=offscreen"},
         "thread-first",
         false,
         "thread: ready\nmain: other thread\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProbeRun run = Probe(c.env, c.mode, c.keep);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, c.expected);
    }
}

// Displays that Qt could not start on, though their servers take the
// connection or their platform's plug-in file is there: servers that never
// answer, one that refuses, a screen the X server lacks, and a platform
// whose plug-in cannot be loaded (the tests' own, in front of Qt's). The
// plug-in makes no application, and its host lives on; a server that never
// answers holds it only for the question's bound. The probes run at once.
TEST(WindowHostProcess, ADisplayQtCouldNotStartOnIsNoDisplayWithinTheBound) {
    const kit_test::HangGuard guard;
    using kit_test::FakeDisplayServer;
    kit_test::TempDir dir;
    FakeDisplayServer muteX(FakeDisplayServer::Kind::XMute, dir.path().string());
    FakeDisplayServer muteCompositor(FakeDisplayServer::Kind::MuteCompositor, dir.path().string());
    FakeDisplayServer refusing(FakeDisplayServer::Kind::XRefusing, dir.path().string());
    FakeDisplayServer x(FakeDisplayServer::Kind::XServer, dir.path().string());
    FakeDisplayServer compositor(FakeDisplayServer::Kind::Compositor, dir.path().string());
    ASSERT_TRUE(muteX.ok() && muteCompositor.ok() && refusing.ok() && x.ok() && compositor.ok());
    const std::string ours =
        "QT_PLUGIN_PATH=" + (std::filesystem::current_path() / "kit-qt-plugins").string();
    const std::vector<Case> cases = {
        {"an X server that never answers",
         {"DISPLAY=" + muteX.name()},
         "main",
         false,
         "main: no display\n"},
        {"a compositor that never answers",
         {"WAYLAND_DISPLAY=" + muteCompositor.name()},
         "main",
         false,
         "main: no display\n"},
        {"an X server that refuses",
         {"DISPLAY=" + refusing.name()},
         "main",
         false,
         "main: no display\n"},
        {"a screen the X server lacks",
         {"DISPLAY=" + x.name() + ".5"},
         "main",
         false,
         "main: no display\n"},
        // Told to use it, Qt itself would end the process here ...
        {"a platform whose plug-in cannot be loaded",
         {ours, "QT_QPA_PLATFORM=minimal"},
         "main",
         false,
         "main: no display\n"},
        {"a compositor whose platform's plug-in cannot be loaded",
         {ours, "WAYLAND_DISPLAY=" + compositor.name()},
         "main",
         false,
         "main: no display\n"},
        // ... or pass it over for the next.
        {"the next platform",
         {ours, "QT_QPA_PLATFORM=minimal;offscreen"},
         "main",
         false,
         "main: ready\n"},
    };
    std::vector<std::future<std::pair<ProbeRun, std::chrono::steady_clock::duration>>> runs;
    for (const Case& c : cases) {
        runs.push_back(std::async(std::launch::async, [&c] {
            const auto start = std::chrono::steady_clock::now();
            ProbeRun run = Probe(c.env, c.mode, c.keep);
            return std::make_pair(run, std::chrono::steady_clock::now() - start);
        }));
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const auto [run, took] = runs[i].get();
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, cases[i].expected);
        // Generous for a loaded machine: the bound is 4 s.
        EXPECT_LT(took, std::chrono::seconds(20));
    }
    for (FakeDisplayServer* server : {&muteX, &muteCompositor, &refusing, &x, &compositor}) {
        EXPECT_EQ(server->Seen().open, 0) << server->name();
    }
}

}  // namespace
