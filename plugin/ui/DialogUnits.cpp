/*
 * Turns dialog units into pixels: the constructor measures the font once and stores two base
 * sizes, and the conversions scale by them through one rounding helper.
 */
#include "plugin/ui/DialogUnits.h"

#include <QFontMetrics>
#include <QString>

#include "platform/qt/QtCanvas.h"

namespace lanvex::ui {
namespace {

// v * base / divisor, rounded half away from zero.
int Scale(int v, int base, int divisor) {
    const long long p = static_cast<long long>(v) * base;
    return static_cast<int>(p >= 0 ? (p + divisor / 2) / divisor : (p - divisor / 2) / divisor);
}

}  // namespace

QFont TemplateFont() {
    platform::qt::InstallFontStandIns();
    return QFont(QString::fromUtf8("ＭＳ ゴシック"), 9);
}

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics m(font);
    const int letters =
        m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Letters 312 pixels wide give 312 / 26 = 12, then (12 + 1) / 2 = 6.
    m_baseWidth = (letters / 26 + 1) / 2;
    m_baseHeight = m.height();
}

int DialogUnits::X(int units) const {
    return Scale(units, m_baseWidth, 4);
}

int DialogUnits::Y(int units) const {
    return Scale(units, m_baseHeight, 8);
}

QRect DialogUnits::Rect(int x, int y, int w, int h) const {
    const int left = X(x);
    const int top = Y(y);
    // At base width 6, x 1 and w 1 run from 2 to 3: width 1, though X(1) is 2.
    return QRect(left, top, X(x + w) - left, Y(y + h) - top);
}

QSize DialogUnits::Size(int w, int h) const {
    return QSize(X(w), Y(h));
}

}  // namespace lanvex::ui
