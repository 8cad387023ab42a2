// The plug-in's images, found by their resource names as the templates and
// pages name them. They are drawn here, in the sixteen colours of the
// desktop's classic palette:
//   QXPRN4  icon of a device font (a small printer)
//   QXPRN5  icon of a TrueType font (an outlined letter T)
//   QXPRN6  icon of a vector font (a letter A drawn in strokes)
//   QXPRN   the plug-in's icon (a printer with a printed sheet)
//   QXPORT  24 by 32 bitmap: an upright white sheet, its top-right corner
//           folded, with a grey letter A
//   QXLAND  32 by 24 bitmap: the same sheet on its side, folded at the
//           top-left corner
#pragma once

#include <QIcon>
#include <QImage>
#include <string_view>

namespace lanvex::ui {

// True for the names of icons, which come in any square size.
bool IsIconResource(std::string_view name);

// The image of `name`: an icon at `iconSize` pixels square (16 for the font
// lists, 32 where an icon is shown at its own size), a bitmap at its one
// size. A null image for a name that is not the plug-in's. Images are
// transparent around their picture.
QImage ResourceImage(std::string_view name, int iconSize = 32);

// An icon in its two sizes, 16 and 32 pixels, for a window's title bar.
QIcon ResourceIcon(std::string_view name);

}  // namespace lanvex::ui
