// Whether the plug-in's own application could reach a display, checked
// before Qt is asked for one: Qt ends the whole process when it cannot open
// the platform it was told to use, and the plug-in must never take its host
// down with it.
#pragma once

#include <string>

#include "platform/DisplayServers.h"

namespace lanvex::ui {

struct ReachableDisplay {
    // A QT_QPA_PLATFORM value ("xcb", "offscreen", ...); empty for none.
    std::string platform;
    // For "xcb", the question's connection to the X server, held open: it
    // is closed once the application has connected, so that the server
    // never goes without a client in between (platform::XServerConnection).
    platform::XServerConnection xServer;
};

// The platform on which the plug-in can make its own application now.
//
// The candidates are Qt's own: the names in QT_QPA_PLATFORM (Qt's list
// form, separated by ';'), else the X server, with the Wayland compositor
// first in a Wayland session. "offscreen" and "minimal" need no display.
// "xcb" and "wayland..." count when their server accepts a connection; the
// connection to an X server that is not chosen is closed at once.
// Every other platform counts as unreachable: it cannot be checked short of
// starting it. The platform's Qt plug-in must be installed as well.
//
// Each call asks afresh; an X server named by a remote address that does
// not answer holds the call for as long as the connection attempt lasts.
ReachableDisplay ReachablePlatform();

}  // namespace lanvex::ui
