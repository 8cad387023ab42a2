// A canvas that draws straight into 32-bit pixels (0xFFRRGGBB, the layout of
// an RGB32 image). Every rule of Canvas but text is done here, pixel by pixel,
// so a one-dot repaint costs a few hundred stores and no paint engine; the Qt
// canvas adds text, the test canvas records it.
#pragma once

#include <cstdint>

#include "platform/Canvas.h"

namespace platform {

class PixelCanvas : public Canvas {
public:
    // `bits` holds `height` rows of `stride` pixels each; the canvas does not
    // own them. The clip box is `clip` limited to the picture.
    PixelCanvas(std::uint32_t* bits, int width, int height, int stride, const Rect& clip);

    Rect ClipBox() const override { return m_clip; }
    void SetClip(const Rect& clip);

    Pen SelectPen(Pen pen) override;
    Brush SelectBrush(Brush brush) override;
    FontSpec SelectFont(const FontSpec& font) override;

    void Rectangle(const Rect& r) override;
    void Rectangle(const Rect& r, Pen pen, Brush brush) override;
    void Fill(const Rect& r, RasterFill fill) override;
    void SetPixel(int x, int y, Color c) override;
    void PixelRun(int x, int y, std::span<const std::uint8_t> dots) override;
    void Bitmap(int left, int top, int width, int height,
                std::span<const std::uint8_t> bits) override;
    void Line(int x0, int y0, int x1, int y1) override;
    void FocusRect(const Rect& r) override;

    // The colour of a pixel of the picture, whatever the clip.
    Color GetPixel(int x, int y) const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }

protected:
    const FontSpec& Font() const { return m_font; }
    Pen CurrentPen() const { return m_pen; }
    // Sets every pixel of `r` inside the clip box to `argb`.
    void FillArgb(const Rect& r, std::uint32_t argb);

private:
    std::uint32_t* Row(int y) { return m_bits + static_cast<std::ptrdiff_t>(y) * m_stride; }
    const std::uint32_t* Row(int y) const {
        return m_bits + static_cast<std::ptrdiff_t>(y) * m_stride;
    }

    std::uint32_t* m_bits;
    int m_width;
    int m_height;
    int m_stride;
    Rect m_clip;
    Pen m_pen = Pen::Black;
    Brush m_brush = Brush::White;
    FontSpec m_font;
};

}  // namespace platform
