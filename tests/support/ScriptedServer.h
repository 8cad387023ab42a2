// A print service of our own that answers as a broken proxy, a slow link or
// a misbehaving server would: one queue, Acme, the default, described by a
// PPD; it takes print jobs. Each kind of request (IPP over POST, the GET of
// a PPD) can be given a fault: header lines without end, interim answers
// without end, a refusal whose body never ends, more bytes after a whole
// answer, an answer trickled at 20 bytes a second, one cut short under its
// length or inside a chunk. It may also close each connection it kept open,
// right after an answer or a little later, as HTTP lets a server close an
// idle connection at any moment. On threads of the test program, over a
// local socket; point CUPS_SERVER at address().
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestServerIo.h"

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

    // How the default-printer request is answered.
    enum class Default {
        Acme,            // the queue
        None,            // "not found": the service has no default
        HttpError,       // HTTP 500
        IppServerError,  // server-error-internal-error
    };

    // When a connection the answers keep open is closed all the same,
    // without a word to the client.
    enum class Close {
        Never,
        AfterAnswer,   // as soon as an answer is sent
        ShortlyAfter,  // 20 ms after an answer, whatever came meanwhile
    };

    // `others`: the names of further queues the listing gives after Acme
    // (a laser printer each, never asked about, with nothing more listed).
    ScriptedServer(const std::string& folder, Fault post, Fault get, std::string ppd,
                   Default defaultAnswer = Default::Acme, std::vector<std::string> others = {})
        : m_post(post),
          m_get(get),
          m_ppd(std::move(ppd)),
          m_default(defaultAnswer),
          m_others(std::move(others)) {
        m_address = folder + "/scripted.sock";
        m_listen = ListenLocal(m_address, 16);
        m_ok = m_listen >= 0;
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

    // Set before the first client comes.
    void SetClose(Close close) { m_closing = close; }

    bool ok() const { return m_ok; }
    const std::string& address() const { return m_address; }
    // Requests read, whatever came of them.
    int requests() const { return m_requests; }
    // Print jobs answered, and the bytes of the last one's document.
    int jobs() const { return m_jobs; }
    std::size_t lastDocument() const { return m_lastDocument; }

private:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
    };

    static bool IsDefaultRequest(const std::string& ipp) {
        return ipp.size() >= 4 && ipp[2] == '\x40' && ipp[3] == '\x01';
    }

    // A queue's printer group in a listing.
    static std::string Queue(const std::string& name) {
        return '\x04' + IppValue(0x42, "printer-name", name) +
               IppValue(0x41, "printer-info", name) +
               IppValue(0x41, "printer-make-and-model", "Acme Laser 1") +
               IppValue(0x45, "device-uri", "file:///dev/null") +
               IppValue(0x45, "printer-uri-supported", "ipp://localhost/printers/" + name) +
               IppValue(0x23, "printer-type", IppInt(0)) +
               IppValue(0x23, "printer-state", IppInt(3));
    }

    // The IPP answer to an IPP request.
    std::string IppAnswer(const std::string& request) {
        const int op = request.size() >= 4 ? (static_cast<unsigned char>(request[2]) << 8) |
                                                 static_cast<unsigned char>(request[3])
                                           : 0;
        std::string out = request.substr(0, 2) + '\0' + '\0' + request.substr(4, 4);
        out += '\x01';
        out += IppValue(0x47, "attributes-charset", "utf-8");
        out += IppValue(0x48, "attributes-natural-language", "en");
        switch (op) {
            case 0x4002:  // the queues
                out += Queue("Acme");
                for (const std::string& name : m_others) {
                    out += '\x04' + IppValue(0x42, "printer-name", name) +
                           IppValue(0x41, "printer-make-and-model", "Acme Laser 1");
                }
                break;
            case 0x000B:  // one queue
                out += Queue("Acme");
                break;
            case 0x4001:  // the default
                if (m_default == Default::Acme) {
                    out += '\x04';
                    out += IppValue(0x42, "printer-name", "Acme");
                } else {
                    out[2] = m_default == Default::None ? '\x04' : '\x05';
                    out[3] = m_default == Default::None ? '\x06' : '\x00';
                }
                break;
            case 0x0002: {  // a job
                const std::size_t end = request.find('\x03', 8);
                m_lastDocument = end == std::string::npos ? 0 : request.size() - end - 1;
                ++m_jobs;
                out += '\x02';
                out += IppValue(0x21, "job-id", IppInt(7));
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

    bool Send(int fd, const std::string& bytes) { return SendAll(fd, bytes, m_stop); }

    // Sends `piece` again and again, a little while apart, until the client
    // goes or the server stops.
    void SendForever(int fd, const std::string& piece) {
        while (Send(fd, piece)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    bool Read(int fd, Request& request) {
        std::string head;
        if (!ReadRequest(fd, m_stop, head, request.body)) {
            return false;
        }
        const std::size_t space = head.find(' ');
        request.method = head.substr(0, space);
        request.path = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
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
        if (post && m_default == Default::HttpError && IsDefaultRequest(request.body)) {
            status = 500;
        } else if (post) {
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
            if (m_closing == Close::ShortlyAfter) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (m_closing != Close::Never) {
                break;
            }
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
    Default m_default;
    std::vector<std::string> m_others;
    Close m_closing = Close::Never;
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
