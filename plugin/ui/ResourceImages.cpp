#include "plugin/ui/ResourceImages.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QTransform>

namespace lanvex::ui {
namespace {

// The classic sixteen-colour palette, the colours these images use.
const QColor kBlack(0, 0, 0);
const QColor kDarkGrey(128, 128, 128);
const QColor kLightGrey(192, 192, 192);
const QColor kWhite(255, 255, 255);
const QColor kNavy(0, 0, 128);
const QColor kTeal(0, 128, 128);
const QColor kGreen(0, 255, 0);

// A filled rectangle with a one-unit edge.
void Box(QPainter& p, int x, int y, int w, int h, const QColor& fill, const QColor& edge) {
    p.fillRect(QRect(x, y, w, h), edge);
    p.fillRect(QRect(x + 1, y + 1, w - 2, h - 2), fill);
}

void Printer(QPainter& p) {
    Box(p, 4, 1, 8, 7, kWhite, kBlack);          // sheet in the feeder
    Box(p, 1, 7, 14, 7, kLightGrey, kBlack);     // body
    p.fillRect(QRect(2, 12, 12, 1), kDarkGrey);  // shadow of the tray
    p.fillRect(QRect(12, 9, 1, 1), kGreen);      // lamp
}

void DeviceFont(QPainter& p) {
    Printer(p);
    p.fillRect(QRect(5, 3, 6, 1), kNavy);  // a line printed by the device
    p.fillRect(QRect(5, 5, 4, 1), kNavy);
}

void TrueTypeFont(QPainter& p) {
    // An outline letter: teal body, black edge.
    const QPolygon t({QPoint(2, 1), QPoint(14, 1), QPoint(14, 5), QPoint(10, 5), QPoint(10, 15),
                      QPoint(6, 15), QPoint(6, 5), QPoint(2, 5)});
    p.setPen(Qt::NoPen);
    p.setBrush(kTeal);
    p.drawPolygon(t);
    p.setPen(QPen(kBlack, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(t);
}

void VectorFont(QPainter& p) {
    // Strokes only, as a plotter would draw the letter.
    p.setPen(QPen(kNavy, 1.0));
    p.drawPolyline(QPolygonF({QPointF(2.5, 14.5), QPointF(8, 1.5), QPointF(13.5, 14.5)}));
    p.drawLine(QPointF(5, 9.5), QPointF(11, 9.5));
}

void PluginIcon(QPainter& p) {
    Printer(p);
    Box(p, 3, 10, 10, 6, kWhite, kBlack);  // the printed sheet coming out
    p.fillRect(QRect(5, 12, 6, 1), kNavy);
    p.fillRect(QRect(5, 14, 4, 1), kNavy);
}

using Painter16 = void (*)(QPainter&);

struct IconEntry {
    std::string_view name;
    Painter16 paint;  // in a 16 by 16 grid, scaled to the size asked for
};

constexpr IconEntry kIcons[] = {
    {"QXPRN4", DeviceFont},
    {"QXPRN5", TrueTypeFont},
    {"QXPRN6", VectorFont},
    {"QXPRN", PluginIcon},
};

QImage Blank(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QImage Icon(const IconEntry& icon, int size) {
    QImage image = Blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.scale(size / 16.0, size / 16.0);
    icon.paint(p);
    return image;
}

QImage PortraitSheet() {
    QImage image = Blank(24, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The sheet with its top-right corner cut off, and the fold that
    // covers the cut.
    const QPolygon sheet(
        {QPoint(3, 1), QPoint(15, 1), QPoint(20, 6), QPoint(20, 30), QPoint(3, 30)});
    p.setPen(kBlack);
    p.setBrush(kWhite);
    p.drawPolygon(sheet);
    const QPolygon fold({QPoint(15, 1), QPoint(15, 6), QPoint(20, 6)});
    p.setBrush(kLightGrey);
    p.drawPolygon(fold);
    // The letter, in strokes two pixels wide.
    p.setPen(QPen(kDarkGrey, 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygon({QPoint(7, 25), QPoint(12, 11), QPoint(17, 25)}));
    p.drawLine(QPoint(9, 20), QPoint(15, 20));
    return image;
}

}  // namespace

bool IsIconResource(std::string_view name) {
    for (const IconEntry& icon : kIcons) {
        if (icon.name == name) {
            return true;
        }
    }
    return false;
}

QImage ResourceImage(std::string_view name, int iconSize) {
    for (const IconEntry& icon : kIcons) {
        if (icon.name == name) {
            return iconSize > 0 ? Icon(icon, iconSize) : QImage();
        }
    }
    if (name == "QXPORT") {
        return PortraitSheet();
    }
    if (name == "QXLAND") {
        // On its side: turned a quarter to the left, the folded corner
        // comes to the top left.
        return PortraitSheet().transformed(QTransform().rotate(-90));
    }
    return {};
}

QIcon ResourceIcon(std::string_view name) {
    QIcon icon;
    if (IsIconResource(name)) {
        for (int size : {16, 32}) {
            icon.addPixmap(QPixmap::fromImage(ResourceImage(name, size)));
        }
    }
    return icon;
}

}  // namespace lanvex::ui
