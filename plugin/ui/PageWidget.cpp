#include "plugin/ui/PageWidget.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>

#include "plugin/pages/HelpTables.h"
#include "plugin/ui/ControlWidgets.h"
#include "plugin/ui/ResourceImages.h"
#include "plugin/ui/TemplateLayout.h"
#include "plugin/ui/UiText.h"

namespace lanvex::ui {
namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// Edits left whose pages have not yet been told, oldest first, across every
// page of the thread that runs the windows.
struct PendingLeave {
    QPointer<PageWidget> page;
    int id;
    std::uint64_t serial;
};
std::deque<PendingLeave> g_pendingLeaves;
std::uint64_t g_leaveSerial = 0;

// Tells the pages of the edits left up to `serial`, in the order they were
// left. Each notice is taken off before it is told: a check's box runs a
// loop in which the rest may be told, or its page go.
void TellLeaves(std::uint64_t serial) {
    while (!g_pendingLeaves.empty() && g_pendingLeaves.front().serial <= serial) {
        const PendingLeave leave = g_pendingLeaves.front();
        g_pendingLeaves.pop_front();
        if (leave.page) {
            leave.page->TellLeft(leave.id);
        }
    }
}

bool IsButton(ControlKind kind) {
    return kind == ControlKind::CheckBox || kind == ControlKind::RadioButton ||
           kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton;
}

bool HasMnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] != QLatin1Char('&')) {
                return true;
            }
            ++i;
        }
    }
    return false;
}

// Frames, labels and images: they show, but take no input of their own.
bool IsStatic(ControlKind kind) {
    return kind == ControlKind::GroupFrame || kind == ControlKind::EtchedFrame ||
           kind == ControlKind::Label || kind == ControlKind::Icon || kind == ControlKind::Bitmap;
}

bool TakesTabFocus(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool InTable(HelpIdTable table, int id) {
    return std::any_of(table.begin(), table.end(),
                       [id](const HelpIdPair& row) { return row.controlId == id; });
}

int WidestOf(const QFontMetrics& metrics, QStringView characters) {
    int widest = 0;
    for (QChar c : characters) {
        widest = std::max(widest, metrics.horizontalAdvance(c));
    }
    return widest;
}

// The widest character an edit can be given as one byte: printable ASCII
// and the half-width katakana.
int WidestSingleByte(const QFontMetrics& metrics) {
    int widest = 0;
    for (char16_t c = 0x20; c <= 0x7E; ++c) {
        widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
    }
    for (char16_t c = 0xFF61; c <= 0xFF9F; ++c) {
        widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
    }
    return widest;
}

}  // namespace

PageWidget::PageWidget(const PageTemplate& page, QWidget* parent)
    : QWidget(parent), m_units(TemplateFont()) {
    setFont(TemplateFont());
    resize(m_units.Size(page.width, page.height));
    Build(page);
}

PageWidget::~PageWidget() {
    // The children outlive this object's own members; nothing they do while
    // they are taken down may reach the page any more.
    for (const Entry& e : m_entries) {
        e.widget->removeEventFilter(this);
        QObject::disconnect(e.widget, nullptr, this, nullptr);
    }
}

void PageWidget::Build(const PageTemplate& page) {
    int group = -1;
    for (const ControlTemplate& c : page.controls) {
        const QRect rect = m_units.Rect(c.x, c.y, c.w, c.h);
        QWidget* w = Make(c, rect);
        if (c.style & kDisabled) {
            w->setEnabled(false);
        }
        if (c.style & kHidden) {
            w->setVisible(false);
        }
        // As on the desktop, a click on a frame or a label reaches the
        // control beneath it: a frame that a template lists after the
        // controls it surrounds lies above them, and would take their clicks.
        if (IsStatic(c.kind)) {
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        if (c.kind == ControlKind::RadioButton && (group < 0 || (c.style & kGroupStart))) {
            group = static_cast<int>(m_entries.size());
        }
        m_entries.push_back(
            {c.id, c.kind, c.style, w, c.kind == ControlKind::RadioButton ? group : -1});
        if (c.id >= 0) {
            m_byId.emplace(c.id, m_entries.size() - 1);
        }
    }
    AttachUpDowns(page);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Wire(i);
    }
    Arrange();
}

