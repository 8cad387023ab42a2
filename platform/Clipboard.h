// The system clipboard as the editor uses it: one black-and-white picture
// at a time. Behaviour code asks through `platform::SystemClipboard()`; the
// program installs the real clipboard at start-up and tests a double.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A black-and-white picture, row by row, one byte per pixel (1 = black).
struct MonoImage {
    MonoImage() = default;
    MonoImage(int w, int h)
        : width(w), height(h), black(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}

    bool IsBlack(int x, int y) const { return black[Index(x, y)] != 0; }
    void SetBlack(int x, int y, bool value) { black[Index(x, y)] = value ? 1 : 0; }
    bool operator==(const MonoImage&) const = default;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> black;

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    }
};

// Only exact white (red, green and blue all 255) stays white when a colour
// picture is reduced to black and white. `rgb` is 0xAARRGGBB or 0x00RRGGBB.
constexpr bool IsExactWhite(std::uint32_t rgb) {
    return (rgb & 0xFFFFFFu) == 0xFFFFFFu;
}

enum class ClipboardRead {
    Ok,
    NoPicture,      // no picture on the clipboard, or its size cannot be read
    ConvertFailed,  // the picture could not be turned into black and white
};

// How long a paste waits, in all, for the program that holds the clipboard
// to hand its picture over. A program that has hung (stopped in a debugger,
// or remote over a stalled link) never answers; the paste then finds no
// picture, as on an empty clipboard, and the editor goes on.
inline constexpr std::chrono::milliseconds kClipboardOwnerWait{2000};

// Told when the clipboard's picture comes or goes.
class ClipboardWatcher {
public:
    virtual void PictureOfferChanged() = 0;

protected:
    ~ClipboardWatcher() = default;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Takes the clipboard for one exchange. False while another program
    // holds it.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Whether a picture is on offer, as last known; needs no Open. It asks
    // nobody and never waits: the program that holds the clipboard is asked
    // once when the system reports a change, and the answer is kept until
    // the next change. Until the answer comes, the one before stands.
    bool HasPicture() const { return m_hasPicture; }
    // Replaces the clipboard's content by `image`. The old content is given
    // up only once the new picture exists: false leaves the clipboard as it
    // was. A picture put here is on offer at once.
    virtual bool PutPicture(const MonoImage& image) = 0;
    // The clipboard's picture at its own size, in black and white (see
    // IsExactWhite). `out` is written only on Ok. Waits for another program
    // for kClipboardOwnerWait at most.
    virtual ClipboardRead GetPicture(MonoImage& out) = 0;

    // `watcher` (not owned) is told of every change of HasPicture until it
    // is removed; all on the program's main thread.
    void AddWatcher(ClipboardWatcher* watcher);
    void RemoveWatcher(ClipboardWatcher* watcher);

protected:
    // The system reports that the content changed: the new content is
    // asked about once, and an answer still due for older content no
    // longer counts.
    void ContentChanged();
    // The content is known without a question (what this program put
    // there).
    void ContentKnown(bool hasPicture);
    // The answer to `question` (from AskForPicture), on the main thread. Only
    // the answer about the latest content counts.
    void Answer(std::uint64_t question, bool hasPicture);

private:
    // Asks whether the current content offers a picture. The answer goes to
    // Answer(question, ...), at once or later, but never makes the caller
    // wait for another program.
    virtual void AskForPicture(std::uint64_t question) = 0;
    void Set(bool hasPicture);

    std::uint64_t m_question = 0;  // the latest content's question
    bool m_hasPicture = false;
    std::vector<ClipboardWatcher*> m_watchers;
};

// The clipboard in force. Until one is installed, a clipboard that cannot be
// opened and offers nothing.
Clipboard& SystemClipboard();

// Installs `clipboard` (not owned; nullptr restores the unavailable one) and
// returns the one it replaces (nullptr for the unavailable one).
Clipboard* SetClipboard(Clipboard* clipboard);

}  // namespace platform
