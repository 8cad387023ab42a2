// The print service's answers as the kit reads them off the wire: what
// makes an HTTP answer whole, cut short or broken, and an IPP message read
// in one pass.
#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/cups/HttpAnswer.h"
#include "platform/cups/IppMessage.h"
#include "platform/cups/ServiceSession.h"
#include "tests/support/TestServerIo.h"

namespace {

using platform::cups::HttpAnswer;
using platform::cups::IppMessage;
using platform::cups::ReadIppMessage;
using State = HttpAnswer::State;

struct Fed {
    State state;
    std::size_t taken = 0;  // of all the bytes offered
    HttpAnswer answer{1000};
};

// Feeds `bytes` in pieces of `piece` bytes (all at once when 0), then the
// close when `closed`.
Fed Feed(const std::string& bytes, std::size_t piece, bool closed, std::size_t limit = 1000) {
    Fed out;
    out.answer = HttpAnswer(limit);
    const std::size_t step = piece == 0 ? bytes.size() : piece;
    // No more bytes are offered once the answer is whole or broken. The position moves on by the
    // step and not by what Take returned, so this relies on an answer that is still reading having
    // taken the piece entirely.
    for (std::size_t at = 0; at < bytes.size() && out.answer.state() == State::Reading;
         at += step) {
        out.taken += out.answer.Take(std::string_view(bytes).substr(at, step));
    }
    if (closed) {
        // The close settles an answer still being read: a body with neither length nor chunks is
        // whole by it, while 3 of 5 announced bytes or a missing last chunk make it broken.
        out.answer.TakeClose();
    }
    out.state = out.answer.state();
    return out;
}

// A length, chunks or the close can end a body. Of the sizes, 3ea is 1002 in hex, past the limit
// of 1000 that Feed sets by default, and a 1 with sixteen zeros is 2 to the 64th, one more than 64
// bits hold. Both are broken at the size line, before a byte of the chunk has come.
TEST(HttpAnswer, EndsWhereItsFramingSaysWhateverTheServerSendsOrWithholds) {
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    const struct {
        const char* what;
        std::string bytes;
        bool closed;
        State state;
        std::string body;
        bool reusable;
    } cases[] = {
        {"a length", ok + "Content-Length: 5\r\n\r\nhello", false, State::Whole, "hello", true},
        {"a length, bare line ends", "HTTP/1.1 200 OK\nContent-Length: 2\n\nhi", false,
         State::Whole, "hi", true},
        {"a length cut short", ok + "Content-Length: 5\r\n\r\nhel", true, State::Broken, "", false},
        {"chunks",
         ok + "Transfer-Encoding: chunked\r\n\r\n3;x=y\r\nhel\r\n2\r\nlo\r\n0\r\nT: 1\r\n\r\n",
         false, State::Whole, "hello", true},
        // HTTP allows any number of digits; what the leading zeros leave
        // must fit.
        {"sizes with leading zeros",
         ok + "Transfer-Encoding: chunked\r\n\r\n" + std::string(20, '0') + "5\r\nhello\r\n" +
             std::string(30, '0') + "\r\n\r\n",
         false, State::Whole, "hello", true},
        {"a length with leading zeros",
         ok + "Content-Length: " + std::string(40, '0') + "2\r\n\r\nhi", false, State::Whole, "hi",
         true},
        {"a chunk size past 64 bits",
         ok + "Transfer-Encoding: chunked\r\n\r\n1" + std::string(16, '0') + "\r\n", false,
         State::Broken, "", false},
        {"cut inside a chunk", ok + "Transfer-Encoding: chunked\r\n\r\n5\r\nhel", true,
         State::Broken, "", false},
        {"cut before the last chunk", ok + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n", true,
         State::Broken, "", false},
        {"cut in the trailers", ok + "Transfer-Encoding: chunked\r\n\r\n0\r\n", true, State::Broken,
         "", false},
        {"to the close", ok + "\r\nhello", true, State::Whole, "hello", false},
        {"asked to close", ok + "Connection: close\r\nContent-Length: 0\r\n\r\n", false,
         State::Whole, "", false},
        {"HTTP/1.0 without keep-alive", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", false,
         State::Whole, "", false},
        {"interim answers first",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 100 Continue\r\n\r\n" + ok +
             "Content-Length: 1\r\n\r\nx",
         false, State::Whole, "x", true},
        {"a refusal: its body is not read",
         "HTTP/1.1 404 Not Found\r\nContent-Length: 100000\r\n\r\nnever", false, State::Whole, "",
         false},
        {"a body past the limit", ok + "Content-Length: 1001\r\n\r\n", false, State::Broken, "",
         false},
        {"a chunk past the limit", ok + "Transfer-Encoding: chunked\r\n\r\n3ea\r\n", false,
         State::Broken, "", false},
        {"to the close past the limit", ok + "\r\n" + std::string(1001, 'x'), false, State::Broken,
         "", false},
        {"two lengths", ok + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nxx", false,
         State::Broken, "", false},
        {"a compressed body", ok + "Content-Encoding: gzip\r\nContent-Length: 1\r\n\r\nx", false,
         State::Broken, "", false},
        {"a switch of protocols", "HTTP/1.1 101 Switching\r\n\r\n", false, State::Broken, "",
         false},
        {"no status line", "hello\r\n\r\n", false, State::Broken, "", false},
        {"a header line without a name", ok + ": x\r\n\r\n", false, State::Broken, "", false},
        {"a bad chunk size", ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", false, State::Broken,
         "", false},
        {"closed before the status", "HTTP/1.1 2", true, State::Broken, "", false},
    };
    for (const auto& c : cases) {
        // One whole piece (0), single bytes and sevens: the splits fall inside line ends, sizes
        // and the status line, and the outcome must not hang on how the bytes arrive.
        for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
            Fed fed = Feed(c.bytes, piece, c.closed);
            EXPECT_EQ(fed.state, c.state) << c.what << " in pieces of " << piece;
            if (c.state == State::Whole) {
                EXPECT_EQ(fed.answer.body(), c.body) << c.what;
                // An answer can be whole and still leave its connection unfit for a next request:
                // when the close ended it, when the server asks to close or speaks HTTP/1.0
                // without keep-alive, or when a refusal's body, here announced as 100000 bytes,
                // stays unread.
                EXPECT_EQ(fed.answer.reusable(), c.reusable) << c.what;
            }
        }
    }
}

