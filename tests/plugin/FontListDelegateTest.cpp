// The painting of one font-list item, into an image: its colours, the kind's
// icon at the top left inside a one-pixel edge, and the text of the item its
// value points to, 20 pixels further right.
#include "plugin/ui/FontListDelegate.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include "plugin/ui/PageWidget.h"
#include "plugin/ui/ResourceImages.h"
#include "tests/support/QtApp.h"

namespace {

using lanvex::ui::FontListDelegate;
using lanvex::ui::kItemValueRole;
using lanvex::ui::kOwnerDrawnItemHeight;

const auto* const g_gui = ::testing::AddGlobalTestEnvironment(new kit_test::ApplicationEnvironment);

constexpr int kWidth = 160;
const QColor kUntouched(255, 0, 255);
const QColor kBase(255, 255, 255);
const QColor kText(0, 0, 0);
const QColor kHighlight(0, 0, 128);
const QColor kHighlightedText(255, 255, 0);

int32_t Value(int kind, int index) {
    return (kind << 16) | index;
}

class FontListDelegateTest : public ::testing::Test {
protected:
    FontListDelegateTest() {
        // The placeholder, three faces, an item pointing at another item's
        // text, one whose value is -1, and a face too long for the row.
        const std::pair<const char*, int32_t> items[] = {
            {"(placeholder)", 0},
            {"Vec", Value(0, 1)},
            {"True", Value(1, 2)},
            {"Dev", Value(2, 3)},
            {"Other", Value(1, 2)},
            {"None", -1},
            {"A face whose name runs well past the row's right edge", Value(1, 6)},
        };
        for (const auto& [text, value] : items) {
            auto* item = new QStandardItem(QString::fromUtf8(text));
            item->setData(static_cast<int>(value), kItemValueRole);
            model.appendRow(item);
        }
        palette.setColor(QPalette::Base, kBase);
        palette.setColor(QPalette::Text, kText);
        palette.setColor(QPalette::Highlight, kHighlight);
        palette.setColor(QPalette::HighlightedText, kHighlightedText);
        // Text without smoothing, so that every pixel of it is the ink.
        font = QFont(QStringLiteral("IPAGothic"), 9);
        font.setStyleStrategy(QFont::NoAntialias);
    }

    QImage Paint(int row, bool selected) {
        QImage image(kWidth, kOwnerDrawnItemHeight, QImage::Format_ARGB32);
        image.fill(kUntouched);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.palette = palette;
        option.font = font;
        option.state =
            QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(row, 0));
        return image;
    }

    QStandardItemModel model;
    FontListDelegate delegate;
    QPalette palette;
    QFont font;
};

// The icon stands inside the one-pixel edge: its opaque pixels as they are,
// its transparent ones showing the fill.
void ExpectIcon(const QImage& image, const char* name, const QColor& fill) {
    const QImage icon = lanvex::ui::ResourceImage(name, 16);
    int opaque = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb p = icon.pixel(x, y);
            if (qAlpha(p) == 255) {
                ++opaque;
                ASSERT_EQ(image.pixel(1 + x, 1 + y), p) << name << " at " << x << "," << y;
            } else if (qAlpha(p) == 0) {
                ASSERT_EQ(image.pixelColor(1 + x, 1 + y), fill) << name << " at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(opaque, 0);
}

// Every pixel outside the icon is the fill or, from 20 pixels right of the
// inner edge and inside it, the ink; and there is ink.
void ExpectTextArea(const QImage& image, const QColor& fill, const QColor& ink) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (x >= 1 && x < 17 && y >= 1 && y < 17) {
                continue;  // the icon
            }
            const QColor c = image.pixelColor(x, y);
            const bool inText =
                x >= 21 && x < image.width() - 1 && y >= 1 && y < image.height() - 1;
            if (inText && c == ink) {
                ++inked;
            } else {
                ASSERT_EQ(c, fill) << x << "," << y;
            }
        }
    }
    EXPECT_GT(inked, 10);
}

TEST_F(FontListDelegateTest, PaintsTheKindsIconAndTheTextInTheListsColours) {
    const struct {
        int row;
        const char* icon;
    } cases[] = {{0, "QXPRN6"}, {1, "QXPRN6"}, {2, "QXPRN5"}, {3, "QXPRN4"}, {6, "QXPRN5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const QImage plain = Paint(c.row, false);
        ExpectIcon(plain, c.icon, kBase);
        ExpectTextArea(plain, kBase, kText);
        const QImage selected = Paint(c.row, true);
        ExpectIcon(selected, c.icon, kHighlight);
        ExpectTextArea(selected, kHighlight, kHighlightedText);
    }
}

TEST_F(FontListDelegateTest, TheTextIsThatOfTheItemTheValuePointsTo) {
    EXPECT_EQ(Paint(4, false), Paint(2, false));  // "Other" shows "True"
    EXPECT_NE(Paint(1, false), Paint(2, false));
}

TEST_F(FontListDelegateTest, AnItemWithoutAValuePaintsNothing) {
    QImage untouched(kWidth, kOwnerDrawnItemHeight, QImage::Format_ARGB32);
    untouched.fill(kUntouched);
    EXPECT_EQ(Paint(5, true), untouched);
    EXPECT_EQ(Paint(5, false), untouched);
}

TEST_F(FontListDelegateTest, ItemsAreEighteenPixelsHighAndWideEnoughForTheirText) {
    QStyleOptionViewItem option;
    option.font = font;
    const QSize placeholder = delegate.sizeHint(option, model.index(0, 0));
    EXPECT_EQ(placeholder.height(), kOwnerDrawnItemHeight);
    EXPECT_EQ(placeholder.width(),
              22 + QFontMetrics(font).horizontalAdvance(QStringLiteral("(placeholder)")));
    EXPECT_EQ(delegate.sizeHint(option, model.index(5, 0)).height(), kOwnerDrawnItemHeight);
}

}  // namespace
