// A print service of our own that answers as a broken proxy, a slow link or
// a misbehaving server would: one queue, Acme, the default, described by a
// PPD, and as many further queues as asked for, each with what a queue of a
// distribution's driver carries (some 2 KB of job defaults); it answers
// for each queue what a request asks of it, and takes print jobs. Each
// kind of request (IPP over POST, the GET of a PPD) can be given a fault:
// header lines without end, interim answers without end, a refusal whose
// body never ends, more bytes after a whole answer, an answer trickled at
// 20 bytes a second, one cut short under its length or inside a chunk. It
// may also close each connection it kept open, right after an answer or a
// little later, as HTTP lets a server close an idle connection at any
// moment. On threads of the test program, over a local socket; point
// CUPS_SERVER at address().
#pragma once

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/TestServerIo.h"

namespace kit_test {

namespace scripted_server {

// An attribute as a queue carries it: a keyword, name, text or URI; an
// integer or enum; or a range.
struct QueueValue {
    int tag;
    const char* name;
    const char* text;  // a further value after each '|'
    int number = 0;    // for an integer or enum; a range's upper bound
};

// What every queue carries but its name: its description, what it
// supports, and the job defaults a distribution's driver gives it (those
// of the service, then the driver's own options), some 2 KB in all.
inline constexpr QueueValue kQueueValues[] = {
    {0x41, "printer-make-and-model", "Acme Laser 1"},
    {0x45, "device-uri", "file:///dev/null"},
    {0x23, "printer-type", nullptr, 0},
    {0x23, "printer-state", nullptr, 3},
    {0x41, "printer-location", ""},
    {0x22, "printer-is-shared", nullptr, 0},
    {0x44, "media-supported",
     "iso_a4_210x297mm|jis_b5_182x257mm|na_letter_8.5x11in|na_legal_8.5x14in"},
    {0x44, "media-source-supported", "auto|tray-1|manual"},
    {0x33, "copies-supported", nullptr, 9999},
    {0x21, "copies-default", nullptr, 1},
    {0x49, "document-format-default", "application/octet-stream"},
    {0x23, "finishings-default", nullptr, 3},
    {0x21, "job-cancel-after-default", nullptr, 10800},
    {0x44, "job-hold-until-default", "no-hold"},
    {0x21, "job-priority-default", nullptr, 50},
    {0x42, "job-sheets-default", "none|none"},
    {0x44, "media-default", "iso_a4_210x297mm"},
    {0x44, "media-source-default", "auto"},
    {0x44, "media-type-default", "stationery"},
    {0x21, "number-up-default", nullptr, 1},
    {0x44, "number-up-layout-default", "lrtb"},
    {0x23, "orientation-requested-default", nullptr, 3},
    {0x44, "output-bin-default", "face-down"},
    {0x44, "print-color-mode-default", "monochrome"},
    {0x23, "print-quality-default", nullptr, 4},
    {0x44, "print-scaling-default", "auto"},
    {0x44, "print-content-optimize-default", "auto"},
    {0x44, "print-rendering-intent-default", "auto"},
    {0x44, "sides-default", "one-sided"},
    {0x44, "multiple-document-handling-default", "separate-documents-collated-copies"},
    {0x44, "presentation-direction-number-up-default", "toright-tobottom"},
    {0x21, "notify-lease-duration-default", nullptr, 86400},
    {0x44, "notify-events-default", "job-completed"},
    {0x42, "BindingEdge-default", "LongEdge"},
    {0x42, "BlackOverprint-default", "On"},
    {0x42, "BookletMode-default", "Off"},
    {0x42, "Brightness-default", "Normal"},
    {0x42, "Collate-default", "True"},
    {0x42, "ColorModel-default", "Gray"},
    {0x42, "Contrast-default", "Normal"},
    {0x42, "Darkness-default", "Normal"},
    {0x42, "Duplex-default", "None"},
    {0x42, "EdgeToEdge-default", "Off"},
    {0x42, "FitToPage-default", "Off"},
    {0x42, "HalftoneMode-default", "Standard"},
    {0x42, "ImageRefinement-default", "On"},
    {0x42, "JobAccounting-default", "Off"},
    {0x42, "MediaType-default", "Plain"},
    {0x42, "MirrorPrint-default", "Off"},
    {0x42, "OutputBin-default", "Upper"},
    {0x42, "OutputMode-default", "Normal"},
    {0x42, "PunchHoles-default", "None"},
    {0x42, "Resolution-default", "600dpi"},
    {0x42, "Separator-default", "None"},
    {0x42, "Smoothing-default", "On"},
    {0x42, "StapleLocation-default", "None"},
    {0x42, "TonerDensity-default", "3"},
    {0x42, "TonerSaving-default", "Off"},
    {0x42, "Watermark-default", "None"},
    {0x42, "cupsPrintQuality-default", "Normal"},
};

}  // namespace scripted_server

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
    // (a laser printer each, described as Acme is but for its name; a GET of
    // its PPD is answered "not found").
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
    // The queue the last job went to.
    std::string lastJobQueue() const {
        const std::lock_guard<std::mutex> lock(m_jobMutex);
        return m_lastJobQueue;
    }

private:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
    };

    static bool IsDefaultRequest(const std::string& ipp) {
        return ipp.size() >= 4 && ipp[2] == '\x40' && ipp[3] == '\x01';
    }

    // What an IPP request says: its operation, the attributes it asks for
    // (none named: all), the queue its printer-uri names (the last part of
    // the path, %XX undone), and where its attributes end (a job's
    // document follows).
    struct IppRequest {
        int op = 0;
        std::vector<std::string> requested;
        std::string queue;
        std::size_t end = 0;
    };

    static std::string Unescaped(const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size()) {
                out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    }

    static IppRequest ReadIpp(const std::string& ipp) {
        IppRequest r;
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(ipp[at]); };
        if (ipp.size() < 8) {
            return r;
        }
        r.op = (byte(2) << 8) | byte(3);
        std::size_t at = 8;
        std::string name;
        while (at < ipp.size() && byte(at) != 0x03) {
            if (byte(at) < 0x10) {
                ++at;
                continue;
            }
            if (at + 3 > ipp.size()) {
                break;
            }
            const std::size_t nameLength = (byte(at + 1) << 8) | byte(at + 2);
            if (at + 3 + nameLength + 2 > ipp.size()) {
                break;
            }
            if (nameLength > 0) {
                name = ipp.substr(at + 3, nameLength);
            }
            const std::size_t valueAt = at + 3 + nameLength + 2;
            const std::size_t valueLength = (byte(valueAt - 2) << 8) | byte(valueAt - 1);
            const std::string value = ipp.substr(valueAt, valueLength);
            if (name == "requested-attributes") {
                r.requested.push_back(value);
            } else if (name == "printer-uri") {
                r.queue = Unescaped(value.substr(value.rfind('/') + 1));
            }
            at = valueAt + valueLength;
        }
        r.end = std::min(at + 1, ipp.size());
        return r;
    }

    // Which of a queue's attributes a request asks for.
    class Wanted {
    public:
        explicit Wanted(const std::vector<std::string>& requested) : m_requested(requested) {
            m_all = requested.empty() || Asks("all") || Asks("printer-description");
            m_defaults = m_all || Asks("printer-defaults");
        }
        bool operator()(const std::string& name) const {
            constexpr std::string_view kDefault = "-default";
            return m_all || Asks(name) ||
                   (m_defaults && name.size() > kDefault.size() &&
                    name.compare(name.size() - kDefault.size(), kDefault.size(), kDefault) == 0);
        }

    private:
        bool Asks(const std::string& name) const {
            return std::find(m_requested.begin(), m_requested.end(), name) != m_requested.end();
        }
        const std::vector<std::string>& m_requested;
        bool m_all = false;
        bool m_defaults = false;
    };

    static std::string Encoded(const scripted_server::QueueValue& v) {
        switch (v.tag) {
            case 0x21:
            case 0x22:
            case 0x23:
                return IppValue(v.tag, v.name,
                                v.tag == 0x22 ? std::string(1, '\0') : IppInt(v.number));
            case 0x33:
                return IppValue(v.tag, v.name, IppInt(1) + IppInt(v.number));
            default: {
                std::string out;
                std::string_view text(v.text);
                for (bool first = true;; first = false) {
                    const std::size_t bar = text.find('|');
                    out += IppValue(v.tag, first ? v.name : "", std::string(text.substr(0, bar)));
                    if (bar == std::string_view::npos) {
                        return out;
                    }
                    text.remove_prefix(bar + 1);
                }
            }
        }
    }

    // A queue's printer group as a request asks for it; `common` is what
    // it asks for of the values every queue carries.
    static std::string Queue(const std::string& name, const Wanted& wanted,
                             const std::string& common) {
        std::string out(1, '\x04');
        if (wanted("printer-name")) {
            out += IppValue(0x42, "printer-name", name);
        }
        if (wanted("printer-info")) {
            out += IppValue(0x41, "printer-info", name);
        }
        if (wanted("printer-uri-supported")) {
            out += IppValue(0x45, "printer-uri-supported", "ipp://localhost/printers/" + name);
        }
        return out + common;
    }

    static std::string Common(const Wanted& wanted) {
        std::string out;
        for (const scripted_server::QueueValue& v : scripted_server::kQueueValues) {
            if (wanted(v.name)) {
                out += Encoded(v);
            }
        }
        return out;
    }

    // The queue of that name, as the service compares names (ASCII letters
    // without case); nullptr when there is none.
    const std::string* FindQueue(const std::string& name) const {
        const auto same = [&](const std::string& queue) {
            return queue.size() == name.size() &&
                   std::equal(queue.begin(), queue.end(), name.begin(), [](char a, char b) {
                       return std::tolower(static_cast<unsigned char>(a)) ==
                              std::tolower(static_cast<unsigned char>(b));
                   });
        };
        if (same(m_acme)) {
            return &m_acme;
        }
        const auto it = std::find_if(m_others.begin(), m_others.end(), same);
        return it == m_others.end() ? nullptr : &*it;
    }

    // The IPP answer to an IPP request.
    std::string IppAnswer(const std::string& request) {
        const IppRequest asked = ReadIpp(request);
        const Wanted wanted(asked.requested);
        std::string out = request.substr(0, 2) + '\0' + '\0' + request.substr(4, 4);
        out += '\x01';
        out += IppValue(0x47, "attributes-charset", "utf-8");
        out += IppValue(0x48, "attributes-natural-language", "en");
        const auto notFound = [&] {
            out[2] = '\x04';
            out[3] = '\x06';
        };
        switch (asked.op) {
            case 0x4002: {  // the queues
                const std::string common = Common(wanted);
                out += Queue(m_acme, wanted, common);
                for (const std::string& name : m_others) {
                    out += Queue(name, wanted, common);
                }
                break;
            }
            case 0x000B:  // one queue
                if (const std::string* queue = FindQueue(asked.queue)) {
                    out += Queue(*queue, wanted, Common(wanted));
                } else {
                    notFound();
                }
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
                const std::string* queue = FindQueue(asked.queue);
                if (queue == nullptr) {
                    notFound();
                    break;
                }
                m_lastDocument = request.size() - asked.end;
                {
                    const std::lock_guard<std::mutex> lock(m_jobMutex);
                    m_lastJobQueue = *queue;
                }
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
                // The first of the bytes after the answer goes with it: sent
                // apart, they could come after the client has taken the
                // connection for its next request, and then they would be
                // that request's answer, which is another case.
                if (Send(fd, whole + "HTTP/1.1 200 OK\r\n")) {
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
    const std::string m_acme = "Acme";
    std::vector<std::string> m_others;
    Close m_closing = Close::Never;
    std::string m_address;
    int m_listen = -1;
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::atomic<int> m_jobs{0};
    std::atomic<std::size_t> m_lastDocument{0};
    mutable std::mutex m_jobMutex;
    std::string m_lastJobQueue;
    std::thread m_accepting;
    std::vector<std::thread> m_serving;  // touched by the accepting thread alone until it ends
};

}  // namespace kit_test
