// The X clipboard read over a connection of our own, on the system's Xvfb,
// from programs of the tests' own that hold the clipboard: ones that answer,
// and ones that hung.
#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/XClipboardQuestions.h"
#include "platform/XClipboardReader.h"
#include "tests/support/HangGuard.h"
#include "tests/support/RelayedXServer.h"
#include "tests/support/XClipboardOwner.h"

namespace {

using platform::XClipboardReader;
using Answers = kit_test::XClipboardOwner::Answers;
using Clock = XClipboardReader::Clock;
using namespace std::chrono_literals;

using Types = std::vector<std::string>;

// PNG wins even when offered last, and image/x-unknown is passed over because it is not among the
// readable types.
TEST(ChoosePictureType, PngThenBmpThenTheFirstReadableOffered) {
    const Types readable = {"image/bmp", "image/gif", "image/jpeg", "image/png"};
    const struct {
        Types offered;
        std::optional<std::string> chosen;
    } cases[] = {
        {{"TARGETS", "image/jpeg", "image/bmp", "image/png"}, "image/png"},
        {{"image/jpeg", "image/bmp"}, "image/bmp"},
        {{"TARGETS", "image/x-unknown", "image/gif", "image/jpeg"}, "image/gif"},
        {{"TARGETS", "UTF8_STRING", "text/plain", "PIXMAP"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ChoosePictureType(c.offered, readable), c.chosen)
            << testing::PrintToString(c.offered);
    }
    // A preferred type counts only if it can be read.
    EXPECT_EQ(platform::ChoosePictureType({"image/png"}, {"image/bmp"}), std::nullopt);
}

// Bytes of every value, so that a byte lost or changed on the way shows.
std::string Content(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // 7 is odd, so a run of 256 bytes takes on each value once, and i / 256 shifts the next
        // run by one: byte 0 is 0 and byte 256 is 1. A lost run of 256 bytes would therefore show
        // too.
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    }
    return bytes;
}

// Gives each test an X server and its display name. Members are destroyed in reverse, so the guard
// is there before the server starts and until it has gone.
class XClipboardReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xvfb.installed()) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        ASSERT_TRUE(xvfb.ok());
        // The socket's name ends in X and the display's number, so a name ending in X99 gives :99.
        display = ":" + xvfb.socket().substr(xvfb.socket().rfind('X') + 1);
    }

    kit_test::HangGuard guard;
    kit_test::Xvfb xvfb;
    std::string display;
};

// One reader serves three owners in turn, as the owner of a pass ends with it. Of 5000 bytes,
// pieces of 4999 leave a last one of a single byte; piece 0 hands them over whole. An unheld
// clipboard gives an empty list, while nullopt is for no answer or a type not offered.
TEST_F(XClipboardReaderTest, AnOwnerThatAnswersHandsItsContentOverWholeOrInPieces) {
    XClipboardReader reader(display);
    EXPECT_EQ(reader.Targets(Clock::now() + 10s), Types{}) << "nobody holds the clipboard";
    const std::string content = Content(5000);
    for (std::size_t piece : {0, 1000, 4999}) {
        SCOPED_TRACE(piece);
        kit_test::XClipboardOwner owner(display, Answers::Everything, "image/png", content, piece);
        ASSERT_TRUE(owner.ok());
        EXPECT_EQ(reader.Targets(Clock::now() + 10s), (Types{"TARGETS", "image/png"}));
        EXPECT_EQ(reader.Fetch("image/png", Clock::now() + 10s), content);
        EXPECT_EQ(reader.Fetch("image/bmp", Clock::now() + 10s), std::nullopt) << "not offered";
    }
}

TEST_F(XClipboardReaderTest, AnOwnerThatDoesNotAnswerIsGivenUpAtTheDeadline) {
    XClipboardReader reader(display);
    for (Answers answers : {Answers::Nothing, Answers::TargetsOnly}) {
        SCOPED_TRACE(static_cast<int>(answers));
        {
            kit_test::XClipboardOwner hung(display, answers, "image/png", Content(100));
            ASSERT_TRUE(hung.ok());
            const auto start = Clock::now();
            if (answers == Answers::Nothing) {
                EXPECT_EQ(reader.Targets(start + 300ms), std::nullopt);
            } else {
                EXPECT_EQ(reader.Targets(start + 300ms), (Types{"TARGETS", "image/png"}));
                // Shares its deadline with the question before it, so the two waits together have
                // 300 ms.
                EXPECT_EQ(reader.Fetch("image/png", start + 300ms), std::nullopt);
            }
            EXPECT_LT(Clock::now() - start, 3s);
        }
        // Once it has ended, the next program's content comes through the
        // same reader.
        kit_test::XClipboardOwner next(display, Answers::Everything, "image/png", "next");
        ASSERT_TRUE(next.ok());
        EXPECT_EQ(reader.Fetch("image/png", Clock::now() + 10s), "next");
    }
}

