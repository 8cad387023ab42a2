// Whether the plug-in's own application could reach a display, checked
// before Qt is asked for one: Qt ends the whole process when it cannot open
// the platform it was told to use, and the plug-in must never take its host
// down with it.
#pragma once

#include "platform/DisplayPlatform.h"

namespace lanvex::ui {

// The platform (a QT_QPA_PLATFORM value: "xcb", "offscreen", ...; empty
// for none) and, for "xcb", the question's connection to the X server,
// held until the application has connected.
using ReachableDisplay = platform::ReachableDisplay;

// The platform on which the plug-in can make its own application now, by
// the kit's rules (platform/DisplayPlatform.h): the candidates are Qt's
// own, QT_QPA_PLATFORM's list where it is set, and one counts when its
// server answers, or it needs none, and Qt could load its plug-in.
//
// Each call asks afresh, and waits for each display server only within
// platform::kDisplayAnswerBound: a server that takes the connection and
// says nothing more counts as none, and the plug-in then makes no window
// and returns to its host.
ReachableDisplay ReachablePlatform();

}  // namespace lanvex::ui
