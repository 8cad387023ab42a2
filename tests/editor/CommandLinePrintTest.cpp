// Printing from the command line: the switches, the scaling of the view's
// drawing to the page's resolution, the page as a PDF document, the print
// of a file with the main window hidden through the printer system, and
// the exit status and standard-error line of a print that did not happen.
#include <gtest/gtest.h>

#include "tests/support/QtApp.h"

#include <QApplication>
#include <QImage>
#include <chrono>
#include <filesystem>
#include <set>

#include "editor/app/CommandLineJob.h"
#include "editor/app/CommandLineMessages.h"
#include "editor/app/StartPlatform.h"
#include "editor/app/TevixApp.h"
#include "editor/ui/CommandLinePrint.h"
#include "editor/ui/MainFrame.h"
#include "editor/view/TevixView.h"
#include "platform/CodePage.h"
#include "platform/PrintServiceBudget.h"
#include "platform/fakes/FakeDisplayFacts.h"
#include "platform/fakes/FakeMessageBox.h"
#include "platform/fakes/FakePlatformPlugins.h"
#include "platform/fakes/MemoryProfileFiles.h"
#include "tests/support/DisplayServers.h"
#include "tests/support/TempDir.h"

namespace editor {
namespace {

using platform::PrintFailure;
using platform::PrintOutcome;
using Kind = platform::DisplayAnswer::Kind;

// Shortens the answers in the tables below. A row gives a reason only for a refusal and a screen
// count only for a missing screen; for the other kinds the defaults, empty and 0, stand.
platform::DisplayAnswer Said(Kind kind, std::string reason = {}, int screens = 0) {
    return platform::DisplayAnswer::Of(kind, std::move(reason), screens);
}

// A switch may start with a slash or a dash and be in either letter case. It counts only with
// enough after it: /p needs a file, /pt a file and a printer, while the driver and port may be
// left out, as in the /PT row. A file name that itself begins with a slash is still taken as the
// file.
TEST(CommandLinePrint, FindsThePrintSwitches) {
    struct Case {
        std::vector<std::string> args;
        bool found;
        bool printTo;
        std::string file, printer;
    } cases[] = {
        {{"/p", "a.dat"}, true, false, "a.dat", ""},
        {{"-P", "a.dat"}, true, false, "a.dat", ""},
        {{"/pt", "a.dat", "LBP", "drv", "LPT1:"}, true, true, "a.dat", "LBP"},
        {{"/PT", "/home/u/a.dat", "LBP"}, true, true, "/home/u/a.dat", "LBP"},
        {{"a.dat"}, false, false, "", ""},
        {{"/p"}, false, false, "", ""},
        {{"/pt", "a.dat"}, false, false, "", ""},
        {{"/x", "a.dat"}, false, false, "", ""},
    };
    for (const Case& c : cases) {
        std::optional<PrintRequest> r = FindPrintRequest(c.args);
        // The switch stands in the message, which every row can give since none has an empty
        // argument list. A row that expects no request has nothing further to compare, hence the
        // test of r below.
        ASSERT_EQ(r.has_value(), c.found) << c.args[0];
        if (r) {
            EXPECT_EQ(r->printTo, c.printTo);
            EXPECT_EQ(r->file, c.file);
            EXPECT_EQ(r->printer, c.printer);
        }
    }
}

// Each environment is judged twice, for a start with windows and for a print. The two columns
// differ only where no display is usable: the windowed start gets NoDisplay and the print goes on
// Offscreen. Where a display is chosen or the user named a platform, both agree.
TEST(CommandLinePrint, NeedsNoDisplayButTheWindowsDo) {
    const auto line = [](const std::string& why) { return "morvane: no display (" + why + ")\n"; };
    const std::string noWayland =
        "WAYLAND_DISPLAY wayland-1 answers but Qt has no Wayland platform (package qt6-wayland)";
    const std::string noX = "DISPLAY :0 answers but Qt has no X platform (package libqt6gui6)";
    // Which of Qt's platforms are installed, per row: neither, X only, Wayland only, or both. They
    // vary apart from the displays' answers, because a display that answers is of use only if Qt
    // has the platform for it.
    const std::set<std::string> none, x{"xcb"}, w{"wayland"}, xw{"xcb", "wayland"};
    constexpr StartPlatform given = StartPlatform::AsGiven, chosen = StartPlatform::Chosen,
                            off = StartPlatform::Offscreen, no = StartPlatform::NoDisplay;
    struct Case {
        std::string display;
        bool xAnswers;
        std::string wayland, session;  // WAYLAND_DISPLAY, XDG_SESSION_TYPE
        bool compositorAnswers;
        std::set<std::string> plugins;  // Qt's platforms installed
        bool platformNamed;
        StartPlatform window, print;
        // Which of the two it is follows from the window column: the platform's name with Chosen,
        // the whole line with NoDisplay. It is empty and not compared with AsGiven.
        std::string chosen;  // the platform named to Qt, or the line on standard error
    } cases[] = {
        // clang-format off
        {"",          false, "",          "",        false, x,    false, no,     off,    line("DISPLAY and WAYLAND_DISPLAY are unset")},
        {":0",        true,  "",          "",        false, x,    false, chosen, chosen, "xcb"},
        {"",          false, "wayland-0", "",        true,  xw,   false, chosen, chosen, "wayland"},
        {":0",        true,  "wayland-0", "",        true,  xw,   false, chosen, chosen, "wayland"},
        // One that answers is enough.
        {":987",      false, "wayland-0", "",        true,  xw,   false, chosen, chosen, "wayland"},
        {":0",        true,  "wayland-9", "",        false, xw,   false, chosen, chosen, "xcb"},
        // A display named but not answering is no display, and the line says so.
        {":987",      false, "",          "",        false, x,    false, no,     off,    line("DISPLAY :987 does not answer")},
        {"",          false, "wayland-9", "",        false, xw,   false, no,     off,    line("WAYLAND_DISPLAY wayland-9 does not answer")},
        {":987",      false, "wayland-9", "",        false, xw,   false, no,     off,    line("DISPLAY :987 and WAYLAND_DISPLAY wayland-9 do not answer")},
        {"host:0\nx", false, "",          "",        false, x,    false, no,     off,    line("DISPLAY host:0?x does not answer")},
        // A display whose platform Qt lacks is no display either: a
        // compositor answers, but Qt has no Wayland platform. X where it
        // answers, as in a desktop's session with Xwayland ...
        {":0",        true,  "wayland-1", "wayland", true,  x,    false, chosen, chosen, "xcb"},
        // ... and else the line says why.
        {"",          false, "wayland-1", "",        true,  x,    false, no,     off,    line(noWayland)},
        {"",          false, "wayland-1", "wayland", true,  x,    false, no,     off,    line(noWayland)},
        {":987",      false, "wayland-1", "",        true,  x,    false, no,     off,    line("DISPLAY :987 does not answer; " + noWayland)},
        {":0",        true,  "wayland-1", "",        true,  none, false, no,     off,    line(noX + "; " + noWayland)},
        {":0",        true,  "",          "",        false, w,    false, no,     off,    line(noX)},
        // A Wayland session without WAYLAND_DISPLAY: Qt's platform would
        // look for the compositor at its default name.
        {"",          false, "",          "wayland", true,  x,    false, no,     off,    line("the session's compositor answers but Qt has no Wayland platform (package qt6-wayland)")},
        {"",          false, "",          "wayland", false, xw,   false, no,     off,    line("DISPLAY and WAYLAND_DISPLAY are unset")},
        // A platform the user named is the user's, display or not.
        {"",          false, "",          "",        false, none, true,  given,  given,  ""},
        {":987",      false, "",          "",        false, none, true,  given,  given,  ""},
        // clang-format on
    };
    for (const Case& c : cases) {
        DisplayEnvironment env;
        env.display = c.display;
        env.wayland = c.wayland;
        env.platformNamed = c.platformNamed;
        // For a platform the user named, reachable stays as constructed, so those rows show that
        // the choice is made without any display's answer.
        if (!c.platformNamed) {
            platform::fakes::FakeDisplayFacts facts;
            // The row's flag alone decides whether the X server answers. The text in c.display
            // goes only into env, where NoDisplayLine takes it for the message; no connection is
            // tried to :0 or :987 here.
            facts.xServer = Said(c.xAnswers ? Kind::Answers : Kind::NoAnswer);
            facts.compositor = Said(c.compositorAnswers ? Kind::Answers : Kind::NoAnswer);
            facts.plugins = c.plugins;
            // The cast assigns just the PlatformChoice part of reachable, since ChoosePlatform
            // yields no more than that. Anything else reachable holds keeps its initial state.
            static_cast<platform::PlatformChoice&>(env.reachable) = platform::ChoosePlatform(
                platform::PlatformCandidates({"", c.wayland, c.session}), facts);
        }
        // Plus and minus tell which display answered, then come the session, the number of
        // platforms and whether one was named. The row for a desktop with Xwayland reads ":0+
        // wayland-1+ wayland 1 0".
        SCOPED_TRACE(c.display + (c.xAnswers ? "+ " : "- ") + c.wayland +
                     (c.compositorAnswers ? "+ " : "- ") + c.session + " " +
                     std::to_string(c.plugins.size()) + " " + std::to_string(c.platformNamed));
        // False asks for a start with windows, true for a print; env is the same for both.
        EXPECT_EQ(ChooseStartPlatform(env, false), c.window);
        EXPECT_EQ(ChooseStartPlatform(env, true), c.print);
        if (c.window == StartPlatform::Chosen) {
            EXPECT_EQ(env.reachable.platform, c.chosen);
        } else if (c.window == StartPlatform::NoDisplay) {
            EXPECT_EQ(NoDisplayLine(env), c.chosen);
        }
    }
}

// A server that was reached but is no display: one that took the
// connection and said nothing within the bound, one that refused it, and
// an X server without the screen DISPLAY names. The line says which, of
// each display, and with the server's reason where it gave one.
TEST(CommandLinePrint, TheLineTellsAServerThatIsLateOrRefusesOrLacksTheScreen) {
    const auto line = [](const std::string& why) { return "morvane: no display (" + why + ")\n"; };
    // The two differ in the wording: NoAnswer gives "does not answer", TooLate adds the bound,
    // "within 4 s".
    const platform::DisplayAnswer none = Said(Kind::NoAnswer), late = Said(Kind::TooLate);
    // Both platforms are installed in every row, so a missing Qt platform can never be the reason
    // and the line speaks of the servers alone.
    const std::set<std::string> xw{"xcb", "wayland"};
    // Displays that fail in the same way share one clause, "DISPLAY :5 and WAYLAND_DISPLAY
    // wayland-1 do not answer within 4 s". If they fail differently, each has its own clause, X
    // first, with a semicolon between. A display that is not named is left out, except the
    // compositor of a Wayland session, which is then called the session's.
    struct Case {
        std::string display;
        platform::DisplayAnswer x;
        std::string wayland, session;  // WAYLAND_DISPLAY, XDG_SESSION_TYPE
        platform::DisplayAnswer compositor;
        std::string line;
    } cases[] = {
        // clang-format off
        {":5",   late, "",          "",        none, line("DISPLAY :5 does not answer within 4 s")},
        {"",     none, "wayland-1", "",        late, line("WAYLAND_DISPLAY wayland-1 does not answer within 4 s")},
        {"",     none, "",          "wayland", late, line("the session's compositor does not answer within 4 s")},
        {":5",   late, "wayland-1", "",        late, line("DISPLAY :5 and WAYLAND_DISPLAY wayland-1 do not answer within 4 s")},
        {":5",   late, "wayland-1", "",        none, line("DISPLAY :5 does not answer within 4 s; WAYLAND_DISPLAY wayland-1 does not answer")},
        {":5",   none, "wayland-1", "",        late, line("DISPLAY :5 does not answer; WAYLAND_DISPLAY wayland-1 does not answer within 4 s")},
        {":0",   Said(Kind::Refuses, "No protocol specified"), "", "", none,
                 line("DISPLAY :0 refuses the connection: No protocol specified")},
        {":0",   Said(Kind::Refuses), "", "", none, line("DISPLAY :0 refuses the connection")},
        {":0.5", Said(Kind::NoScreen, "", 1), "", "", none, line("DISPLAY :0.5 names a screen its server lacks (it has 1)")},
        {":0.5", Said(Kind::NoScreen, "", 2), "wayland-1", "", late,
                 line("DISPLAY :0.5 names a screen its server lacks (it has 2); WAYLAND_DISPLAY wayland-1 does not answer within 4 s")},
        // clang-format on
    };
    for (const Case& c : cases) {
        // The expected line differs from row to row, so it serves to identify the row.
        SCOPED_TRACE(c.line);
        DisplayEnvironment env;
        env.display = c.display;
        env.wayland = c.wayland;
        platform::fakes::FakeDisplayFacts facts;
        facts.xServer = c.x;
        facts.compositor = c.compositor;
        facts.plugins = xw;
        static_cast<platform::PlatformChoice&>(env.reachable) = platform::ChoosePlatform(
            platform::PlatformCandidates({"", c.wayland, c.session}), facts);
        // None of these answers makes a display usable, so the result is the same for all rows: no
        // start with windows, but a print can still go offscreen.
        EXPECT_EQ(ChooseStartPlatform(env, false), StartPlatform::NoDisplay);
        EXPECT_EQ(ChooseStartPlatform(env, true), StartPlatform::Offscreen);
        EXPECT_EQ(NoDisplayLine(env), c.line);
    }
    // The rows spell out "4 s" as text. With a changed bound the build stops here, which points to
    // the rows that need the new number.
    static_assert(platform::kDisplayAnswerBound == std::chrono::seconds(4),
                  "the lines above name the bound");
}

// Only platformNamed is looked at. The switches count with one dash or two and before or after the
// print switch, but only if a value follows; as the last argument they name nothing.
TEST(CommandLinePrint, APlatformIsNamedByQtsVariableOrSwitch) {
    struct Case {
        std::string variable;  // QT_QPA_PLATFORM; empty counts as unset
        std::vector<std::string> args;
        bool named;
    } cases[] = {
        {"", {"/p", "a.dat"}, false},
        {"offscreen", {"/p", "a.dat"}, true},
        {"", {"-platform", "xcb", "/p", "a.dat"}, true},
        {"", {"/p", "a.dat", "--platform", "offscreen"}, true},
        {"", {"/p", "a.dat", "-platform"}, false},  // Qt ignores it without a name
        // The X platform's own display outranks DISPLAY.
        {"", {"-display", ":0", "/p", "a.dat"}, true},
        {"", {"/p", "a.dat", "--display", ":0"}, true},
        {"", {"/p", "a.dat", "-display"}, false},
    };
    // The same single platform serves all rows, because what is installed has no bearing on
    // whether the user named one.
    const platform::fakes::FakePlatformPlugins plugins({"xcb"});
    for (const Case& c : cases) {
        // Set anew for each row and gone at the end of its pass, so one row's platform does not
        // leak into the next. DISPLAY and WAYLAND_DISPLAY stay as the test run has them, which is
        // harmless since nothing compared here depends on them.
        kit_test::ScopedEnv variable("QT_QPA_PLATFORM", c.variable);
        EXPECT_EQ(CurrentDisplayEnvironment(c.args, plugins).platformNamed, c.named)
            << c.variable << " " << c.args.size();
    }
}

// Here the answers come from servers that listen and count their connections, so the test sees not
// just the choice but who was asked for it. The compositor comes first; the X server is asked only
// when the compositor does not settle the matter.
TEST(CommandLinePrint, AsksTheNamedDisplaysOnlyWhileTheChoiceDependsOnThem) {
    // Declared before the servers so that it is destroyed after them, as they are given its path.
    kit_test::TempDir dir;
    kit_test::FakeDisplayServer x(kit_test::FakeDisplayServer::Kind::XServer, dir.path().string());
    kit_test::FakeDisplayServer compositor(kit_test::FakeDisplayServer::Kind::Compositor,
                                           dir.path().string());
    const std::string unserved = kit_test::UnservedXDisplay();
    // An empty unserved name would read as an unset DISPLAY in the rows, and they would then test
    // something else.
    ASSERT_TRUE(x.ok() && compositor.ok() && !unserved.empty());
    // A path in the test's own directory at which no server is started, so a WAYLAND_DISPLAY that
    // names it gets no answer.
    const std::string nobody = dir.File("nobody");
    const std::set<std::string> both{"xcb", "wayland"};
    const std::set<std::string> noWayland{"xcb"};
    struct Case {
        std::string display, wayland, platform;  // the variables; empty: unset
        std::vector<std::string> args;
        std::set<std::string> plugins;  // Qt's platforms installed
        // Empty where no platform comes out of the question, be it that no display is usable or
        // that the user already named where Qt goes.
        std::string chosen;
        // The connections this row alone makes to each server. A row with the unserved name has 0
        // for X, since whatever is tried there does not reach x.
        int xAsked, compositorAsked;
    } cases[] = {
        {x.name(), "", "", {}, both, "xcb", 1, 0},
        {unserved, "", "", {}, both, "", 0, 0},
        {unserved, compositor.name(), "", {}, both, "wayland", 0, 1},
        {"", nobody, "", {}, both, "", 0, 0},
        {unserved, nobody, "", {"/p", "a.dat"}, both, "", 0, 0},
        // The compositor answers and Qt has its platform: the X server need not.
        {x.name(), compositor.name(), "", {}, both, "wayland", 0, 1},
        {x.name(), nobody, "", {}, both, "xcb", 1, 0},
        // Without Qt's Wayland platform, the X server is asked after all.
        {x.name(), compositor.name(), "", {}, noWayland, "xcb", 1, 1},
        {unserved, compositor.name(), "", {}, noWayland, "", 0, 1},
        // An X server without Qt's X platform is left at once.
        {x.name(), "", "", {}, {}, "", 1, 0},
        // Nothing is asked of a display when the user named where Qt goes.
        {x.name(), compositor.name(), "xcb", {}, both, "", 0, 0},
        {x.name(), compositor.name(), "", {"-platform", "xcb"}, both, "", 0, 0},
        {x.name(), compositor.name(), "", {"-display", x.name()}, both, "", 0, 0},
    };
    // Cleared for the whole test: a Wayland session would have the compositor looked for even in
    // the rows that leave WAYLAND_DISPLAY empty.
    kit_test::ScopedEnv session("XDG_SESSION_TYPE", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display + " " + c.wayland + " " + c.platform + " " +
                     std::to_string(c.args.size()) + " " + std::to_string(c.plugins.size()));
        kit_test::ScopedEnv display("DISPLAY", c.display);
        kit_test::ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        kit_test::ScopedEnv platform("QT_QPA_PLATFORM", c.platform);
        const platform::fakes::FakePlatformPlugins plugins(c.plugins);
        // The servers live through all rows and their connected counts only grow, so each row is
        // judged by the difference from here.
        const int xBefore = x.Seen().connected;
        const int compositorBefore = compositor.Seen().connected;
        // env must stay alive until the servers have been looked at, since it holds the X
        // connection that is to be found open. It goes at the end of the pass, so the next row
        // starts with none open.
        const DisplayEnvironment env = CurrentDisplayEnvironment(c.args, plugins);
        EXPECT_EQ(env.display, c.display);
        EXPECT_EQ(env.wayland, c.wayland);
        EXPECT_EQ(env.reachable.platform, c.chosen);
        const kit_test::FakeDisplayServer::Clients xSeen = x.Seen();
        const kit_test::FakeDisplayServer::Clients compositorSeen = compositor.Seen();
        EXPECT_EQ(xSeen.connected - xBefore, c.xAsked);
        // With both servers up but only X installed in Qt, both differences are 1: the compositor
        // was asked first, then X after all.
        EXPECT_EQ(compositorSeen.connected - compositorBefore, c.compositorAsked);
        // An X server chosen keeps the question's connection until the
        // program lets it go; every other one is left at once.
        const bool held = c.chosen == "xcb";
        EXPECT_EQ(env.reachable.xServer.IsOpen(), held);
        // Unlike connected, open is the number at this moment, so it needs no earlier value to
        // subtract. In the row without any Qt platform, X was asked once and yet has 0 open here.
        EXPECT_EQ(xSeen.open, held ? 1 : 0);
        EXPECT_EQ(compositorSeen.open, 0);
    }
}

// A global, as RecordEnd is a plain function and has no object to store the status in. -1 means
// the end has not been called.
int g_endedWith = -1;

// Takes the place of ending the process. Because it returns, Show goes on to give an answer, which
// the test can then check.
void RecordEnd(int status) {
    g_endedWith = status;
}

// The line takes the box's text without its title "Tevix", and each line break or carriage return
// within becomes a question mark, so "two\nlines\r" comes out as "two?lines?" on a single line.
TEST(CommandLinePrint, ABoxIsOneLineOnStandardErrorAndTheEnd) {
    using platform::MsgAnswer;
    using platform::MsgButtons;
    struct Case {
        std::string text;
        MsgButtons buttons;
        std::string line;
        // Cancel where the box has that button, No where it has only Yes and No, and Ok where
        // there is nothing else. So no caller that still gets an answer takes it for consent to
        // save or delete.
        MsgAnswer declined;  // what the box answers should the end return
    } cases[] = {
        {"ファイルのオープンに失敗しました。", MsgButtons::Ok,
         "morvane: ファイルのオープンに失敗しました。\n", MsgAnswer::Ok},
        {"Tevix1 への変更を保存しますか?", MsgButtons::YesNoCancel,
         "morvane: Tevix1 への変更を保存しますか?\n", MsgAnswer::Cancel},
        {"すべて削除しますか", MsgButtons::YesNo, "morvane: すべて削除しますか\n", MsgAnswer::No},
        {"two\nlines\r", MsgButtons::Ok, "morvane: two?lines?\n", MsgAnswer::Ok},
    };
    CommandLineMessages messages(RecordEnd);
    // The messages object is local, so the previous one is put back at the end of the test;
    // otherwise later boxes would go to a destroyed object.
    platform::MessageBox* previous = platform::SetMessages(&messages);
    for (const Case& c : cases) {
        // Reset for each row, or the status from the row before would satisfy the check even if
        // this box did not end the program.
        g_endedWith = -1;
        ::testing::internal::CaptureStderr();
        const MsgAnswer answer =
            platform::Messages().Show("Tevix", c.text, platform::MsgIcon::Exclamation, c.buttons);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(g_endedWith, kNotPrintedStatus) << c.line;
        EXPECT_EQ(answer, c.declined) << c.line;
    }
    platform::SetMessages(previous);
}

// A printer system that keeps every document it is handed and answers each
// with `answer`; it lists no printers.
class RecordingPrinters final : public platform::PrinterSystem {
public:
    struct Print {
        std::string printer, title, document;
        std::chrono::milliseconds budgetLeft;  // after a second of waiting
    };
    // In the order they came in. A test with several rows clears it between them.
    std::vector<Print> prints;
    // As constructed, without a failure set, it stands for a print that went through.
    PrintOutcome answer;

