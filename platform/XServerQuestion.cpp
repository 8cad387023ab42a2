// The question to an X server. Qt's X platform connects through the X
// client library, whose connect waits without bound for the server's
// answer; so the question makes the connection itself, where and as that
// library would make it, and reads the answer within the bound. The
// library is asked only to read DISPLAY, so that a name means here what it
// means to Qt; the authority library it uses (libXau) finds the
// authorisation.
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "platform/DisplayServers.h"
#include "platform/DisplaySockets.h"
#include "platform/XConnectionSetup.h"

namespace platform {
namespace {

using display::AnswerDeadline;
using display::Attempt;
using display::ClientLibrary;
using display::ConnectLocal;
using display::ConnectTo;
using display::Socket;
using display::SocketStep;

// Where a display is served, as DISPLAY names it.
struct XDisplayName {
    std::string protocol;  // "unix", "tcp", "inet", "inet6"; empty when not named
    std::string host;      // empty or "unix" for this machine's local sockets
    int number = 0;
    int screen = 0;

    bool Local() const { return host.empty() || host == "unix" || host.starts_with('/'); }
};

// `display` read as the X client library reads it; false for a name it
// does not take (or without that library, when Qt has no X platform
// either).
bool ReadDisplayName(const char* display, XDisplayName& out) {
    const ClientLibrary xcb("libxcb.so.1");
    const auto parse = xcb.Entry<int (*)(const char*, char**, int*, int*)>("xcb_parse_display");
    if (display == nullptr || *display == '\0') {
        display = std::getenv("DISPLAY");
    }
    char* host = nullptr;
    if (parse == nullptr || display == nullptr ||
        parse(display, &host, &out.number, &out.screen) == 0) {
        return false;
    }
    out.host = host;
    std::free(host);
    const std::string_view name(display);
    if (out.host.starts_with('/')) {
        // The socket's own path, which later versions of the library take.
        out.protocol = "unix";
    } else if (const auto slash = name.rfind('/'); slash != std::string_view::npos) {
        // What comes before a '/' the library keeps to itself.
        out.protocol = name.substr(0, slash);
    }
    return true;
}

// Each address of `host` in turn, at `port`, until one takes the connection.
Attempt ConnectTcp(std::string host, int port, const AnswerDeadline& deadline) {
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICSERV;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    if (host.empty()) {
        host = "localhost";
    }
    // An IPv6 address may stand in brackets.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
        hints.ai_flags |= AI_NUMERICHOST;
        hints.ai_family = AF_INET6;
    }
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return {};
    }
    Attempt attempt;
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        attempt = ConnectTo(a->ai_family, a->ai_addr, a->ai_addrlen, deadline);
        if (attempt.step != SocketStep::Closed) {
            break;
        }
    }
    ::freeaddrinfo(found);
    return attempt;
}

// The connection to the server `name` names, where the X client library
// would make it.
Attempt ConnectX(const XDisplayName& name, const AnswerDeadline& deadline) {
    constexpr int kTcpPorts = 6000;
    const int port = kTcpPorts + name.number;
    const bool overTcp = name.protocol.empty() || name.protocol == "tcp" ||
                         name.protocol == "inet" || name.protocol == "inet6";
    if (name.host.starts_with('/')) {
        return ConnectLocal(name.host, false, deadline);
    }
    if (name.protocol != "unix" && !name.Local()) {
        return overTcp ? ConnectTcp(name.host, port, deadline) : Attempt{};
    }
    if (!name.protocol.empty() && name.protocol != "unix") {
        return {};
    }
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(name.number);
    for (const bool abstract : {true, false}) {
        Attempt attempt = ConnectLocal(path, abstract, deadline);
        if (attempt.step != SocketStep::Closed) {
            return attempt;
        }
    }
    // A server of this machine that listens over TCP alone.
    if (name.protocol.empty() && name.host.empty()) {
        return ConnectTcp("", port, deadline);
    }
    return {};
}

// An authority file entry (libXau's own layout).
struct AuthorityEntry {
    unsigned short family;
    unsigned short addressLength;
    char* address;
    unsigned short numberLength;
    char* number;
    unsigned short nameLength;
    char* name;
    unsigned short dataLength;
    char* data;
};

// The address families of the authority file.
constexpr unsigned short kFamilyInternet = 0;
constexpr unsigned short kFamilyInternet6 = 6;
constexpr unsigned short kFamilyLocal = 256;

// The one authorisation the question gives.
constexpr std::string_view kCookieName = "MIT-MAGIC-COOKIE-1";

struct Authorisation {
    std::string name;
    std::string data;
};