TEST_F(XClipboardReaderTest, AnAnswerThatComesTooLateIsNotTakenForTheNextOne) {
    XClipboardReader reader(display);
    {
        kit_test::XClipboardOwner slow(display, Answers::Late, "image/png", "late");
        ASSERT_TRUE(slow.ok());
        EXPECT_EQ(reader.Fetch("image/png", Clock::now() + 200ms), std::nullopt);
        // The late answer is for the same type that is fetched next; taken for that one, it would
        // give "late" instead of "next".
        std::this_thread::sleep_for(1500ms);  // its answer has come by now
    }
    kit_test::XClipboardOwner next(display, Answers::Everything, "image/png", "next");
    ASSERT_TRUE(next.ok());
    EXPECT_EQ(reader.Fetch("image/png", Clock::now() + 10s), "next");
}

TEST_F(XClipboardReaderTest, AWaitEndsWhenItIsCancelled) {
    const int cancel = ::eventfd(0, EFD_CLOEXEC);
    ASSERT_GE(cancel, 0);
    XClipboardReader reader(display, cancel);
    kit_test::XClipboardOwner hung(display, Answers::Nothing);
    ASSERT_TRUE(hung.ok());
    // From here to the join a failed check must not return early: destroying a thread that can
    // still be joined ends the program.
    std::thread canceller([cancel] {
        std::this_thread::sleep_for(200ms);
        // An eventfd takes writes of eight bytes, hence the 64-bit number.
        const std::uint64_t one = 1;
        EXPECT_EQ(::write(cancel, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    });
    const auto start = Clock::now();
    EXPECT_EQ(reader.Targets(start + 100s), std::nullopt);
    EXPECT_LT(Clock::now() - start, 30s) << "the deadline is far beyond";
    // Joined before the close, so that the thread cannot write to a descriptor already closed.
    canceller.join();
    ::close(cancel);
}

// The answers handed on by the questions' thread.
class AnswerLog {
public:
    using Entries = std::vector<std::pair<std::uint64_t, bool>>;

    void Add(std::uint64_t question, bool offered) {
        const std::lock_guard lock(m_mutex);
        m_answers.emplace_back(question, offered);
        m_added.notify_all();
    }
    // The answers once `question`'s has come, or those that came in 30
    // seconds.
    Entries WaitFor(std::uint64_t question) {
        std::unique_lock lock(m_mutex);
        // The condition is tested under the lock before waiting, so an answer that came before
        // this call is found at once.
        m_added.wait_for(lock, 30s, [&] {
            return std::any_of(m_answers.begin(), m_answers.end(),
                               [&](const auto& a) { return a.first == question; });
        });
        return m_answers;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_added;
    Entries m_answers;
};

TEST_F(XClipboardReaderTest, QuestionsAreAnsweredInTheBackgroundAndTheLatestCounts) {
    using Log = AnswerLog::Entries;
    // Declared before `questions` and so destroyed after it: the callback holds a reference to the
    // log.
    AnswerLog log;
    platform::XClipboardQuestions questions(
        display, {"image/bmp", "image/png"},
        [&](std::uint64_t q, bool offered) { log.Add(q, offered); });
    questions.Ask(1);
    EXPECT_EQ(log.WaitFor(1), (Log{{1, false}})) << "nobody holds the clipboard";
    {
        kit_test::XClipboardOwner text(display, Answers::Everything, "text/plain", "F040");
        ASSERT_TRUE(text.ok());
        questions.Ask(2);
        // Text alone is answered too: false, as no picture is offered.
        EXPECT_EQ(log.WaitFor(2), (Log{{1, false}, {2, false}}));
    }
    {
        kit_test::XClipboardOwner hung(display, Answers::Nothing);
        ASSERT_TRUE(hung.ok());
        questions.Ask(3);
        EXPECT_EQ(log.WaitFor(3), (Log{{1, false}, {2, false}, {3, false}}))
            << "given up after the owner's wait";
    }
    // A question about a program that hung is still waiting when the next
    // program copies: it gives no answer, and the next one's is handed on.
    // (Asked late, it may reach the next program and be answered by it.)
    kit_test::XClipboardOwner hung(display, Answers::Nothing);
    ASSERT_TRUE(hung.ok());
    questions.Ask(4);
    // Gives question 4 time to reach the hung owner before the next program takes the clipboard
    // from it.
    std::this_thread::sleep_for(100ms);
    kit_test::XClipboardOwner picture(display, Answers::Everything, "image/png", "png");
    ASSERT_TRUE(picture.ok());
    questions.Ask(5);
    const Log answers = log.WaitFor(5);
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.back(), std::pair(std::uint64_t{5}, true));
    // An answer of true for 4 is allowed, as the question may have reached the owner of the
    // picture; false would mean the hung owner's silence was passed on.
    EXPECT_EQ(std::count(answers.begin(), answers.end(), std::pair(std::uint64_t{4}, false)), 0);
}

}  // namespace
