// Displays for the questions asked before Qt starts: an X display number
// that nobody serves, and display servers of our own that count the
// connections made to them and see whether their clients closed them. An
// X server listens where the X client library looks first, in the abstract
// socket namespace under its display number, so that nothing is left on
// disk; a Wayland compositor is a socket in a test's folder, named by its
// full path.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestServerIo.h"

namespace kit_test {

// A socket listening in the abstract namespace where the X client library
// looks for display `number`; -1 when the name is taken.
inline int ListenXDisplay(int number) {
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    name.copy(addr.sun_path + 1, sizeof addr.sun_path - 2);
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 &&
        (::bind(fd, reinterpret_cast<sockaddr*>(&addr), size) != 0 || ::listen(fd, 16) != 0)) {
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
inline int ListenFreeXDisplay(std::string& name) {
    for (int n = 4200; n < 4300; ++n) {
        if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
            continue;
        }
        if (const int fd = ListenXDisplay(n); fd >= 0) {
            name = ":" + std::to_string(n);
            return fd;
        }
    }
    return -1;
}

// A socket listening on the loopback address at the port of the first free
// X display from 4200, its DISPLAY ("127.0.0.1:N") in `name`; -1 when none
// of a hundred is free.
inline int ListenTcpXDisplay(std::string& name) {
    for (int n = 4200; n < 4300; ++n) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::listen(fd, 16) == 0) {
            name = "127.0.0.1:" + std::to_string(n);
            return fd;
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
    return -1;
}

class FakeDisplayServer {
public:
    enum class Kind {
        Compositor,  // a Wayland compositor: a socket that takes the connection
                     // is all that its client library asks
        XServer,     // an X server that takes the client
        XRefusing,   // one that refuses it, as for want of an authorisation
        XHangingUp,  // one that hangs up on the client's greeting
        XResetting,  // one that hangs up on its first client's greeting, as a
                     // server does that resets meanwhile, and takes the rest
    };

    // `folder` holds a compositor's socket. An X server listens on a local
    // socket, or over TCP on the loopback address, as a remote one does.
    enum class Over { LocalSocket, Tcp };
    FakeDisplayServer(Kind kind, const std::string& folder, Over over = Over::LocalSocket)
        : m_kind(kind) {
        if (kind == Kind::Compositor) {
            m_name = folder + "/compositor";
            m_listen = ListenLocal(m_name, 16);
            return;
        }
        m_listen = over == Over::Tcp ? ListenTcpXDisplay(m_name) : ListenFreeXDisplay(m_name);
        if (m_listen >= 0) {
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
    Clients Seen() {
        const std::lock_guard lock(m_mutex);
        // A compositor's clients wait for nobody: their connections are
        // taken only now. An X server's client waits for its answer, so the
        // server has taken it by the time the client is done.
        if (m_kind == Kind::Compositor) {
            while (WaitingClient(0)) {
                m_clients.push_back(::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC));
            }
        }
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

    bool WaitingClient(int milliseconds) const {
        pollfd p{m_listen, POLLIN, 0};
        return ::poll(&p, 1, milliseconds) > 0;
    }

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
            // The client's greeting: its byte order, the protocol's version
            // and any authorisation, in one piece.
            char greeting[4096];
            const bool greeted =
                WaitReadable(fd, m_stop) && ::recv(fd, greeting, sizeof greeting, 0) >= 12;
            if (hangUp) {
                ::close(fd);
            } else if (greeted) {
                SendAll(fd, m_kind == Kind::XRefusing ? Refused() : Accepted(), m_stop);
            }
        }
    }

    // The answer that takes the client: protocol 11.0 and the fixed part of
    // the server's description (resource ids, byte orders, keycodes) with
    // no vendor, screens or pixmap formats, little-endian as the greeting.
    static std::string Accepted() {
        std::string fixed(32, '\0');
        fixed[6] = 0x20;               // resource id base 0x00200000
        fixed[8] = fixed[9] = '\xFF';  // resource id mask 0x001FFFFF
        fixed[10] = 0x1F;
        fixed[18] = fixed[19] = '\xFF';  // longest request
        fixed[24] = fixed[25] = 32;      // bitmap scanline unit and pad
        fixed[26] = 8;                   // keycodes 8 to 255
        fixed[27] = '\xFF';
        return std::string("\x01\x00\x0B\x00\x00\x00\x08\x00", 8) + fixed;
    }

    // The answer that refuses it, with no reason given (the client library
    // would write a reason on standard error).
    static std::string Refused() { return std::string("\x00\x00\x0B\x00\x00\x00\x00\x00", 8); }

    Kind m_kind;
    std::string m_name;
    int m_listen = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_serving;
    std::mutex m_mutex;
    std::vector<int> m_clients;  // -1 for one the server hung up on
};

}  // namespace kit_test
