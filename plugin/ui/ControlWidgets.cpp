#include "plugin/ui/ControlWidgets.h"

#include "plugin/ui/PageWidget.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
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

// The etched line of a frame: a shadow line with a light line inside it.
constexpr int kEtchWidth = 2;

// Pixels of a caption as `widget` lays it out, the mnemonic's ampersand
// left out; the style's own measure, as the widget's size hint takes it.
int CaptionWidth(const QWidget* widget, const QString& text) {
    return widget->style()
        ->itemTextRect(widget->fontMetrics(), QRect(), Qt::TextShowMnemonic, true, text)
        .width();
}

// `text` shortened with an ellipsis to `width` pixels at most, its mnemonic
// kept.
QString Shortened(const QFontMetrics& metrics, const QString& text, int width) {
    return metrics.elidedText(text, Qt::ElideRight, std::max(0, width), Qt::TextShowMnemonic);
}

// What a check box or radio button of this size keeps beside its caption
// (indicator and spacing), and its caption: the width it wants.
int ButtonCaptionExtent(const QWidget* button, const QStyleOptionButton& option,
                        QStyle::SubElement contents) {
    const QRect room = button->style()->subElementRect(contents, &option, button);
    return button->width() - room.width() + CaptionWidth(button, option.text);
}

// Paints a check box or radio button whose caption is too wide for its
// contents with the caption shortened; false, having painted nothing, when
// the caption fits and the button's own painting serves.
bool PaintShortenedButton(QWidget* button, QStyleOptionButton option, QStyle::SubElement contents,
                          QStyle::ControlElement control) {
    const QRect room = button->style()->subElementRect(contents, &option, button);
    if (CaptionWidth(button, option.text) <= room.width()) {
        return false;
    }
    option.text = Shortened(button->fontMetrics(), option.text, room.width());
    QStylePainter painter(button);
    painter.drawControl(control, option);
    return true;
}

int MnemonicFlags(const QWidget* widget) {
    QStyleOption option;
    option.initFrom(widget);
    return widget->style()->styleHint(QStyle::SH_UnderlineShortcut, &option, widget)
               ? Qt::TextShowMnemonic
               : Qt::TextHideMnemonic;
}

}  // namespace

TitledFrame::TitledFrame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

QRect TitledFrame::Interior() const {
    const int top = QFontMetrics(font()).height() / 2;
    return rect().adjusted(kEtchWidth, top + kEtchWidth, -kEtchWidth, -kEtchWidth);
}

void TitledFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int top = metrics.height() / 2;
    const int w = width() - kEtchWidth;
    const int h = height() - top - kEtchWidth;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(0, top, w, h);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(1, top + 1, w, h);
    if (title().isEmpty()) {
        return;
    }
    // The caption sits on the top line one character in, on a strip of the
    // dialog's background that breaks the line.
    const int indent = metrics.averageCharWidth();
    const int pad = std::max(1, indent / 3);
    const QString caption = Shortened(metrics, title(), width() - 2 * (indent + pad));
    const QRect text(indent + pad, 0, CaptionWidth(this, caption), metrics.height());
    painter.fillRect(text.adjusted(-pad, 0, pad, 0), palette().brush(backgroundRole()));
    style()->drawItemText(&painter, text, Qt::AlignLeft | Qt::AlignVCenter | MnemonicFlags(this),
                          palette(), isEnabled(), caption, QPalette::WindowText);
}

CaptionCheckBox::CaptionCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

int CaptionCheckBox::CaptionExtent() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return ButtonCaptionExtent(this, option, QStyle::SE_CheckBoxContents);
}

void CaptionCheckBox::paintEvent(QPaintEvent* event) {
    QStyleOptionButton option;
    initStyleOption(&option);
    if (!PaintShortenedButton(this, option, QStyle::SE_CheckBoxContents, QStyle::CE_CheckBox)) {
        QCheckBox::paintEvent(event);
    }
}

CaptionLabel::CaptionLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

int CaptionLabel::CaptionExtent() const {
    return sizeHint().width();
}

