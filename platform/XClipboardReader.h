// The X clipboard (the CLIPBOARD selection) read over a connection of our
// own, with a time limit on every wait for the program that holds it.
//
// On X, whatever the clipboard holds stays with the program that copied it,
// and every question about it goes to that program. Qt asks on the program's
// main thread and waits up to five seconds for each answer, so a program
// that has hung would freeze the editor. Here the same questions have a
// deadline, and a wait can also be cut short from another thread.
//
// libxcb (the X client library Qt's own X platform connects with) is loaded
// at run time, as for the question whether a display answers: a machine
// without it has no X display for Qt either.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Of the types the clipboard offers (`offered`, in its order), the one to
// take a picture in: PNG first (it is lossless, and what Qt programs offer
// first), then BMP, else the first offered that is among `readable`; none
// when it offers no type in `readable`.
std::optional<std::string> ChoosePictureType(const std::vector<std::string>& offered,
                                             const std::vector<std::string>& readable);

class XClipboardReader {
public:
    using Clock = std::chrono::steady_clock;

    // `display` as DISPLAY holds it (":0"), empty for DISPLAY itself. The
    // connection is made at the first question. While `cancelFd` (when not
    // -1) is readable, every wait gives up at once; the reader never reads
    // it.
    explicit XClipboardReader(std::string display, int cancelFd = -1);
    ~XClipboardReader();
    XClipboardReader(const XClipboardReader&) = delete;
    XClipboardReader& operator=(const XClipboardReader&) = delete;

    // The types the clipboard's content is offered in (the names of its
    // TARGETS), empty when nobody holds the clipboard. None when the holder
    // refuses the question or has not answered by `deadline`, or when the
    // X server cannot be reached.
    std::optional<std::vector<std::string>> Targets(Clock::time_point deadline);

    // The content in `type`, whole (a large one comes in pieces, each
    // within the same deadline). None as for Targets, or when the holder
    // refuses the type.
    std::optional<std::string> Fetch(std::string_view type, Clock::time_point deadline);

private:
    struct Connection;
    std::string m_display;
    int m_cancelFd;
    std::unique_ptr<Connection> m_connection;
};

}  // namespace platform