// What the service's own clients send as Host, seen on the wire for each
// way of naming the server.
TEST(ServiceRequest, NamesTheHostAsTheServicesOwnClientsDo) {
    const auto address = [](int family, const char* text, int port) {
        http_addr_t addr{};
        if (family == AF_LOCAL) {
            addr.un.sun_family = AF_LOCAL;
        } else if (family == AF_INET) {
            addr.ipv4.sin_family = AF_INET;
            addr.ipv4.sin_port = htons(static_cast<uint16_t>(port));
            inet_pton(AF_INET, text, &addr.ipv4.sin_addr);
        } else {
            addr.ipv6.sin6_family = AF_INET6;
            addr.ipv6.sin6_port = htons(static_cast<uint16_t>(port));
            inet_pton(AF_INET6, text, &addr.ipv6.sin6_addr);
        }
        return addr;
    };
    const struct {
        const char* server;
        http_addr_t addr;
        const char* host;
    } cases[] = {
        {"/run/cups/cups.sock", address(AF_LOCAL, nullptr, 0), "localhost:0"},
        {"printhost", address(AF_INET, "127.0.0.1", 8631), "localhost:8631"},
        {"printhost", address(AF_INET, "127.0.1.1", 631), "localhost:631"},
        {"127.0.0.1", address(AF_INET, "127.0.0.1", 631), "localhost:631"},
        {"[::1]", address(AF_INET6, "::1", 631), "localhost:631"},
        {"printhost", address(AF_INET, "192.0.2.7", 631), "printhost:631"},
        {"PrintHost.example.", address(AF_INET, "192.0.2.7", 8631), "PrintHost.example:8631"},
        {"192.0.2.7", address(AF_INET, "192.0.2.7", 631), "192.0.2.7:631"},
        {"[2001:db8::7]", address(AF_INET6, "2001:db8::7", 631), "[2001:db8::7]:631"},
        {"2001:db8::7", address(AF_INET6, "2001:db8::7", 631), "[2001:db8::7]:631"},
    };
    for (const auto& c : cases) {
        http_addr_t addr = c.addr;
        EXPECT_EQ(platform::cups::HostField(c.server, &addr), c.host) << c.server;
    }
}

