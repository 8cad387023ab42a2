// Running veltro-host, the runtime's stand-in, from the tests: it loads the
// stand-in parameter library and the plug-in and calls procedures by name.
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/PrintParameterBlock.h"
#include "tests/support/TempDir.h"

namespace lanvex_test {

struct HostRun {
    int status;
    std::string output;  // standard output and error together
};

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// Runs veltro-host from the build's program folder (the tests' working
// directory) with `args`, in `folder` when one is given. The host runs
// without a display: the test environment's offscreen platform would give
// the plug-in real windows, a warning box or a dialog that would wait for a
// click for ever, while without one no window is made and the boxes are
// written to standard error, where these tests read them.
// `env` adds variables (NAME=value) to its environment.
inline HostRun Host(const std::vector<std::string>& args, const std::string& folder = "",
                    const std::vector<std::string>& env = {}) {
    const std::string bin = std::filesystem::current_path().string();
    std::string command =
        "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE ";
    for (const std::string& e : env) {
        command += Quote(e) + " ";
    }
    command += Quote(bin + "/veltro-host");
    if (!folder.empty()) {
        command = "cd " + Quote(folder) + " && " + command;
    }
    for (const std::string& a : args) {
        command += " " + Quote(a);
    }
    command += " 2>&1";
    HostRun run{-1, {}};
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) {
            run.output.append(buf, n);
        }
        int status = pclose(p);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

inline PrintParameterBlock ReadBlock(const std::string& path) {
    PrintParameterBlock b;
    const std::string bytes = kit_test::ReadFile(path);
    EXPECT_EQ(bytes.size(), b.size());
    std::memcpy(b.data(), bytes.data(), std::min(bytes.size(), b.size()));
    return b;
}

}  // namespace lanvex_test
