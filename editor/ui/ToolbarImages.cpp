/*
 * Draws the toolbar images and the two window icons with plain painter calls, so no picture files
 * are loaded. A toolbar request looks its command up in a table, takes the glyph found there and
 * draws it on a transparent pixmap; the icons come from a small character mask scaled to the
 * icon's size. Nothing is cached, so each call draws afresh. Pixmaps need the application object,
 * which must exist before the first call.
 */
#include "editor/ui/ToolbarImages.h"

#include <QPainter>
#include <QPolygon>

#include "editor/commands/Resources.h"

namespace editor {
namespace {

enum class Glyph {
    Page,
    Folder,
    Disk,
    Scissors,
    Copy,
    Paste,
    AreaFill,
    AreaClear,
    DotInsert,
    DotDelete,
    ColumnInsert,
    ColumnDelete,
    ColumnCopy,
    RowInsert,
    RowDelete,
    RowCopy,
    InvertAll,
    FlipVertical,
    FlipHorizontal,
    RotateRight,
    RotateLeft,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Printer,
    Question,
};

struct ButtonGlyph {
    CommandId id;
    Glyph glyph;
};

// Ties each command to its drawing. A new button needs a row here, a Glyph value and a case in
// Draw; without the row ToolbarImage returns a null pixmap, and without the case the image stays
// blank.
constexpr ButtonGlyph kGlyphs[] = {
    {ID_FILE_NEW, Glyph::Page},
    {ID_FILE_OPEN, Glyph::Folder},
    {ID_FILE_SAVE_AS, Glyph::Disk},
    {ID_EDIT_CUT, Glyph::Scissors},
    {ID_EDIT_COPY, Glyph::Copy},
    {ID_EDIT_PASTE, Glyph::Paste},
    {ID_AREA_FILL, Glyph::AreaFill},
    {ID_AREA_CLEAR, Glyph::AreaClear},
    {ID_DOT_INSERT, Glyph::DotInsert},
    {ID_DOT_DELETE, Glyph::DotDelete},
    {ID_COLUMN_INSERT, Glyph::ColumnInsert},
    {ID_COLUMN_DELETE, Glyph::ColumnDelete},
    {ID_COLUMN_COPY, Glyph::ColumnCopy},
    {ID_ROW_INSERT, Glyph::RowInsert},
    {ID_ROW_DELETE, Glyph::RowDelete},
    {ID_ROW_COPY, Glyph::RowCopy},
    {ID_INVERT_ALL, Glyph::InvertAll},
    {ID_FLIP_VERTICAL, Glyph::FlipVertical},
    {ID_FLIP_HORIZONTAL, Glyph::FlipHorizontal},
    {ID_ROTATE_RIGHT, Glyph::RotateRight},
    {ID_ROTATE_LEFT, Glyph::RotateLeft},
    {ID_SCROLL_UP, Glyph::ArrowUp},
    {ID_SCROLL_DOWN, Glyph::ArrowDown},
    {ID_SCROLL_LEFT, Glyph::ArrowLeft},
    {ID_SCROLL_RIGHT, Glyph::ArrowRight},
    {ID_FILE_PRINT, Glyph::Printer},
    {ID_APP_ABOUT, Glyph::Question},
};

// A small dot grid, the editor's own motif, with one dot drawn in.
void Grid(QPainter& p, bool withDot) {
    p.setPen(QColor(128, 128, 128));
    // Lines fall at 2, 7 and 12 both ways, giving two cells each way. The dot covers pixels 8 to
    // 11, which exactly fills the lower right cell between the lines at 7 and 12.
    for (int i = 2; i <= 12; i += 5) {
        p.drawLine(2, i, 12, i);
        p.drawLine(i, 2, i, 12);
    }
    if (withDot) {
        p.fillRect(8, 8, 4, 4, Qt::black);
    }
}

void Sign(QPainter& p, char sign) {
    p.setPen(QPen(Qt::black, 1));
    // Blanks the bottom right corner, x 10 to 15 and y 10 to 14, so the sign stays readable. This
    // wipes what lies there, so callers draw the sign last.
    p.fillRect(10, 10, 6, 5, Qt::white);
    // The bar alone is the minus; plus adds an upright and equals a second bar two pixels lower.
    p.drawLine(10, 12, 15, 12);
    if (sign == '+') {
        p.drawLine(12, 10, 12, 14);
    } else if (sign == '=') {
        p.drawLine(10, 14, 15, 14);
    }
}

void Arrow(QPainter& p, int dx, int dy) {
    // A filled triangle pointing in (dx, dy).
    QPolygon tri;
    // Only the signs count, and dy wins over dx. For dy = -1 the tip is at y 2, the base at y 9,
    // and the stem fills y 9 to 13 below it; for dy = 1 the tip is at 12, the base at 5, and the
    // stem fills y 1 to 5.
    if (dy != 0) {
        int tip = dy < 0 ? 2 : 12, base = dy < 0 ? 9 : 5;
        tri << QPoint(7, tip) << QPoint(2, base) << QPoint(13, base);
        p.fillRect(5, dy < 0 ? 9 : 1, 5, 5, Qt::black);
    } else {
        // The same sideways: dx = -1 puts the tip at x 1, the base at 8 and the stem over x 8 to
        // 13.
        int tip = dx < 0 ? 1 : 14, base = dx < 0 ? 8 : 7;
        tri << QPoint(tip, 7) << QPoint(base, 2) << QPoint(base, 12);
        p.fillRect(dx < 0 ? 8 : 2, 5, 6, 5, Qt::black);
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawPolygon(tri);
}

// Coordinates are pixels of the 16 by 15 image. With a one-pixel pen, drawRect covers one pixel
// more each way than fillRect given the same numbers: the page fills x 3 to 11, but its outline
// runs from 3 to 12. Fills come before their outlines, since they would otherwise paint over the
// top and left edges.
void Draw(QPainter& p, Glyph g) {
    p.setPen(Qt::black);
    switch (g) {
        case Glyph::Page:
            p.fillRect(3, 1, 9, 13, Qt::white);
            p.drawRect(3, 1, 9, 13);
            break;
        case Glyph::Folder:
            p.fillRect(1, 4, 13, 9, QColor(255, 255, 0));
            p.drawRect(1, 4, 13, 9);
            p.drawLine(2, 3, 6, 3);
            break;
        case Glyph::Disk:
            p.fillRect(1, 1, 13, 13, QColor(0, 0, 128));
            p.fillRect(4, 2, 7, 5, Qt::white);
            p.fillRect(4, 9, 7, 5, QColor(192, 192, 192));
            break;
        case Glyph::Scissors:
            p.drawLine(4, 1, 10, 9);
            p.drawLine(10, 1, 4, 9);
            p.drawEllipse(1, 9, 4, 4);
            p.drawEllipse(9, 9, 4, 4);
            break;
        case Glyph::Copy:
            p.fillRect(1, 1, 8, 9, Qt::white);
            p.drawRect(1, 1, 8, 9);
            // The front sheet is drawn second, and its white fill hides the corner of the one
            // behind.
            p.fillRect(6, 4, 8, 9, Qt::white);
            p.drawRect(6, 4, 8, 9);
            break;
        case Glyph::Paste:
            p.fillRect(2, 2, 10, 12, QColor(128, 64, 0));
            p.fillRect(5, 1, 4, 3, QColor(192, 192, 192));
            p.fillRect(7, 6, 7, 8, Qt::white);
            p.drawRect(7, 6, 7, 8);
            break;
        case Glyph::AreaFill:
            p.drawRect(2, 2, 11, 10);
            // Leaves a one-pixel gap inside the frame: the frame's sides are at x 2 and 13, the
            // fill spans 4 to 11.
            p.fillRect(4, 4, 8, 7, Qt::black);
            break;
        case Glyph::AreaClear:
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawRect(2, 2, 11, 10);
            break;
        case Glyph::DotInsert:
            Grid(p, true);
            Sign(p, '+');
            break;
        case Glyph::DotDelete:
            Grid(p, true);
            Sign(p, '-');
            break;
        case Glyph::ColumnInsert:
        case Glyph::ColumnDelete:
        case Glyph::ColumnCopy:
            Grid(p, false);
            // Three pixels wide, centred on the middle grid line at x 7; the row glyphs do the
            // same around y 7.
            p.fillRect(6, 1, 3, 12, Qt::black);
            Sign(p, g == Glyph::ColumnInsert ? '+' : g == Glyph::ColumnDelete ? '-' : '=');
            break;
        case Glyph::RowInsert:
        case Glyph::RowDelete:
        case Glyph::RowCopy:
            Grid(p, false);
            p.fillRect(1, 6, 12, 3, Qt::black);
            Sign(p, g == Glyph::RowInsert ? '+' : g == Glyph::RowDelete ? '-' : '=');
            break;
        case Glyph::InvertAll:
            p.drawRect(1, 1, 13, 12);
            // Thirteen rows, y 1 to 13, match the outline, whose height of 12 also covers
            // thirteen.
            p.fillRect(1, 1, 7, 13, Qt::black);
            break;
        case Glyph::FlipVertical:
            p.drawLine(7, 1, 7, 13);
            p.drawLine(4, 4, 7, 1);
            p.drawLine(10, 4, 7, 1);
            p.drawLine(4, 10, 7, 13);
            p.drawLine(10, 10, 7, 13);
            break;
        case Glyph::FlipHorizontal:
            p.drawLine(1, 7, 13, 7);
            p.drawLine(4, 4, 1, 7);
            p.drawLine(4, 10, 1, 7);
            p.drawLine(10, 4, 13, 7);
            p.drawLine(10, 10, 13, 7);
            break;
        case Glyph::RotateRight:
        case Glyph::RotateLeft: {
            // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock. The
            // arc runs from 30 to 330 degrees, leaving a 60-degree gap on the right. Both
            // rotations share it and differ only in the corner mark below.
            p.drawArc(2, 2, 11, 11, 30 * 16, 300 * 16);
            int x = g == Glyph::RotateRight ? 12 : 2;
            p.drawLine(x, 2, x, 6);
            p.drawLine(g == Glyph::RotateRight ? 8 : 6, 6, x, 6);
            break;
        }
        case Glyph::ArrowUp:
            Arrow(p, 0, -1);
            break;
        case Glyph::ArrowDown:
            Arrow(p, 0, 1);
            break;
        case Glyph::ArrowLeft:
            Arrow(p, -1, 0);
            break;
        case Glyph::ArrowRight:
            Arrow(p, 1, 0);
            break;
        case Glyph::Printer:
            p.fillRect(4, 1, 8, 5, Qt::white);
            p.drawRect(4, 1, 8, 5);
            p.fillRect(1, 6, 14, 6, QColor(192, 192, 192));
            p.drawRect(1, 6, 14, 6);
            p.fillRect(4, 10, 8, 4, Qt::white);
            p.drawRect(4, 10, 8, 4);
            break;
        case Glyph::Question: {
            QFont f = p.font();
            // A size in pixels keeps the mark within the fixed image whatever the screen's
            // resolution; points would scale with it.
            f.setPixelSize(13);
            f.setBold(true);
            p.setFont(f);
            p.setPen(QColor(0, 0, 128));
            p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, "?");
            break;
        }
    }
}

}  // namespace

QPixmap ToolbarImage(CommandId id) {
    for (const ButtonGlyph& b : kGlyphs) {
        if (b.id == id) {
            QPixmap pm(kToolbarButtonWidth, kToolbarButtonHeight);
            // A new pixmap's contents are undefined, and the glyphs leave much of it untouched.
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            Draw(p, b.glyph);
            return pm;
        }
    }
    return {};
}

namespace {

// A 32 by 32 picture of a dot matrix holding a character-like shape; the
// document icon frames it as a sheet.
QPixmap IconPicture(bool sheet) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // The sheet is narrower, x 4 to 27 instead of 1 to 30. The outline below is one less in width
    // and height than this fill, so it lands on the fill's outermost pixels.
    p.fillRect(sheet ? 4 : 1, 1, sheet ? 24 : 30, 30, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(sheet ? 4 : 1, 1, sheet ? 23 : 29, 29);
    static constexpr const char* kShape[] = {
        "..#####..", "..#...#..", "#########", "..#...#..", "..#####..",
        "....#....", ".#######.", "....#....", "..#####..",
    };
    // Mask cell (x, y) becomes a square of `cell` pixels. On the sheet, column 8 starts at 7 + 8 *
    // 2 = 23 and ends at 24, inside the frame's right edge at 27. The loops below rely on the mask
    // being nine rows of nine characters.
    const int ox = sheet ? 7 : 4, oy = 4, cell = sheet ? 2 : 3;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            if (kShape[y][x] == '#') {
                p.fillRect(ox + x * cell, oy + y * cell, cell, cell,
                           sheet ? QColor(0, 0, 128) : QColor(128, 0, 0));
            }
        }
    }
    return pm;
}

}  // namespace

// The icon holds this one 32 by 32 pixmap; QIcon scales it down for smaller sizes but not up.
QIcon ApplicationIcon() {
    return QIcon(IconPicture(false));
}
QIcon DocumentIcon() {
    return QIcon(IconPicture(true));
}

}  // namespace editor