// On a connection that stays open, the next answer's bytes may arrive together with this one's.
// Take says how many it used, 40 of the 57 offered here, so the caller knows where the next answer
// starts; once whole, it takes 0 and leaves the body as it is.
TEST(HttpAnswer, TakesNothingPastAWholeAnswer) {
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi";
    HttpAnswer http(100);
    EXPECT_EQ(http.Take(answer + "HTTP/1.1 200 OK\r\n"), answer.size());
    EXPECT_EQ(http.state(), State::Whole);
    EXPECT_EQ(http.Take("more"), 0u);
    EXPECT_EQ(http.body(), "hi");
}

// The 100 given to the constructor bounds the body; header lines, interim answers and trailers
// come under kHeaderLimit, even a line whose end has not come.
TEST(HttpAnswer, HeaderLinesWithoutEndAreBrokenOffAtTheirLimit) {
    const struct {
        const char* what;
        std::string start;
        std::string repeated;
    } cases[] = {
        {"header lines", "HTTP/1.1 200 OK\r\n", "X-More: more and more\r\n"},
        {"interim answers", "", "HTTP/1.1 100 Continue\r\n\r\n"},
        {"one endless line", "HTTP/1.1 200 OK\r\nX-Long: ", "xxxxxxxxxxxxxxxxxxxxxxxx"},
        {"trailers", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n", "T: t\r\n"},
    };
    for (const auto& c : cases) {
        HttpAnswer http(100);
        http.Take(c.start);
        std::size_t sent = c.start.size();
        // Twice the limit ends the loop even if the answer does not break off, so a lost limit
        // fails the check below instead of hanging the test.
        while (http.state() == State::Reading && sent < 2 * HttpAnswer::kHeaderLimit) {
            http.Take(c.repeated);
            sent += c.repeated.size();
        }
        EXPECT_EQ(http.state(), State::Broken) << c.what;
        // The break can only show after the piece that crosses the limit, and the count may begin
        // behind the start, so one of each is allowed on top.
        EXPECT_LE(sent, HttpAnswer::kHeaderLimit + c.repeated.size() + c.start.size()) << c.what;
    }
}

using kit_test::IppInt;
using kit_test::IppValue;

// The length is given because the head holds zero bytes: taken as a C string it would end after
// its first byte. The last four bytes are the request's number, 1.
const std::string kHead("\x02\x00\x04\x06\x00\x00\x00\x01", 8);  // 2.0, status 0x0406

// Tag 0x01 opens the operation attributes, 0x04 a printer's, and 0x03 ends them, so the document
// bytes behind it are not read as attributes. A value with an empty name belongs to the attribute
// before it, which is how media-supported gets both a4 and letter. The collection opens with 0x34
// twice and closes with 0x37 twice; what lies between must not turn up as attributes.
TEST(IppMessage, ReadsGroupsValuesAndStatus) {
    // The literal for Druck is split after its counts because a hex escape runs on through hex
    // digits: \x02 followed directly by de would be one number. Its length of 11 is 2 + 2 + 2 + 5.
    const std::string bytes =
        kHead + '\x01' + IppValue(0x47, "attributes-charset", "utf-8") + '\x04' +
        IppValue(0x42, "printer-name", "A") + IppValue(0x44, "media-supported", "a4") +
        IppValue(0x44, "", "letter") + IppValue(0x33, "copies-supported", IppInt(1) + IppInt(99)) +
        // A collection's members are read past.
        IppValue(0x34, "media-col-default", "") + IppValue(0x4A, "", "media-size") +
        IppValue(0x34, "", "") + IppValue(0x4A, "", "x-dimension") +
        IppValue(0x21, "", IppInt(21000)) + IppValue(0x37, "", "") + IppValue(0x37, "", "") +
        IppValue(0x23, "printer-state", IppInt(3)) +
        // A text with its language: two counted parts.
        IppValue(0x35, "printer-info",
                 std::string("\0\x02"
                             "de"
                             "\0\x05"
                             "Druck",
                             11)) +
        '\x04' + IppValue(0x42, "printer-name", "B") + '\x03' + "document bytes";
    const std::optional<IppMessage> message = ReadIppMessage(bytes);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->status, 0x0406);
    ASSERT_EQ(message->attributes.size(), 8u);
    const auto& media = message->attributes[2];
    EXPECT_EQ(media.values, (std::vector<std::string>{"a4", "letter"}));
    EXPECT_EQ(message->attributes[3].Range(), std::make_pair(1, 99));
    EXPECT_EQ(message->attributes[4].name, "media-col-default");
    EXPECT_EQ(message->attributes[5].Integer(), 3);
    // The collection between these two does not start a new group, whereas the second 0x04 does,
    // though its tag is the same; that keeps printer A's attributes apart from B's.
    EXPECT_EQ(message->attributes[1].groupNumber, message->attributes[5].groupNumber);
    EXPECT_EQ(message->attributes[6].Text(), "Druck");
    EXPECT_NE(message->attributes[5].groupNumber, message->attributes[7].groupNumber);
    EXPECT_EQ(message->Find("printer-name")->Text(), "A");
    EXPECT_EQ(message->attributes[3].Text(), "");
}

