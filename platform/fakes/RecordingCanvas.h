// Test double of a canvas without a font engine: a white picture of its own
// that takes every drawing rule of PixelCanvas, and a log of the texts drawn.
// A text clears a nominal cell (half the font height per single byte, the
// height per double-byte character) and draws no glyphs, so pixel checks stay
// independent of the fonts installed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/PixelCanvas.h"

namespace platform::fakes {

struct DrawnText {
    int x;
    int y;
    std::string text;  // CP932
    FontSpec font;
};

namespace detail {
struct OwnedPixels {
    OwnedPixels(int w, int h) : pixels(static_cast<std::size_t>(w) * h, 0xFFFFFFFFu) {}
    std::vector<std::uint32_t> pixels;
};
}  // namespace detail

class RecordingCanvas final : private detail::OwnedPixels, public PixelCanvas {
public:
    RecordingCanvas(int width = 776, int height = 456)
        : OwnedPixels(width, height),
          PixelCanvas(pixels.data(), width, height, width, {0, 0, width, height}) {}

    void Text(int x, int y, std::string_view cp932) override {
        texts.push_back({x, y, std::string(cp932), Font()});
        const int h = Font().pixelHeight > 0 ? Font().pixelHeight : 15;
        int width = 0;
        for (std::size_t i = 0; i < cp932.size(); ++i) {
            if (IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size()) {
                ++i;
                width += h;
            } else {
                width += (h + 1) / 2;
            }
        }
        FillArgb({x, y, x + width, y + h}, 0xFFFFFFFFu);
    }

    // The last text drawn with its top-left corner at (x, y).
    std::optional<std::string> TextAt(int x, int y) const {
        for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
            if (it->x == x && it->y == y) {
                return it->text;
            }
        }
        return std::nullopt;
    }

    std::vector<DrawnText> texts;
};

}  // namespace platform::fakes
