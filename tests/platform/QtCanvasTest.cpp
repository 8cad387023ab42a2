#include "platform/qt/QtCanvas.h"
#include "tests/support/QtApp.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include "platform/CodePage.h"

namespace {

using namespace platform;
using platform::qt::QtCanvas;

const auto* const g_gui = ::testing::AddGlobalTestEnvironment(new kit_test::ApplicationEnvironment);

const FontSpec kViewFont{"ＭＳ 明朝", 15, 100};

QImage WhiteImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The bounding box of the pixels that differ from white.
QRect Inked(const QImage& image) {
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
    EXPECT_EQ(QFontInfo(qt::MakeQFont(kViewFont)).family(), "IPAMincho");
    EXPECT_EQ(QFontInfo(qt::MakeQFont(kViewFont)).pixelSize(), 15);
}

TEST(QtCanvas, DrawsIntoThePersistentImage) {
    QImage image = WhiteImage(20, 10);
    {
        QtCanvas c(image);
        c.SelectBrush(Brush::Gray);
        c.Rectangle({0, 0, 20, 10});
        c.SetPixel(5, 5, kWhite);
    }
    {
        QtCanvas c(image, {0, 0, 10, 10});  // a later paint of the left half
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
    EXPECT_GT(black, 40);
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
    EXPECT_FALSE(inked.isEmpty());
    EXPECT_LE(inked.right(), 19);
}

}  // namespace
