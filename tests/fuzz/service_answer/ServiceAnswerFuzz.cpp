// The print service's answers as the kit reads them: the HTTP framing on
// any bytes, handed over in pieces of any size, and the IPP message of a
// whole body.
//
// The first byte chooses the size of the pieces (0: all at once), the
// second the largest body taken; the rest is what the server sends, and
// the close after it when the third byte is odd.
//
// Properties: the answer comes to the same, piece by piece or at once (the
// state, status, body and bytes taken); it never takes more than it is
// offered, nor a body past its limit; an answer taken whole takes no byte
// offered after it; and an IPP message reads the same with bytes after its
// end, and keeps only attributes with a name and at least one value.
#include <algorithm>
#include <string>

#include "platform/cups/HttpAnswer.h"
#include "platform/cups/IppMessage.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using platform::cups::HttpAnswer;

struct Read {
    HttpAnswer answer;
    std::size_t taken = 0;
};

Read Feed(std::string_view bytes, std::size_t piece, bool closed, std::size_t limit) {
    Read out{HttpAnswer(limit)};
    const std::size_t step = piece == 0 ? std::max<std::size_t>(bytes.size(), 1) : piece;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        const std::string_view part = bytes.substr(at, step);
        const std::size_t taken = out.answer.Take(part);
        FUZZ_CHECK(taken <= part.size());
        out.taken += taken;
        if (out.answer.state() != HttpAnswer::State::Reading) {
            FUZZ_CHECK(out.answer.Take("HTTP/1.1 200 OK\r\n") == 0);
            break;
        }
        FUZZ_CHECK(taken == part.size());
    }
    if (closed) {
        out.answer.TakeClose();
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::size_t piece = data[0] % 17;
    const std::size_t limit = std::size_t{data[1]} * 64;
    const bool closed = (data[2] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 3, size - 3);

    const Read whole = Feed(bytes, 0, closed, limit);
    const Read pieces = Feed(bytes, piece, closed, limit);
    FUZZ_CHECK(whole.answer.state() == pieces.answer.state());
    FUZZ_CHECK(whole.answer.status() == pieces.answer.status());
    FUZZ_CHECK(whole.answer.body() == pieces.answer.body());
    FUZZ_CHECK(whole.answer.reusable() == pieces.answer.reusable());
    FUZZ_CHECK(whole.answer.body().size() <= limit);
    if (whole.answer.state() == HttpAnswer::State::Whole && !closed) {
        FUZZ_CHECK(whole.taken == pieces.taken);
    }

    const std::string& body = whole.answer.body();
    const auto message = platform::cups::ReadIppMessage(body);
    const auto followed = platform::cups::ReadIppMessage(body + "\x03\x01junk");
    FUZZ_CHECK(message.has_value() == followed.has_value() || !message);
    if (message) {
        FUZZ_CHECK(followed && followed->attributes.size() == message->attributes.size());
        for (const auto& attr : message->attributes) {
            FUZZ_CHECK(!attr.name.empty() && !attr.values.empty() && attr.groupNumber > 0);
        }
    }
    return 0;
}
