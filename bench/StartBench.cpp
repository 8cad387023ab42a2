// The start's display question where the X server answers (the system's
// Xvfb, started once for the program): the question to the server next to
// the X client library's own connect, which Qt makes anyway; the check
// that Qt could load its X platform; the whole choice (the two together);
// and the start of Qt's application on that server with the choice before
// it and without, in this process (where Qt has read its plug-ins and
// loaded its X platform after the first) and from the beginning, in a
// process of its own as a program starts. The choice should add nothing
// that shows next to the start. Without Xvfb every figure that needs it
// is skipped.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <memory>
#include <string>

#include "platform/DisplayPlatform.h"
#include "platform/DisplayServers.h"
#include "platform/qt/QtPlatformPlugins.h"
#include "tests/support/RelayedXServer.h"

extern char** environ;

namespace {

// The server's DISPLAY, with DISPLAY set to it; empty without Xvfb.
const std::string& Display() {
    static const std::unique_ptr<kit_test::Xvfb> xvfb = std::make_unique<kit_test::Xvfb>();
    static const std::string display = [] {
        if (!xvfb->ok()) {
            return std::string();
        }
        const std::string socket = xvfb->socket();
        std::string name = ":" + socket.substr(socket.rfind('X') + 1);
        setenv("DISPLAY", name.c_str(), 1);
        return name;
    }();
    return display;
}

bool Skipped(benchmark::State& state) {
    if (Display().empty()) {
        state.SkipWithError("Xvfb is not installed or did not start");
        return true;
    }
    return false;
}

// The X client library's connect and disconnect, as Qt's X platform makes
// them.
void BM_XClientLibraryConnect(benchmark::State& state) {
    if (Skipped(state)) {
        return;
    }
    void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    const auto connect = reinterpret_cast<void* (*)(const char*, int*)>(dlsym(xcb, "xcb_connect"));
    const auto disconnect = reinterpret_cast<void (*)(void*)>(dlsym(xcb, "xcb_disconnect"));
    for (auto _ : state) {
        void* connection = connect(Display().c_str(), nullptr);
        benchmark::DoNotOptimize(connection);
        disconnect(connection);
    }
    dlclose(xcb);
}
BENCHMARK(BM_XClientLibraryConnect)->Unit(benchmark::kMicrosecond);

// The question to the server, its connection closed again.
void BM_XServerQuestion(benchmark::State& state) {
    if (Skipped(state)) {
        return;
    }
    for (auto _ : state) {
        platform::XServerReply reply = platform::AskXServer(Display().c_str());
        if (!reply.answer.Answered()) {
            state.SkipWithError("the server did not answer");
            break;
        }
        reply.connection.Close();
    }
}
BENCHMARK(BM_XServerQuestion)->Unit(benchmark::kMicrosecond);

// The check that Qt could load its X platform: the plug-in folders' meta
// data read, and the plug-in, once loaded, found loaded.
void BM_PlatformPluginCheck(benchmark::State& state) {
    const platform::QtPlatformPlugins plugins;
    for (auto _ : state) {
        if (!plugins.Installed("xcb")) {
            state.SkipWithError("Qt's X platform cannot be loaded");
            break;
        }
    }
}
BENCHMARK(BM_PlatformPluginCheck)->Unit(benchmark::kMicrosecond);

// The whole choice among Qt's candidates on X: the question and the check
// that Qt could load its X platform.
void BM_DisplayChoice(benchmark::State& state) {
    if (Skipped(state)) {
        return;
    }
    const platform::QtPlatformPlugins plugins;
    for (auto _ : state) {
        platform::ReachableDisplay reachable = platform::ReachablePlatform({"xcb"}, plugins);
        if (reachable.platform != "xcb") {
            state.SkipWithError("X was not chosen");
            break;
        }
    }
}
BENCHMARK(BM_DisplayChoice)->Unit(benchmark::kMicrosecond);

// Qt's application made on X and ended, with the choice before it (1), the
// question's connection held until the application has connected, as the
// programs do, or without (0).
void BM_ApplicationStartOnX(benchmark::State& state) {
    if (Skipped(state)) {
        return;
    }
    const bool choice = state.range(0) != 0;
    const platform::QtPlatformPlugins plugins;
    static char name[] = "bench";
    static char platformSwitch[] = "-platform";
    static char xcb[] = "xcb";
    for (auto _ : state) {
        platform::ReachableDisplay reachable;
        if (choice) {
            reachable = platform::ReachablePlatform({"xcb"}, plugins);
        }
        int argc = 3;
        char* argv[] = {name, platformSwitch, xcb, nullptr};
        {
            QApplication app(argc, argv);
            reachable.xServer.Close();
            benchmark::DoNotOptimize(app.primaryScreen());
        }
    }
}
BENCHMARK(BM_ApplicationStartOnX)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A program's start on X from the beginning, as the editor starts: a
// process of its own (this program, told to start, see main) that makes
// Qt's application on X, with the choice before it (1) or without (0), and
// ends. In the process before, Qt has read its plug-ins and loaded the X
// platform already; here nothing has.
void BM_ProgramStartOnX(benchmark::State& state) {
    if (Skipped(state)) {
        return;
    }
    char self[] = "/proc/self/exe";
    char child[] = "--start-on-x";
    std::string choice = std::to_string(state.range(0));
    char* argv[] = {self, child, choice.data(), nullptr};
    for (auto _ : state) {
        pid_t pid = -1;
        int status = -1;
        if (posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || status != 0) {
            state.SkipWithError("the program did not start");
            break;
        }
    }
}
BENCHMARK(BM_ProgramStartOnX)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The start BM_ProgramStartOnX measures, with (1) or without (0) the choice.
int StartOnX(bool choice) {
    const platform::QtPlatformPlugins plugins;
    platform::ReachableDisplay reachable;
    if (choice && platform::ReachablePlatform({"xcb"}, plugins).platform != "xcb") {
        return 1;
    }
    int argc = 3;
    static char name[] = "bench";
    static char platformSwitch[] = "-platform";
    static char xcb[] = "xcb";
    char* argv[] = {name, platformSwitch, xcb, nullptr};
    QApplication app(argc, argv);
    reachable.xServer.Close();
    return app.primaryScreen() != nullptr ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--start-on-x") {
        return StartOnX(std::string(argv[2]) == "1");
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
