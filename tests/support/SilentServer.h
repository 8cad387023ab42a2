// Print services that never answer, for the bounded waits on the service:
// a local socket and a TCP port that take every connection and never say a
// word (a hung or stopped scheduler), and a TCP port that never takes one
// (its queue of connections is full, so a new one is never accepted, as
// with a server that cannot be reached). Nothing is ever read or written.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace kit_test {

class SilentServer {
public:
    enum Kind { Socket, Port, FullPort };

    // `folder` holds the socket of a Socket server.
    SilentServer(Kind kind, const std::string& folder) {
        if (kind == Socket) {
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            const std::string path = folder + "/silent.sock";
            std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
            const int fd = Open(AF_UNIX);
            ::unlink(path.c_str());
            m_ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                   ::listen(fd, 64) == 0;
            m_address = path;
            return;
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int fd = Open(AF_INET);
        socklen_t size = sizeof addr;
        m_ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
               ::listen(fd, kind == FullPort ? 0 : 64) == 0 &&
               ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) == 0;
        m_address = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
        // Connections of our own fill the queue; the system then drops every
        // further request to connect.
        for (int i = 0; m_ok && kind == FullPort && i < 4; ++i) {
            const int filler = Open(AF_INET);
            ::fcntl(filler, F_SETFL, O_NONBLOCK);
            ::connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        }
    }
    ~SilentServer() {
        for (int fd : m_fds) {
            ::close(fd);
        }
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool ok() const { return m_ok; }
    // The server as CUPS_SERVER names it.
    const std::string& address() const { return m_address; }

private:
    int Open(int family) {
        const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        m_fds.push_back(fd);
        return fd;
    }

    std::vector<int> m_fds;
    std::string m_address;
    bool m_ok = false;
};

}  // namespace kit_test
