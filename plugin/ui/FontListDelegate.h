// The painting of the Windows-driver page's five font lists. Each item's
// value holds the kind of its face in the high 16 bits (0 vector, and the
// placeholder; 1 TrueType; 2 device) and the index of the item whose text it
// shows in the low 16 bits. An item is painted 18 pixels high, in the list's
// popup and in its selection field alike:
//   - nothing at all for an item whose value is -1;
//   - its rectangle filled with the highlight colour, and its text in the
//     highlighted-text colour, when it is selected; otherwise the list
//     background with the list text colour;
//   - inside the rectangle shrunk by one pixel on each side, the kind's
//     16-pixel icon at the top left and the text 20 pixels to the right of
//     that edge, aligned left and top and clipped to the rectangle.
#pragma once

#include <QAbstractItemDelegate>
#include <QImage>
#include <array>

namespace lanvex::ui {

class PageWidget;

class FontListDelegate final : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit FontListDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The icon of a font kind, 16 pixels square; a null image for a kind
    // that has none.
    const QImage& KindIcon(int kind) const;

private:
    std::array<QImage, 3> m_icons;  // by kind
};

// Gives the Windows-driver page's five font lists their painting.
void InstallFontListPainting(PageWidget& page);

}  // namespace lanvex::ui
