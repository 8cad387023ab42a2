#include "editor/app/StartPlatform.h"

#include <algorithm>
#include <cstdlib>

namespace editor {
namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

StartPlatform ChooseStartPlatform(const DisplayEnvironment& env, bool commandLinePrint) {
    if (env.display || env.wayland || env.platformNamed) {
        return StartPlatform::AsGiven;
    }
    return commandLinePrint ? StartPlatform::Offscreen : StartPlatform::NoDisplay;
}

DisplayEnvironment CurrentDisplayEnvironment(const std::vector<std::string>& args) {
    DisplayEnvironment env;
    env.display = IsSet("DISPLAY");
    env.wayland = IsSet("WAYLAND_DISPLAY");
    // Qt takes "-platform NAME", with one dash or two, from anywhere on the
    // command line.
    const auto named = [](const std::string& a) { return a == "-platform" || a == "--platform"; };
    const auto at = std::find_if(args.begin(), args.end(), named);
    env.platformNamed = IsSet("QT_QPA_PLATFORM") || (at != args.end() && at + 1 != args.end());
    return env;
}

}  // namespace editor
