// Where the program's windows go, decided before Qt starts: Qt ends the
// process when no platform it tries finds its display. Where the user
// names no platform, the program chooses one by the kit's rules
// (platform/DisplayPlatform.h): in Qt's order, a display counts only when
// its server answers and Qt's platform for it is installed; and the
// program names the platform it chose to Qt, which then neither tries
// another nor warns of one that is missing. A display named in the
// environment whose server does not answer (a stale DISPLAY in a remote
// shell, a session since closed, a server stopped or hung) counts as none;
// the question waits for each server only within a bound
// (platform/DisplayServers.h).
//
// A print from the command line shows no window, so it needs no display:
// without one it draws on Qt's offscreen platform, as a print from a
// script or a remote shell must. Everything else shows windows and,
// without a display, ends saying why. A platform or display the user named
// to Qt is left to Qt.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/DisplayPlatform.h"

namespace editor {

struct DisplayEnvironment {
    std::string display;         // DISPLAY: an X server; empty when unset
    std::string wayland;         // WAYLAND_DISPLAY: a Wayland compositor; empty when unset
    bool platformNamed = false;  // QT_QPA_PLATFORM, or Qt's -platform or -display switch
    // Where no platform is named, what the displays answered: the platform
    // chosen (empty for none), the candidates asked, and the question's
    // connection to an X server chosen, which the program closes once its
    // application object has connected, so that the server never goes
    // without a client in between.
    platform::ReachableDisplay reachable;
};

enum class StartPlatform {
    AsGiven,    // the platform or display the user named, left to Qt
    Chosen,     // the platform chosen (DisplayEnvironment::reachable), named to Qt
    Offscreen,  // a print from the command line, with no display
    NoDisplay,  // windows and nothing to show them on: the program ends
};

// The exit status when the program ends for want of a display.
inline constexpr int kNoDisplayStatus = 1;

StartPlatform ChooseStartPlatform(const DisplayEnvironment& env, bool commandLinePrint);

// The value of Qt's switch "-NAME VALUE" among `args`, as Qt reads it: with
// one dash or two, from anywhere on the command line, the first one given;
// a switch without a value counts as none.
std::optional<std::string> QtSwitchValue(const std::vector<std::string>& args,
                                         const std::string& name);

// The line for standard error then, with its line end. It says of each
// display why it is none: that both variables are unset; that a display
// does not answer (nobody serves it), or does not answer within the bound
// (its server took the connection and said nothing more); that its server
// refuses the connection, with the server's reason; that an X display
// names a screen its server lacks; or that it answers but Qt has no
// platform for it, with the package that gives one.
std::string NoDisplayLine(const DisplayEnvironment& env);

// The process's environment and `args`, the command line without the
// program's name, with Qt's platform plug-ins as `plugins` has them. An
// empty variable counts as unset, as it does for Qt. The displays are
// asked only when no platform is named, and only as far as the choice
// needs.
DisplayEnvironment CurrentDisplayEnvironment(const std::vector<std::string>& args,
                                             const platform::PlatformPlugins& plugins);

}  // namespace editor
