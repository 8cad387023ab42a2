// The style procedures in veltro-host against a print service that takes
// the connection and never answers: each call comes back within the waiting
// budget, with the result and the block it gives where no service runs. The
// host has Qt's offscreen platform, so the "WP" call really makes its
// dialog, which ends at once for want of a default printer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/plugin/HostRun.h"
#include "tests/support/SilentServer.h"
#include "tests/support/TempDir.h"

namespace {

using lanvex_test::Quote;

const std::string kStyles = KIT_TEST_DATA "/plugin/styles.ini";

struct Call {
    std::string output;
    std::string block;  // the block the library holds afterwards
    std::chrono::steady_clock::duration took;
};

class SilentServiceHost : public ::testing::Test {
protected:
    // Runs `call` in veltro-host with the print service at `server`, the
    // error boxes silenced (/!), no printer file and no client settings.
    Call Run(const std::string& server, const std::vector<std::string>& call) {
        const std::string bin = std::filesystem::current_path().string();
        std::filesystem::create_directories(dir.File("root"));
        std::filesystem::create_directories(dir.File("home"));
        std::filesystem::create_directories(dir.File("xdg"));
        std::filesystem::permissions(dir.File("xdg"), std::filesystem::perms::owner_all);
        std::string command =
            "env -u KIT_PRINTER_FILE -u LPDEST -u PRINTER -u DISPLAY -u WAYLAND_DISPLAY"
            " QT_QPA_PLATFORM=offscreen CUPS_SERVER=" +
            Quote(server) + " CUPS_SERVERROOT=" + Quote(dir.File("root")) +
            " HOME=" + Quote(dir.File("home")) + " XDG_RUNTIME_DIR=" + Quote(dir.File("xdg")) +
            " DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + Quote(dir.File("no-bus")) + " timeout 120 " +
            Quote(bin + "/veltro-host") + " ./liblanvex.so KORMI_UPR '/!'";
        for (const std::string& a : call) {
            command += " " + Quote(a);
        }
        command += " :save -1 " + Quote(dir.File("after.bin")) + " 2>/dev/null";
        Call out;
        const auto start = std::chrono::steady_clock::now();
        if (std::FILE* p = popen(command.c_str(), "r")) {
            char buf[4096];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) {
                out.output.append(buf, n);
            }
            pclose(p);
        }
        out.took = std::chrono::steady_clock::now() - start;
        out.block = kit_test::ReadFile(dir.File("after.bin"));
        return out;
    }

    kit_test::TempDir dir;
};

TEST_F(SilentServiceHost, StyleCallsComeBackAsWithoutAService) {
    kit_test::SilentServer silent(kit_test::SilentServer::Socket, dir.path().string());
    ASSERT_TRUE(silent.ok());
    const std::string nobody = dir.File("nobody.sock");
    const std::vector<std::vector<std::string>> calls = {
        // The paper page asks for the default printer and its settings.
        {"SETSTYLE_UPR", kStyles, "Paper", "G", "Y", "N"},
        {"SETSTYLE_UPR2", kStyles, "Windows", "WP"},
    };
    for (const auto& call : calls) {
        const Call without = Run(nobody, call);
        ASSERT_FALSE(without.block.empty()) << without.output;
        const Call hung = Run(silent.address(), call);
        EXPECT_EQ(hung.output, without.output) << call[0];
        EXPECT_EQ(hung.block, without.block) << call[0];
        // The budget is a few seconds; the library alone would wait a
        // minute for each question.
        EXPECT_LT(hung.took, std::chrono::seconds(15)) << call[0];
    }
}

}  // namespace
