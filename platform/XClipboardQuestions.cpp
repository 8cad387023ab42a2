/*
 * Runs one worker thread that turns the latest question into a clipboard query and a callback. Ask
 * and the destructor change the state under m_mutex, write to an eventfd that the reader polls,
 * then signal the condition variable. Run empties the eventfd as it takes a question, so only a
 * later event cuts the wait short.
 */
#include "platform/XClipboardQuestions.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

#include "platform/Clipboard.h"
#include "platform/XClipboardReader.h"

namespace platform {

XClipboardQuestions::XClipboardQuestions(
    std::string display, std::vector<std::string> pictureTypes,
    std::function<void(std::uint64_t question, bool offered)> answer)
    : m_display(std::move(display)),
      m_pictureTypes(std::move(pictureTypes)),
      m_answer(std::move(answer)),
      m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    // Started in the body, once the members Run uses are constructed.
    m_thread = std::thread([this] { Run(); });
}

XClipboardQuestions::~XClipboardQuestions() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        Wake();
    }
    m_asked.notify_one();
    m_thread.join();
    if (m_wake >= 0) {
        ::close(m_wake);
    }
}

void XClipboardQuestions::Ask(std::uint64_t question) {
    {
        const std::lock_guard lock(m_mutex);
        m_latest = question;
        m_pending = true;
        Wake();
    }
    m_asked.notify_one();
}

void XClipboardQuestions::Wake() {
    if (m_wake >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wake, &one, sizeof one);
    }
}

void XClipboardQuestions::Run() {
    // Without its wake-up a wait cannot be cut short; it still ends at its
    // deadline.
    XClipboardReader reader(m_display, m_wake);
    for (;;) {
        std::uint64_t question = 0;
        {
            std::unique_lock lock(m_mutex);
            m_asked.wait(lock, [this] { return m_pending || m_stop; });
            if (m_stop) {
                return;
            }
            question = m_latest;
            m_pending = false;
            // Taken under the lock: a wake-up from now on is for a newer
            // question.
            std::uint64_t count = 0;
            // The first read returns the whole count and resets it to zero; the next one fails at
            // once, as the descriptor is nonblocking, and ends the loop.
            while (m_wake >= 0 && ::read(m_wake, &count, sizeof count) > 0) {
            }
        }
        const std::optional<std::vector<std::string>> targets =
            reader.Targets(XClipboardReader::Clock::now() + kClipboardOwnerWait);
        const bool offered = targets && ChoosePictureType(*targets, m_pictureTypes).has_value();
        {
            const std::lock_guard lock(m_mutex);
            if (m_stop) {
                return;
            }
            if (m_pending) {
                continue;  // superseded
            }
        }
        // Called with m_mutex released, so the callback may itself call Ask. The destructor's join
        // waits for a callback already under way.
        m_answer(question, offered);
    }
}

}  // namespace platform
