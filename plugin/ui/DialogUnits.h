// Dialog units: the plug-in's templates place their controls in units of
// their font, a quarter of its average character width across and an eighth
// of its height down, so that a dialog keeps its proportions in whatever
// size its font comes out.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace lanvex::ui {

// The templates' font, "ＭＳ ゴシック" 9 asked for by name; the installed
// stand-in (IPA Gothic) draws it.
QFont TemplateFont();

class DialogUnits {
public:
    // The units of `font`: its average character width is that of the 52
    // Latin letters, as the desktop measures it, and its height the line
    // height of its metrics.
    explicit DialogUnits(const QFont& font);

    int BaseWidth() const { return m_baseWidth; }
    int BaseHeight() const { return m_baseHeight; }

    // Pixels of a position, rounded to the nearest pixel.
    int X(int units) const;
    int Y(int units) const;
    // A rectangle's edges are converted one by one, so that controls that
    // meet in dialog units meet in pixels too.
    QRect Rect(int x, int y, int w, int h) const;
    QSize Size(int w, int h) const;

private:
    int m_baseWidth;
    int m_baseHeight;
};

}  // namespace lanvex::ui
