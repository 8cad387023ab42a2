// A print service of our own that answers as a broken proxy, a slow link or
// a misbehaving server would: one queue, Acme, the default, described by a
// PPD; it takes print jobs. Each kind of request (IPP over POST, the GET of
// a PPD) can be given a fault: header lines without end, interim answers
// without end, a refusal whose body never ends, more bytes after a whole
// answer, an answer trickled at 20 bytes a second, one cut short under its
// length or inside a chunk. On threads of the test program, over a local
// socket; point CUPS_SERVER at address().
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kit_test {

class ScriptedServer {
public:
    enum class Fault {
        None,
        EndlessHeaders,   // "200 OK", then header lines without end
        EndlessContinue,  // "100 Continue" answers without end
        EndlessRefusal,   // 500 (POST) or 404 (GET) with a body that never ends
        EndlessAfter,     // the whole answer, then bytes without end
        Trickle,          // the whole answer, 20 bytes a second
        CutShort,         // half the answer's length, then the close
        CutInChunk,       // chunked, closed inside the first chunk
    };

    ScriptedServer(const std::string& folder, Fault post, Fault get, std::string ppd)
        : m_post(post), m_get(get), m_ppd(std::move(ppd)) {
        m_address = folder + "/scripted.sock";
        ::unlink(m_address.c_str());
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, m_address.c_str(), sizeof addr.sun_path - 1);
        m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        m_ok = m_listen >= 0 &&
               ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
               ::listen(m_listen, 16) == 0;
        if (m_ok) {
            m_accepting = std::thread([this] { Accept(); });
        }
    }
    ~ScriptedServer() {
        m_stop = true;
        if (m_accepting.joinable()) {
            m_accepting.join();
        }
        for (std::thread& t : m_serving) {
            t.join();
        }
        if (m_listen >= 0) {
            ::close(m_listen);
        }
        ::unlink(m_address.c_str());
    }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    bool ok() const { return m_ok; }
    const std::string& address() const { return m_address; }
    // Requests read, whatever came of them.
    int requests() const { return m_requests; }
    // Print jobs answered, and the bytes of the last one's document.
    int jobs() const { return m_jobs; }
    std::size_t lastDocument() const { return m_lastDocument; }

    // IPP on the wire: a value tag, a 16-bit name length and name, a 16-bit
    // value length and value.
    static std::string Value(int tag, const std::string& name, const std::string& value) {
        std::string out(1, static_cast<char>(tag));
        out += static_cast<char>(name.size() >> 8);
        out += static_cast<char>(name.size() & 0xFF);
        out += name;
        out += static_cast<char>(value.size() >> 8);
        out += static_cast<char>(value.size() & 0xFF);
        out += value;
        return out;
    }
    static std::string Int(int n) {
        return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                static_cast<char>(n)};
    }

private:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
    };

    // The IPP answer to an IPP request.
    std::string IppAnswer(const std::string& request) {
        const int op = request.size() >= 4 ? (static_cast<unsigned char>(request[2]) << 8) |
                                                 static_cast<unsigned char>(request[3])
                                           : 0;
        std::string out = request.substr(0, 2) + '\0' + '\0' + request.substr(4, 4);
        out += '\x01';
        out += Value(0x47, "attributes-charset", "utf-8");
        out += Value(0x48, "attributes-natural-language", "en");
        switch (op) {
            case 0x4002:  // the queues
            case 0x000B:  // one queue
                out += '\x04';
                out += Value(0x42, "printer-name", "Acme");
                out += Value(0x41, "printer-info", "Acme");
                out += Value(0x41, "printer-make-and-model", "Acme Laser 1");
                out += Value(0x45, "device-uri", "file:///dev/null");
                out += Value(0x45, "printer-uri-supported", "ipp://localhost/printers/Acme");
                out += Value(0x23, "printer-type", Int(0));
                out += Value(0x23, "printer-state", Int(3));
                break;
            case 0x4001:  // the default
                out += '\x04';
                out += Value(0x42, "printer-name", "Acme");
                break;
            case 0x0002: {  // a job
                const std::size_t end = request.find('\x03', 8);
                m_lastDocument = end == std::string::npos ? 0 : request.size() - end - 1;
                ++m_jobs;
                out += '\x02';
                out += Value(0x21, "job-id", Int(7));
                break;
            }
            default:
                out[2] = '\x05';
                out[3] = '\x01';
                break;
        }
        out += '\x03';
        return out;
    }

    // Writes `bytes` while the client takes them; false once it is gone.
    bool Send(int fd, const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size() && !m_stop) {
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
        return !m_stop;
    }

    // Sends `piece` again and again, a little while apart, until the client
    // goes or the server stops.
    void SendForever(int fd, const std::string& piece) {
        while (Send(fd, piece)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    bool Readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        while (!m_stop) {
            if (::poll(&p, 1, 50) > 0) {
                return true;
            }
        }
        return false;
    }

    bool Read(int fd, Request& request) {
        std::string head;
        char c;
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (!Readable(fd) || ::recv(fd, &c, 1, 0) != 1) {
                return false;
            }
            head += c;
        }
        const std::size_t space = head.find(' ');
        request.method = head.substr(0, space);
        request.path = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
        std::size_t length = 0;
        if (const std::size_t at = head.find("Content-Length:"); at != std::string::npos) {
            length = std::strtoul(head.c_str() + at + 15, nullptr, 10);
        }
        request.body.clear();
        char buffer[16384];
        while (request.body.size() < length) {
            if (!Readable(fd)) {
                return false;
            }
            const ssize_t n =
                ::recv(fd, buffer, std::min(length - request.body.size(), sizeof buffer), 0);
            if (n <= 0) {
                return false;
            }
            request.body.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

    static std::string Head(int status, const char* type, std::size_t length) {
        return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Failed") +
               "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(length) +
               "\r\n\r\n";
    }

    // Answers one request; false when the connection is to end.
    bool Answer(int fd, const Request& request) {
        ++m_requests;
        const bool post = request.method == "POST";
        const Fault fault = post ? m_post : m_get;
        std::string body;
        int status = 200;
        const char* type = post ? "application/ipp" : "text/plain";
        if (post) {
            body = IppAnswer(request.body);
        } else if (request.path == "/printers/Acme.ppd") {
            body = m_ppd;
        } else {
            status = 404;
        }
        const std::string whole = Head(status, type, body.size()) + body;
        switch (fault) {
            case Fault::None:
                return Send(fd, whole);
            case Fault::EndlessHeaders:
                if (Send(fd, "HTTP/1.1 200 OK\r\n")) {
                    SendForever(fd, "X-Filler: more and more\r\n");
                }
                return false;
            case Fault::EndlessContinue:
                SendForever(fd, "HTTP/1.1 100 Continue\r\n\r\n");
                return false;
            case Fault::EndlessRefusal:
                if (Send(fd, Head(post ? 500 : 404, "text/html", 999999999))) {
                    SendForever(fd, "<p>not here</p>\n");
                }
                return false;
            case Fault::EndlessAfter:
                if (Send(fd, whole)) {
                    SendForever(fd, "HTTP/1.1 200 OK\r\n");
                }
                return false;
            case Fault::Trickle:
                for (const char c : whole) {
                    if (!Send(fd, std::string(1, c))) {
                        return false;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                return true;
            case Fault::CutShort:
                Send(fd, Head(status, type, body.size()) + body.substr(0, body.size() / 2));
                return false;
            case Fault::CutInChunk: {
                char size[32];
                std::snprintf(size, sizeof size, "%zx\r\n", body.size());
                Send(fd, "HTTP/1.1 " + std::to_string(status) +
                             " OK\r\nTransfer-Encoding: chunked\r\n\r\n" + size +
                             body.substr(0, body.size() / 2));
                return false;
            }
        }
        return false;
    }

    void Serve(int fd) {
        Request request;
        while (Read(fd, request) && Answer(fd, request)) {
        }
        ::close(fd);
    }

    void Accept() {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) {
                continue;
            }
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                m_serving.emplace_back([this, fd] { Serve(fd); });
            }
        }
    }

    Fault m_post;
    Fault m_get;
    std::string m_ppd;
    std::string m_address;
    int m_listen = -1;
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::atomic<int> m_jobs{0};
    std::atomic<std::size_t> m_lastDocument{0};
    std::thread m_accepting;
    std::vector<std::thread> m_serving;  // touched by the accepting thread alone until it ends
};

}  // namespace kit_test
