// Whether the plug-in's own application could reach a display, checked
// before Qt is asked for one: Qt ends the whole process when it cannot open
// the platform it was told to use, and the plug-in must never take its host
// down with it.
#pragma once

#include <string>

namespace lanvex::ui {

// The platform, as a QT_QPA_PLATFORM value ("xcb", "offscreen", ...), on
// which the plug-in can make its own application now; the empty text when
// there is none.
//
// The candidates are Qt's own: the names in QT_QPA_PLATFORM (Qt's list
// form, separated by ';'), else the X server, with the Wayland compositor
// first in a Wayland session. "offscreen" and "minimal" need no display.
// "xcb" and "wayland..." count when their server accepts a connection.
// Every other platform counts as unreachable: it cannot be checked short of
// starting it. The platform's Qt plug-in must be installed as well.
//
// Each call asks afresh; an X server named by a remote address that does
// not answer holds the call for as long as the connection attempt lasts.
std::string ReachablePlatform();

}  // namespace lanvex::ui
