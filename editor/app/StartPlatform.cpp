#include "editor/app/StartPlatform.h"

#include <algorithm>
#include <cstdlib>

#include "editor/app/CommandLineJob.h"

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

// A kind of display as the no-display line speaks of it.
struct DisplayKind {
    const char* variable;  // the variable that names the display
    const char* subject;   // what is said of one answering with the variable unset
    const char* platform;  // Qt's name for its platform ("wayland" covers "wayland-egl", ...)
    const char* qtName;    // that platform in the line
    const char* package;   // the Debian package that installs Qt's plug-in for it
};

constexpr DisplayKind kX{"DISPLAY", "the X server", "xcb", "X", "libqt6gui6"};
constexpr DisplayKind kWayland{"WAYLAND_DISPLAY", "the session's compositor", "wayland", "Wayland",
                               "qt6-wayland"};

enum class Found {
    Unset,       // the variable is unset, and nothing answered in its place
    Silent,      // it names a display that does not answer
    NoPlatform,  // the display answers, but Qt has no platform for it
};

// What became of the display of `kind`: the first candidate of its
// platform that was asked tells.
Found FoundOf(const DisplayKind& kind, const std::string& value,
              const std::vector<platform::PlatformTrial>& tried) {
    const auto ofKind = [&](const platform::PlatformTrial& t) {
        return platform::PlatformName(t.platform).starts_with(kind.platform);
    };
    const auto trial = std::find_if(tried.begin(), tried.end(), ofKind);
    if (trial != tried.end() && trial->reachable && !trial->installed) {
        // Its variable may be unset: in a Wayland session Qt's platform
        // looks for the compositor at its default name, and so does the
        // question.
        return Found::NoPlatform;
    }
    return value.empty() ? Found::Unset : Found::Silent;
}

std::string Named(const DisplayKind& kind, const std::string& value) {
    return std::string(kind.variable) + " " + value;
}

std::string Clause(const DisplayKind& kind, const std::string& value, Found found) {
    if (found == Found::Silent) {
        return Named(kind, value) + " does not answer";
    }
    return (value.empty() ? std::string(kind.subject) : Named(kind, value)) +
           " answers but Qt has no " + kind.qtName + " platform (package " + kind.package + ")";
}

}  // namespace

StartPlatform ChooseStartPlatform(const DisplayEnvironment& env, bool commandLinePrint) {
    if (env.platformNamed) {
        return StartPlatform::AsGiven;
    }
    if (!env.reachable.platform.empty()) {
        return StartPlatform::Chosen;
    }
    return commandLinePrint ? StartPlatform::Offscreen : StartPlatform::NoDisplay;
}

std::string NoDisplayLine(const DisplayEnvironment& env) {
    const Found x = FoundOf(kX, env.display, env.reachable.tried);
    const Found wayland = FoundOf(kWayland, env.wayland, env.reachable.tried);
    std::string why;
    if (x == Found::Unset && wayland == Found::Unset) {
        why = "DISPLAY and WAYLAND_DISPLAY are unset";
    } else if (x == Found::Silent && wayland == Found::Silent) {
        why = Named(kX, env.display) + " and " + Named(kWayland, env.wayland) + " do not answer";
    } else {
        // Of each display that is named or answers, in turn.
        const auto say = [&why](const DisplayKind& kind, const std::string& value, Found found) {
            if (found != Found::Unset) {
                why += (why.empty() ? "" : "; ") + Clause(kind, value, found);
            }
        };
        say(kX, env.display, x);
        say(kWayland, env.wayland, wayland);
    }
    return CommandLineErrorLine("no display (" + why + ")");
}

DisplayEnvironment CurrentDisplayEnvironment(const std::vector<std::string>& args,
                                             const platform::PlatformPlugins& plugins) {
    DisplayEnvironment env;
    env.display = Value("DISPLAY");
    env.wayland = Value("WAYLAND_DISPLAY");
    // Qt's X platform takes its display from "-display" before DISPLAY.
    env.platformNamed = !Value("QT_QPA_PLATFORM").empty() || HasSwitch(args, "platform") ||
                        HasSwitch(args, "display");
    if (env.platformNamed) {
        return env;
    }
    env.reachable = platform::ReachablePlatform(
        platform::PlatformCandidates(platform::CurrentDisplayVariables()), plugins);
    return env;
}

}  // namespace editor