// The authorisation the authority file holds for the server at the other
// end of `socket`, display `number`, as the X client library finds it: a
// server on a local socket or on the loopback address by this machine's
// name, any other by its address. None when the file holds none.
Authorisation FindAuthorisation(const Socket& socket, int number) {
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    if (::getpeername(socket.fd(), reinterpret_cast<sockaddr*>(&peer), &size) != 0) {
        peer.ss_family = AF_UNIX;  // a local socket may have no name to give
    }
    unsigned short family = kFamilyLocal;
    std::string address;
    if (peer.ss_family == AF_INET6) {
        const in6_addr& a = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
        const auto* bytes = reinterpret_cast<const char*>(&a);
        if (IN6_IS_ADDR_V4MAPPED(&a)) {
            address.assign(bytes + 12, 4);
        } else if (!IN6_IS_ADDR_LOOPBACK(&a)) {
            family = kFamilyInternet6;
            address.assign(bytes, sizeof a);
        }
    } else if (peer.ss_family == AF_INET) {
        const in_addr& a = reinterpret_cast<const sockaddr_in&>(peer).sin_addr;
        address.assign(reinterpret_cast<const char*>(&a), sizeof a);
    } else if (peer.ss_family != AF_UNIX) {
        return {};
    }
    // Of an IPv4 address only 127.0.0.1 counts as this machine.
    constexpr char kLoopback[] = {127, 0, 0, 1};
    if (address.size() == 4 && address != std::string_view(kLoopback, 4)) {
        family = kFamilyInternet;
    } else if (address.size() == 4) {
        address.clear();
    }
    if (family == kFamilyLocal) {
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) != 0) {
            return {};
        }
        address = host;
    }

    // The authority library keeps the file's name in memory of its own.
    const ClientLibrary xau("libXau.so.6", true);
    using Find = AuthorityEntry* (*)(unsigned short, unsigned short, const char*, unsigned short,
                                     const char*, int, char**, const int*);
    const auto find = xau.Entry<Find>("XauGetBestAuthByAddr");
    const auto dispose = xau.Entry<void (*)(AuthorityEntry*)>("XauDisposeAuth");
    if (find == nullptr || dispose == nullptr) {
        return {};
    }
    const std::string displayNumber = std::to_string(number);
    std::string type(kCookieName);
    char* types[] = {type.data()};
    const int typeLengths[] = {static_cast<int>(type.size())};
    AuthorityEntry* entry = find(family, static_cast<unsigned short>(address.size()),
                                 address.data(), static_cast<unsigned short>(displayNumber.size()),
                                 displayNumber.data(), 1, types, typeLengths);
    if (entry == nullptr) {
        return {};
    }
    Authorisation found{std::string(entry->name, entry->nameLength),
                        std::string(entry->data, entry->dataLength)};
    dispose(entry);
    return found;
}

// How a greeting went: the server's answer, or the step that ended it.
struct Greeted {
    SocketStep step = SocketStep::Closed;
    XAnswer answer;
};

Greeted Greet(const Socket& socket, int number, const AnswerDeadline& deadline) {
    const Authorisation authorisation = FindAuthorisation(socket, number);
    Greeted greeted;
    greeted.step =
        display::SendWithin(socket, XGreeting(authorisation.name, authorisation.data), deadline);
    std::string answer;
    if (greeted.step == SocketStep::Done) {
        greeted.step = display::ReceiveWithin(socket, answer, kXAnswerHead, deadline);
    }
    if (greeted.step == SocketStep::Done) {
        greeted.step = display::ReceiveWithin(socket, answer, XAnswerSize(answer), deadline);
    }
    if (greeted.step == SocketStep::Done) {
        greeted.answer = ReadXAnswer(answer);
    }
    return greeted;
}

}  // namespace

XServerConnection::XServerConnection(XServerConnection&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)) {}

XServerConnection& XServerConnection::operator=(XServerConnection&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void XServerConnection::Close() {
    if (m_fd >= 0) {
        ::close(std::exchange(m_fd, -1));
    }
}

XServerReply AskXServer(const char* display) {
    const AnswerDeadline deadline(kDisplayAnswerBound);
    XServerReply reply;
    XDisplayName name;
    if (!ReadDisplayName(display, name)) {
        return reply;
    }
    // A server that resets when its last client leaves hangs up on the
    // clients that reach it meanwhile: the leaving of a program just ended
    // can make the question one of them. A server on a local socket is
    // asked once more, and that connection waits until the reset is done.
    // (A remote one is not: its hang-up has other causes.)
    for (int attempt = 1;; ++attempt) {
        Attempt connected = ConnectX(name, deadline);
        if (connected.step == SocketStep::Late) {
            reply.answer = DisplayAnswer::Of(DisplayAnswer::Kind::TooLate);
            return reply;
        }
        if (connected.step == SocketStep::Closed) {
            return reply;  // nobody took it
        }
        Greeted greeted = Greet(connected.socket, name.number, deadline);
        if (greeted.step == SocketStep::Late) {
            reply.answer = DisplayAnswer::Of(DisplayAnswer::Kind::TooLate);
            return reply;
        }
        if (greeted.step == SocketStep::Closed) {
            if (attempt == 2 || !name.Local()) {
                return reply;
            }
            continue;
        }
        switch (greeted.answer.verdict) {
            case XAnswer::Verdict::Malformed:
                return reply;
            case XAnswer::Verdict::Refused:
                reply.answer = DisplayAnswer::Of(DisplayAnswer::Kind::Refuses,
                                                 std::move(greeted.answer.reason));
                return reply;
            case XAnswer::Verdict::Accepted:
                break;
        }
        if (name.screen >= greeted.answer.screens) {
            reply.answer =
                DisplayAnswer::Of(DisplayAnswer::Kind::NoScreen, {}, greeted.answer.screens);
            return reply;
        }
        reply.answer = DisplayAnswer::Of(DisplayAnswer::Kind::Answers);
        reply.connection = XServerConnection(connected.socket.Release());
        return reply;
    }
}

}  // namespace platform
