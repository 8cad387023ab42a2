#include "plugin/ui/ControlWidgets.h"

#include "plugin/ui/PageWidget.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <algorithm>

namespace lanvex::ui {
namespace {

bool AllDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// A whole decimal number, with an optional minus sign; false for anything
// else, empty text included.
bool ParseNumber(const QString& text, int& value) {
    const QString t = text.trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    const QString digits = negative ? t.mid(1) : t;
    if (digits.isEmpty() || digits.size() > 9 || !AllDigits(digits)) {
        return false;
    }
    value = negative ? -digits.toInt() : digits.toInt();
    return true;
}

// An owner-drawn list's rows until its page installs its own painting.
class OwnerDrawnRows final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kOwnerDrawnItemHeight);
    }
};

}  // namespace

ControlEdit::ControlEdit(bool digitsOnly, QWidget* parent)
    : QLineEdit(parent), m_digitsOnly(digitsOnly) {}

void ControlEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool typed =
        !text.isEmpty() && text.at(0).isPrint() &&
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    if (m_digitsOnly && typed && !AllDigits(text)) {
        QApplication::beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ControlEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Characters composed by an input method are typed too.
    if (m_digitsOnly && !AllDigits(event->commitString())) {
        QString digits;
        for (QChar c : event->commitString()) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                digits += c;
            }
        }
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(digits, event->replacementStart(), event->replacementLength());
        QApplication::beep();
        QLineEdit::inputMethodEvent(&filtered);
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

GroupRadioButton::GroupRadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent) {
    // Qt's own exclusivity would forbid a page to untick every button of a
    // group; the page keeps its groups itself.
    setAutoExclusive(false);
}

void GroupRadioButton::nextCheckState() {
    setChecked(true);
}

DropDownList::DropDownList(bool ownerDrawn, QWidget* parent)
    : QComboBox(parent), m_ownerDrawn(ownerDrawn) {
    setEditable(false);
    if (ownerDrawn) {
        setItemDelegate(new OwnerDrawnRows(this));
    }
}

QSize DropDownList::sizeHint() const {
    QSize hint = QComboBox::sizeHint();
    if (m_ownerDrawn) {
        QStyleOptionComboBox box;
        initStyleOption(&box);
        hint.setHeight(style()
                           ->sizeFromContents(QStyle::CT_ComboBox, &box,
                                              QSize(hint.width(), kOwnerDrawnItemHeight), this)
                           .height());
    }
    return hint;
}

void DropDownList::paintEvent(QPaintEvent* event) {
    if (!m_ownerDrawn) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox box;
    initStyleOption(&box);
    box.currentText.clear();
    box.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, box);
    const int row = currentIndex();
    if (row < 0) {
        return;
    }
    // The selection field is one more item for the delegate to paint; it
    // tells the field from the popup's rows by the widget, which is this
    // list rather than the popup's view.
    QStyleOptionViewItem item;
    item.initFrom(this);
    item.rect =
        style()->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, this);
    item.widget = this;
    item.features = QStyleOptionViewItem::HasDisplay;
    item.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    if (hasFocus()) {
        item.state |= QStyle::State_Selected | QStyle::State_HasFocus;
    }
    itemDelegate()->paint(&painter, item, model()->index(row, modelColumn(), rootModelIndex()));
}

UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(true); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(false); });
}

void UpDownArrows::Attach(QLineEdit* buddy) {
    if (m_buddy != nullptr) {
        disconnect(m_buddy, nullptr, this, nullptr);
    }
    m_buddy = buddy;
    if (buddy == nullptr) {
        return;
    }
    Follow(buddy->text());
    connect(buddy, &QLineEdit::textChanged, this, &UpDownArrows::Follow);
}

void UpDownArrows::Follow(const QString& text) {
    int position = 0;
    if (ParseNumber(text, position)) {
        m_position = std::clamp(position, std::min(m_low, m_high), std::max(m_low, m_high));
    }
}

void UpDownArrows::SetRange(int low, int high) {
    m_low = low;
    m_high = high;
    m_position = std::clamp(m_position, std::min(low, high), std::max(low, high));
}

void UpDownArrows::Step(bool up) {
    if (m_buddy == nullptr) {
        return;
    }
    int position = m_position;
    ParseNumber(m_buddy->text(), position);
    const int towardsHigh = m_high >= m_low ? 1 : -1;
    position += up ? towardsHigh : -towardsHigh;
    m_position = std::clamp(position, std::min(m_low, m_high), std::max(m_low, m_high));
    m_buddy->setText(QString::number(m_position));
}

void UpDownArrows::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

}  // namespace lanvex::ui