QWidget* PageWidget::Make(const ControlTemplate& c, const QRect& rect) {
    const QString text = FromUtf8(c.text);
    QWidget* w = nullptr;
    QRect place = rect;
    switch (c.kind) {
        case ControlKind::GroupFrame:
            w = new TitledFrame(text, this);
            break;
        case ControlKind::EtchedFrame: {
            auto* f = new QFrame(this);
            f->setFrameStyle(QFrame::Box | QFrame::Sunken);
            w = f;
            break;
        }
        case ControlKind::Label: {
            auto* l = new CaptionLabel(text, this);
            l->setTextFormat(Qt::PlainText);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w = l;
            break;
        }
        case ControlKind::CheckBox:
            w = new CaptionCheckBox(text, this);
            break;
        case ControlKind::RadioButton:
            w = new GroupRadioButton(text, this);
            break;
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton: {
            auto* b = new QPushButton(text, this);
            b->setDefault(c.kind == ControlKind::DefaultPushButton);
            w = b;
            break;
        }
        case ControlKind::Edit:
            w = new ControlEdit((c.style & kDigitsOnly) != 0, this);
            break;
        case ControlKind::DropDownList: {
            auto* l = new DropDownList((c.style & kOwnerDrawn) != 0, this);
            // The template's height is that of the dropped list; the closed
            // list is as high as its field, and the popup shows the rows
            // that fit in the rest.
            place.setHeight(l->sizeHint().height());
            const int row =
                l->OwnerDrawn() ? kOwnerDrawnItemHeight : QFontMetrics(font()).height() + 2;
            l->setMaxVisibleItems(std::max(1, (rect.height() - place.height()) / row));
            w = l;
            break;
        }
        case ControlKind::Icon:
        case ControlKind::Bitmap: {
            auto* l = new QLabel(this);
            const QImage image = ResourceImage(c.text ? c.text : "");
            if (!image.isNull()) {
                l->setPixmap(QPixmap::fromImage(image));
                place.setSize(image.size());
            }
            w = l;
            break;
        }
        case ControlKind::UpDown:
            w = new UpDownArrows(this);  // placed with its buddy
            break;
    }
    w->setGeometry(place);
    return w;
}

void PageWidget::AttachUpDowns(const PageTemplate& page) {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].kind != ControlKind::UpDown) {
            continue;
        }
        const ControlTemplate& c = page.controls[i];
        auto* arrows = static_cast<UpDownArrows*>(m_entries[i].widget);
        arrows->SetRange(c.low, c.high);
        const Entry* buddy = Find(c.buddy);
        if (buddy == nullptr || buddy->kind != ControlKind::Edit) {
            continue;
        }
        // Right-aligned on the buddy, which gives up the arrows' width.
        auto* edit = static_cast<QLineEdit*>(buddy->widget);
        const QRect r = edit->geometry();
        const int width = std::min(style()->pixelMetric(QStyle::PM_ScrollBarExtent), r.width());
        edit->setGeometry(r.x(), r.y(), r.width() - width, r.height());
        arrows->setGeometry(r.x() + r.width() - width, r.y(), width, r.height());
        arrows->Attach(edit);
    }
}

// The room an edit wants: for one with arrows the widest number of their
// range, for one told what it holds that many characters and half of one
// more, so that a lone character does not sit against the edit's border.
int PageWidget::EditWant(std::size_t index, const UpDownArrows* arrows) const {
    const auto* edit = static_cast<const ControlEdit*>(m_entries[index].widget);
    const QFontMetrics metrics(edit->font());
    const int widest = WidestSingleByte(metrics);
    const int hold = m_entries[index].hold;
    int text = hold > 0 ? hold * widest + widest / 2 : 0;
    if (arrows != nullptr) {
        const int low = std::min(arrows->Low(), arrows->High());
        const int high = std::max(arrows->Low(), arrows->High());
        const qsizetype digits =
            std::max(QString::number(std::abs(static_cast<long long>(low))).size(),
                     QString::number(std::abs(static_cast<long long>(high))).size());
        const int number = static_cast<int>(digits) * WidestOf(metrics, u"0123456789") +
                           (low < 0 ? metrics.horizontalAdvance(QLatin1Char('-')) : 0);
        text = std::max(text, number);
    }
    if (text == 0) {
        return 0;
    }
    return edit->WidthToShow(text) + (arrows != nullptr ? arrows->width() : 0);
}

