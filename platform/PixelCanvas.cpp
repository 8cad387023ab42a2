#include "platform/PixelCanvas.h"

#include <cstdlib>

namespace platform {
namespace {

constexpr std::uint32_t kArgbBlack = 0xFF000000u;
constexpr std::uint32_t kArgbWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kArgbGray = 0xFF808080u;

constexpr std::uint32_t ToArgb(Color c) {
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

}  // namespace

PixelCanvas::PixelCanvas(std::uint32_t* bits, int width, int height, int stride, const Rect& clip)
    : m_bits(bits), m_width(width), m_height(height), m_stride(stride) {
    SetClip(clip);
}

void PixelCanvas::SetClip(const Rect& clip) {
    m_clip = clip.Intersect({0, 0, m_width, m_height});
}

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
        std::uint32_t* row = m_bits + static_cast<std::ptrdiff_t>(y) * m_stride;
        for (int x = c.left; x < c.right; ++x) {
            row[x] = argb;
        }
    }
}

void PixelCanvas::Rectangle(const Rect& r) {
    if (r.IsEmpty()) {
        return;
    }
    Rect inside = r;
    if (m_pen == Pen::Null) {
        // Without a pen the fill covers what the outline would have covered
        // on the left and top only: one pixel less in width and height.
        inside.right -= 1;
        inside.bottom -= 1;
    } else {
        const std::uint32_t pen = m_pen == Pen::Black ? kArgbBlack : kArgbWhite;
        FillArgb({r.left, r.top, r.right, r.top + 1}, pen);
        FillArgb({r.left, r.bottom - 1, r.right, r.bottom}, pen);
        FillArgb({r.left, r.top, r.left + 1, r.bottom}, pen);
        FillArgb({r.right - 1, r.top, r.right, r.bottom}, pen);
        inside = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    switch (m_brush) {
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
        std::uint32_t* row = m_bits + static_cast<std::ptrdiff_t>(y) * m_stride;
        for (int x = c.left; x < c.right; ++x) {
            row[x] ^= 0x00FFFFFFu;
        }
    }
}

void PixelCanvas::SetPixel(int x, int y, Color c) {
    if (m_clip.Contains(x, y)) {
        m_bits[static_cast<std::ptrdiff_t>(y) * m_stride + x] = ToArgb(c);
    }
}

void PixelCanvas::Line(int x0, int y0, int x1, int y1) {
    if (m_pen == Pen::Null) {
        return;
    }
    const std::uint32_t pen = m_pen == Pen::Black ? kArgbBlack : kArgbWhite;
    if (y0 == y1) {
        FillArgb({x0 < x1 ? x0 : x1 + 1, y0, x0 < x1 ? x1 : x0 + 1, y0 + 1}, pen);
        return;
    }
    if (x0 == x1) {
        FillArgb({x0, y0 < y1 ? y0 : y1 + 1, x0 + 1, y0 < y1 ? y1 : y0 + 1}, pen);
        return;
    }
    // Any other slope: Bresenham's walk, stopping before the end point.
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0;
    int y = y0;
    while (x != x1 || y != y1) {
        if (m_clip.Contains(x, y)) {
            m_bits[static_cast<std::ptrdiff_t>(y) * m_stride + x] = pen;
        }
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

void PixelCanvas::FocusRect(const Rect& r) {
    if (r.IsEmpty()) {
        return;
    }
    // Every other pixel of the frame, chosen by position so that the same
    // rectangle always inverts the same pixels; each is visited once.
    auto invert = [this](int x, int y) {
        if ((x + y) % 2 == 0 && m_clip.Contains(x, y)) {
            m_bits[static_cast<std::ptrdiff_t>(y) * m_stride + x] ^= 0x00FFFFFFu;
        }
    };
    for (int x = r.left; x < r.right; ++x) {
        invert(x, r.top);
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

Color PixelCanvas::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return kWhite;
    }
    const std::uint32_t p = m_bits[static_cast<std::ptrdiff_t>(y) * m_stride + x];
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
            static_cast<std::uint8_t>(p)};
}

}  // namespace platform
