/*
 * Draws rectangles, lines, bitmaps and single pixels straight into a block of 32-bit pixels handed
 * to the constructor. Each drawing method either cuts its area to `m_clip` or tests each pixel
 * against it before writing through `Row`, and `SetClip` keeps that clip within the canvas, so the
 * clip is also the bounds check. Right and bottom edges are exclusive throughout. The selected pen
 * serves `Line` and the short form of `Rectangle`, which also takes the selected brush; the other
 * calls are given their colours or invert what is there.
 */
#include "platform/PixelCanvas.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr std::uint32_t kArgbBlack = 0xFF000000u;
constexpr std::uint32_t kArgbWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kArgbGray = 0xFF808080u;

// For each byte of a picture of one bit per pixel, the masks of its eight
// pixels: all ones where the bit is set.
struct BitMasks {
    std::array<std::uint32_t, 8> of[256];
};
// The highest bit is the leftmost pixel: byte 0x80 gives all ones for k = 0 and zero for the other
// seven.
constexpr BitMasks kBitMasks = [] {
    BitMasks t{};
    for (int b = 0; b < 256; ++b) {
        for (int k = 0; k < 8; ++k) {
            t.of[b][k] = (b >> (7 - k)) & 1 ? 0xFFFFFFFFu : 0u;
        }
    }
    return t;
}();

// Alpha is always 0xFF: r 0x12, g 0x34, b 0x56 gives 0xFF123456.
constexpr std::uint32_t ToArgb(Color c) {
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

}  // namespace

PixelCanvas::PixelCanvas(std::uint32_t* bits, int width, int height, int stride, const Rect& clip)
    : m_bits(bits), m_width(width), m_height(height), m_stride(stride) {
    SetClip(clip);
}

// Drawing relies on this cut: a clip reaching past the canvas would let `Row` be written out of
// bounds.
void PixelCanvas::SetClip(const Rect& clip) {
    m_clip = clip.Intersect({0, 0, m_width, m_height});
}

// Returns the former pen so that the caller can select it again afterwards; the brush and font
// calls work the same way.
Pen PixelCanvas::SelectPen(Pen pen) {
    const Pen old = m_pen;
    m_pen = pen;
    return old;
}

Brush PixelCanvas::SelectBrush(Brush brush) {
    const Brush old = m_brush;
    m_brush = brush;
    return old;
}

FontSpec PixelCanvas::SelectFont(const FontSpec& font) {
    FontSpec old = m_font;
    m_font = font;
    return old;
}

void PixelCanvas::FillArgb(const Rect& r, std::uint32_t argb) {
    const Rect c = r.Intersect(m_clip);
    if (c.IsEmpty()) {
        return;
    }
    for (int y = c.top; y < c.bottom; ++y) {
        std::fill(Row(y) + c.left, Row(y) + c.right, argb);
    }
}

void PixelCanvas::Rectangle(const Rect& r) {
    Rectangle(r, m_pen, m_brush);
}