void PageWidget::Arrange() {
    std::map<const QWidget*, UpDownArrows*> arrowsOf;
    for (const Entry& e : m_entries) {
        if (e.kind == ControlKind::UpDown) {
            auto* arrows = static_cast<UpDownArrows*>(e.widget);
            if (arrows->Buddy() != nullptr) {
                arrowsOf[arrows->Buddy()] = arrows;
            }
        }
    }
    std::vector<LayoutItem> items;
    std::vector<std::size_t> entries;
    std::vector<UpDownArrows*> arrows;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        QWidget* w = m_entries[i].widget;
        LayoutItem item{LayoutItem::Role::Fixed, w->geometry(), {}, 0};
        UpDownArrows* attached = nullptr;
        switch (m_entries[i].kind) {
            case ControlKind::GroupFrame:
                item.role = LayoutItem::Role::Frame;
                item.interior = static_cast<TitledFrame*>(w)->Interior().translated(w->pos());
                break;
            case ControlKind::EtchedFrame:
                item.role = LayoutItem::Role::Frame;
                item.interior = static_cast<QFrame*>(w)->contentsRect().translated(w->pos());
                break;
            case ControlKind::Label:
            case ControlKind::CheckBox:
            case ControlKind::RadioButton:
                item.role = LayoutItem::Role::Caption;
                item.want = CaptionExtent(w);
                break;
            case ControlKind::Edit: {
                const auto it = arrowsOf.find(w);
                attached = it == arrowsOf.end() ? nullptr : it->second;
                if (attached != nullptr) {
                    item.rect = item.rect.united(attached->geometry());
                }
                item.role = LayoutItem::Role::Edit;
                item.want = EditWant(i, attached);
                break;
            }
            case ControlKind::UpDown:
                if (static_cast<UpDownArrows*>(w)->Buddy() != nullptr) {
                    continue;  // goes with its edit
                }
                break;
            default:
                break;
        }
        items.push_back(item);
        entries.push_back(i);
        arrows.push_back(attached);
    }
    // A caption keeps an average character clear of the control after it,
    // or at least a third of one; a frame's line keeps a pixel clear.
    const LayoutSpacing spacing{m_units.BaseWidth(), m_units.BaseWidth() / 3, 1};
    const std::vector<QRect> fitted = FitControls(items, rect(), spacing);
    for (std::size_t k = 0; k < items.size(); ++k) {
        const QRect& r = fitted[k];
        QWidget* w = m_entries[entries[k]].widget;
        if (arrows[k] != nullptr) {
            const int width = arrows[k]->width();
            w->setGeometry(r.x(), r.y(), r.width() - width, r.height());
            arrows[k]->setGeometry(r.right() + 1 - width, r.y(), width, r.height());
        } else if (items[k].role == LayoutItem::Role::Caption ||
                   items[k].role == LayoutItem::Role::Edit) {
            w->setGeometry(r);
        }
    }
}

void PageWidget::HoldText(int id, int characters) {
    const auto it = m_byId.find(id);
    if (it == m_byId.end() || m_entries[it->second].kind != ControlKind::Edit) {
        return;
    }
    m_entries[it->second].hold = std::max(0, characters);
    Arrange();
}

void PageWidget::Wire(std::size_t index) {
    const Entry& e = m_entries[index];
    QWidget* w = e.widget;
    w->installEventFilter(this);
    const int id = e.id;
    if (IsButton(e.kind)) {
        auto* b = static_cast<QAbstractButton*>(w);
        connect(b, &QAbstractButton::clicked, this, [this, index, id] {
            if (m_entries[index].kind == ControlKind::RadioButton) {
                ClickInGroup(index);
            }
            Notify(id, Notification::Clicked);
        });
    } else if (e.kind == ControlKind::Edit) {
        connect(static_cast<QLineEdit*>(w), &QLineEdit::textChanged, this,
                [this, id] { Notify(id, Notification::Changed); });
    } else if (e.kind == ControlKind::DropDownList) {
        auto* l = static_cast<QComboBox*>(w);
        connect(l, &QComboBox::currentIndexChanged, this, [this, id] {
            if (m_quietLists == 0) {
                Notify(id, Notification::SelChange);
            }
        });
        connect(l, &QComboBox::activated, this, [this, id] { Notify(id, Notification::SelEndOk); });
    } else if (e.kind == ControlKind::Label && HasMnemonic(static_cast<QLabel*>(w)->text())) {
        // A label shows and registers its mnemonic only with a buddy; the
        // control that receives the focus is chosen when the key is pressed.
        for (std::size_t j = index + 1; j < m_entries.size(); ++j) {
            if (TakesTabFocus(m_entries[j].widget)) {
                static_cast<QLabel*>(w)->setBuddy(m_entries[j].widget);
                break;
            }
        }
    }
}

