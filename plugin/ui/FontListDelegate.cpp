#include "plugin/ui/FontListDelegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionViewItem>

#include "plugin/pages/WinPage.h"
#include "plugin/ui/PageWidget.h"
#include "plugin/ui/ResourceImages.h"

namespace lanvex::ui {
namespace {

// The icon of each font kind, by kind.
constexpr const char* kKindIcons[] = {"QXPRN6", "QXPRN5", "QXPRN4"};

constexpr int kIconSize = 16;
// Where the text starts, from the left edge of the shrunk rectangle.
constexpr int kTextIndent = 20;

constexpr int kFontListIds[] = {kWinFont0, kWinBoldFont, kWinFont1, kWinFont2, kWinFont3};

// An item without a value (not an item of the list) reads as -1, as the
// value of a missing item does.
int32_t ItemValue(const QModelIndex& index) {
    const QVariant value = index.data(kItemValueRole);
    return value.isValid() ? value.toInt() : -1;
}

// The text an item shows is that of the item its value points to; every
// face stands at its own index, so that is normally the item itself.
QString ShownText(const QModelIndex& index, int32_t value) {
    const int row = static_cast<int>(static_cast<uint32_t>(value) & 0xFFFF);
    const QModelIndex source = index.siblingAtRow(row);
    return source.isValid() ? source.data(Qt::DisplayRole).toString() : QString();
}

int KindOf(int32_t value) {
    return static_cast<int>(static_cast<uint32_t>(value) >> 16);
}

}  // namespace

FontListDelegate::FontListDelegate(QObject* parent) : QAbstractItemDelegate(parent) {
    for (std::size_t kind = 0; kind < m_icons.size(); ++kind) {
        m_icons[kind] = ResourceImage(kKindIcons[kind], kIconSize);
    }
}

const QImage& FontListDelegate::KindIcon(int kind) const {
    static const QImage none;
    return kind >= 0 && kind < static_cast<int>(m_icons.size()) ? m_icons[kind] : none;
}

void FontListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const int32_t value = ItemValue(index);
    if (value == -1) {
        return;
    }
    // The list's own colours, the same whether or not the window is active:
    // the list background and its text, or the highlight.
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QPalette& palette = option.palette;
    const QColor fill =
        palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base);
    const QColor ink =
        palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);

    painter->save();
    painter->setBackgroundMode(Qt::TransparentMode);
    painter->fillRect(option.rect, fill);
    painter->setPen(ink);
    painter->setFont(option.font);
    QRect inner = option.rect.adjusted(1, 1, -1, -1);
    const QImage& icon = KindIcon(KindOf(value));
    if (!icon.isNull()) {
        painter->drawImage(QRect(inner.topLeft(), QSize(kIconSize, kIconSize)), icon);
    }
    inner.setLeft(inner.left() + kTextIndent);
    painter->drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      ShownText(index, value));
    painter->restore();
}

QSize FontListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const QString text = ShownText(index, ItemValue(index));
    const int width = 2 + kTextIndent + QFontMetrics(option.font).horizontalAdvance(text);
    return QSize(width, kOwnerDrawnItemHeight);
}

void InstallFontListPainting(PageWidget& page) {
    for (int id : kFontListIds) {
        page.SetItemDelegate(id, new FontListDelegate);
    }
}

}  // namespace lanvex::ui
