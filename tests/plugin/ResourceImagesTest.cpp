// The plug-in's own images: each resource name gives its image at the size
// the pages use, and the two sheets show what the paper page's orientation
// buttons stand for.
#include "plugin/ui/ResourceImages.h"

#include <gtest/gtest.h>

namespace {

using lanvex::ui::ResourceImage;

bool Transparent(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return false;
            }
        }
    }
    return true;
}

TEST(ResourceImages, EveryNameGivesItsImageAtItsSize) {
    for (const char* icon : {"QXPRN4", "QXPRN5", "QXPRN6", "QXPRN"}) {
        SCOPED_TRACE(icon);
        EXPECT_TRUE(lanvex::ui::IsIconResource(icon));
        for (int size : {16, 32}) {
            const QImage image = ResourceImage(icon, size);
            EXPECT_EQ(image.size(), QSize(size, size));
            EXPECT_FALSE(Transparent(image));
        }
        EXPECT_EQ(lanvex::ui::ResourceIcon(icon).availableSizes().size(), 2);
    }
    // The three font kinds must be told apart in a list.
    EXPECT_NE(ResourceImage("QXPRN4", 16), ResourceImage("QXPRN5", 16));
    EXPECT_NE(ResourceImage("QXPRN5", 16), ResourceImage("QXPRN6", 16));
    EXPECT_EQ(ResourceImage("QXPORT").size(), QSize(24, 32));
    EXPECT_EQ(ResourceImage("QXLAND").size(), QSize(32, 24));
    EXPECT_TRUE(ResourceImage("QXNONE").isNull());
    EXPECT_FALSE(lanvex::ui::IsIconResource("QXPORT"));
}

TEST(ResourceImages, SheetsAreWhiteWithTheirFoldAndAGreyLetter) {
    const QColor white(255, 255, 255), grey(128, 128, 128), fold(192, 192, 192);
    const QImage portrait = ResourceImage("QXPORT");
    EXPECT_EQ(portrait.pixelColor(6, 8), white);
    EXPECT_EQ(portrait.pixelColor(16, 4), fold);   // top right
    EXPECT_EQ(qAlpha(portrait.pixel(19, 2)), 0);   // the corner folded away
    EXPECT_EQ(qAlpha(portrait.pixel(0, 0)), 0);    // around the sheet
    EXPECT_EQ(portrait.pixelColor(12, 20), grey);  // the letter's bar
    const QImage landscape = ResourceImage("QXLAND");
    EXPECT_EQ(landscape.pixelColor(4, 7), fold);  // top left
    EXPECT_EQ(qAlpha(landscape.pixel(2, 4)), 0);
    EXPECT_EQ(landscape.pixelColor(20, 11), grey);  // the letter, on its side
    EXPECT_EQ(landscape.pixelColor(8, 17), white);
}

}  // namespace
