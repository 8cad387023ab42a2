// The bytes of an X client's connection setup, as the display question
// speaks it: the greeting a client opens its connection with, and the
// server's answer to it. Qt-free and free of any system call, so that the
// reading of what a server sends can be tested on any bytes.
//
// The greeting names the client's byte order, and the server answers in
// that order: both are this machine's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The greeting for protocol 11.0 with the authorisation `name` (such as
// "MIT-MAGIC-COOKIE-1"; empty for none) and its `data`. Each is cut to the
// 65535 bytes the greeting can give its length in.
std::string XGreeting(std::string_view name, std::string_view data);

// The bytes in the fixed head of every answer, which gives the size of the
// rest.
inline constexpr std::size_t kXAnswerHead = 8;

// The size of the whole answer whose first kXAnswerHead bytes are `head`
// (more bytes are not looked at); 0 when `head` is shorter.
std::size_t XAnswerSize(std::string_view head);

struct XAnswer {
    enum class Verdict {
        Accepted,   // the server takes the client
        Refused,    // it will not take it: Failed, or Authenticate (it wants
                    // more than the greeting gave)
        Malformed,  // no answer of the protocol
    };
    Verdict verdict = Verdict::Malformed;
    // Refused: the server's reason, without the padding, line ends and
    // spaces after it; it may be empty.
    std::string reason;
    // Accepted: the number of screens the server has.
    int screens = 0;
};

// Reads the answer in `whole`, which holds XAnswerSize(whole) bytes or
// more: only those are read.
XAnswer ReadXAnswer(std::string_view whole);

}  // namespace platform