void PageWidget::Notify(int id, Notification what) {
    // What the user does next comes after the edit they left has been
    // checked, as it would had the check run inside the move: Register
    // reads what the check put back.
    // The check's box may outlive this page, as any box may.
    if (what == Notification::Clicked || what == Notification::SelChange ||
        what == Notification::SelEndOk) {
        const QPointer<PageWidget> self(this);
        TellLeaves(g_leaveSerial);
        if (!self) {
            return;
        }
    }
    if (id >= 0 && m_notify) {
        m_notify(id, what);
    }
}

void PageWidget::TellLeft(int id) {
    Notify(id, Notification::KillFocus);
}

const PageWidget::Entry* PageWidget::Find(int id) const {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : &m_entries[it->second];
}

std::size_t PageWidget::IndexOf(const QObject* widget) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].widget == widget) {
            return i;
        }
    }
    return kNone;
}

QWidget* PageWidget::Control(int id) const {
    const Entry* e = Find(id);
    return e ? e->widget : nullptr;
}

// The next control after `index` in tab order that can take the focus now,
// going round to the first.
QWidget* PageWidget::FocusableAfter(std::size_t index) const {
    const std::size_t n = m_entries.size();
    for (std::size_t k = 1; k < n; ++k) {
        QWidget* w = m_entries[(index + k) % n].widget;
        if (TakesTabFocus(w) && w->isEnabled() && w->isVisibleTo(this)) {
            return w;
        }
    }
    return nullptr;
}

void PageWidget::ClickInGroup(std::size_t index) {
    const int group = m_entries[index].group;
    for (std::size_t j = 0; j < m_entries.size(); ++j) {
        if (j != index && m_entries[j].kind == ControlKind::RadioButton &&
            m_entries[j].group == group) {
            static_cast<QAbstractButton*>(m_entries[j].widget)->setChecked(false);
        }
    }
}

// The arrow keys move through a radio group and tick the button they reach,
// as a click would.
bool PageWidget::MoveInGroup(std::size_t index, bool forward) {
    std::vector<std::size_t> members;
    for (std::size_t j = 0; j < m_entries.size(); ++j) {
        const Entry& e = m_entries[j];
        if (e.kind == ControlKind::RadioButton && e.group == m_entries[index].group &&
            (j == index || (e.widget->isEnabled() && e.widget->isVisibleTo(this)))) {
            members.push_back(j);
        }
    }
    if (members.size() < 2) {
        return false;
    }
    const auto at = std::find(members.begin(), members.end(), index) - members.begin();
    const std::size_t n = members.size();
    const std::size_t to = members[(at + (forward ? 1 : n - 1)) % n];
    auto* b = static_cast<QAbstractButton*>(m_entries[to].widget);
    b->setFocus(Qt::TabFocusReason);
    b->click();
    return true;
}

bool PageWidget::HandleHelp(std::size_t index, QEvent* event) {
    const int id = m_entries[index].id;
    switch (event->type()) {
        case QEvent::QueryWhatsThis:
            // What's-this mode shows whether a control has help.
            event->setAccepted(InTable(m_help, id));
            return true;
        case QEvent::WhatsThis:
            ShowControlHelp(m_help, id);
            event->accept();
            return true;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) {
                return false;
            }
            // F1 belongs to the control; no shortcut elsewhere may take it.
            if (event->type() == QEvent::KeyPress) {
                ShowControlHelp(m_help, id);
            }
            event->accept();
            return true;
        }
        default:
            return false;
    }
}

