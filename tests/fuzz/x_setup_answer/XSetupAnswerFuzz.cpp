// An X server's answer to the display question's greeting, as the
// question reads it, on any bytes; and the greeting, on any authorisation.
//
// The first byte chooses where the rest is split into the authorisation's
// name and data for the greeting; the rest, whole, is the server's answer.
//
// Properties: an answer is read only as far as its own length says (bytes
// after it change nothing); a refusal's reason is no longer than the
// answer and ends in no padding, space or line end; an acceptance holds at
// least the fixed part of the server's description; and the greeting holds
// the name and the data, each padded to four bytes, after a head that
// gives their lengths.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/XConnectionSetup.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::size_t whole = platform::XAnswerSize(bytes);
    FUZZ_CHECK((whole == 0) == (bytes.size() < platform::kXAnswerHead));
    const platform::XAnswer answer = platform::ReadXAnswer(bytes);
    if (whole == 0 || bytes.size() < whole) {
        FUZZ_CHECK(answer.verdict == platform::XAnswer::Verdict::Malformed);
    } else {
        const platform::XAnswer alone = platform::ReadXAnswer(bytes.substr(0, whole));
        FUZZ_CHECK(alone.verdict == answer.verdict && alone.reason == answer.reason &&
                   alone.screens == answer.screens);
    }
    switch (answer.verdict) {
        case platform::XAnswer::Verdict::Refused:
            FUZZ_CHECK(answer.reason.size() + platform::kXAnswerHead <= whole);
            FUZZ_CHECK(answer.reason.empty() ||
                       std::strchr(" \t\r\n", answer.reason.back()) == nullptr);
            FUZZ_CHECK(answer.reason.empty() || answer.reason.back() != '\0');
            FUZZ_CHECK(answer.screens == 0);
            break;
        case platform::XAnswer::Verdict::Accepted:
            FUZZ_CHECK(whole >= 40 && bytes[0] == 1);
            FUZZ_CHECK(answer.screens >= 0 && answer.screens <= 255 && answer.reason.empty());
            break;
        case platform::XAnswer::Verdict::Malformed:
            FUZZ_CHECK(answer.reason.empty() && answer.screens == 0);
            break;
    }

    const std::size_t split = std::min<std::size_t>(data[0], bytes.size());
    const std::string name = bytes.substr(0, split);
    const std::string authData = bytes.substr(split);
    const std::string greeting = platform::XGreeting(name, authData);
    const auto padded = [](std::size_t n) { return (n + 3) / 4 * 4; };
    FUZZ_CHECK(greeting.size() == 12 + padded(name.size()) + padded(authData.size()));
    FUZZ_CHECK(greeting.compare(12, name.size(), name) == 0);
    FUZZ_CHECK(greeting.compare(12 + padded(name.size()), authData.size(), authData) == 0);
    std::uint16_t lengths[2];
    std::memcpy(lengths, greeting.data() + 6, sizeof lengths);
    FUZZ_CHECK(lengths[0] == name.size() && lengths[1] == authData.size());
    return 0;
}
