// A real X server for the tests that need Qt to connect for real, seen
// through a relay of our own: the system's Xvfb on a display of its own,
// and in front of it a display that passes each client's connection on to
// it and keeps a record of the connections, so that a test sees which of
// them a program held open and when it let them go.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/DisplayServers.h"

extern char** environ;

namespace kit_test {

// Xvfb, started without resets (a test sees what the program does, not
// what the server does when its last client leaves) and stopped with this
// object.
class Xvfb {
public:
    Xvfb() {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) {
            return;
        }
        // Xvfb takes the first free display and says its number on fd 3
        // once it takes clients.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>("Xvfb"),       const_cast<char*>("-displayfd"),
                        const_cast<char*>("3"),          const_cast<char*>("-noreset"),
                        const_cast<char*>("-nolisten"),  const_cast<char*>("tcp"),
                        const_cast<char*>("-screen"),    const_cast<char*>("0"),
                        const_cast<char*>("640x480x24"), nullptr};
        const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv, environ);
        if (spawned != 0) {
            m_installed = spawned != ENOENT;
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        std::string said;
        char c;
        // Bounded only against a server that hangs before it is ready.
        pollfd p{ready[0], POLLIN, 0};
        while (m_pid > 0 && said.find('\n') == std::string::npos && ::poll(&p, 1, 60000) > 0 &&
               ::read(ready[0], &c, 1) == 1) {
            said += c;
        }
        ::close(ready[0]);
        if (said.find('\n') != std::string::npos) {
            m_socket = "/tmp/.X11-unix/X" + said.substr(0, said.find('\n'));
        }
    }
    ~Xvfb() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // Whether the system has Xvfb at all.
    bool installed() const { return m_installed; }
    bool ok() const { return !m_socket.empty(); }
    // The server's local socket.
    const std::string& socket() const { return m_socket; }

private:
    pid_t m_pid = -1;
    bool m_installed = true;
    std::string m_socket;
};

// A display that passes every connection on to the X server at `upstream`
// (a local socket's path), byte for byte both ways.
class XRelay {
public:
    struct Connection {
        bool open = true;       // its client still holds it
        bool answered = false;  // the server's answer to its greeting was passed on
        // The connections, by their index, whose client still held them
        // when this one's answer was passed on.
        std::vector<std::size_t> openAtAnswer;
    };

    explicit XRelay(std::string upstream) : m_upstream(std::move(upstream)) {
        m_listen = ListenFreeXDisplay(m_name);
        if (m_listen >= 0) {
            m_relaying = std::thread([this] { Relay(); });
        }
    }
    ~XRelay() {
        m_stop = true;
        if (m_relaying.joinable()) {
            m_relaying.join();
        }
        for (const Pair& pair : m_pairs) {
            CloseFds(pair);
        }
        if (m_listen >= 0) {
            ::close(m_listen);
        }
    }
    XRelay(const XRelay&) = delete;
    XRelay& operator=(const XRelay&) = delete;

    bool ok() const { return m_listen >= 0; }
    // What DISPLAY holds for it.
    const std::string& name() const { return m_name; }

    // The connections so far, in the order they were made. What their
    // clients sent or did before is taken into account: a connection its
    // client closed shows as closed.
    std::vector<Connection> Seen() {
        const std::lock_guard lock(m_mutex);
        PumpClients();
        std::vector<Connection> seen;
        for (const Pair& pair : m_pairs) {
            seen.push_back(pair.seen);
        }
        return seen;
    }

private:
    struct Pair {
        int client = -1;
        int server = -1;
        Connection seen;
    };

    static void CloseFds(const Pair& pair) {
        if (pair.client >= 0) {
            ::close(pair.client);
        }
        if (pair.server >= 0) {
            ::close(pair.server);
        }
    }

    static bool SendAll(int fd, const char* bytes, std::size_t size) {
        while (size > 0) {
            const ssize_t n = ::send(fd, bytes, size, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            bytes += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    int ConnectUpstream() const {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        m_upstream.copy(addr.sun_path, sizeof addr.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // A connection whose client left, or whose server hung up, is closed
    // on both sides.
    static void Drop(Pair& pair) {
        CloseFds(pair);
        pair.client = pair.server = -1;
        pair.seen.open = false;
    }

    // Passes on what the client of `pair` sent, and sees whether it left.
    static void PumpClient(Pair& pair) {
        char buffer[65536];
        while (pair.client >= 0) {
            const ssize_t n = ::recv(pair.client, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            }
            if (n <= 0 || !SendAll(pair.server, buffer, static_cast<std::size_t>(n))) {
                Drop(pair);
            }
        }
    }

    void PumpClients() {
        for (Pair& pair : m_pairs) {
            PumpClient(pair);
        }
    }

    // Passes on what the server sent connection `i`. Before its first
    // answer goes on, every other connection's client is seen to, so that
    // the record says which of them were still held then.
    void PumpServer(std::size_t i) {
        char buffer[65536];
        Pair& pair = m_pairs[i];
        if (pair.server < 0) {
            return;
        }
        const ssize_t n = ::recv(pair.server, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            return;
        }
        if (n > 0 && !pair.seen.answered) {
            PumpClients();
            if (pair.client < 0) {
                return;
            }
            pair.seen.answered = true;
            for (std::size_t j = 0; j < m_pairs.size(); ++j) {
                if (j != i && m_pairs[j].seen.open) {
                    pair.seen.openAtAnswer.push_back(j);
                }
            }
        }
        if (n <= 0 || !SendAll(pair.client, buffer, static_cast<std::size_t>(n))) {
            Drop(pair);
        }
    }

    void Relay() {
        while (!m_stop) {
            std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
            {
                const std::lock_guard lock(m_mutex);
                for (const Pair& pair : m_pairs) {
                    fds.push_back({pair.client, POLLIN, 0});
                    fds.push_back({pair.server, POLLIN, 0});
                }
            }
            // A closed pair's fds are -1, which poll passes over.
            if (::poll(fds.data(), fds.size(), 50) <= 0) {
                continue;
            }
            const std::lock_guard lock(m_mutex);
            for (std::size_t i = 0; i + 1 < fds.size(); ++i) {
                if (fds[i + 1].revents == 0) {
                    continue;
                }
                if (i % 2 == 0) {
                    PumpClient(m_pairs[i / 2]);
                } else {
                    PumpServer(i / 2);
                }
            }
            if (fds[0].revents != 0) {
                const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) {
                    Pair pair{client, ConnectUpstream(), {}};
                    if (pair.server < 0) {
                        Drop(pair);
                    }
                    m_pairs.push_back(pair);
                }
            }
        }
    }

    std::string m_upstream;
    std::string m_name;
    int m_listen = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_relaying;
    std::mutex m_mutex;
    std::vector<Pair> m_pairs;
};

}  // namespace kit_test
