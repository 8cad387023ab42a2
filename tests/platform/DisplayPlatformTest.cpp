// The kit's choice of Qt's platform, from the environment Qt chooses from
// and the facts of a machine given as a test double: which platforms are
// candidates, in which order, which is chosen, and what is asked on the
// way.
#include "platform/DisplayPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/fakes/FakeDisplayFacts.h"

namespace {

using Names = std::vector<std::string>;
using platform::fakes::FakeDisplayFacts;
using Kind = platform::DisplayAnswer::Kind;

const platform::DisplayAnswer kAnswers = platform::DisplayAnswer::Of(Kind::Answers);
const platform::DisplayAnswer kNoAnswer = platform::DisplayAnswer::Of(Kind::NoAnswer);

TEST(DisplayPlatform, TheCandidatesAreQtsInQtsOrder) {
    struct Case {
        platform::DisplayVariables vars;  // QT_QPA_PLATFORM, WAYLAND_DISPLAY, XDG_SESSION_TYPE
        Names candidates;
    } cases[] = {
        {{"", "", ""}, {"xcb"}},
        {{"", "", "x11"}, {"xcb"}},
        {{"", "", "tty"}, {"xcb"}},
        // A Wayland session: the compositor first, X after it.
        {{"", "wayland-1", ""}, {"wayland", "xcb"}},
        {{"", "", "wayland"}, {"wayland", "xcb"}},
        {{"", "wayland-1", "x11"}, {"wayland", "xcb"}},
        // The user's list, as it stands.
        {{"xcb;offscreen", "wayland-1", "wayland"}, {"xcb", "offscreen"}},
        {{";;minimal:enable_fonts;", "", ""}, {"minimal:enable_fonts"}},
        {{"wayland-egl", "", ""}, {"wayland-egl"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::PlatformCandidates(c.vars), c.candidates)
            << c.vars.platform << "|" << c.vars.wayland << "|" << c.vars.sessionType;
    }
}

TEST(DisplayPlatform, APlatformCountsOnlyWhenItsServerAnswersAndQtsPlugInIsInstalled) {
    struct Case {
        const char* what;
        platform::DisplayVariables vars;
        bool compositorAnswers, xAnswers;
        std::set<std::string> plugins;
        std::string chosen;
        Names asked;
    } cases[] = {
        // clang-format off
        {"X",                      {"", "", ""},    false, true,  {"xcb"}, "xcb", {"X", "plug-in xcb"}},
        {"X without its plug-in",  {"", "", ""},    false, true,  {},      "",    {"X", "plug-in xcb"}},
        {"no X",                   {"", "", ""},    false, false, {"xcb"}, "",    {"X"}},
        // Outside a Wayland session the compositor is not Qt's concern.
        {"X session",              {"", "", "x11"}, true,  true,  {"xcb", "wayland"}, "xcb", {"X", "plug-in xcb"}},
        {"Wayland",                      {"", "wayland-1", ""},        true, true,  {"xcb", "wayland"}, "wayland", {"compositor", "plug-in wayland"}},
        {"Wayland by the session alone", {"", "", "wayland"},          true, false, {"xcb", "wayland"}, "wayland", {"compositor", "plug-in wayland"}},
        // A compositor answers, but Qt has no Wayland platform: X, as in a
        // desktop's session with Xwayland ...
        {"Wayland without its plug-in, X",                   {"", "wayland-1", "wayland"}, true, true, {"xcb"}, "xcb", {"compositor", "plug-in wayland", "X", "plug-in xcb"}},
        {"the session's compositor without its plug-in, X",  {"", "", "wayland"},          true, true, {"xcb"}, "xcb", {"compositor", "plug-in wayland", "X", "plug-in xcb"}},
        // ... and nothing without X.
        {"Wayland without its plug-in, no X",                {"", "wayland-1", ""}, true, false, {"xcb"}, "", {"compositor", "plug-in wayland", "X"}},
        {"Wayland without its plug-in, X without its",       {"", "wayland-1", ""}, true, true,  {},      "", {"compositor", "plug-in wayland", "X", "plug-in xcb"}},
        {"a stale compositor, X", {"", "wayland-9", "wayland"}, false, true,  {"xcb", "wayland"}, "xcb", {"compositor", "X", "plug-in xcb"}},
        {"neither answers",       {"", "wayland-9", ""},        false, false, {"xcb", "wayland"}, "",    {"compositor", "X"}},
        // The user's list: the first that can be used, by the same rules.
        {"a list",                             {"xcb;offscreen", "", ""},       false, false, {"xcb", "offscreen"}, "offscreen",  {"X", "plug-in offscreen"}},
        {"a list without the plug-in",         {"offscreen", "", ""},           false, false, {"xcb"},              "",           {"plug-in offscreen"}},
        {"options and case",                   {"kit-none;XCB:nograb", "", ""}, false, true,  {"xcb"},              "XCB:nograb", {"X", "plug-in xcb"}},
        {"a Wayland variant",                  {"wayland-egl", "", ""},         true,  false, {"wayland"},          "",           {"compositor", "plug-in wayland-egl"}},
        {"a platform that cannot be checked",  {"eglfs", "", ""},               true,  true,  {"eglfs"},            "",           {}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::fakes::FakeDisplayFacts facts;
        facts.compositor = c.compositorAnswers ? kAnswers : kNoAnswer;
        facts.xServer = c.xAnswers ? kAnswers : kNoAnswer;
        facts.plugins = c.plugins;
        const Names candidates = platform::PlatformCandidates(c.vars);
        const platform::PlatformChoice choice = platform::ChoosePlatform(candidates, facts);
        EXPECT_EQ(choice.platform, c.chosen);
        EXPECT_EQ(facts.asked, c.asked);
        // The candidates asked, in order, up to the one chosen.
        Names tried;
        for (const platform::PlatformTrial& trial : choice.tried) {
            tried.push_back(trial.platform);
        }
        const auto end = c.chosen.empty()
                             ? candidates.end()
                             : std::find(candidates.begin(), candidates.end(), c.chosen) + 1;
        EXPECT_EQ(tried, Names(candidates.begin(), end));
    }
}

// Each candidate asked keeps what its server said, for the line that says
// why none counts; a server that did not answer in time, refused or lacks
// the screen is passed over as one that does not answer.
TEST(DisplayPlatform, EachTrialKeepsWhatItsServerSaid) {
    FakeDisplayFacts facts;
    facts.compositor = platform::DisplayAnswer::Of(Kind::TooLate);
    facts.xServer = platform::DisplayAnswer::Of(Kind::Refuses, "no cookie");
    facts.plugins = {"xcb", "wayland", "offscreen"};
    const platform::PlatformChoice choice =
        platform::ChoosePlatform({"wayland", "xcb", "eglfs", "offscreen"}, facts);
    EXPECT_EQ(choice.platform, "offscreen");
    ASSERT_EQ(choice.tried.size(), 4u);
    const platform::DisplayAnswer said[] = {facts.compositor, facts.xServer, kNoAnswer, kAnswers};
    for (std::size_t i = 0; i < choice.tried.size(); ++i) {
        const platform::PlatformTrial& trial = choice.tried[i];
        EXPECT_EQ(trial.answer, said[i]) << trial.platform;
        EXPECT_EQ(trial.Reachable(), said[i].Answered()) << trial.platform;
    }
    EXPECT_EQ(facts.asked, (Names{"compositor", "X", "plug-in offscreen"}));

    facts.asked.clear();
    facts.xServer = platform::DisplayAnswer::Of(Kind::NoScreen, "", 1);
    EXPECT_EQ(platform::ChoosePlatform({"xcb"}, facts).tried.at(0).answer, facts.xServer);
}

}  // namespace
