// One HTTP/1.1 answer of the print service, read from the bytes the server
// sends as they come, with no wait and no library of its own: the caller
// reads the connection within its deadline and hands each piece over, so
// that nothing the server sends (header lines without end, interim answers
// without end, a body that never ends or stops short) can hold it or be
// taken for more than it is. Internal to the print service's printer
// system.
//
// What it takes:
// - interim answers (1xx but 101) are skipped; a 101 is broken (nothing was
//   asked to be switched);
// - a status line "HTTP/major.minor code reason", then header lines, each
//   ended by LF or CRLF; a line that starts with a blank continues the one
//   before and is not read; at most kHeaderLimit bytes of status and header
//   lines in all, interim answers and trailers included;
// - the body by "Transfer-Encoding: chunked" (its last coding), else by
//   "Content-Length" (one value, or the same value repeated), else up to
//   the close of the connection; any other transfer or content coding is
//   not read (nothing asks for one);
// - an answer whose status is not 200 is whole once its headers are: its
//   body is never read, and the connection cannot serve another request.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace platform::cups {

class HttpAnswer {
public:
    // The most bytes of status and header lines read.
    static constexpr std::size_t kHeaderLimit = 64 * 1024;

    enum class State {
        Reading,  // more is needed
        Whole,    // the answer ended where its framing says
        Broken,   // not an answer, cut short, or larger than allowed
    };

    // `bodyLimit`: the largest body taken; a larger one is broken.
    explicit HttpAnswer(std::size_t bodyLimit) : m_bodyLimit(bodyLimit) {}

    // Reads `bytes`, the next the server sent; returns how many belong to
    // the answer. Bytes past a whole answer are not the answer's.
    std::size_t Take(std::string_view bytes);

    // The server closed the connection: an answer whose body runs to the
    // close is whole; any other answer not yet whole is cut short.
    void TakeClose();

    State state() const { return m_state; }
    // The final status, once its headers are read (else 0).
    int status() const { return m_headersRead ? m_status : 0; }
    const std::string& body() const { return m_body; }
    std::string TakeBody() { return std::move(m_body); }
    // Whether the connection may carry the next request once the answer is
    // whole: the server kept it open and every byte it sent was read.
    bool reusable() const { return m_state == State::Whole && m_keepAlive; }

private:
    enum class Part {
        StatusLine,
        Headers,
        Body,  // `m_left` bytes, or to the close
        ChunkSize,
        ChunkData,  // `m_left` bytes, then a line end
        ChunkEnd,   // the line end after a chunk's data
        Trailers,
        Done,
    };
    enum class Framing { Length, Chunked, ToClose };

    // The next line of the status and headers, or of the chunked framing;
    // false when it has not come whole.
    bool TakeLine(std::string_view& bytes, std::string& line);
    // A broken answer keeps nothing of its body.
    void Fail() {
        m_state = State::Broken;
        m_body.clear();
    }
    void StatusLine(const std::string& line);
    void Header(const std::string& line);
    void HeadersEnd();
    void ChunkSize(const std::string& line);
    void Finish();
    bool AddBody(std::string_view bytes);

    std::size_t m_bodyLimit;
    State m_state = State::Reading;
    Part m_part = Part::StatusLine;
    Framing m_framing = Framing::ToClose;
    int m_status = 0;
    bool m_headersRead = false;
    bool m_http11 = false;
    bool m_close = false;
    bool m_keepAliveAsked = false;
    bool m_keepAlive = false;
    bool m_lengthSeen = false;
    bool m_chunked = false;
    bool m_otherCoding = false;
    unsigned long long m_length = 0;
    unsigned long long m_left = 0;
    std::size_t m_lineBytes = 0;  // status, header and framing lines read
    std::string m_line;
    std::string m_body;
};

}  // namespace platform::cups
