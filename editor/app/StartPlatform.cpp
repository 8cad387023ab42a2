#include "editor/app/StartPlatform.h"

#include <algorithm>
#include <cstdlib>

#include "editor/app/CommandLineJob.h"
#include "platform/DisplayServers.h"

namespace editor {
namespace {

std::string Value(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// Qt takes "-NAME VALUE", with one dash or two, from anywhere on the
// command line, and ignores the switch without a value.
bool HasSwitch(const std::vector<std::string>& args, const std::string& name) {
    const auto given = [&](const std::string& a) { return a == "-" + name || a == "--" + name; };
    const auto at = std::find_if(args.begin(), args.end(), given);
    return at != args.end() && at + 1 != args.end();
}

}  // namespace

StartPlatform ChooseStartPlatform(const DisplayEnvironment& env, bool commandLinePrint) {
    if (env.platformNamed || env.displayAnswers || env.waylandAnswers) {
        return StartPlatform::AsGiven;
    }
    return commandLinePrint ? StartPlatform::Offscreen : StartPlatform::NoDisplay;
}

std::string NoDisplayLine(const DisplayEnvironment& env) {
    std::string why;
    if (env.display.empty() && env.wayland.empty()) {
        why = "DISPLAY and WAYLAND_DISPLAY are unset";
    } else if (env.wayland.empty()) {
        why = "DISPLAY " + env.display + " does not answer";
    } else if (env.display.empty()) {
        why = "WAYLAND_DISPLAY " + env.wayland + " does not answer";
    } else {
        why = "DISPLAY " + env.display + " and WAYLAND_DISPLAY " + env.wayland + " do not answer";
    }
    return CommandLineErrorLine("no display (" + why + ")");
}

DisplayEnvironment CurrentDisplayEnvironment(const std::vector<std::string>& args) {
    DisplayEnvironment env;
    env.display = Value("DISPLAY");
    env.wayland = Value("WAYLAND_DISPLAY");
    // Qt's X platform takes its display from "-display" before DISPLAY.
    env.platformNamed = !Value("QT_QPA_PLATFORM").empty() || HasSwitch(args, "platform") ||
                        HasSwitch(args, "display");
    if (env.platformNamed) {
        return env;
    }
    // The compositor first: its question is a connection to a local socket
    // and nothing more, where the X server's is an exchange.
    env.waylandAnswers = !env.wayland.empty() && platform::CompositorAnswers(env.wayland.c_str());
    if (!env.waylandAnswers && !env.display.empty()) {
        env.xServer = platform::ConnectXServer(env.display.c_str());
        env.displayAnswers = env.xServer.IsOpen();
    }
    return env;
}

}  // namespace editor
