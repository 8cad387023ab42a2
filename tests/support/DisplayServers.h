// Displays for the questions asked before Qt starts: an X display number
// that nobody serves, and display servers of our own that count the
// connections made to them and see whether their clients closed them:
// ones that answer, refuse, hang up, and ones that take the connection and
// never say a word (a stopped or hung server), or whose queue of
// connections is full. An X server listens where the X client library
// looks first, in the abstract socket namespace under its display number,
// so that nothing is left on disk, or over TCP at the port of its number;
// a Wayland compositor is a socket in a test's folder, named by its full
// path.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/TestServerIo.h"

namespace kit_test {

// A socket listening in the abstract namespace where the X client library
// looks for display `number`; -1 when the name is taken.
inline int ListenXDisplay(int number, int backlog = 16) {
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    name.copy(addr.sun_path + 1, sizeof addr.sun_path - 2);
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 &&
        (::bind(fd, reinterpret_cast<sockaddr*>(&addr), size) != 0 || ::listen(fd, backlog) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// DISPLAY for an X display that nobody serves, as a stale DISPLAY names
// one: the first number from 987 with no socket file and its abstract name
// free (the servers below take theirs from 4200); empty when none of a
// hundred is.
inline std::string UnservedXDisplay() {
    for (int n = 987; n < 1087; ++n) {
        if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
            continue;
        }
        if (const int fd = ListenXDisplay(n); fd >= 0) {
            ::close(fd);
            return ":" + std::to_string(n);
        }
    }
    return {};
}

// A socket listening for the first free X display from 4200, its DISPLAY
// in `name`; -1 when none of a hundred is free. Tests in other processes
// look for a number at the same time: the first one this gets hold of is
// its own.
inline int ListenFreeXDisplay(std::string& name, int backlog = 16) {
    for (int n = 4200; n < 4300; ++n) {
        if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
            continue;
        }
        if (const int fd = ListenXDisplay(n, backlog); fd >= 0) {
            name = ":" + std::to_string(n);
            return fd;
        }
    }
    return -1;
}

// A socket listening on the IPv4 `address` at the port of the first free X
// display from 4200, its DISPLAY ("ADDRESS:N") in `name`; -1 when none of
// a hundred is free.
inline int ListenTcpXDisplay(std::string& name, const char* address = "127.0.0.1",
                             int backlog = 16) {
    for (int n = 4200; n < 4300; ++n) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
        ::inet_pton(AF_INET, address, &addr.sin_addr);
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::listen(fd, backlog) == 0) {
            name = std::string(address) + ":" + std::to_string(n);
            return fd;
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
    return -1;
}

// An X authority file's entry: the address family (256: this machine by
// its name, 0: an IPv4 address, 65535: any), the address, the display's
// number, and the authorisation's name and data.
struct AuthorityEntry {
    std::uint16_t family;
    std::string address;
    std::string number;
    std::string name;
    std::string data;
};

// The bytes of an authority file that holds `entries`: each field with its
// length before it, big-endian.
inline std::string AuthorityFile(const std::vector<AuthorityEntry>& entries) {
    const auto u16 = [](std::size_t n) {
        return std::string{static_cast<char>((n >> 8) & 0xFF), static_cast<char>(n & 0xFF)};
    };
    std::string bytes;
    for (const AuthorityEntry& e : entries) {
        bytes += u16(e.family);
        for (const std::string* field : {&e.address, &e.number, &e.name, &e.data}) {
            bytes += u16(field->size()) + *field;
        }
    }
    return bytes;
}

class FakeDisplayServer {
public:
    enum class Kind {
        Compositor,       // a Wayland compositor that answers a round trip
        MuteCompositor,   // one that takes the connection and never answers
        FullCompositor,   // one whose queue of connections is full
        XServer,          // an X server that takes the client; it has one screen
        XRefusing,        // one that refuses it (Failed), as for want of an authorisation
        XAuthenticating,  // one that asks for more (Authenticate)
        XWantingCookie,   // one that takes it only with the cookie it was made with
        XHangingUp,       // one that hangs up on the client's greeting
        XResetting,       // one that hangs up on its first client's greeting, as a
                          // server does that resets meanwhile, and takes the rest
        XMute,            // one that takes the connection and never answers
        XFull,            // one whose queue of connections is full: over TCP, a
                          // connection to it is never made (a host that does not answer)
    };

