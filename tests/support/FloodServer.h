// A print service that answers every request with more than any client
// should take in: one printer without a driver (a raw queue) with a great
// many attributes, or an answer that never ends (a little more every few
// milliseconds). On a thread of the
// test program, over a local socket; point CUPS_SERVER at address().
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

    FloodServer(const std::string& folder, Kind kind, int count = 0)
        : m_kind(kind), m_count(count) {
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

    bool ReadRequest(int fd) {
        std::string head;
        std::string body;
        return kit_test::ReadRequest(fd, m_stop, head, body);
    }

    void Answer(int fd) {
        const std::string head =
            "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
            "Transfer-Encoding: chunked\r\n\r\n";
        if (!Send(fd, head) || !Send(fd, Chunk(Start()))) {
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
            while (ReadRequest(fd)) {
                Answer(fd);
            }
            ::close(fd);
        }
    }

    Kind m_kind;
    int m_count;
    std::string m_address;
    int m_listen = -1;
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace kit_test