    platform::PrinterListing LocalPrinters(int) override { return {}; }
    // No default printer is reported, yet a print to the default works: it is asked for by handing
    // PrintDocument an empty name, not by looking the name up here.
    std::optional<std::string> DefaultPrinter() override { return std::nullopt; }
    std::optional<std::vector<platform::PrinterFont>> Fonts(const std::string&) override {
        return std::nullopt;
    }
    std::optional<platform::PrinterCapabilities> Capabilities(const std::string&) override {
        return std::nullopt;
    }
    std::optional<platform::PrinterSettings> CurrentSettings(const std::string&) override {
        return std::nullopt;
    }
    PrintOutcome PrintDocument(const std::string& printer, const std::string& title,
                               std::string_view pdf) override {
        // Waiting counts against the budget only while one is open.
        platform::PrintServiceBudget::Spend(std::chrono::seconds(1));
        // The document is copied, since the view of it need not outlast this call. The remaining
        // budget is read after the second was spent, so it shows whether that second was counted.
        prints.push_back(
            {printer, title, std::string(pdf), platform::PrintServiceBudget::Remaining()});
        return answer;
    }
};

// The printer is given for a refusal, where the message names it. With a print to the default this
// is the only source of that name, as the caller handed over an empty one.
PrintOutcome Failed(PrintFailure failure, std::string printer = {}, std::string status = {}) {
    PrintOutcome out;
    out.failure = failure;
    out.printer = std::move(printer);
    out.status = std::move(status);
    return out;
}

// The printer system is set through a global pointer. TearDown clears it while the printers member
// still exists, so the pointer never outlives what it points to.
class CommandLineSubmit : public ::testing::Test {
protected:
    void SetUp() override { platform::SetPrinters(&printers); }
    void TearDown() override { platform::SetPrinters(nullptr); }
    RecordingPrinters printers;
};

// Success is status 0 with no line; any failure is status 1 with one line. The name is handed over
// just as typed, even where the line has to alter it: "a\nb" reaches the printer system unchanged
// but is reported as "a?b".
TEST_F(CommandLineSubmit, ExitStatusAndLineSayWhatCameOfThePrint) {
    const std::string refusal =
        "client-error-document-format-not-supported (Unsupported format \"application/pdf\".)";
    struct Case {
        const char* what;
        bool toDefault;
        std::string typed;
        PrintOutcome answer;
        // An empty string and none differ: empty means the default printer was asked for, none
        // that PrintDocument was not called. An empty name typed by the user must end in none, or
        // the print would go to the default printer unasked.
        std::optional<std::string> asked;  // the name handed over; none: not asked
        int status;
        std::string line;
    } cases[] = {
        {"default", true, "", {}, "", 0, ""},
        {"named", false, "Acme", {}, "Acme", 0, ""},
        {"Japanese name", false, "事務所", {}, "事務所", 0, ""},
        {"name CP932 cannot hold", false, "Drucker-ü", {}, "Drucker-ü", 0, ""},
        {"stand-in name", false, "Drucker-?", {}, "Drucker-?", 0, ""},
        {"no service", true, "", Failed(PrintFailure::NoService), "", 1,
         "morvane: no print service\n"},
        {"no service, named", false, "Acme", Failed(PrintFailure::NoService), "Acme", 1,
         "morvane: no print service\n"},
        {"no default", true, "", Failed(PrintFailure::NoSuchPrinter), "", 1,
         "morvane: no default printer\n"},
        {"not listed", false, "Nope", Failed(PrintFailure::NoSuchPrinter), "Nope", 1,
         "morvane: no such printer: Nope\n"},
        {"refused", false, "Acme", Failed(PrintFailure::Refused, "Acme", refusal), "Acme", 1,
         "morvane: printer Acme refused the document: " + refusal + "\n"},
        {"refused, default", true, "", Failed(PrintFailure::Refused, "事務所", "x"), "", 1,
         "morvane: printer 事務所 refused the document: x\n"},
        {"empty name is not the default",
         false,
         "",
         {},
         std::nullopt,
         1,
         "morvane: no such printer: \n"},
        {"one line", false, "a\nb", Failed(PrintFailure::NoSuchPrinter), "a\nb", 1,
         "morvane: no such printer: a?b\n"},
    };
    for (const Case& c : cases) {
        // The printers live through all rows, so without this the count of one below would fail
        // from the second row on.
        printers.prints.clear();
        printers.answer = c.answer;
        const CommandLinePrintResult r =
            SubmitCommandLinePrint(c.toDefault, c.typed, "glyphs.dat", "%PDF-1.4\n");
        EXPECT_EQ(r.exitStatus, c.status) << c.what;
        EXPECT_EQ(r.errorLine, c.line) << c.what;
        if (!c.asked) {
            EXPECT_TRUE(printers.prints.empty()) << c.what;
            continue;
        }
        // Stops the test before prints[0] is read from an empty list.
        ASSERT_EQ(printers.prints.size(), 1u) << c.what;
        EXPECT_EQ(printers.prints[0].printer, *c.asked) << c.what;
        EXPECT_EQ(printers.prints[0].title, "glyphs.dat") << c.what;
        EXPECT_EQ(printers.prints[0].document, "%PDF-1.4\n") << c.what;
    }
}

// Spend counts only while a budget is open. That one second is missing from the recorded rest
// therefore shows that SubmitCommandLinePrint had opened the budget before it called
// PrintDocument.
TEST_F(CommandLineSubmit, ThePrintWaitsWithinOneBudget) {
    SubmitCommandLinePrint(true, "", "t", "%PDF-1.4\n");
    ASSERT_EQ(printers.prints.size(), 1u);
    EXPECT_EQ(printers.prints[0].budgetLeft,
              platform::kPrintServiceBudget - std::chrono::seconds(1));
    // And it is closed again: the next call has a whole one.
    EXPECT_EQ(platform::PrintServiceBudget::Remaining(), platform::kPrintServiceBudget);
}

// Runs the application itself, from its arguments to its exit status, with the printers and boxes
// kept in memory and the file in a temporary directory.
class CommandLinePrintApp : public ::testing::Test {
protected:
    // Qt needs its application object before any widget is made, and the tests here create the
    // main window and views.
    static void SetUpTestSuite() { kit_test::EnsureApplication(); }
    void SetUp() override {
        // Written before every test, so a test may overwrite it without effect on the others. It
        // has 88 bytes: 1 + 15 + 1 + 71.
        kit_test::WriteFile(File(), std::string("\x18", 1) + std::string(15, '\0') +
                                        std::string(1, '\xFF') + std::string(71, '\0'));
        platform::SetPrinters(&printers);
    }
    void TearDown() override {
        // Runs after every test, so ExitInstance must bear being called a second time, in the
        // tests that read its status, and without an InitInstance before, in those that only draw.
        // It comes before the printers are taken away.
        app.ExitInstance();
        platform::SetPrinters(nullptr);
    }
    std::string File() const { return dir.File("glyphs.dat"); }

