// The view painted with the real canvas and the installed stand-in font:
// texts keep to the cells the layout gives them.
#include <gtest/gtest.h>

#include <QImage>

#include "editor/doc/TevixDoc.h"
#include "editor/view/TevixView.h"
#include "platform/qt/QtCanvas.h"
#include "tests/support/QtApp.h"

namespace {

using namespace editor;

const auto* const g_gui = ::testing::AddGlobalTestEnvironment(new kit_test::ApplicationEnvironment);

// The bounding box of the black pixels inside `area`.
QRect Ink(const QImage& image, const QRect& area) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) == qRgb(0, 0, 0)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

TEST(ViewQtPaint, CodeTextsStayInTheirCellsWithTheStandInFont) {
    CTevixDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CTevixView view(doc);
    ASSERT_TRUE(view.InitLayout());
    view.m_nIndex = 17;  // the marker off cell 0
    QImage image(776, 456, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        platform::qt::QtCanvas canvas(image);
        view.OnDraw(canvas);
    }
    // Cell 0 at (232, 2): "F040" from (240, 10), 15 pixels high, and nothing
    // where the brackets or the thumbnail go.
    const QRect cell = Ink(image, QRect(232, 2, 88, 26));
    ASSERT_FALSE(cell.isEmpty());
    EXPECT_GE(cell.left(), 240);
    EXPECT_LE(cell.right(), 279);
    EXPECT_GE(cell.top(), 10);
    EXPECT_LE(cell.bottom(), 25);
    // Page 1 reads " 1": the blank leaves the first half of the box empty.
    const QRect page = Ink(image, QRect(108, 327, 16, 15));
    EXPECT_GE(page.left(), 116);
    // The matrix frame is untouched by text.
    EXPECT_EQ(image.pixel(9, 5), qRgb(128, 128, 128));
}

}  // namespace
