/*
 * Draws through QtCanvas into in-memory images and checks single pixels or whole pictures. A
 * drawing test wraps its QImage in a canvas inside a block and examines the image after the block,
 * once the canvas is gone; what one canvas drew stays for the next one on the same image. Text is
 * passed as CP932 and fonts go through MakeQFont, so the expected positions depend on the face it
 * picks.
 */
#include "platform/qt/QtCanvas.h"
#include "tests/support/QtApp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <iterator>

#include "platform/CodePage.h"
#include "tests/support/FontFamilies.h"

namespace {

using namespace platform;
using platform::qt::QtCanvas;

// GoogleTest takes ownership of the environment, so nothing here deletes it. Registering it while
// statics are initialised puts it in place before the tests run.
const auto* const g_gui = ::testing::AddGlobalTestEnvironment(new kit_test::ApplicationEnvironment);

// The second field is the height in pixels, as the pixelSize check in the first test confirms.
const FontSpec kViewFont{"ＭＳ 明朝", 15, 100};

QImage WhiteImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The bounding box of the pixels that differ from white.
QRect Inked(const QImage& image) {
    // A default QRect is null, and uniting it with another gives that other, so the first inked
    // pixel starts the box. A blank image returns an empty one.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

TEST(QtCanvas, TheMissingMinchoFaceIsDrawnWithIpaMincho) {
    // By whichever of its names the locale gives ("IPA明朝" in a Japanese one).
    EXPECT_THAT(kit_test::FamilyNamesOf("IPAMincho"),
                ::testing::Contains(QFontInfo(qt::MakeQFont(kViewFont)).family().toStdString()));
    EXPECT_EQ(QFontInfo(qt::MakeQFont(kViewFont)).pixelSize(), 15);
}

TEST(QtCanvas, DrawsIntoThePersistentImage) {
    QImage image = WhiteImage(20, 10);
    {
        QtCanvas c(image);
        c.SelectBrush(Brush::Gray);
        // Right and bottom are exclusive: the pen's far corner lands on pixel (19, 9), the last
        // one of the image.
        c.Rectangle({0, 0, 20, 10});
        c.SetPixel(5, 5, kWhite);
    }
    {
        QtCanvas c(image, {0, 0, 10, 10});  // a later paint of the left half
        // The inversion is asked for over all 20 columns, but the clip ends before column 10.
        // Pixel (5, 5), left white by the first canvas, turns black, while the gray at (15, 5)
        // stays.
        c.Fill({0, 0, 20, 10}, RasterFill::Invert);
        EXPECT_EQ(c.GetPixel(5, 5), kBlack);
    }
    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));   // black pen, inverted
    EXPECT_EQ(image.pixel(15, 5), qRgb(128, 128, 128));  // right of the clip: kept
    EXPECT_EQ(image.pixel(19, 9), qRgb(0, 0, 0));
}

TEST(QtCanvas, TextIsBlackOnAnOpaqueCellFromItsTopLeftCorner) {
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(qRgb(128, 128, 128));
    {
        QtCanvas c(image);
        c.SelectFont(kViewFont);
        c.Text(10, 5, Utf8ToCp932("F340外"));
    }
    // The cell replaces the gray from the corner on, about 15 pixels high
    // and 8 per half-width character.
    EXPECT_EQ(image.pixel(10, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(9, 5), qRgb(128, 128, 128));
    EXPECT_EQ(image.pixel(10, 4), qRgb(128, 128, 128));
    int black = 0;
    for (int y = 5; y < 21; ++y) {
        for (int x = 10; x < 60; ++x) {
            black += image.pixel(x, y) == qRgb(0, 0, 0);
        }
    }
    // A loose lower bound, which shows that glyphs were drawn without fixing their exact shape.
    EXPECT_GT(black, 40);
    // Columns 10 to 57 belong to the cell, so 58 is the first gray one again. In the same way rows
    // 5 to 20 belong to it and 21 does not.
    EXPECT_EQ(image.pixel(10 + 48, 12), qRgb(128, 128, 128));  // 4 x 8 + 16 wide
    EXPECT_EQ(image.pixel(12, 5 + 16), qRgb(128, 128, 128));
}

TEST(QtCanvas, TextStaysInsideTheClip) {
    QImage image = WhiteImage(60, 30);
    {
        QtCanvas c(image, {0, 0, 20, 30});
        c.SelectFont(kViewFont);
        c.Text(10, 5, "ABCD");
    }
    const QRect inked = Inked(image);
    // Without this check a canvas that drew nothing would pass the next one, since the right edge
    // of an empty QRect is -1.
    EXPECT_FALSE(inked.isEmpty());
    EXPECT_LE(inked.right(), 19);
}

TEST(QtCanvas, KeptTextsArePixelForPixelWhatQtDraws) {
    const FontSpec fonts[] = {kViewFont, {"ＭＳ ゴシック", 24, 400}};
    // "F040" comes first and last, so its second drawing repeats a text already drawn and must
    // look no different.
    const char* const texts[] = {"F040", "10194", "(区点)", "ﾍﾟ-ｼﾞ", "外字Wj_", " 7", "F040"};
    // Stripes show the opaque cell and any glyph pixel that falls outside it.
    QImage background(200, 36 * static_cast<int>(std::size(texts)), QImage::Format_RGB32);
    background.fill(qRgb(128, 128, 128));
    for (int y = 0; y < background.height(); y += 3) {
        QPainter(&background).fillRect(0, y, background.width(), 1, Qt::black);
    }
    // The second clip covers columns 30 to 129, so it cuts into the texts at x = 4 as well as
    // those at x = 94. The second pass also repeats texts under a new clip, so a clipped drawing
    // must not spoil a kept one.
    for (const QRect& clip : {background.rect(), QRect(30, 10, 100, 1000)}) {
        QImage expected = background.copy();
        QImage actual = background.copy();
        {
            // How a paint drew a text before texts were kept: a white cell of
            // the text's advance and the font's height, then the glyphs.
            QPainter qt(&expected);
            qt.setClipRect(clip);
            qt.setPen(Qt::black);
            // QRect::right() and bottom() name the last pixel inside, 129 for the narrow clip,
            // whereas the canvas takes exclusive edges, hence the + 1.
            QtCanvas canvas(actual, {clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1});
            for (std::size_t f = 0; f < std::size(fonts); ++f) {
                canvas.SelectFont(fonts[f]);
                const QFont font = qt::MakeQFont(fonts[f]);
                const QFontMetrics metrics(font);
                qt.setFont(font);
                for (std::size_t i = 0; i < std::size(texts); ++i) {
                    const int x = 4 + 90 * static_cast<int>(f);
                    const int y = 4 + 36 * static_cast<int>(i);
                    const QString text = QString::fromUtf8(texts[i]);
                    qt.fillRect(x, y, metrics.horizontalAdvance(text), metrics.height(), Qt::white);
                    // Qt places text by its baseline and the canvas by its top left corner, so the
                    // ascent is added here alone.
                    qt.drawText(x, y + metrics.ascent(), text);
                    canvas.Text(x, y, Utf8ToCp932(texts[i]));
                }
            }
        }
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                ASSERT_EQ(actual.pixel(x, y), expected.pixel(x, y))
                    << x << "," << y << " clip " << clip.width();
            }
        }
    }
}

}  // namespace