    kit_test::TempDir dir;
    platform::fakes::FakeMessageBox boxes;
    platform::fakes::MemoryProfileFiles profiles;
    RecordingPrinters printers;
    // Last of the members, so it is destroyed first, while the directory, boxes, profiles and
    // printers it may use still exist.
    CTevixApp app;
};

TEST_F(CommandLinePrintApp, PrintsTheFileHiddenAndEnds) {
    // False means there is no event loop to run. The print is already done when the call returns,
    // so its result can be checked at once.
    EXPECT_FALSE(app.InitInstance({"/p", File()}));
    ASSERT_EQ(printers.prints.size(), 1u);
    const RecordingPrinters::Print& print = printers.prints[0];
    EXPECT_EQ(print.printer, "");  // the default printer
    EXPECT_EQ(print.title, "glyphs.dat");
    // One page of the view's drawing.
    EXPECT_EQ(print.document.rfind("%PDF-", 0), 0u);
    EXPECT_NE(print.document.find("/Count 1\n"), std::string::npos);
    EXPECT_GT(print.document.size(), 1000u);
    // The main window does get created, as the view's drawing is what is printed; it is just never
    // shown.
    ASSERT_NE(app.MainWnd(), nullptr);
    EXPECT_FALSE(app.MainWnd()->isVisible());
    EXPECT_TRUE(boxes.shown.empty());
    // InitInstance returns false whether or not the print succeeded, so only this status tells the
    // two apart.
    EXPECT_EQ(app.ExitInstance(), kPrintedStatus);
}

// The driver and port are accepted after the printer's name but go no further: only the name
// reaches the printer system.
TEST_F(CommandLinePrintApp, PrintsToTheNamedPrinter) {
    EXPECT_FALSE(app.InitInstance({"/pt", File(), "LBP", "driver", "LPT1:"}));
    ASSERT_EQ(printers.prints.size(), 1u);
    EXPECT_EQ(printers.prints[0].printer, "LBP");
    EXPECT_EQ(app.ExitInstance(), kPrintedStatus);
}

// Standard error is captured from before InitInstance, because the print and its report both
// happen inside that call.
TEST_F(CommandLinePrintApp, APrintThatDidNotHappenEndsWithStatusAndLineButNoBox) {
    printers.answer = Failed(PrintFailure::NoSuchPrinter);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(app.InitInstance({"/pt", File(), "Nope", "driver", "LPT1:"}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "morvane: no such printer: Nope\n");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(app.ExitInstance(), kNotPrintedStatus);
}

TEST_F(CommandLinePrintApp, AFileThatCannotBeOpenedPrintsNothing) {
    // Replaces the good file with 16 bytes whose first two are in the other order. The length 2
    // has to be given: without it the string would end at the leading zero byte and be empty.
    kit_test::WriteFile(File(), std::string("\0\x18", 2) + std::string(14, '\0'));
    EXPECT_FALSE(app.InitInstance({"/p", File()}));
    EXPECT_TRUE(printers.prints.empty());
    // This failure comes from opening the file, before there is anything to print, so it is
    // reported through the message box interface and not by the line of a failed print.
    EXPECT_EQ(boxes.LastText(), "データの誤りです。");
    EXPECT_EQ(app.ExitInstance(), kNotPrintedStatus);
}

// Checks the document without a printer or main window: a view on a new document is enough for
// ViewPageDocument.
TEST_F(CommandLinePrintApp, TheDocumentIsOneA4Page) {
    CTevixDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CTevixView view(doc);
    ASSERT_TRUE(view.InitLayout());
    const std::optional<std::string> pdf = ViewPageDocument(view, QSize(776, 456), "glyphs");
    ASSERT_TRUE(pdf.has_value());
    // With a start position of 0, rfind can match only at the beginning, so this asks whether the
    // document starts with the PDF mark.
    EXPECT_EQ(pdf->rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf->find("/Count 1\n"), std::string::npos);
    // The text ends after the width's whole number, so a fraction may follow it in the document.
    // The height is not compared.
    EXPECT_NE(pdf->find("/MediaBox [0 0 595"), std::string::npos);  // A4, 595 by 842 points
    // A default QSize is invalid, with -1 for both sides. There is then no area to scale to the
    // page, and the result is none instead of a blank page.
    EXPECT_FALSE(ViewPageDocument(view, QSize(), "glyphs").has_value());
}

// An image that reports the given resolution to a painter. The gray fill is neither white nor dark
// enough to count as black below, so it cannot pass for part of the drawing.
QImage Device(QSize size, int dpi) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::gray);
    // QImage takes dots per metre and an inch is 0.0254 m: 96 dpi becomes 3780 and 192 dpi becomes
    // 7559. Rounded back to whole dots per inch, these give 96 and 192 again.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    return image;
}

