// Whether the display servers a program is pointed at take a connection,
// asked before Qt is: Qt ends the whole process when the platform it starts
// cannot reach its display, and a stale DISPLAY (a closed session, a remote
// shell) names a server that is long gone.
//
// Both servers are asked through their client libraries, loaded only for
// the question: they are what Qt's own platform plug-ins connect with, and a
// machine without them has no such display for Qt either. Each call asks
// afresh.
#pragma once

namespace platform {

// The question's connection to an X server that took it, held open until
// Close() or the end of this object's life.
//
// An X server resets itself when its last client leaves (Xvfb as xvfb-run
// starts it, and any server started without -noreset), and drops the
// clients that connect while it does. Were the question's connection its
// last client, Qt's own connection, made a moment later, could meet that
// reset, and Qt ends the process when it cannot connect. So the program
// holds this until its application object has connected, and only then
// lets it go: the server keeps a client throughout.
class XServerConnection {
public:
    XServerConnection() = default;
    ~XServerConnection() { Close(); }
    XServerConnection(XServerConnection&& other) noexcept;
    XServerConnection& operator=(XServerConnection&& other) noexcept;
    XServerConnection(const XServerConnection&) = delete;
    XServerConnection& operator=(const XServerConnection&) = delete;

    bool IsOpen() const { return m_connection != nullptr; }

    // Disconnects; nothing when no connection is held.
    void Close();

private:
    friend XServerConnection ConnectXServer(const char* display);
    XServerConnection(void* library, void* connection, void (*disconnect)(void*))
        : m_library(library), m_connection(connection), m_disconnect(disconnect) {}

    void* m_library = nullptr;  // the client library, loaded while the connection is held
    void* m_connection = nullptr;
    void (*m_disconnect)(void*) = nullptr;
};

// Asks the X server `display` names whether it accepts a connection: a name
// as DISPLAY holds it (":0", "host:1.0"), or nullptr for DISPLAY itself.
// Gives the open connection when it does, and none (closed at once) when
// it does not; a server that refuses the client (one that wants an
// authorisation it is not given) does not count. A server on this
// machine's local sockets that drops the connection is asked once more: it
// may have been resetting. An X server named by a remote address that does
// not answer holds the call for as long as the connection attempt lasts.
XServerConnection ConnectXServer(const char* display = nullptr);

// Whether the Wayland compositor `display` names takes a connection: a name
// as WAYLAND_DISPLAY holds it (a socket in XDG_RUNTIME_DIR, or the socket's
// full path), or nullptr for WAYLAND_DISPLAY itself, else "wayland-0". A
// connection the compositor handed down in WAYLAND_SOCKET counts as one that
// answers and is left untouched for Qt. A compositor serves until its
// session ends, whoever leaves it, so the question's connection is closed
// before the answer is given.
bool CompositorAnswers(const char* display = nullptr);

}  // namespace platform
