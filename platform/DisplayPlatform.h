// Which of Qt's platforms a program's windows can go to, decided before Qt
// is asked for one. Qt ends the whole process when none of the platforms
// it tries can be started, and writes a warning on standard error for each
// one it tries whose plug-in is not installed; so a platform counts only
// when Qt can use it now: its display server answers and Qt's plug-in for
// it is installed, that is, Qt could load it. The program then names that
// platform to Qt, which tries no other.
//
// One set of rules for every program of the kit, the editor and the
// plug-in's own application alike. The rules decide from facts asked as the
// choice goes (DisplayFacts), so that a test can give them without any
// server; ReachablePlatform asks this machine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/DisplayServers.h"

namespace platform {

// What Qt chooses its platform from. An empty variable counts as unset, as
// it does for Qt.
struct DisplayVariables {
    std::string platform;     // QT_QPA_PLATFORM: Qt's list of platforms, ';' between them
    std::string wayland;      // WAYLAND_DISPLAY
    std::string sessionType;  // XDG_SESSION_TYPE
};

// The process's own.
DisplayVariables CurrentDisplayVariables();

// The platforms Qt would try, in its order: those QT_QPA_PLATFORM names
// (with their options, "xcb:nograb"), else Wayland first in a Wayland
// session (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE "wayland"), then X,
// which is also Qt's default.
std::vector<std::string> PlatformCandidates(const DisplayVariables& vars);

// A platform's name without its options ("xcb:nograb" gives "xcb"), in
// lower case, as Qt compares them.
std::string PlatformName(std::string_view candidate);

// The facts a choice rests on. Each is asked only when the choice needs
// it, in Qt's order: a display server is asked only for a candidate not
// yet passed over, and a plug-in only for a platform whose server answers.
class DisplayFacts {
public:
    virtual ~DisplayFacts() = default;
    // What the X server DISPLAY names made of the question (AskXServer).
    virtual DisplayAnswer AskXServer() = 0;
    // What the compositor WAYLAND_DISPLAY names (else "wayland-0") made of
    // it (AskCompositor).
    virtual DisplayAnswer AskCompositor() = 0;
    // Whether Qt could load its platform plug-in for `name` ("xcb",
    // "wayland") from where Qt looks for them (PlatformPlugins).
    virtual bool PluginInstalled(const std::string& name) = 0;
};

// A candidate as the choice found it.
struct PlatformTrial {
    std::string platform;  // as Qt names it, options included
    // What its display server made of the question: Answers for a
    // platform that needs none, NoAnswer for one that cannot be checked.
    DisplayAnswer answer;
    bool installed = false;  // Qt could load its plug-in (asked only when reachable)

    // Its server answers, or it needs none.
    bool Reachable() const { return answer.Answered(); }
};

struct PlatformChoice {
    // The first candidate that is reachable and installed, as Qt names
    // it; empty for none.
    std::string platform;
    // The candidates asked, in order, up to the one chosen.
    std::vector<PlatformTrial> tried;
};

// The choice among `candidates`. "offscreen" and "minimal" need no
// display; "xcb" needs the X server, "wayland..." ("wayland-egl", ...) the
// compositor. Every other platform counts as unreachable: it cannot be
// checked short of starting it.
PlatformChoice ChoosePlatform(const std::vector<std::string>& candidates, DisplayFacts& facts);

// Qt's platform plug-ins, as installed on this machine.
class PlatformPlugins {
public:
    virtual ~PlatformPlugins() = default;
    // Whether Qt could load its plug-in for platform `name`, in any case: a
    // plug-in file that claims the platform but cannot be loaded (its
    // libraries are missing) is none, and Qt passes over its platform for
    // the next one.
    virtual bool Installed(const std::string& name) const = 0;
};

struct ReachableDisplay : PlatformChoice {
    // When X is chosen, the question's connection to its server, held open:
    // the program closes it once its application object has connected, so
    // that the server never goes without a client in between
    // (XServerConnection).
    XServerConnection xServer;
};

// The choice among `candidates` on this machine: its display servers are
// asked (DisplayServers.h), each within kDisplayAnswerBound, its plug-ins
// through `plugins`. The question's connection to an X server that is not
// chosen is closed once the choice is made.
//
// While a DisplayAnswerHeld lives on the calling thread, a choice there
// that found no platform is given again for the same candidates without
// asking anew.
ReachableDisplay ReachablePlatform(const std::vector<std::string>& candidates,
                                   const PlatformPlugins& plugins);

// One call of a program's that may want several windows (a plug-in's
// procedure: its dialog, then the box that says the dialog could not be
// made) asks the display servers once: the first answer on this thread that
// no platform can be reached stands until the outermost of these objects
// ends, so a server that never answers holds the call for one bound, not
// one for each window tried. An answer that finds a platform is not kept:
// the program makes its application on it, and asks no more.
class DisplayAnswerHeld {
public:
    DisplayAnswerHeld();
    ~DisplayAnswerHeld();
    DisplayAnswerHeld(const DisplayAnswerHeld&) = delete;
    DisplayAnswerHeld& operator=(const DisplayAnswerHeld&) = delete;
};

}  // namespace platform
