// A print service that answers requests with more than any client should
// take in: one printer without a driver (a raw queue) with a great many
// attributes, or an answer that never ends (a little more every few
// milliseconds). It floods every answer, or only the listing or only a
// queue's details, and answers the others with the printer alone. On a
// thread of the test program, over a local socket; point CUPS_SERVER at
// address().
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/support/TestServerIo.h"

namespace kit_test {

class FloodServer {
public:
    enum Kind {
        ManyAttributes,  // one printer with `count` job defaults
        Endless,         // attributes without end, a little at a time
    };

    // Which answers are flooded.
    enum Target {
        EveryAnswer,
        Listing,  // the answer to CUPS-Get-Printers
        Details,  // the answer to Get-Printer-Attributes
    };

    FloodServer(const std::string& folder, Kind kind, int count = 0, Target target = EveryAnswer)
        : m_kind(kind), m_count(count), m_target(target) {
        m_address = folder + "/flood.sock";
        m_listen = ListenLocal(m_address, 8);
        m_ok = m_listen >= 0;
        if (m_ok) {
            m_thread = std::thread([this] { Serve(); });
        }
    }
    ~FloodServer() {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (m_listen >= 0) {
            ::close(m_listen);
        }
        ::unlink(m_address.c_str());
    }
    FloodServer(const FloodServer&) = delete;
    FloodServer& operator=(const FloodServer&) = delete;

    bool ok() const { return m_ok; }
    const std::string& address() const { return m_address; }

private:
    static void Attribute(std::string& out, int tag, const std::string& name,
                          const std::string& value) {
        out += IppValue(tag, name, value);
    }
    // The answer's start: its header, the operation group and the printer.
    static std::string Start() {
        std::string out("\x02\x00\x00\x00\x00\x00\x00\x01", 8);
        out += '\x01';
        Attribute(out, 0x47, "attributes-charset", "utf-8");
        Attribute(out, 0x48, "attributes-natural-language", "en");
        out += '\x04';
        Attribute(out, 0x42, "printer-name", "Flood");
        Attribute(out, 0x41, "printer-make-and-model", "Local Raw Printer");
        return out;
    }
    // Job defaults named in falling order: each lands before all the others
    // in a sorted list of options.
    static std::string Defaults(int first, int count) {
        std::string out;
        char name[32];
        for (int i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, "o%08d-default", 99999999 - (first + i));
            Attribute(out, 0x44, name, "v");
        }
        return out;
    }

    bool Send(int fd, const std::string& bytes) { return SendAll(fd, bytes, m_stop); }

    static std::string Chunk(const std::string& bytes) {
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
        return size + bytes + "\r\n";
    }

    // The operation of the request read; -1 when none came.
    int ReadRequest(int fd) {
        std::string head;
        std::string body;
        if (!kit_test::ReadRequest(fd, m_stop, head, body)) {
            return -1;
        }
        return body.size() < 4 ? 0
                               : (static_cast<unsigned char>(body[2]) << 8) |
                                     static_cast<unsigned char>(body[3]);
    }

    bool Flooded(int operation) const {
        switch (m_target) {
            case Listing:
                return operation == 0x4002;
            case Details:
                return operation == 0x000B;
            case EveryAnswer:
                break;
        }
        return true;
    }

    void Answer(int fd, int operation) {
        const std::string head =
            "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
            "Transfer-Encoding: chunked\r\n\r\n";
        if (!Send(fd, head) || !Send(fd, Chunk(Start()))) {
            return;
        }
        if (!Flooded(operation)) {
            Send(fd, Chunk(std::string(1, '\x03')) + "0\r\n\r\n");
            return;
        }
        if (m_kind == ManyAttributes) {
            for (int first = 0; first < m_count; first += 10000) {
                if (!Send(fd, Chunk(Defaults(first, std::min(10000, m_count - first))))) {
                    return;
                }
            }
            Send(fd, Chunk(std::string(1, '\x03')) + "0\r\n\r\n");
            return;
        }
        for (int first = 0; !m_stop; first += 100) {
            if (!Send(fd, Chunk(Defaults(first, 100)))) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void Serve() {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) {
                continue;
            }
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            for (int operation = ReadRequest(fd); operation >= 0; operation = ReadRequest(fd)) {
                Answer(fd, operation);
            }
            ::close(fd);
        }
    }

    Kind m_kind;
    int m_count;
    Target m_target;
    std::string m_address;
    int m_listen = -1;
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace kit_test