TEST(IppMessage, AMessageCutShortOrMisshapenIsNone) {
    const std::string printer = kHead + '\x04' + IppValue(0x42, "printer-name", "A");
    // A further value is one without a name; it needs an attribute to join, and a new group tag
    // closes off the one before it. Collections must be balanced within the message.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no end tag", printer},
        {"cut inside a value", printer.substr(0, printer.size() - 1)},
        {"cut in the head", kHead.substr(0, 5)},
        {"a further value first", kHead + '\x04' + IppValue(0x44, "", "x") + '\x03'},
        {"a further value after a new group", printer + '\x04' + IppValue(0x44, "", "x") + '\x03'},
        {"a value outside any group", kHead + IppValue(0x42, "printer-name", "A") + '\x03'},
        {"an open collection", printer + IppValue(0x34, "c", "") + '\x03'},
        {"a collection's end alone", printer + IppValue(0x37, "", "") + '\x03'},
        {"an extended tag", printer + '\x7F' + IppInt(0x40000000) + '\x03'},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ReadIppMessage(c.bytes)) << c.what;
    }
}

// Reading a long answer is part of the wait on the service: once the
// deadline has passed, a message of many attributes is none.
TEST(IppMessage, IsNoneOnceTheDeadlinePassesWhileItIsRead) {
    std::string bytes = kHead + '\x04';
    for (int i = 0; i < 20000; ++i) {
        bytes += IppValue(0x42, "printer-name", "Q");
    }
    // With the end tag the message is complete, so the second reading can fail only by its
    // deadline.
    bytes += '\x03';
    const auto now = std::chrono::steady_clock::now();
    const std::optional<IppMessage> inTime = ReadIppMessage(bytes, now + std::chrono::hours(1));
    ASSERT_TRUE(inTime);
    EXPECT_EQ(inTime->attributes.size(), 20000u);
    EXPECT_FALSE(ReadIppMessage(bytes, now));
}

}  // namespace