// The same view is painted on two devices that differ only in resolution, and the finer one must
// show the same picture enlarged, not a small one in its corner.
TEST_F(CommandLinePrintApp, DrawingIsScaledToTheDevicesResolution) {
    CTevixDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CTevixView view(doc);
    ASSERT_TRUE(view.InitLayout());
    view.m_matrix(0, 0) = 1;
    view.m_matrix(3, 2) = 1;
    const QSize size(320, 240);
    QImage screen = Device(size, 96);
    // Twice the pixels each way at twice the resolution, 640 by 480 at 192 dpi, so both images
    // cover the same physical area.
    QImage printer = Device(size * 2, 192);
    // The last argument is the resolution the view's coordinates are meant for. The scale is thus
    // 96/96 = 1 here and 192/96 = 2 for the printer.
    ASSERT_TRUE(PaintViewDrawing(view, size, screen, 96));
    ASSERT_TRUE(PaintViewDrawing(view, size, printer, 96));
    int black = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb p = screen.pixel(x, y);
            black += qGray(p) < 64;
            // A screen pixel corresponds to a block of two by two on the printer. Two opposite
            // corners of the block are compared: for (10, 7) these are (20, 14) and (21, 15).
            ASSERT_EQ(printer.pixel(2 * x, 2 * y), p) << x << "," << y;
            ASSERT_EQ(printer.pixel(2 * x + 1, 2 * y + 1), p) << x << "," << y;
        }
    }
    // Without this, two images left entirely gray would agree in every pixel and the test would
    // pass with nothing drawn.
    EXPECT_GT(black, 0) << "the drawing shows";
}

}  // namespace
}  // namespace editor
