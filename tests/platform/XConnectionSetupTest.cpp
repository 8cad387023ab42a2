// The bytes of the X connection setup as the display question writes and
// reads them: the greeting with and without an authorisation, and the
// server's answers, taken only as far as their own length says.
#include "platform/XConnectionSetup.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

namespace {

using platform::XAnswer;

TEST(XConnectionSetup, TheGreetingNamesThisMachinesByteOrderAndPadsTheAuthorisation) {
    ASSERT_EQ(std::endian::native, std::endian::little) << "the expected bytes are little-endian";
    // The lengths are given because the bytes hold zeros. The name's length stands at byte 6 and
    // the cookie's at byte 8, low byte first, and both texts are padded to a multiple of 4: 18
    // bytes become 20, 16 stay, and ab and c take 4 each, which makes 12 + 4 + 4 = 20.
    EXPECT_EQ(platform::XGreeting("", ""), std::string("l\0\x0B\0\0\0\0\0\0\0\0\0", 12));
    const std::string cookie(16, '\x5A');
    EXPECT_EQ(platform::XGreeting("MIT-MAGIC-COOKIE-1", cookie),
              std::string("l\0\x0B\0\0\0\x12\0\x10\0\0\0", 12) +
                  std::string("MIT-MAGIC-COOKIE-1\0\0", 20) + cookie);
    EXPECT_EQ(platform::XGreeting("ab", "c"),
              std::string("l\0\x0B\0\0\0\x02\0\x01\0\0\0ab\0\0c\0\0\0", 20));
}

// The eight bytes before an answer's body: `byte1` is the length of a refusal's reason, and
// `units` the body's length in steps of 4 bytes.
std::string Head(char status, char byte1, char units) {
    return std::string{status, byte1, 11, 0, 0, 0, units, 0};
}

// The screens stand at byte 28, so an answer of 8 + 20 bytes ends just before them. A reason is
// cut to what came, and a line end, blanks or zeros at its end are dropped: the 5 bytes counted in
// the first refusal leave "nope".
TEST(XConnectionSetup, AnAnswerIsReadAsFarAsItsLengthSays) {
    std::string accepted = Head(1, 0, 8) + std::string(32, '\0');
    accepted[28] = 3;  // screens
    struct Case {
        const char* what;
        std::string bytes;
        XAnswer::Verdict verdict;
        std::string reason;
        int screens;
    } const cases[] = {
        {"accepted", accepted, XAnswer::Verdict::Accepted, "", 3},
        {"accepted, with more after it", accepted + "\x01\x02", XAnswer::Verdict::Accepted, "", 3},
        {"accepted, too short for its description", Head(1, 0, 5) + std::string(20, '\0'),
         XAnswer::Verdict::Malformed, "", 0},
        {"failed: the reason's own length", Head(0, 5, 2) + "nope\nxyz", XAnswer::Verdict::Refused,
         "nope", 0},
        {"failed: a reason longer than the answer", Head(0, 100, 1) + "ab  ",
         XAnswer::Verdict::Refused, "ab", 0},
        {"authenticate: the answer is the reason", Head(2, 0, 2) + std::string("more\0\0\0\0", 8),
         XAnswer::Verdict::Refused, "more", 0},
        {"authenticate: no reason", Head(2, 0, 0), XAnswer::Verdict::Refused, "", 0},
        {"no status of the protocol", Head(7, 0, 0), XAnswer::Verdict::Malformed, "", 0},
        {"cut short", accepted.substr(0, 20), XAnswer::Verdict::Malformed, "", 0},
        {"no head", "\x01\x00", XAnswer::Verdict::Malformed, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const XAnswer answer = platform::ReadXAnswer(c.bytes);
        EXPECT_EQ(answer.verdict, c.verdict);
        EXPECT_EQ(answer.reason, c.reason);
        EXPECT_EQ(answer.screens, c.screens);
    }
    EXPECT_EQ(platform::XAnswerSize(accepted), 40u);
    EXPECT_EQ(platform::XAnswerSize(Head(0, 0, 0)), 8u);
    // Bytes 6 and 7 must be read unsigned: 65535 units make 262148 bytes in all. Under eight bytes
    // the size cannot be told yet, and the answer is 0.
    EXPECT_EQ(platform::XAnswerSize(std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8)),
              8u + 4u * 0xFFFF);
    EXPECT_EQ(platform::XAnswerSize("\x01"), 0u);
}

}  // namespace