bool PageWidget::eventFilter(QObject* watched, QEvent* event) {
    const std::size_t index = IndexOf(watched);
    if (index == kNone) {
        return QWidget::eventFilter(watched, event);
    }
    if (HandleHelp(index, event)) {
        return true;
    }
    const Entry& e = m_entries[index];
    switch (event->type()) {
        case QEvent::FocusOut:
            // The edit is left when the focus goes to another control. A
            // popup of the edit's own (its context menu) leaves the focus
            // where it was, and so does a window that takes the activation
            // (a box, another program): the focus comes back to the edit with
            // it. The page hears of the move once it is over, not inside it:
            // a check may show a box, whose loop lets a host take every
            // window down, and the move would then go on among freed widgets.
            // A notice for a page that has gone is dropped; one the user's
            // next action told already is not told again.
            if (const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                e.kind == ControlKind::Edit && reason != Qt::PopupFocusReason &&
                reason != Qt::ActiveWindowFocusReason) {
                const std::uint64_t serial = ++g_leaveSerial;
                g_pendingLeaves.push_back({this, e.id, serial});
                QMetaObject::invokeMethod(
                    this, [serial] { TellLeaves(serial); }, Qt::QueuedConnection);
            }
            break;
        case QEvent::Shortcut:
            if (e.kind == ControlKind::Label || e.kind == ControlKind::GroupFrame) {
                if (QWidget* next = FocusableAfter(index)) {
                    next->setFocus(Qt::ShortcutFocusReason);
                }
                return true;
            }
            break;
        case QEvent::KeyPress:
            if (e.kind == ControlKind::RadioButton) {
                switch (static_cast<QKeyEvent*>(event)->key()) {
                    case Qt::Key_Up:
                    case Qt::Key_Left:
                        return MoveInGroup(index, false);
                    case Qt::Key_Down:
                    case Qt::Key_Right:
                        return MoveInGroup(index, true);
                    default:
                        break;
                }
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void PageWidget::SetItemDelegate(int id, QAbstractItemDelegate* delegate) {
    DropDownList* list = ListOf(id);
    if (list == nullptr || !list->OwnerDrawn() || delegate == nullptr) {
        return;
    }
    delegate->setParent(list);
    list->setItemDelegate(delegate);
    list->update();
}

// The text a control shows; nothing for a kind that has none of its own.
std::optional<QString> PageWidget::ShownText(const Entry& e) const {
    switch (e.kind) {
        case ControlKind::Edit:
            return static_cast<QLineEdit*>(e.widget)->text();
        case ControlKind::Label:
            return static_cast<QLabel*>(e.widget)->text();
        case ControlKind::GroupFrame:
            return static_cast<QGroupBox*>(e.widget)->title();
        default:
            if (IsButton(e.kind)) {
                return static_cast<QAbstractButton*>(e.widget)->text();
            }
            return std::nullopt;
    }
}

// What the page last set, while the control still shows it.
const PageWidget::Filled* PageWidget::Unchanged(const Entry& e, const QString& shown) const {
    auto it = m_filled.find(e.id);
    return it != m_filled.end() && it->second.shown == shown ? &it->second : nullptr;
}

std::string PageWidget::Text(int id) const {
    const Entry* e = Find(id);
    if (e == nullptr) {
        return {};
    }
    if (e->kind == ControlKind::DropDownList) {
        const int selected = static_cast<QComboBox*>(e->widget)->currentIndex();
        return selected >= 0 ? ItemText(id, selected) : std::string();
    }
    const std::optional<QString> shown = ShownText(*e);
    if (!shown) {
        return {};
    }
    if (const Filled* filled = Unchanged(*e, *shown)) {
        return filled->bytes;
    }
    return ToCp932(*shown);
}

bool PageWidget::TextHeld(int id) const {
    const Entry* e = Find(id);
    if (e == nullptr || e->kind == ControlKind::DropDownList) {
        return true;  // a list's items keep their bytes
    }
    const std::optional<QString> shown = ShownText(*e);
    return !shown || Unchanged(*e, *shown) || ToCp932Exactly(*shown).has_value();
}

void PageWidget::SetText(int id, std::string_view text) {
    const Entry* e = Find(id);
    if (e == nullptr) {
        return;
    }
    const QString t = FromCp932(text);
    const bool hasText = ShownText(*e).has_value();
    if (hasText) {
        // Already while the widget tells of its new text.
        m_filled[id] = Filled{std::string(text), t};
    }
    switch (e->kind) {
        case ControlKind::Edit:
            static_cast<QLineEdit*>(e->widget)->setText(t);
            break;
        case ControlKind::Label:
            static_cast<QLabel*>(e->widget)->setText(t);
            break;
        case ControlKind::GroupFrame:
            static_cast<QGroupBox*>(e->widget)->setTitle(t);
            break;
        default:
            if (IsButton(e->kind)) {
                static_cast<QAbstractButton*>(e->widget)->setText(t);
            }
            break;
    }
    // Remembered as the widget shows it, which is what Text compares with.
    if (hasText) {
        m_filled[id].shown = *ShownText(*e);
    }
}

bool PageWidget::Checked(int id) const {
    const Entry* e = Find(id);
    return e && (e->kind == ControlKind::CheckBox || e->kind == ControlKind::RadioButton) &&
           static_cast<QAbstractButton*>(e->widget)->isChecked();
}

void PageWidget::SetChecked(int id, bool checked) {
    const Entry* e = Find(id);
    if (e && (e->kind == ControlKind::CheckBox || e->kind == ControlKind::RadioButton)) {
        static_cast<QAbstractButton*>(e->widget)->setChecked(checked);
    }
}

bool PageWidget::Enabled(int id) const {
    const Entry* e = Find(id);
    return e && e->widget->isEnabledTo(this);
}

void PageWidget::Enable(int id, bool enabled) {
    if (const Entry* e = Find(id)) {
        e->widget->setEnabled(enabled);
    }
}

void PageWidget::Show(int id, bool shown) {
    if (const Entry* e = Find(id)) {
        e->widget->setVisible(shown);
    }
}

void PageWidget::Focus(int id) {
    const Entry* e = Find(id);
    if (e == nullptr) {
        return;
    }
    // A control of a hidden page keeps the focus for when the page is
    // shown, as the dialog shows a failing page after focusing its control.
    e->widget->setFocus(Qt::OtherFocusReason);
}

namespace {

bool InList(const QComboBox* list, int index) {
    return index >= 0 && index < list->count();
}

}  // namespace

DropDownList* PageWidget::ListOf(int id) const {
    const Entry* e = Find(id);
    return e && e->kind == ControlKind::DropDownList ? static_cast<DropDownList*>(e->widget)
                                                     : nullptr;
}

void PageWidget::ClearItems(int id) {
    if (DropDownList* list = ListOf(id)) {
        ++m_quietLists;
        list->clear();
        --m_quietLists;
    }
}

int PageWidget::AddItem(int id, std::string_view text) {
    DropDownList* list = ListOf(id);
    if (list == nullptr) {
        return -1;
    }
    int at = list->count();
    if (Find(id)->style & kSorted) {
        // After every item whose bytes do not sort after the new one.
        int low = 0;
        int high = list->count();
        while (low < high) {
            const int mid = (low + high) / 2;
            const QByteArray b = list->itemData(mid, kItemBytesRole).toByteArray();
            if (text.compare(std::string_view(b.constData(), static_cast<std::size_t>(b.size()))) <
                0) {
                high = mid;
            } else {
                low = mid + 1;
            }
        }
        at = low;
    }
    ++m_quietLists;
    const int selected = list->currentIndex();
    list->insertItem(at, FromCp932(text));
    list->setItemData(at, QByteArray(text.data(), static_cast<qsizetype>(text.size())),
                      kItemBytesRole);
    list->setItemData(at, 0, kItemValueRole);
    // Qt selects the first item put into an empty list; a page's list has
    // no selection until the page makes one.
    if (selected < 0) {
        list->setCurrentIndex(-1);
    }
    --m_quietLists;
    return at;
}

int PageWidget::ItemCount(int id) const {
    const DropDownList* list = ListOf(id);
    return list ? list->count() : 0;
}

std::string PageWidget::ItemText(int id, int index) const {
    const DropDownList* list = ListOf(id);
    if (list == nullptr || !InList(list, index)) {
        return {};
    }
    return list->itemData(index, kItemBytesRole).toByteArray().toStdString();
}

int32_t PageWidget::ItemData(int id, int index) const {
    const DropDownList* list = ListOf(id);
    if (list == nullptr || !InList(list, index)) {
        return -1;
    }
    return list->itemData(index, kItemValueRole).toInt();
}

void PageWidget::SetItemData(int id, int index, int32_t value) {
    DropDownList* list = ListOf(id);
    if (list && InList(list, index)) {
        list->setItemData(index, static_cast<int>(value), kItemValueRole);
    }
}

int PageWidget::Selection(int id) const {
    const DropDownList* list = ListOf(id);
    return list ? list->currentIndex() : -1;
}

void PageWidget::Select(int id, int index) {
    if (DropDownList* list = ListOf(id)) {
        ++m_quietLists;
        list->setCurrentIndex(InList(list, index) ? index : -1);
        --m_quietLists;
    }
}

void PageWidget::SetRange(int id, int low, int high) {
    const Entry* e = Find(id);
    if (e && e->kind == ControlKind::UpDown) {
        static_cast<UpDownArrows*>(e->widget)->SetRange(low, high);
        // A wider range may want a wider buddy.
        Arrange();
    }
}

}  // namespace lanvex::ui
