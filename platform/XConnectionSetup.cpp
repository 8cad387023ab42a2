/*
 * Builds the opening message of an X connection and takes the reply apart, working on byte strings
 * alone and keeping no state between calls. A caller sends the greeting, receives the fixed head,
 * asks XAnswerSize for the full length, receives up to that and passes it all to ReadXAnswer.
 * Numbers are copied in native order both ways, which works because the greeting's first byte
 * announces that order.
 */
#include "platform/XConnectionSetup.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// The greeting's and the answer's fields, by their byte offsets.
constexpr std::size_t kGreetingNameLength = 6;
constexpr std::size_t kGreetingDataLength = 8;
constexpr std::size_t kGreetingHead = 12;
constexpr std::size_t kAnswerStatus = 0;
constexpr std::size_t kFailedReasonLength = 1;  // Failed only: the reason's length in bytes
constexpr std::size_t kAnswerLength = 6;        // in 4-byte units, after the head
constexpr std::size_t kAcceptedScreens = 28;
constexpr std::size_t kAcceptedFixed = 40;  // the fixed part of an acceptance, head included

// The answer's status.
constexpr unsigned char kFailed = 0;
constexpr unsigned char kSuccess = 1;
constexpr unsigned char kAuthenticate = 2;

constexpr std::uint16_t kMajorVersion = 11;
constexpr std::uint16_t kMinorVersion = 0;
constexpr std::size_t kLongestField = 0xFFFF;

std::size_t Padded(std::size_t n) {
    // Rounds up to a multiple of four: 18 becomes 21, and clearing the two low bits leaves 20.
    return (n + 3) & ~std::size_t{3};
}

void Put16(std::string& bytes, std::size_t at, std::uint16_t value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);  // this machine's order
}

// Like Put16, this checks no bounds: the caller makes sure that two bytes exist at `at`.
std::uint16_t Get16(std::string_view bytes, std::size_t at) {
    std::uint16_t value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// A reason as the server gives it, without what pads it out.
std::string Reason(std::string_view text) {
    // The explicit length keeps the leading NUL in the set, which would otherwise end the string
    // at once.
    const auto end = text.find_last_not_of(std::string_view("\0 \t\r\n", 5));
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace

std::string XGreeting(std::string_view name, std::string_view data) {
    name = name.substr(0, kLongestField);
    data = data.substr(0, kLongestField);
    std::string bytes(kGreetingHead, '\0');
    bytes[0] = std::endian::native == std::endian::little ? 'l' : 'B';
    Put16(bytes, 2, kMajorVersion);
    Put16(bytes, 4, kMinorVersion);
    Put16(bytes, kGreetingNameLength, static_cast<std::uint16_t>(name.size()));
    Put16(bytes, kGreetingDataLength, static_cast<std::uint16_t>(data.size()));
    bytes.append(name);
    // The length field keeps the unpadded size: an 18-byte name gets two zeros, so the data starts
    // at 12 + 20 = 32.
    bytes.resize(bytes.size() + Padded(name.size()) - name.size(), '\0');
    bytes.append(data);
    bytes.resize(bytes.size() + Padded(data.size()) - data.size(), '\0');
    return bytes;
}

std::size_t XAnswerSize(std::string_view head) {
    if (head.size() < kXAnswerHead) {
        return 0;
    }
    // A length field of 2 gives 8 + 4 * 2 = 16 bytes; the largest possible result is 262148.
    return kXAnswerHead + 4 * std::size_t{Get16(head, kAnswerLength)};
}

XAnswer ReadXAnswer(std::string_view whole) {
    XAnswer answer;
    const std::size_t size = XAnswerSize(whole);
    if (size == 0 || whole.size() < size) {
        return answer;
    }
    const std::string_view rest = whole.substr(kXAnswerHead, size - kXAnswerHead);
    switch (static_cast<unsigned char>(whole[kAnswerStatus])) {
        case kSuccess:
            // A shorter acceptance stays Malformed, since the screen count at byte 28 might lie
            // past its end.
            if (size >= kAcceptedFixed) {
                answer.verdict = XAnswer::Verdict::Accepted;
                answer.screens = static_cast<unsigned char>(whole[kAcceptedScreens]);
            }
            break;
        case kFailed: {
            const std::size_t length = static_cast<unsigned char>(whole[kFailedReasonLength]);
            answer.verdict = XAnswer::Verdict::Refused;
            // The stated length may exceed what the answer carries, so the smaller of the two
            // counts.
            answer.reason = Reason(rest.substr(0, std::min(length, rest.size())));
            break;
        }
        case kAuthenticate:
            answer.verdict = XAnswer::Verdict::Refused;
            // No length is read for this reason, so the whole rest is taken and Reason trims its
            // end.
            answer.reason = Reason(rest);
            break;
        default:
            break;
    }
    return answer;
}

}  // namespace platform
