// What the test programs' own print services share: a listening local
// socket, writes and reads that give up once the server is told to stop,
// the head and body of one HTTP request, and IPP values as the wire
// carries them.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kit_test {

// A local socket listening at `path` (made anew); -1 when it could not be.
inline int ListenLocal(const std::string& path, int backlog) {
    ::unlink(path.c_str());
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
                    ::listen(fd, backlog) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Writes `bytes` while the client takes them; false once it is gone or
// `stop` is set.
inline bool SendAll(int fd, const std::string& bytes, const std::atomic<bool>& stop) {
    std::size_t sent = 0;
    while (sent < bytes.size() && !stop) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 50) <= 0) {
            continue;
        }
        const ssize_t n =
            ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return !stop;
}

// Waits until `fd` has something to read; false once `stop` is set.
inline bool WaitReadable(int fd, const std::atomic<bool>& stop) {
    pollfd p{fd, POLLIN, 0};
    while (!stop) {
        if (::poll(&p, 1, 50) > 0) {
            return true;
        }
    }
    return false;
}

// One request: its head up to the blank line, and a body of its
// Content-Length. False when the client went or `stop` was set first.
inline bool ReadRequest(int fd, const std::atomic<bool>& stop, std::string& head,
                        std::string& body) {
    head.clear();
    body.clear();
    char c;
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (!WaitReadable(fd, stop) || ::recv(fd, &c, 1, 0) != 1) {
            return false;
        }
        head += c;
    }
    std::size_t length = 0;
    for (const char* key : {"Content-Length:", "content-length:"}) {
        if (const std::size_t at = head.find(key); at != std::string::npos) {
            length = std::strtoul(head.c_str() + at + 15, nullptr, 10);
        }
    }
    char buffer[16384];
    while (body.size() < length) {
        if (!WaitReadable(fd, stop)) {
            return false;
        }
        const ssize_t n = ::recv(fd, buffer, std::min(length - body.size(), sizeof buffer), 0);
        if (n <= 0) {
            return false;
        }
        body.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// An IPP value: its tag, a 16-bit name length and the name (empty for a
// further value of the attribute before), a 16-bit value length and value.
inline std::string IppValue(int tag, const std::string& name, const std::string& value) {
    std::string out(1, static_cast<char>(tag));
    out += static_cast<char>((name.size() >> 8) & 0xFF);
    out += static_cast<char>(name.size() & 0xFF);
    out += name;
    out += static_cast<char>((value.size() >> 8) & 0xFF);
    out += static_cast<char>(value.size() & 0xFF);
    out += value;
    return out;
}

// A 32-bit IPP integer.
inline std::string IppInt(int n) {
    return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
            static_cast<char>(n)};
}

}  // namespace kit_test
