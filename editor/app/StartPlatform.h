// Where the program's windows go, decided before Qt starts: Qt ends the
// process when its platform finds no display. A print from the command
// line shows no window, so it needs none: without a display it draws on
// Qt's offscreen platform, as a print from a script or a remote shell must.
// Everything else shows windows and, without a display, ends saying so.
// A display that is there, or a platform the user named, is left to Qt.
#pragma once

#include <string>
#include <vector>

namespace editor {

struct DisplayEnvironment {
    bool display = false;        // DISPLAY: an X server
    bool wayland = false;        // WAYLAND_DISPLAY: a Wayland compositor
    bool platformNamed = false;  // QT_QPA_PLATFORM, or Qt's -platform switch
};

enum class StartPlatform {
    AsGiven,    // Qt's own choice, or the user's
    Offscreen,  // a print from the command line, with no display
    NoDisplay,  // windows and nothing to show them on: the program ends
};

// The line for standard error when the program ends for want of a display.
inline constexpr const char kNoDisplayLine[] =
    "morvane: no display (DISPLAY and WAYLAND_DISPLAY are unset)\n";

// The exit status then.
inline constexpr int kNoDisplayStatus = 1;

StartPlatform ChooseStartPlatform(const DisplayEnvironment& env, bool commandLinePrint);

// The process's environment and `args`, the command line without the
// program's name. An empty variable counts as unset, as it does for Qt.
DisplayEnvironment CurrentDisplayEnvironment(const std::vector<std::string>& args);

}  // namespace editor
