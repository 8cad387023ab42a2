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
    Silent,      // it names a display that nobody serves, or that hung up
    TooLate,     // its server took the connection but did not answer in time
    Refuses,     // its server refused the connection
    NoScreen,    // its server lacks the screen it names
    NoPlatform,  // the display answers, but Qt has no platform for it
};

// What became of the display of `kind`, with what its server said.
struct Finding {
    Found found;
    platform::DisplayAnswer answer;
};

// The first candidate of the display's platform that was asked tells.
Finding FindingOf(const DisplayKind& kind, const std::string& value,
                  const std::vector<platform::PlatformTrial>& tried) {
    using Kind = platform::DisplayAnswer::Kind;
    const auto ofKind = [&](const platform::PlatformTrial& t) {
        return platform::PlatformName(t.platform).starts_with(kind.platform);
    };
    const auto trial = std::find_if(tried.begin(), tried.end(), ofKind);
    // Its variable may be unset where a server answered: in a Wayland
    // session Qt's platform looks for the compositor at its default name,
    // and so does the question.
    if (trial != tried.end()) {
        if (trial->Reachable() && !trial->installed) {
            return {Found::NoPlatform, trial->answer};
        }
        switch (trial->answer.kind) {
            case Kind::TooLate:
                return {Found::TooLate, trial->answer};
            case Kind::Refuses:
                return {Found::Refuses, trial->answer};
            case Kind::NoScreen:
                return {Found::NoScreen, trial->answer};
            case Kind::Answers:
            case Kind::NoAnswer:
                break;
        }
    }
    return {value.empty() ? Found::Unset : Found::Silent, {}};
}

std::string Named(const DisplayKind& kind, const std::string& value) {
    return std::string(kind.variable) + " " + value;
}

// "within 4 s", from the bound itself.
std::string WithinTheBound() {
    return "within " + std::to_string(platform::kDisplayAnswerBound.count()) + " s";
}

std::string Clause(const DisplayKind& kind, const std::string& value, const Finding& finding) {
    const std::string subject = value.empty() ? std::string(kind.subject) : Named(kind, value);
    switch (finding.found) {
        case Found::Unset:
        case Found::Silent:
            return subject + " does not answer";
        case Found::TooLate:
            return subject + " does not answer " + WithinTheBound();
        case Found::Refuses:
            return subject + " refuses the connection" +
                   (finding.answer.reason.empty() ? "" : ": " + finding.answer.reason);
        case Found::NoScreen:
            return subject + " names a screen its server lacks (it has " +
                   std::to_string(finding.answer.screens) + ")";
        case Found::NoPlatform:
            break;
    }
    return subject + " answers but Qt has no " + kind.qtName + " platform (package " +
           kind.package + ")";
}

}  // namespace

std::optional<std::string> QtSwitchValue(const std::vector<std::string>& args,
                                         const std::string& name) {
    const auto given = [&](const std::string& a) { return a == "-" + name || a == "--" + name; };
    const auto at = std::find_if(args.begin(), args.end(), given);
    if (at == args.end() || at + 1 == args.end()) {
        return std::nullopt;
    }
    return *(at + 1);
}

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
    const Finding x = FindingOf(kX, env.display, env.reachable.tried);
    const Finding wayland = FindingOf(kWayland, env.wayland, env.reachable.tried);
    std::string why;
    if (x.found == Found::Unset && wayland.found == Found::Unset) {
        why = "DISPLAY and WAYLAND_DISPLAY are unset";
    } else if (x.found == wayland.found && !env.wayland.empty() &&
               (x.found == Found::Silent || x.found == Found::TooLate)) {
        // Both named, and neither answers: said once of both.
        why = Named(kX, env.display) + " and " + Named(kWayland, env.wayland) + " do not answer";
        if (x.found == Found::TooLate) {
            why += " " + WithinTheBound();
        }
    } else {
        // Of each display that is named or answers, in turn.
        const auto say = [&why](const DisplayKind& kind, const std::string& value,
                                const Finding& finding) {
            if (finding.found != Found::Unset) {
                why += (why.empty() ? "" : "; ") + Clause(kind, value, finding);
            }
        };
        say(kX, env.display, x);
        say(kWayland, env.wayland, wayland);
    }
    return CommandLineErrorLine("no display (" + why + ")");
}

DisplayEnvironment CurrentDisplayEnvironment(const std::vector<std::string>& args,
                                             const platform::PlatformPlugins& plugins) {
    const platform::DisplayVariables vars = platform::CurrentDisplayVariables();
    DisplayEnvironment env;
    env.display = Value("DISPLAY");
    env.wayland = vars.wayland;
    // Qt's X platform takes its display from "-display" before DISPLAY.
    env.platformNamed =
        !vars.platform.empty() || QtSwitchValue(args, "platform") || QtSwitchValue(args, "display");
    if (env.platformNamed) {
        return env;
    }
    env.reachable = platform::ReachablePlatform(platform::PlatformCandidates(vars), plugins);
    return env;
}

}  // namespace editor
