// A print service as a user may meet it across a busy scheduler or a slow
// link: a proxy on a thread of the test program, between a local socket of
// its own and a scheduler's socket. It holds back every answer by a set
// delay, can leave every GET unanswered (a scheduler that answers its IPP
// requests but stalls on the PPD files), can close every connection it
// carries (as a server closes an idle one), and counts the HTTP requests
// and the connections it was asked for. Point CUPS_SERVER at address().
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kit_test {

class ServiceProxy {
public:
    using Clock = std::chrono::steady_clock;

    // Listens on `folder`/proxy.sock and carries each connection to the
    // scheduler's socket `server`.
    ServiceProxy(const std::string& folder, const std::string& server) : m_server(server) {
        m_address = folder + "/proxy.sock";
        ::unlink(m_address.c_str());
        m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        const sockaddr_un addr = Address(m_address);
        m_ok = m_listen >= 0 && ::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) == 0 &&
               ::bind(m_listen, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
               ::listen(m_listen, 64) == 0;
        if (m_ok) {
            m_thread = std::thread([this] { Loop(); });
        }
    }
    ~ServiceProxy() {
        m_stop = true;
        Wake();
        if (m_thread.joinable()) {
            m_thread.join();
        }
        for (int fd : {m_listen, m_wake[0], m_wake[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        ::unlink(m_address.c_str());
    }
    ServiceProxy(const ServiceProxy&) = delete;
    ServiceProxy& operator=(const ServiceProxy&) = delete;

    bool ok() const { return m_ok; }
    // The proxy as CUPS_SERVER names it (a leading '/' means a socket).
    const std::string& address() const { return m_address; }

    // Every byte of an answer reaches the client `delay` after the
    // scheduler sent it.
    void SetDelay(std::chrono::milliseconds delay) { m_delayMs = delay.count(); }
    // A GET is never passed on, and nothing more is said on its connection.
    void StallGets(bool stall) { m_stallGets = stall; }
    // Closes every connection now, as a server closes idle ones.
    void CloseAll() {
        m_closeAll = true;
        Wake();
        while (m_closeAll) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The request lines ("POST /", "GET /printers/Acme.ppd") since the last
    // reset, in order, and the connections made.
    std::vector<std::string> Requests() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    int Connections() const { return m_connections; }
    void ResetCounts() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.clear();
        m_connections = 0;
    }

private:
    struct Chunk {
        Clock::time_point due;
        std::string bytes;
    };
    // One direction of a connection: what is waiting to be written to `to`.
    struct Flow {
        int to = -1;
        std::deque<Chunk> pending;
    };
    // The requests of the client's stream, read as HTTP: a head, then a body
    // of its Content-Length or in chunks.
    struct RequestReader {
        enum State { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer } state = Head;
        std::string line;
        std::string head;
        std::size_t remaining = 0;
        bool chunked = false;
    };
    struct Connection {
        int client = -1;
        int server = -1;
        Flow up;    // client to scheduler
        Flow down;  // scheduler to client
        RequestReader reader;
        bool stalled = false;
        bool serverDone = false;  // the scheduler closed; what it said still goes
    };

    static sockaddr_un Address(const std::string& path) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        return addr;
    }

    void Wake() {
        if (m_wake[1] >= 0) {
            const char byte = 0;
            [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &byte, 1);
        }
    }

    static std::string Lower(std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }

    // Reads the client's bytes as requests; true when a GET was seen.
    bool Parse(RequestReader& r, const char* data, std::size_t size) {
        bool sawGet = false;
        std::size_t i = 0;
        while (i < size) {
            if (r.state == RequestReader::Body || r.state == RequestReader::ChunkData) {
                const std::size_t n = std::min(r.remaining, size - i);
                i += n;
                r.remaining -= n;
                if (r.remaining == 0) {
                    r.state = r.state == RequestReader::Body ? RequestReader::Head
                                                             : RequestReader::ChunkEnd;
                }
                continue;
            }
            const char c = data[i++];
            if (c != '\n') {
                r.line += c;
                continue;
            }
            std::string line = r.line;
            r.line.clear();
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            switch (r.state) {
                case RequestReader::Head:
                    if (!line.empty()) {
                        r.head += line + '\n';
                        continue;
                    }
                    if (r.head.empty()) {
                        continue;
                    }
                    sawGet = StartRequest(r) || sawGet;
                    break;
                case RequestReader::ChunkSize:
                    r.remaining = std::strtoul(line.c_str(), nullptr, 16);
                    r.state = r.remaining == 0 ? RequestReader::Trailer : RequestReader::ChunkData;
                    break;
                case RequestReader::ChunkEnd:
                    r.state = RequestReader::ChunkSize;
                    break;
                case RequestReader::Trailer:
                    if (line.empty()) {
                        r.state = RequestReader::Head;
                    }
                    break;
                default:
                    break;
            }
        }
        return sawGet;
    }

    bool StartRequest(RequestReader& r) {
        const std::string requestLine = r.head.substr(0, r.head.find('\n'));
        const std::string first = requestLine.substr(0, requestLine.rfind(' '));
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(first);
        }
        const std::string head = Lower(r.head);
        r.head.clear();
        r.chunked = head.find("transfer-encoding: chunked") != std::string::npos;
        r.remaining = 0;
        if (const std::size_t at = head.find("content-length:"); at != std::string::npos) {
            r.remaining = std::strtoul(head.c_str() + at + 15, nullptr, 10);
        }
        r.state = r.chunked         ? RequestReader::ChunkSize
                  : r.remaining > 0 ? RequestReader::Body
                                    : RequestReader::Head;
        return first.rfind("GET ", 0) == 0;
    }

    void Accept() {
        for (;;) {
            const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (client < 0) {
                return;
            }
            const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_un addr = Address(m_server);
            if (server < 0 ||
                ::connect(server, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
                ::close(client);
                if (server >= 0) {
                    ::close(server);
                }
                continue;
            }
            ::fcntl(server, F_SETFL, O_NONBLOCK);
            auto c = std::make_unique<Connection>();
            c->client = client;
            c->server = server;
            c->up.to = server;
            c->down.to = client;
            m_open.push_back(std::move(c));
            ++m_connections;
        }
    }

    static void Close(Connection& c) {
        ::close(c.client);
        ::close(c.server);
        c.client = c.server = -1;
    }

    // Reads what `from` has into `flow`, due after `delay`; false when it
    // closed.
    bool Read(Connection& c, int from, Flow& flow, std::chrono::milliseconds delay) {
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::recv(from, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n == 0) {
                return false;
            }
            if (n < 0) {
                return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            }
            if (from == c.client && Parse(c.reader, buffer, static_cast<std::size_t>(n)) &&
                m_stallGets) {
                c.stalled = true;
            }
            if (c.stalled) {
                continue;
            }
            flow.pending.push_back({Clock::now() + delay, std::string(buffer, n)});
        }
    }

    // Writes what is due; false when the other side is gone.
    static bool Write(Flow& flow) {
        const auto now = Clock::now();
        while (!flow.pending.empty() && flow.pending.front().due <= now) {
            Chunk& chunk = flow.pending.front();
            const ssize_t n = ::send(flow.to, chunk.bytes.data(), chunk.bytes.size(),
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0) {
                return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            }
            chunk.bytes.erase(0, static_cast<std::size_t>(n));
            if (!chunk.bytes.empty()) {
                return true;
            }
            flow.pending.pop_front();
        }
        return true;
    }

    void Loop() {
        while (!m_stop) {
            if (m_closeAll) {
                for (auto& c : m_open) {
                    Close(*c);
                }
                m_open.clear();
                m_closeAll = false;
            }
            const auto delay = std::chrono::milliseconds(m_delayMs.load());
            std::vector<pollfd> fds = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            int timeout = 100;
            const auto now = Clock::now();
            for (auto& c : m_open) {
                short clientEvents = POLLIN;
                short serverEvents = POLLIN;
                for (Flow* flow : {&c->up, &c->down}) {
                    if (flow->pending.empty()) {
                        continue;
                    }
                    const auto due = flow->pending.front().due;
                    if (due <= now) {
                        (flow == &c->up ? serverEvents : clientEvents) |= POLLOUT;
                    } else {
                        const auto wait =
                            std::chrono::duration_cast<std::chrono::milliseconds>(due - now);
                        timeout = std::min<int>(timeout, static_cast<int>(wait.count()) + 1);
                    }
                }
                fds.push_back({c->client, clientEvents, 0});
                fds.push_back({c->serverDone ? -1 : c->server, serverEvents, 0});
            }
            ::poll(fds.data(), fds.size(), timeout);
            char drain[64];
            while (::read(m_wake[0], drain, sizeof drain) > 0) {
            }
            Accept();
            for (auto& c : m_open) {
                const bool client = Read(*c, c->client, c->up, std::chrono::milliseconds(0));
                if (!c->serverDone && !Read(*c, c->server, c->down, delay)) {
                    c->serverDone = true;
                }
                const bool written = Write(c->up) && Write(c->down);
                if (!client || !written || (c->serverDone && c->down.pending.empty())) {
                    Close(*c);
                }
            }
            m_open.erase(std::remove_if(m_open.begin(), m_open.end(),
                                        [](const auto& c) { return c->client < 0; }),
                         m_open.end());
        }
        for (auto& c : m_open) {
            Close(*c);
        }
        m_open.clear();
    }

    std::string m_server;
    std::string m_address;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_closeAll{false};
    std::atomic<bool> m_stallGets{false};
    std::atomic<long long> m_delayMs{0};
    std::atomic<int> m_connections{0};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::vector<std::unique_ptr<Connection>> m_open;
    std::thread m_thread;
};

}  // namespace kit_test
