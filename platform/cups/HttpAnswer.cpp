/*
 * Parses an HTTP answer as a state machine fed with pieces of any length. Take loops over a piece
 * and lets m_part choose between reading a line and reading body bytes; the line handlers move
 * m_part on, from the status line through the headers to one of three body framings, which
 * HeadersEnd picks. What a piece leaves unfinished stays in m_line, m_left and m_body until the
 * next call. Finish and Fail are the two ways out of State::Reading, and after either Take
 * consumes nothing more and TakeClose does nothing.
 */
#include "platform/cups/HttpAnswer.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace platform::cups {
namespace {

// The longest line of the chunked framing (a size with its extensions).
constexpr std::size_t kChunkLineLimit = 1024;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The items of a comma-separated field value, blanks dropped; an empty
// value is one empty item.
std::vector<std::string_view> Items(std::string_view list) {
    std::vector<std::string_view> items;
    for (;;) {
        const std::size_t comma = list.find(',');
        // Without a comma the count is npos and substr takes the rest. Empty items are kept:
        // "a,,b" gives "a", "" and "b".
        items.push_back(Trimmed(list.substr(0, comma)));
        if (comma == std::string_view::npos) {
            return items;
        }
        list.remove_prefix(comma + 1);
    }
}

// Whether a comma-separated list holds `word` (without case).
bool ListHolds(std::string_view list, std::string_view word) {
    const std::vector<std::string_view> items = Items(list);
    return std::any_of(items.begin(), items.end(),
                       [&](std::string_view item) { return SameWord(item, word); });
}

// The digits of a number without its leading zeros, which HTTP allows in
// any number: what is left must fit.
std::string_view Significant(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

// A decimal number of digits alone; false when it is not one or is too large.
bool Decimal(std::string_view text, unsigned long long& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    const std::string_view digits = Significant(text);
    // Eighteen digits stay below 10^18, which fits in 64 bits, so the loop below cannot overflow.
    if (digits.size() > 18) {
        return false;
    }
    value = 0;
    for (const char c : digits) {
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

}  // namespace

std::size_t HttpAnswer::Take(std::string_view bytes) {
    const std::size_t offered = bytes.size();
    while (m_state == State::Reading && !bytes.empty()) {
        switch (m_part) {
            case Part::StatusLine:
            case Part::Headers:
            case Part::Trailers:
            case Part::ChunkSize:
            case Part::ChunkEnd: {
                std::string line;
                // False means that the line end has not come or that a limit was passed. The loop
                // ends either way: the piece is used up, or Fail has changed m_state.
                if (!TakeLine(bytes, line)) {
                    break;
                }
                if (m_part == Part::StatusLine) {
                    StatusLine(line);
                } else if (m_part == Part::Headers) {
                    Header(line);
                } else if (m_part == Part::Trailers) {
                    if (line.empty()) {
                        Finish();
                    }
                } else if (m_part == Part::ChunkSize) {
                    ChunkSize(line);
                } else if (line.empty()) {
                    m_part = Part::ChunkSize;
                } else {
                    Fail();
                }
                break;
            }
            case Part::Body:
            case Part::ChunkData: {
                std::size_t n = bytes.size();
                // Up to the close, the whole piece is body; otherwise m_left caps it, so that
                // bytes after the body or chunk stay in the piece.
                if (m_framing != Framing::ToClose || m_part == Part::ChunkData) {
                    n = static_cast<std::size_t>(
                        std::min<unsigned long long>(m_left, bytes.size()));
                }
                if (!AddBody(bytes.substr(0, n))) {
                    Fail();
                    break;
                }
                bytes.remove_prefix(n);
                if (m_framing == Framing::ToClose && m_part == Part::Body) {
                    break;
                }
                m_left -= n;
                if (m_left == 0) {
                    if (m_part == Part::ChunkData) {
                        m_part = Part::ChunkEnd;
                    } else {
                        Finish();
                    }
                }
                break;
            }
            case Part::Done:
                return offered - bytes.size();
        }
    }
    return offered - bytes.size();
}

void HttpAnswer::TakeClose() {
    if (m_state != State::Reading) {
        return;
    }
    if (m_part == Part::Body && m_framing == Framing::ToClose) {
        m_keepAlive = false;
        Finish();
        return;
    }
    Fail();
}

// Gathers a line over as many calls as it takes: "HTTP/1.1 2" is kept in m_line, and "00 OK" with
// its line end in a later piece completes it. The caller gets the line without its end.
bool HttpAnswer::TakeLine(std::string_view& bytes, std::string& line) {
    const bool framing = m_part == Part::ChunkSize || m_part == Part::ChunkEnd;
    const std::size_t end = bytes.find('\n');
    // The line end counts too. m_lineBytes never exceeds kHeaderLimit, so the subtraction below
    // cannot wrap; a framing line is measured on its own, whatever the number of chunks.
    const std::size_t taken = end == std::string_view::npos ? bytes.size() : end + 1;
    // A line's bytes count against the headers' limit as they come.
    if (framing ? m_line.size() + taken > kChunkLineLimit : taken > kHeaderLimit - m_lineBytes) {
        Fail();
        return false;
    }
    if (!framing) {
        m_lineBytes += taken;
    }
    m_line.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    if (end == std::string_view::npos) {
        return false;
    }
    m_line.pop_back();
    // Tested on the joined line, so a CR that ended one piece and an LF that began the next still
    // come off together.
    if (!m_line.empty() && m_line.back() == '\r') {
        m_line.pop_back();
    }
    line.swap(m_line);
    m_line.clear();
    return true;
}

// The shortest form, "HTTP/1.1 200", has 12 characters, so the size test must come before the
// indexing. Anything after the code has to be set off by a space.
void HttpAnswer::StatusLine(const std::string& line) {
    // "HTTP/1.1 200 OK"; the reason may be empty.
    if (line.size() < 12 || line.compare(0, 5, "HTTP/") != 0 || !std::isdigit(line[5]) ||
        line[6] != '.' || !std::isdigit(line[7]) || line[8] != ' ' || !std::isdigit(line[9]) ||
        !std::isdigit(line[10]) || !std::isdigit(line[11]) ||
        (line.size() > 12 && line[12] != ' ')) {
        Fail();
        return;
    }
    m_status = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    if (m_status < 100 || m_status == 101) {
        Fail();
        return;
    }
    m_http11 = line[5] > '1' || (line[5] == '1' && line[7] >= '1');
    // Each status line starts afresh, so that a length or coding named by an interim answer does
    // not carry over to the final one.
    m_close = m_keepAliveAsked = m_lengthSeen = m_chunked = m_otherCoding = false;
    m_part = Part::Headers;
}

void HttpAnswer::Header(const std::string& line) {
    if (line.empty()) {
        HeadersEnd();
        return;
    }
    if (IsBlank(line.front())) {
        return;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) {
        Fail();
        return;
    }
    const std::string_view name = Trimmed(std::string_view(line).substr(0, colon));
    const std::string_view value = Trimmed(std::string_view(line).substr(colon + 1));
    if (SameWord(name, "Connection")) {
        m_close = m_close || ListHolds(value, "close");
        m_keepAliveAsked = m_keepAliveAsked || ListHolds(value, "keep-alive");
    } else if (SameWord(name, "Content-Length")) {
        // The same length may come more than once, and as a list.
        for (const std::string_view item : Items(value)) {
            unsigned long long length = 0;
            // "5, 5" passes, "5, 6" fails, and so does an empty value, as its one empty item is no
            // number. m_length outlasts the line, so a second Content-Length header is compared as
            // well.
            if (!Decimal(item, length) || (m_lengthSeen && length != m_length)) {
                Fail();
                return;
            }
            m_length = length;
            m_lengthSeen = true;
        }
    } else if (SameWord(name, "Transfer-Encoding")) {
        const std::vector<std::string_view> codings = Items(value);
        // Items returns at least one item, so back() is valid. "gzip, chunked" sets both flags,
        // and m_otherCoding then breaks a 200 answer in HeadersEnd.
        if (SameWord(codings.back(), "chunked")) {
            m_chunked = true;
        }
        // Any coding besides chunked would have to be undone.
        for (const std::string_view coding : codings) {
            if (!coding.empty() && !SameWord(coding, "chunked") && !SameWord(coding, "identity")) {
                m_otherCoding = true;
            }
        }
    } else if (SameWord(name, "Content-Encoding")) {
        if (!value.empty() && !SameWord(value, "identity")) {
            m_otherCoding = true;
        }
    }
}

void HttpAnswer::HeadersEnd() {
    if (m_status < 200) {
        // An interim answer: the final one follows.
        m_part = Part::StatusLine;
        return;
    }
    m_headersRead = true;
    // From HTTP/1.1 on, the connection stays open unless a close was named; before that,
    // keep-alive must have been named, and a close still beats it.
    m_keepAlive = m_http11 ? !m_close : (m_keepAliveAsked && !m_close);
    if (m_status != 200) {
        // Its body is not read, so the connection cannot go on.
        m_keepAlive = false;
        Finish();
        return;
    }
    if (m_otherCoding) {
        Fail();
        return;
    }
    // Chunked wins when a length came as well, and that length is not even compared with the
    // limit; ChunkSize checks each chunk instead.
    if (m_chunked) {
        m_framing = Framing::Chunked;
        m_part = Part::ChunkSize;
    } else if (m_lengthSeen) {
        if (m_length > m_bodyLimit) {
            Fail();
            return;
        }
        m_framing = Framing::Length;
        m_left = m_length;
        m_part = Part::Body;
        // Take does nothing without bytes, so an empty body has to finish here, or the answer
        // would wait for a byte that may never come.
        if (m_left == 0) {
            Finish();
        }
    } else {
        m_framing = Framing::ToClose;
        m_keepAlive = false;
        m_part = Part::Body;
    }
}

void HttpAnswer::ChunkSize(const std::string& line) {
    std::string_view size = std::string_view(line).substr(0, line.find(';'));
    size = Trimmed(size);
    if (size.empty() || !std::all_of(size.begin(), size.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        })) {
        Fail();
        return;
    }
    size = Significant(size);
    // Fifteen hex digits are 60 bits, so the value fits in 64. "1A" gives 1 * 16 + 10 = 26.
    if (size.size() > 15) {
        Fail();
        return;
    }
    unsigned long long value = 0;
    for (const char c : size) {
        value = value * 16 +
                static_cast<unsigned>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    // The body never exceeds the limit, so this cannot wrap. With a limit of 100 and 90 bytes
    // held, a chunk of "a" (10) passes and one of "b" (11) is refused before its data is read.
    if (value > m_bodyLimit - m_body.size()) {
        Fail();
        return;
    }
    m_left = value;
    m_part = value == 0 ? Part::Trailers : Part::ChunkData;
}

void HttpAnswer::Finish() {
    m_part = Part::Done;
    m_state = State::Whole;
}

bool HttpAnswer::AddBody(std::string_view bytes) {
    // Counted and chunked bodies had their sizes checked beforehand; for a body up to the close
    // this is the only check.
    if (bytes.size() > m_bodyLimit - m_body.size()) {
        return false;
    }
    m_body.append(bytes);
    return true;
}

}  // namespace platform::cups