    // What a refusing server says.
    static constexpr const char* kRefusal =
        "Authorization required, but no authorization protocol specified\n";
    static constexpr const char* kWrongCookie = "Invalid MIT-MAGIC-COOKIE-1 key";
    static constexpr const char* kAuthenticate = "Tell me more";

    // `folder` holds a compositor's socket. An X server listens on a local
    // socket, or over TCP on the loopback address, as a remote one does,
    // or on another address of this machine's loopback network (127.0.0.2),
    // which the X client library takes for another host's.
    enum class Over { LocalSocket, Tcp, TcpElsewhere };
    FakeDisplayServer(Kind kind, const std::string& folder, Over over = Over::LocalSocket,
                      std::string cookie = {})
        : m_kind(kind), m_cookie(std::move(cookie)) {
        const bool full = kind == Kind::FullCompositor || kind == Kind::XFull;
        const bool compositor = kind == Kind::Compositor || kind == Kind::MuteCompositor ||
                                kind == Kind::FullCompositor;
        const int backlog = full ? 0 : 16;
        if (compositor) {
            m_name = folder + (kind == Kind::Compositor       ? "/compositor"
                               : kind == Kind::MuteCompositor ? "/mute-compositor"
                                                              : "/full-compositor");
            m_listen = ListenLocal(m_name, backlog);
        } else if (over == Over::LocalSocket) {
            m_listen = ListenFreeXDisplay(m_name, backlog);
        } else {
            m_listen =
                ListenTcpXDisplay(m_name, over == Over::Tcp ? "127.0.0.1" : "127.0.0.2", backlog);
        }
        if (m_listen < 0) {
            return;
        }
        if (full) {
            FillQueue(compositor || over == Over::LocalSocket ? AF_UNIX : AF_INET);
        } else {
            m_serving = std::thread([this] { Serve(); });
        }
    }
    ~FakeDisplayServer() {
        m_stop = true;
        if (m_serving.joinable()) {
            m_serving.join();
        }
        for (int fd : m_clients) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        for (int fd : m_fillers) {
            ::close(fd);
        }
        if (m_listen >= 0) {
            ::close(m_listen);
        }
    }
    FakeDisplayServer(const FakeDisplayServer&) = delete;
    FakeDisplayServer& operator=(const FakeDisplayServer&) = delete;

    bool ok() const { return m_listen >= 0; }
    // What DISPLAY or WAYLAND_DISPLAY holds for it.
    const std::string& name() const { return m_name; }

