// A host without Qt for WindowProbeModule: loads the module, asks for a
// window on the threads a mode names, prints each answer, unloads the module
// (unless told to keep it) and exits normally.
//
//   lanvex-window-probe MODULE MODE [keep]
//   MODE: main          the main thread asks
//         thread-first  a second thread asks, then the main thread
//         core-app      the main thread asks inside a QCoreApplication
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <thread>

namespace {

const char* Name(int readiness) {
    // lanvex::ui::WindowReadiness, in its order.
    static const char* const kNames[] = {"ready", "no display", "no widgets", "other thread"};
    return readiness >= 0 && readiness < 4 ? kNames[readiness] : "inconsistent";
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: lanvex-window-probe MODULE MODE [keep]\n");
        return 2;
    }
    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 2;
    }
    using AskFn = int (*)();
    auto ask = reinterpret_cast<AskFn>(dlsym(module, "lanvex_probe_ask"));
    auto askInCore = reinterpret_cast<AskFn>(dlsym(module, "lanvex_probe_ask_in_core_application"));
    if (ask == nullptr || askInCore == nullptr) {
        std::fprintf(stderr, "the module lacks its entries\n");
        return 2;
    }
    const char* mode = argv[2];
    if (std::strcmp(mode, "main") == 0) {
        std::printf("main: %s\n", Name(ask()));
    } else if (std::strcmp(mode, "thread-first") == 0) {
        int first = -1;
        std::thread t([&] { first = ask(); });
        t.join();
        std::printf("thread: %s\n", Name(first));
        std::printf("main: %s\n", Name(ask()));
    } else if (std::strcmp(mode, "core-app") == 0) {
        std::printf("main: %s\n", Name(askInCore()));
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode);
        return 2;
    }
    std::fflush(stdout);
    if (argc < 4 || std::strcmp(argv[3], "keep") != 0) {
        dlclose(module);
    }
    return 0;
}
