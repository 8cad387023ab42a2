// Where the program's windows go, decided before Qt starts: Qt ends the
// process when its platform finds no display. A print from the command
// line shows no window, so it needs none: without a display it draws on
// Qt's offscreen platform, as a print from a script or a remote shell must.
// Everything else shows windows and, without a display, ends saying so.
// A display named in the environment whose server does not answer (a stale
// DISPLAY in a remote shell, a session since closed) counts as none. A
// display that answers, or a platform or display the user named to Qt, is
// left to Qt.
#pragma once

#include <string>
#include <vector>

#include "platform/DisplayServers.h"

namespace editor {

struct DisplayEnvironment {
    std::string display;          // DISPLAY: an X server; empty when unset
    std::string wayland;          // WAYLAND_DISPLAY: a Wayland compositor; empty when unset
    bool displayAnswers = false;  // that X server takes a connection
    bool waylandAnswers = false;  // that compositor takes one
    bool platformNamed = false;   // QT_QPA_PLATFORM, or Qt's -platform or -display switch
    // The question's connection to that X server, held while it answers:
    // the program closes it once its application object has connected, so
    // that the server never goes without a client in between.
    platform::XServerConnection xServer;
};

enum class StartPlatform {
    AsGiven,    // Qt's own choice, or the user's
    Offscreen,  // a print from the command line, with no display
    NoDisplay,  // windows and nothing to show them on: the program ends
};

// The exit status when the program ends for want of a display.
inline constexpr int kNoDisplayStatus = 1;

StartPlatform ChooseStartPlatform(const DisplayEnvironment& env, bool commandLinePrint);

// The line for standard error then, with its line end: that both variables
// are unset, or which of the displays they name do not answer.
std::string NoDisplayLine(const DisplayEnvironment& env);

// The process's environment and `args`, the command line without the
// program's name. An empty variable counts as unset, as it does for Qt.
// The servers are asked only when no platform is named, and only as far as
// the choice needs: once one answers, the other is not asked. An X server
// that answers is left with the question's connection open.
DisplayEnvironment CurrentDisplayEnvironment(const std::vector<std::string>& args);

}  // namespace editor