    struct Clients {
        int connected = 0;  // connections made to it so far
        int open = 0;       // of those, the ones their client still holds open
    };
    // Every client waits for the server's answer, or for the bound, so the
    // server has taken it by the time the client is done.
    Clients Seen() {
        const std::lock_guard lock(m_mutex);
        Clients seen;
        for (int fd : m_clients) {
            ++seen.connected;
            if (fd >= 0 && StillOpen(fd)) {
                ++seen.open;
            }
        }
        return seen;
    }

private:
    // Whether the client still holds the connection: what it sent is read
    // away, and then there is nothing to read yet rather than the end.
    static bool StillOpen(int fd) {
        char buffer[256];
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0) {
                return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            }
        }
    }

    // Connections of our own fill the queue; the system then holds every
    // further connection back (a local one waits, one over TCP is never
    // made).
    void FillQueue(int family) {
        sockaddr_storage addr{};
        socklen_t size = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &size);
        for (int i = 0; i < 4; ++i) {
            const int filler = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&addr), size);
            m_fillers.push_back(filler);
        }
    }

    bool WaitingClient(int milliseconds) const {
        pollfd p{m_listen, POLLIN, 0};
        return ::poll(&p, 1, milliseconds) > 0;
    }

    // Reads `size` more bytes into `bytes`; false when the client went or
    // the server is stopped.
    bool Read(int fd, std::string& bytes, std::size_t size) {
        const std::size_t end = bytes.size() + size;
        char buffer[4096];
        while (bytes.size() < end) {
            if (!WaitReadable(fd, m_stop)) {
                return false;
            }
            const ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, end - bytes.size()), 0);
            if (n <= 0) {
                return false;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

    static std::uint16_t Get16(const std::string& bytes, std::size_t at) {
        std::uint16_t value;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        return value;
    }
    static std::size_t Padded(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

    void Serve() {
        while (!m_stop) {
            if (!WaitingClient(50)) {
                continue;
            }
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            bool hangUp = m_kind == Kind::XHangingUp;
            {
                const std::lock_guard lock(m_mutex);
                hangUp = hangUp || (m_kind == Kind::XResetting && m_clients.empty());
                m_clients.push_back(hangUp ? -1 : fd);
            }
            if (m_kind == Kind::XMute || m_kind == Kind::MuteCompositor) {
                continue;
            }
            if (m_kind == Kind::Compositor) {
                AnswerRoundTrip(fd);
                continue;
            }
            // The client's greeting: its byte order, the protocol's version
            // and its authorisation's name and data, each padded.
            std::string greeting;
            bool greeted = Read(fd, greeting, 12);
            const std::size_t name = greeted ? Get16(greeting, 6) : 0;
            const std::size_t data = greeted ? Get16(greeting, 8) : 0;
            greeted = greeted && Read(fd, greeting, Padded(name) + Padded(data));
            if (hangUp) {
                ::close(fd);
            } else if (greeted) {
                SendAll(fd,
                        Answer(greeting.substr(12, name), greeting.substr(12 + Padded(name), data)),
                        m_stop);
            }
        }
    }

    // A compositor's answer to a round trip: the display's "sync" request
    // (object 1, opcode 0, the callback's new id) is answered with the
    // callback's "done" and the display's "delete_id" of it.
    void AnswerRoundTrip(int fd) {
        std::string request;
        if (!Read(fd, request, 12)) {
            return;
        }
        std::uint32_t words[3];
        std::memcpy(words, request.data(), sizeof words);
        if (words[0] != 1 || words[1] != (12u << 16 | 0u)) {
            return;
        }
        const std::uint32_t answer[] = {words[2], 12u << 16 | 0u, 0, 1, 12u << 16 | 1u, words[2]};
        SendAll(fd, std::string(reinterpret_cast<const char*>(answer), sizeof answer), m_stop);
    }

    // The server's answer to a greeting that gave the authorisation `name`
    // with `data`, little-endian as the greeting.
    std::string Answer(const std::string& name, const std::string& data) const {
        switch (m_kind) {
            case Kind::XRefusing:
                return Refused(0, kRefusal);
            case Kind::XAuthenticating:
                return Refused(2, kAuthenticate);
            case Kind::XWantingCookie:
                if (name.empty()) {
                    return Refused(0, kRefusal);
                }
                if (name != "MIT-MAGIC-COOKIE-1" || data != m_cookie) {
                    return Refused(0, kWrongCookie);
                }
                return Accepted();
            default:
                return Accepted();
        }
    }

    // The answer that takes the client: protocol 11.0, the fixed part of
    // the server's description (resource ids, byte orders, keycodes) with
    // no vendor or pixmap formats, and one screen that has no depths.
    static std::string Accepted() {
        std::string fixed(32, '\0');
        fixed[6] = 0x20;               // resource id base 0x00200000
        fixed[8] = fixed[9] = '\xFF';  // resource id mask 0x001FFFFF
        fixed[10] = 0x1F;
        fixed[18] = fixed[19] = '\xFF';  // longest request
        fixed[20] = 1;                   // screens
        fixed[24] = fixed[25] = 32;      // bitmap scanline unit and pad
        fixed[26] = 8;                   // keycodes 8 to 255
        fixed[27] = '\xFF';
        const std::string screen(40, '\0');
        return std::string("\x01\x00\x0B\x00\x00\x00\x12\x00", 8) + fixed + screen;
    }

    // The answer that refuses it with `reason`: Failed (0), or Authenticate
    // (2), which gives no length of its own for the reason.
    static std::string Refused(char status, const std::string& reason) {
        const std::size_t padded = Padded(reason.size());
        std::string answer(8, '\0');
        answer[0] = status;
        if (status == 0) {
            answer[1] = static_cast<char>(reason.size());
            answer[2] = 11;
        }
        answer[6] = static_cast<char>(padded / 4);
        return answer + reason + std::string(padded - reason.size(), '\0');
    }

    Kind m_kind;
    std::string m_cookie;
    std::string m_name;
    int m_listen = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_serving;
    std::mutex m_mutex;
    std::vector<int> m_clients;  // -1 for one the server hung up on
    std::vector<int> m_fillers;
};

}  // namespace kit_test