void CaptionLabel::paintEvent(QPaintEvent* event) {
    if (sizeHint().width() <= width()) {
        QLabel::paintEvent(event);
        return;
    }
    // A label shows its mnemonic only when it has a buddy to give the focus.
    const int mnemonic = buddy() ? MnemonicFlags(this) : 0;
    const QRect area = contentsRect();
    const QString caption = buddy()
                                ? Shortened(fontMetrics(), text(), area.width())
                                : fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    QPainter painter(this);
    style()->drawItemText(&painter, area, static_cast<int>(alignment()) | mnemonic, palette(),
                          isEnabled(), caption, foregroundRole());
}

int CaptionExtent(const QWidget* widget) {
    if (auto* box = qobject_cast<const CaptionCheckBox*>(widget)) {
        return box->CaptionExtent();
    }
    if (auto* radio = qobject_cast<const GroupRadioButton*>(widget)) {
        return radio->CaptionExtent();
    }
    if (auto* label = qobject_cast<const CaptionLabel*>(widget)) {
        return label->CaptionExtent();
    }
    return 0;
}

ControlEdit::ControlEdit(bool digitsOnly, QWidget* parent)
    : QLineEdit(parent), m_digitsOnly(digitsOnly) {}

int ControlEdit::WidthToShow(int textWidth) const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    // The edit keeps two pixels clear on each side of its text, and scrolls
    // unless one pixel and the cursor fit after the text.
    const int cursor = style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, this);
    return width() - contents.width() + margins.left() + margins.right() + 2 * 2 + textWidth + 1 +
           std::max(1, cursor);
}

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

int GroupRadioButton::CaptionExtent() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return ButtonCaptionExtent(this, option, QStyle::SE_RadioButtonContents);
}

void GroupRadioButton::paintEvent(QPaintEvent* event) {
    QStyleOptionButton option;
    initStyleOption(&option);
    if (!PaintShortenedButton(this, option, QStyle::SE_RadioButtonContents,
                              QStyle::CE_RadioButton)) {
        QRadioButton::paintEvent(event);
    }
}

DropDownList::DropDownList(bool ownerDrawn, QWidget* parent)
    : QComboBox(parent), m_ownerDrawn(ownerDrawn) {
    setEditable(false);
    if (ownerDrawn) {
        setItemDelegate(new OwnerDrawnRows(this));
    }
    view();  // which makes the dropped list
    TuckPopup();
}

DropDownList::~DropDownList() {
    // A dropped list that is shown is a window of no one's: whoever took
    // every window down may delete it yet, and a deletion posted now is
    // dropped with it then.
    if (m_popup && !m_tucked) {
        m_popup->removeEventFilter(this);
        m_popup->hide();
        m_popup->deleteLater();
    }
}

// The dropped list's frame is a window that Qt makes as this list's child.
// A host may delete every top-level window it finds, and a window that is
// also a child of the dialog would be freed twice, once with the dialog. So
// the frame is a hidden child widget while it is not shown, and a window of
// no one's while it is: each is freed once, whatever the order.
void DropDownList::TuckPopup() {
    if (m_popup.isNull()) {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow()) {
                m_popup = child;
                m_popupFlags = child->windowFlags();
                child->installEventFilter(this);
                break;
            }
        }
    }
    if (m_popup && !m_tucked && !m_popup->isVisible()) {
        m_popup->setParent(this, Qt::Widget);
        m_popup->hide();
        m_tucked = true;
    }
}

void DropDownList::showPopup() {
    if (m_popup && m_tucked) {
        // Away from the list, it keeps the list's look.
        m_popup->setParent(nullptr, m_popupFlags);
        m_popup->setFont(font());
        m_popup->setPalette(palette());
        m_tucked = false;
    }
    QComboBox::showPopup();
    if (m_popup.isNull()) {
        TuckPopup();  // only learns of it: it is shown now
    }
}

bool DropDownList::eventFilter(QObject* watched, QEvent* event) {
    // However the dropped list closes (a choice, a click elsewhere, its
    // window going), it is tucked away from the event loop once its hiding
    // is done, never at once: a list closed as its dialog is deleted would
    // come back as a child of that dialog, which is freed with it, while a
    // host that deletes every window still holds it as a window of its own.
    if (watched == m_popup && event->type() == QEvent::Hide && !m_tucked) {
        QMetaObject::invokeMethod(this, &DropDownList::TuckPopup, Qt::QueuedConnection);
    }
    return QComboBox::eventFilter(watched, event);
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