void PixelCanvas::Rectangle(const Rect& r, Pen pen, Brush brush) {
    if (r.IsEmpty()) {
        return;
    }
    Rect inside = r;
    if (pen == Pen::Null) {
        // Without a pen the fill covers what the outline would have covered
        // on the left and top only: one pixel less in width and height.
        inside.right -= 1;
        inside.bottom -= 1;
    } else {
        const std::uint32_t argb = pen == Pen::Black ? kArgbBlack : kArgbWhite;
        // The four one-pixel strips overlap at the corners, which is harmless because they share
        // one colour. A 10 by 10 rectangle leaves 8 by 8 for the brush.
        FillArgb({r.left, r.top, r.right, r.top + 1}, argb);
        FillArgb({r.left, r.bottom - 1, r.right, r.bottom}, argb);
        FillArgb({r.left, r.top, r.left + 1, r.bottom}, argb);
        FillArgb({r.right - 1, r.top, r.right, r.bottom}, argb);
        inside = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    switch (brush) {
        case Brush::Black:
            FillArgb(inside, kArgbBlack);
            break;
        case Brush::White:
            FillArgb(inside, kArgbWhite);
            break;
        case Brush::Gray:
            FillArgb(inside, kArgbGray);
            break;
        case Brush::Null:
            break;
    }
}

void PixelCanvas::Fill(const Rect& r, RasterFill fill) {
    if (fill == RasterFill::Black) {
        FillArgb(r, kArgbBlack);
        return;
    }
    if (fill == RasterFill::White) {
        FillArgb(r, kArgbWhite);
        return;
    }
    const Rect c = r.Intersect(m_clip);
    for (int y = c.top; y < c.bottom; ++y) {
        std::uint32_t* row = Row(y);
        for (int x = c.left; x < c.right; ++x) {
            // Inverts the colour and leaves alpha alone, so the same fill done twice restores the
            // picture.
            row[x] ^= 0x00FFFFFFu;
        }
    }
}

void PixelCanvas::SetPixel(int x, int y, Color c) {
    if (m_clip.Contains(x, y)) {
        Row(y)[x] = ToArgb(c);
    }
}

void PixelCanvas::PixelRun(int x, int y, std::span<const std::uint8_t> dots) {
    // Dots cut off on the left are skipped, not shifted: with x = -3 and a clip starting at 0, the
    // first pixel drawn takes `dots[3]`.
    const Rect c = Rect{x, y, x + static_cast<int>(dots.size()), y + 1}.Intersect(m_clip);
    if (c.IsEmpty()) {
        return;
    }
    std::uint32_t* row = Row(y);
    for (int px = c.left; px < c.right; ++px) {
        // Any value other than 1 paints white, so the run overwrites what was there, unlike
        // `Bitmap`.
        row[px] = dots[px - x] == 1 ? kArgbBlack : kArgbWhite;
    }
}

// Paints black where a bit is set and leaves the pixel as it was where the bit is clear.
void PixelCanvas::Bitmap(int left, int top, int width, int height,
                         std::span<const std::uint8_t> bits) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // Rows are padded to whole bytes, so a width of 10 takes 2 bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
    // Short data draws fewer rows instead of reading past its end: 5 bytes at 2 per row give 2
    // rows.
    const int rows = static_cast<int>(std::min<std::size_t>(height, bits.size() / rowBytes));
    const Rect c = Rect{left, top, left + width, top + rows}.Intersect(m_clip);
    for (int y = c.top; y < c.bottom; ++y) {
        const std::uint8_t* src = bits.data() + static_cast<std::size_t>(y - top) * rowBytes;
        std::uint32_t* row = Row(y);
        int x = c.left;
        auto one = [&](int at) {
            const int i = at - left;  // never negative
            // For i = 10 this takes byte 1 and shifts it left by 2, bringing the third bit from
            // the top under 0x80.
            if ((src[i >> 3] << (i & 7)) & 0x80) {
                row[at] = kArgbBlack;
            }
        };
        // Goes pixel by pixel up to a byte boundary of the source, not of the canvas. If the clip
        // hides the first 3 columns, columns 3 to 7 are drawn here and whole bytes start at 8.
        for (; x < c.right && (x - left) % 8 != 0; ++x) {
            one(x);
        }
        // Whole bytes by their masks: no branch on the bits, which follow
        // no pattern a branch predictor could learn.
        for (; x + 8 <= c.right; x += 8) {
            const std::array<std::uint32_t, 8> mask = kBitMasks.of[src[(x - left) >> 3]];
            std::array<std::uint32_t, 8> pixels;
            std::memcpy(pixels.data(), row + x, sizeof pixels);
            for (int k = 0; k < 8; ++k) {
                pixels[k] = (pixels[k] & ~mask[k]) | (kArgbBlack & mask[k]);
            }
            std::memcpy(row + x, pixels.data(), sizeof pixels);
        }
        // The last pixels, fewer than eight, go singly so that neither padding bits nor pixels
        // beyond the clip are touched.
        for (; x < c.right; ++x) {
            one(x);
        }
    }
}

void PixelCanvas::Line(int x0, int y0, int x1, int y1) {
    if (m_pen == Pen::Null) {
        return;
    }
    const std::uint32_t pen = m_pen == Pen::Black ? kArgbBlack : kArgbWhite;
    if (y0 == y1) {
        // The end point is left out in both directions: 2 to 5 fills 2, 3, 4, while 5 to 2 fills
        // 5, 4, 3. Equal ends draw nothing.
        FillArgb({x0 < x1 ? x0 : x1 + 1, y0, x0 < x1 ? x1 : x0 + 1, y0 + 1}, pen);
        return;
    }
    if (x0 == x1) {
        FillArgb({x0, y0 < y1 ? y0 : y1 + 1, x0 + 1, y0 < y1 ? y1 : y0 + 1}, pen);
        return;
    }
    // Any other slope: Bresenham's walk, stopping before the end point.
    const int dx = std::abs(x1 - x0);
    // Kept negative so that `err` can hold the balance of both axes. From (0,0) to (3,1), dx = 3,
    // dy = -1 and err starts at 2; the walk draws (0,0), (1,0), (2,1) and stops at (3,1).
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0;
    int y = y0;
    while (x != x1 || y != y1) {
        // Clipping is tested per pixel while the walk covers the whole line, so a clipped line
        // keeps the same pixels as an unclipped one.
        if (m_clip.Contains(x, y)) {
            Row(y)[x] = pen;
        }
        // Taken once before both tests, because the first may change `err` and the second needs
        // the old value.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// Drawing the same rectangle again removes it, since inverting twice restores each pixel.
void PixelCanvas::FocusRect(const Rect& r) {
    if (r.IsEmpty()) {
        return;
    }
    // Every other pixel of the frame, chosen by position so that the same
    // rectangle always inverts the same pixels; each is visited once.
    auto invert = [this](int x, int y) {
        if ((x + y) % 2 == 0 && m_clip.Contains(x, y)) {
            Row(y)[x] ^= 0x00FFFFFFu;
        }
    };
    for (int x = r.left; x < r.right; ++x) {
        invert(x, r.top);
        // In a rectangle one pixel high both edges are the same row, and a second inversion would
        // undo the first. The width test below guards a single column likewise.
        if (r.bottom - 1 > r.top) {
            invert(x, r.bottom - 1);
        }
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        invert(r.left, y);
        if (r.right - 1 > r.left) {
            invert(r.right - 1, y);
        }
    }
}

// Bounded by the canvas, not the clip, so pixels that cannot be drawn on now can still be read;
// outside it the answer is white.
Color PixelCanvas::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return kWhite;
    }
    const std::uint32_t p = Row(y)[x];
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
            static_cast<std::uint8_t>(p)};
}

}  // namespace platform
