// Whether the X clipboard offers a picture, asked on a thread of its own so
// that nobody waits for the program that holds the clipboard: the answer is
// handed on when it comes. A newer question ends the wait on an older one,
// whose answer no longer counts.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class XClipboardQuestions {
public:
    // `answer(question, offered)` is called on the asking thread of this
    // object, not the caller's: `offered` is whether the clipboard offers
    // one of `pictureTypes`, false when its holder has not answered within
    // kClipboardOwnerWait. `display` as for XClipboardReader.
    XClipboardQuestions(std::string display, std::vector<std::string> pictureTypes,
                        std::function<void(std::uint64_t question, bool offered)> answer);
    // Ends a wait in progress and stops the thread; no answer comes after.
    ~XClipboardQuestions();
    XClipboardQuestions(const XClipboardQuestions&) = delete;
    XClipboardQuestions& operator=(const XClipboardQuestions&) = delete;

    // Asks about the clipboard as it is now. Only the latest question is
    // answered: one still waiting gives up.
    void Ask(std::uint64_t question);

private:
    void Run();
    void Wake();

    std::string m_display;
    std::vector<std::string> m_pictureTypes;
    std::function<void(std::uint64_t, bool)> m_answer;
    int m_wake = -1;  // readable while the question being asked is no longer the latest
    std::mutex m_mutex;
    std::condition_variable m_asked;
    std::uint64_t m_latest = 0;
    bool m_pending = false;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace platform
