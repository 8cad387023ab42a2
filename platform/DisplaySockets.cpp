/*
 * Drives non-blocking stream sockets against one shared deadline and loads client libraries at run
 * time. ConnectLocal builds a local address for ConnectTo, which opens the socket and has
 * ConnectWithin connect it. SendWithin and ReceiveWithin try the system call first and wait
 * through WaitReady only when it would block, so time spent in one step shortens what is left for
 * the next. Socket failures come back as a SocketStep, not as an exception.
 */
#include "platform/DisplaySockets.h"

#include <dlfcn.h>
#include <poll.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <thread>

namespace platform::display {
namespace {

bool WouldBlock() {
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

bool WaitFor(const Socket& socket, short events, const AnswerDeadline& deadline) {
    return WaitReady(socket.fd(), events, deadline);
}

}  // namespace

bool WaitReady(int fd, short events, const AnswerDeadline& deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        // The time left is taken afresh each round, so signals that interrupt the wait cannot
        // lengthen it.
        const int ready = ::poll(&p, 1, deadline.Left());
        if (ready > 0) {
            return true;  // an error or a hang-up shows in the call that follows
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

int AnswerDeadline::Left() const {
    const auto left = m_end - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
        return 0;
    }
    // Rounded down, the last 0.4 ms would become 0, and poll would report a timeout before the
    // deadline had passed.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

Socket::Socket(int family)
    : m_fd(::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}

void Socket::Close() {
    if (m_fd >= 0) {
        ::close(std::exchange(m_fd, -1));
    }
}

SocketStep ConnectWithin(const Socket& socket, const sockaddr* address, socklen_t size,
                         const AnswerDeadline& deadline) {
    for (;;) {
        if (deadline.Passed()) {
            return SocketStep::Late;
        }
        if (::connect(socket.fd(), address, size) == 0) {
            return SocketStep::Done;
        }
        if (WouldBlock()) {
            // A local socket whose queue of connections is full: a place
            // in it is waited for, as a blocking connect would wait.
            const auto pause =
                std::min(std::chrono::milliseconds(10), std::chrono::milliseconds(deadline.Left()));
            // The pause shrinks with the time left: with 3 ms to go it sleeps 3 ms, not 10.
            std::this_thread::sleep_for(pause);
            continue;
        }
        // An interrupted connect goes on in the background like one in progress, so its outcome is
        // waited for, not asked for by a second connect.
        if (errno != EINPROGRESS && errno != EINTR) {
            return SocketStep::Closed;
        }
        // Over a network the connection is made meanwhile.
        if (!WaitFor(socket, POLLOUT, deadline)) {
            return SocketStep::Late;
        }
        // The socket also turns ready when the connection fails; only SO_ERROR tells a refusal
        // from success.
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            return SocketStep::Closed;
        }
        return SocketStep::Done;
    }
}

SocketStep SendWithin(const Socket& socket, std::string_view bytes,
                      const AnswerDeadline& deadline) {
    while (!bytes.empty()) {
        if (deadline.Passed()) {
            return SocketStep::Late;
        }
        // A server that hung up must not end the process with SIGPIPE.
        const ssize_t sent = ::send(socket.fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            // The system may take only part of the bytes; the rest goes out in the next round.
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && WouldBlock()) {
            if (!WaitFor(socket, POLLOUT, deadline)) {
                return SocketStep::Late;
            }
        } else if (sent == 0 || errno != EINTR) {
            return SocketStep::Closed;
        }
    }
    return SocketStep::Done;
}

SocketStep ReceiveWithin(const Socket& socket, std::string& bytes, std::size_t size,
                         const AnswerDeadline& deadline) {
    char buffer[4096];
    while (bytes.size() < size) {
        if (deadline.Passed()) {
            return SocketStep::Late;
        }
        // Bytes already held count towards `size`: with 8 held and 40 wanted, at most 32 are read,
        // and anything beyond stays in the socket.
        const ssize_t got =
            ::recv(socket.fd(), buffer, std::min(sizeof buffer, size - bytes.size()), 0);
        if (got > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && WouldBlock()) {
            if (!WaitFor(socket, POLLIN, deadline)) {
                return SocketStep::Late;
            }
        } else if (got == 0 || errno != EINTR) {
            return SocketStep::Closed;
        }
    }
    return SocketStep::Done;
}

Attempt ConnectTo(int family, const sockaddr* address, socklen_t size,
                  const AnswerDeadline& deadline) {
    Attempt attempt{SocketStep::Closed, Socket(family)};
    if (attempt.socket.IsOpen()) {
        attempt.step = ConnectWithin(attempt.socket, address, size, deadline);
    }
    return attempt;
}

Attempt ConnectLocal(std::string_view path, bool abstract, const AnswerDeadline& deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    // With Linux's 108-byte sun_path, a file path may have 107 bytes, leaving one for its
    // terminating zero, and an abstract name 106.
    if (path.size() + offset >= sizeof address.sun_path) {
        return {};
    }
    path.copy(address.sun_path + offset, path.size());
    // An abstract name starts with a zero byte and ends where the length says, so a counted
    // trailing zero would make it another name.
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                             path.size() + (abstract ? 0 : 1));
    return ConnectTo(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), size, deadline);
}

ClientLibrary::ClientLibrary(const char* soname, bool keep)
    : m_handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL | (keep ? RTLD_NODELETE : 0))) {}

ClientLibrary::~ClientLibrary() {
    if (m_handle != nullptr) {
        dlclose(m_handle);
    }
}

void* ClientLibrary::Symbol(const char* name) const {
    // A null handle can mean the default search scope to dlsym, which could find the name in some
    // other library.
    return m_handle != nullptr ? dlsym(m_handle, name) : nullptr;
}

}  // namespace platform::display
