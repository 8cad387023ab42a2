/*
 * Turns the display environment variables into an ordered list of Qt platforms and walks it until
 * one has a display server that answers and a plug-in that is installed. ChoosePlatform holds the
 * rules and reaches the machine only through DisplayFacts; ReachablePlatform passes it
 * MachineFacts and afterwards moves the X connection out if X won. A count and a remembered
 * failure, both per thread, let a repeated question skip the servers while a DisplayAnswerHeld
 * lives.
 */
#include "platform/DisplayPlatform.h"

#include <cstdlib>
#include <optional>
#include <utility>

namespace platform {
namespace {

// The DisplayAnswerHeld objects alive on this thread, and the answer that
// found no platform while they live.
struct HeldNone {
    std::vector<std::string> candidates;
    PlatformChoice choice;
};
// A count rather than a flag, because holders can nest. Being per thread it needs no lock, but a
// holder must end on the thread that made it.
thread_local int t_held = 0;
thread_local std::optional<HeldNone> t_heldNone;

std::string Value(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// What the display of platform `name` made of the question, asking
// `facts` only what it needs.
DisplayAnswer DisplayOf(const std::string& name, DisplayFacts& facts) {
    if (name == "offscreen" || name == "minimal") {
        return DisplayAnswer::Of(DisplayAnswer::Kind::Answers);
    }
    if (name == "xcb") {
        return facts.AskXServer();
    }
    if (name.starts_with("wayland")) {
        return facts.AskCompositor();
    }
    return {};
}

// The facts of this machine. An X server that answers is left connected
// here, for the caller to take when X is chosen.
class MachineFacts final : public DisplayFacts {
public:
    explicit MachineFacts(const PlatformPlugins& plugins) : m_plugins(plugins) {}

    DisplayAnswer AskXServer() override {
        XServerReply reply = platform::AskXServer();
        // Stored whatever the answer was. If a second xcb candidate asks again, the move
        // assignment closes the earlier connection first.
        m_xServer = std::move(reply.connection);
        return reply.answer;
    }
    DisplayAnswer AskCompositor() override { return platform::AskCompositor(); }
    bool PluginInstalled(const std::string& name) override { return m_plugins.Installed(name); }

    XServerConnection TakeXServer() { return std::move(m_xServer); }

private:
    const PlatformPlugins& m_plugins;
    XServerConnection m_xServer;
};

}  // namespace

DisplayVariables CurrentDisplayVariables() {
    return {Value("QT_QPA_PLATFORM"), Value("WAYLAND_DISPLAY"), Value("XDG_SESSION_TYPE")};
}

std::vector<std::string> PlatformCandidates(const DisplayVariables& vars) {
    std::vector<std::string> out;
    if (!vars.platform.empty()) {
        std::size_t start = 0;
        // "xcb;;wayland" gives 0..3, the empty piece 4..4, which is skipped, then 5..12. A value
        // of just ";" yields an empty list and does not fall back to the defaults below.
        while (start <= vars.platform.size()) {
            std::size_t end = vars.platform.find(';', start);
            if (end == std::string::npos) {
                end = vars.platform.size();
            }
            if (end > start) {
                out.push_back(vars.platform.substr(start, end - start));
            }
            start = end + 1;
        }
        return out;
    }
    if (!vars.wayland.empty() || vars.sessionType == "wayland") {
        out.push_back("wayland");
    }
    out.push_back("xcb");
    return out;
}

std::string PlatformName(std::string_view candidate) {
    // Without a colon, find gives npos and substr keeps the whole string.
    std::string name(candidate.substr(0, candidate.find(':')));
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return name;
}

PlatformChoice ChoosePlatform(const std::vector<std::string>& candidates, DisplayFacts& facts) {
    PlatformChoice choice;
    for (const std::string& candidate : candidates) {
        const std::string name = PlatformName(candidate);
        // The reference stays valid because the vector grows only once per pass.
        PlatformTrial& trial = choice.tried.emplace_back();
        trial.platform = candidate;
        trial.answer = DisplayOf(name, facts);
        trial.installed = trial.Reachable() && facts.PluginInstalled(name);
        if (trial.installed) {
            choice.platform = candidate;
            break;
        }
    }
    return choice;
}

ReachableDisplay ReachablePlatform(const std::vector<std::string>& candidates,
                                   const PlatformPlugins& plugins) {
    ReachableDisplay reachable;
    if (t_held > 0 && t_heldNone && t_heldNone->candidates == candidates) {
        static_cast<PlatformChoice&>(reachable) = t_heldNone->choice;
        return reachable;
    }
    MachineFacts facts(plugins);
    static_cast<PlatformChoice&>(reachable) = ChoosePlatform(candidates, facts);
    // The chosen string keeps its options and case, so "XCB:nograb" must be reduced to its name
    // before comparing.
    if (PlatformName(reachable.platform) == "xcb") {
        reachable.xServer = facts.TakeXServer();
    }
    if (t_held > 0 && reachable.platform.empty()) {
        // Only the PlatformChoice part is copied; the connection cannot be copied, and none was
        // taken here.
        t_heldNone = HeldNone{candidates, reachable};
    }
    return reachable;
}

DisplayAnswerHeld::DisplayAnswerHeld() {
    ++t_held;
}

DisplayAnswerHeld::~DisplayAnswerHeld() {
    if (--t_held == 0) {
        t_heldNone.reset();
    }
}

}  // namespace platform
