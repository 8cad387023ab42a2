// The system clipboard as the editor uses it: one black-and-white picture
// at a time. Behaviour code asks through `platform::SystemClipboard()`; the
// program installs the real clipboard at start-up and tests a double.
#pragma once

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

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Takes the clipboard for one exchange. False while another program
    // holds it.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Whether a picture is on offer; needs no Open.
    virtual bool HasPicture() = 0;
    // Replaces the clipboard's content by `image`. The old content is given
    // up only once the new picture exists: false leaves the clipboard as it
    // was.
    virtual bool PutPicture(const MonoImage& image) = 0;
    // The clipboard's picture at its own size, in black and white (see
    // IsExactWhite). `out` is written only on Ok.
    virtual ClipboardRead GetPicture(MonoImage& out) = 0;
};

// The clipboard in force. Until one is installed, a clipboard that cannot be
// opened and offers nothing.
Clipboard& SystemClipboard();

// Installs `clipboard` (not owned; nullptr restores the unavailable one) and
// returns the one it replaces (nullptr for the unavailable one).
Clipboard* SetClipboard(Clipboard* clipboard);

}  // namespace platform
