// What the display question (DisplayServers.h) talks to its servers with:
// sockets whose every connect, write and read waits within one deadline,
// and the system's client libraries, loaded for one question. Internal to
// the question.
//
// The sockets never block: a server that takes the connection and then
// says nothing, one whose queue of connections is full (a connect to a
// local socket then waits for a place in it), and one on a network that
// does not answer at all each hold the question only until the deadline.
#pragma once

#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace platform::display {

// The end of the time a server has to answer, from the start of its
// question.
class AnswerDeadline {
public:
    explicit AnswerDeadline(std::chrono::milliseconds bound)
        : m_end(std::chrono::steady_clock::now() + bound) {}

    bool Passed() const { return std::chrono::steady_clock::now() >= m_end; }
    // The milliseconds left, rounded up; 0 once it has passed.
    int Left() const;

private:
    std::chrono::steady_clock::time_point m_end;
};

// A socket, closed with this object unless released.
class Socket {
public:
    // A new stream socket of `family` that never blocks, not inherited by
    // programs started later; not open when the system gives none.
    explicit Socket(int family);
    Socket() = default;
    ~Socket() { Close(); }
    Socket(Socket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Socket& operator=(Socket&& other) noexcept {
        if (this != &other) {
            Close();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // Hands the socket over to the caller, who closes it.
    int Release() { return std::exchange(m_fd, -1); }
    void Close();

private:
    int m_fd = -1;
};

// How a step on a socket ended.
enum class SocketStep {
    Done,
    Closed,  // nobody takes the connection, or the server hung up or failed it
    Late,    // the deadline passed first
};

// Waits until the socket `fd` is ready for the poll `events`, or has
// failed; false when the deadline passes first.
bool WaitReady(int fd, short events, const AnswerDeadline& deadline);

// Connects `socket` to `address`.
SocketStep ConnectWithin(const Socket& socket, const sockaddr* address, socklen_t size,
                         const AnswerDeadline& deadline);

// Sends all of `bytes`.
SocketStep SendWithin(const Socket& socket, std::string_view bytes, const AnswerDeadline& deadline);

// Reads into `bytes` until it holds `size` bytes.
SocketStep ReceiveWithin(const Socket& socket, std::string& bytes, std::size_t size,
                         const AnswerDeadline& deadline);

// A connection made, or how the attempt ended.
struct Attempt {
    SocketStep step = SocketStep::Closed;
    Socket socket;
};

// A new socket of `family` connected to `address`.
Attempt ConnectTo(int family, const sockaddr* address, socklen_t size,
                  const AnswerDeadline& deadline);

// A local socket at `path`, or under that name in the abstract namespace.
Attempt ConnectLocal(std::string_view path, bool abstract, const AnswerDeadline& deadline);

// A client library of the system, by its soname, held for one question, or
// handed over to what the question made with it.
class ClientLibrary {
public:
    // `keep`: the library stays loaded for the rest of the process once
    // loaded (one that keeps what it allocated in memory of its own).
    explicit ClientLibrary(const char* soname, bool keep = false);
    ~ClientLibrary();
    ClientLibrary(const ClientLibrary&) = delete;
    ClientLibrary& operator=(const ClientLibrary&) = delete;

    bool IsLoaded() const { return m_handle != nullptr; }

    // The entry `name` as the pointer type `T`, or nullptr.
    template <typename T>
    T Entry(const char* name) const {
        return reinterpret_cast<T>(Symbol(name));
    }

private:
    void* Symbol(const char* name) const;

    void* m_handle;
};

}  // namespace platform::display
