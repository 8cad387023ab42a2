// Whether the display servers a program is pointed at take a connection,
// asked before Qt is: Qt ends the whole process when the platform it starts
// cannot reach its display, and a stale DISPLAY (a closed session, a remote
// shell) names a server that is long gone.
//
// Both servers are asked through their client libraries, loaded only for
// the question: they are what Qt's own platform plug-ins connect with, and a
// machine without them has no such display for Qt either. The connection is
// closed again before the answer is given. Each call asks afresh.
#pragma once

namespace platform {

// Whether the X server `display` names accepts a connection: a name as
// DISPLAY holds it (":0", "host:1.0"), or nullptr for DISPLAY itself. A
// server that refuses the client (one that wants an authorisation it is not
// given) does not count. An X server named by a remote address that does not
// answer holds the call for as long as the connection attempt lasts.
bool XServerAnswers(const char* display = nullptr);

// Whether the Wayland compositor `display` names takes a connection: a name
// as WAYLAND_DISPLAY holds it (a socket in XDG_RUNTIME_DIR, or the socket's
// full path), or nullptr for WAYLAND_DISPLAY itself, else "wayland-0". A
// connection the compositor handed down in WAYLAND_SOCKET counts as one that
// answers and is left untouched for Qt.
bool CompositorAnswers(const char* display = nullptr);

}  // namespace platform
