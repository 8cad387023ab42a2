// The real canvas: paints into a QImage (Format_RGB32) that a view keeps
// from paint to paint. Pixels, fills, lines and frames go straight into the
// image. So does text: each text is drawn once by Qt into a scratch image,
// and its cell and black glyph pixels are kept with its font from paint to
// paint, so a repaint copies them instead of laying the text out again.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <memory>

#include "platform/PixelCanvas.h"

namespace platform::qt {

// Registers the installed fonts that stand in for faces the system asks for
// by name but that do not exist here ("ＭＳ 明朝" is drawn with IPA Mincho).
// Called by every QtCanvas; safe to call again.
void InstallFontStandIns();

// The QFont that draws `spec` (monochrome, as the desktop draws small
// Japanese text).
QFont MakeQFont(const FontSpec& spec);

struct KeptFont;

class QtCanvas final : public PixelCanvas {
public:
    // Paints into `image` (converted to RGB32 when it is not), clipped to
    // `clip`; without a clip, the whole image.
    explicit QtCanvas(QImage& image);
    QtCanvas(QImage& image, const Rect& clip);
    ~QtCanvas() override;

    FontSpec SelectFont(const FontSpec& font) override;
    void Text(int x, int y, std::string_view cp932) override;

private:
    QtCanvas(QImage& rgb32, const Rect& clip, int);
    // Qt's own drawing of a text, for glyphs that are not plain black.
    void PaintText(int x, int y, std::string_view cp932);

    QImage& m_image;
    std::unique_ptr<QPainter> m_painter;
    KeptFont* m_kept = nullptr;  // the selected font; found at its first text
};

}  // namespace platform::qt
