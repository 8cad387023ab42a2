// Whether the display servers a program is pointed at answer, asked before
// Qt is: Qt ends the whole process when the platform it starts cannot
// reach its display, and waits without end on a server that takes its
// connection and then says nothing (a stopped or hung server). A stale
// DISPLAY (a closed session, a remote shell) names a server that is long
// gone.
//
// A server counts as answering only once it has answered whole what Qt's
// own connection would ask first, within kDisplayAnswerBound: an X server
// takes the client and has the screen DISPLAY names; a Wayland compositor
// answers a round trip. Each call asks afresh, and every connect, write
// and read of it counts against that one bound.
#pragma once

#include <chrono>
#include <string>
#include <utility>

namespace platform {

// How long a display server has to answer the question, from the start of
// the connection to the last byte of its answer.
inline constexpr std::chrono::seconds kDisplayAnswerBound{4};

// What a display server made of the question.
struct DisplayAnswer {
    enum class Kind {
        Answers,   // it answered whole
        NoAnswer,  // nobody took the connection, or the server hung up on it
        TooLate,   // it took the connection, or is being connected to, but had
                   // not answered whole within kDisplayAnswerBound
        Refuses,   // it answered that it will not take this client (`reason`)
        NoScreen,  // an X server that lacks the screen DISPLAY names (`screens`)
    };
    Kind kind = Kind::NoAnswer;
    std::string reason;  // Refuses: the server's own words; may be empty
    int screens = 0;     // NoScreen: the screens the server has

    // An answer of `kind`, with `reason` or `screens` where it has them.
    static DisplayAnswer Of(Kind kind, std::string reason = {}, int screens = 0) {
        return {kind, std::move(reason), screens};
    }

    bool Answered() const { return kind == Kind::Answers; }
    bool operator==(const DisplayAnswer&) const = default;
};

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
    // Takes the socket `fd` of a connection the server took.
    explicit XServerConnection(int fd) : m_fd(fd) {}
    ~XServerConnection() { Close(); }
    XServerConnection(XServerConnection&& other) noexcept;
    XServerConnection& operator=(XServerConnection&& other) noexcept;
    XServerConnection(const XServerConnection&) = delete;
    XServerConnection& operator=(const XServerConnection&) = delete;

    bool IsOpen() const { return m_fd >= 0; }

    // Disconnects; nothing when no connection is held.
    void Close();

private:
    int m_fd = -1;
};

struct XServerReply {
    DisplayAnswer answer;
    // Open when the server answers; closed at once otherwise.
    XServerConnection connection;
};

// Asks the X server `display` names (as DISPLAY holds it: ":0", ":0.1",
// "host:1.0", "unix:0", "tcp/host:0"; nullptr for DISPLAY itself) whether
// it takes a client, where Qt's X platform would connect: a local server
// at its socket in the abstract namespace, then at its file, then on the
// loopback address at port 6000 plus the display's number; a server named
// by a host over TCP at that port. The client gives the authorisation
// (MIT-MAGIC-COOKIE-1) that the authority file (XAUTHORITY, else
// ~/.Xauthority) holds for the server's address and the display's number,
// as Qt's connection would. A server on this machine's local sockets that
// hangs up before it answers is asked once more within the bound: it may
// have been resetting. Looking up the address of a server named by a host
// name is the system resolver's work and comes on top of the bound.
XServerReply AskXServer(const char* display = nullptr);

// Asks the Wayland compositor `display` names (as WAYLAND_DISPLAY holds it:
// a socket in XDG_RUNTIME_DIR, or the socket's full path; nullptr for
// WAYLAND_DISPLAY itself, else "wayland-0") to answer a round trip. A
// connection the compositor handed down in WAYLAND_SOCKET counts as one
// that answers and is left untouched for Qt. A compositor serves until its
// session ends, whoever leaves it, so the question's connection is closed
// before the answer is given.
DisplayAnswer AskCompositor(const char* display = nullptr);

}  // namespace platform
