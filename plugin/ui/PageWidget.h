// A page (or a dialog's own controls) built from its template: one widget
// per control, placed at the pixels its dialog units give in the template
// font, created in tab order. It implements PageControls over those widgets
// by control id, so that the Qt-free page behaviour fills and reads it, and
// it tells its page what the user did through a notification callback.
//
// Kinds of control and their widgets:
//   GroupFrame   TitledFrame, a QGroupBox (the controls are its siblings)
//   EtchedFrame  QFrame
//   Label        CaptionLabel, a QLabel
//   CheckBox     CaptionCheckBox, a QCheckBox
//   RadioButton  GroupRadioButton; kGroupStart starts a group; a click ticks
//                the button and unticks the rest of its group, the arrow
//                keys move through the group; SetChecked sets any state
//   PushButton,  QPushButton
//   DefaultPushButton
//   Edit         ControlEdit (kDigitsOnly refuses typed non-digits)
//   DropDownList DropDownList; items carry a 32-bit value (kItemValueRole);
//                kSorted keeps them in the order of their CP932 bytes
//   Icon, Bitmap QLabel showing the image of the resource the text names,
//                at the image's own size (icons 32 pixels)
//   UpDown       UpDownArrows, right-aligned on its buddy edit, which gives
//                up their width
// The widgets take more room than the desktop's controls for which the
// templates are drawn: once built, a caption that its rectangle cannot hold
// takes free space beside it, and an edit with arrows grows to show the
// widest number of their range (TemplateLayout.h).
// A mnemonic (&X) of a label or frame moves the focus to the next control in
// tab order that can take it, as on the desktop; one of a button clicks it.
//
// Texts cross PageControls as code page 932; a text read from a widget
// comes whole, and the caller bounds it. A control keeps the bytes the page
// set and the text it showed for them: while it shows that text, Text gives
// those bytes back, so a field the user left alone returns as it came, also
// when its bytes are no code page 932 text (shown as U+FFFD) or one of the
// characters that code page 932 codes twice.
#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "plugin/pages/PageControls.h"
#include "plugin/pages/PageProtocol.h"
#include "plugin/pages/PageTemplate.h"
#include "plugin/ui/DialogUnits.h"

class QAbstractItemDelegate;

namespace lanvex::ui {

class DropDownList;
class UpDownArrows;

// Height in pixels of each item, and of the selection field, of an
// owner-drawn list.
inline constexpr int kOwnerDrawnItemHeight = 18;

// Item data roles of a list's items: the item's 32-bit value (an int), and
// its text as code page 932 bytes (a QByteArray), kept as it was added.
inline constexpr int kItemValueRole = Qt::UserRole;
inline constexpr int kItemBytesRole = Qt::UserRole + 1;

class PageWidget : public QWidget, public PageControls {
    Q_OBJECT
public:
    // What a control tells its page: Clicked (button, check box, radio
    // button), SelEndOk (the user accepted a list item), SelChange (the user
    // changed a list's selection; not for changes the program makes),
    // KillFocus (an edit lost the keyboard focus; told once the move is
    // over, from the event loop), Changed (an edit's text
    // changed, by the user, the program or an up-down control).
    using NotifyFn = std::function<void(int id, Notification what)>;

    explicit PageWidget(const PageTemplate& page, QWidget* parent = nullptr);
    ~PageWidget() override;

    void SetNotify(NotifyFn notify) { m_notify = std::move(notify); }
    // Tells the page that the user left its edit `id` (KillFocus).
    void TellLeft(int id);

    // The help table of the page or dialog: F1 on one of its controls, or a
    // click on it in what's-this mode (the title bar's help button), opens
    // the control's help through ShowControlHelp. A control without a row
    // gets none.
    void SetHelpTable(HelpIdTable table) { m_help = table; }

    // Installs the painting of an owner-drawn list `id`: `delegate` paints
    // every item of the popup and the selection field (where its option's
    // widget is the list itself, not the popup's view), and should size its
    // items kOwnerDrawnItemHeight high. The list takes ownership. Ignored
    // for a control that is not an owner-drawn list.
    void SetItemDelegate(int id, QAbstractItemDelegate* delegate);

    // Makes edit `id` wide enough, where the free space beside it allows, to
    // show `characters` of the widest single-byte character of the font.
    void HoldText(int id, int characters);

    // The widget of control `id`; nullptr when the page has none.
    QWidget* Control(int id) const;
    const DialogUnits& Units() const { return m_units; }

    // PageControls.
    std::string Text(int id) const override;
    void SetText(int id, std::string_view text) override;
    bool TextHeld(int id) const override;
    bool Checked(int id) const override;
    void SetChecked(int id, bool checked) override;
    bool Enabled(int id) const override;
    void Enable(int id, bool enabled) override;
    void Show(int id, bool shown) override;
    void Focus(int id) override;
    void ClearItems(int id) override;
    int AddItem(int id, std::string_view text) override;
    int ItemCount(int id) const override;
    std::string ItemText(int id, int index) const override;
    int32_t ItemData(int id, int index) const override;
    void SetItemData(int id, int index, int32_t value) override;
    int Selection(int id) const override;
    void Select(int id, int index) override;
    void SetRange(int id, int low, int high) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        int id;
        ControlKind kind;
        uint32_t style;
        QWidget* widget;
        int group;     // radio buttons: the index of their group's first entry
        int hold = 0;  // edits: the characters they must show whole
    };

    void Build(const PageTemplate& page);
    QWidget* Make(const ControlTemplate& c, const QRect& rect);
    void AttachUpDowns(const PageTemplate& page);
    void Arrange();
    int EditWant(std::size_t index, const UpDownArrows* arrows) const;
    void Wire(std::size_t index);
    void Notify(int id, Notification what);

    // What SetText put into a control with a text: its bytes, and the text
    // its widget showed for them.
    struct Filled {
        std::string bytes;
        QString shown;
    };

    const Entry* Find(int id) const;
    std::optional<QString> ShownText(const Entry& e) const;
    const Filled* Unchanged(const Entry& e, const QString& shown) const;
    DropDownList* ListOf(int id) const;
    std::size_t IndexOf(const QObject* widget) const;
    QWidget* FocusableAfter(std::size_t index) const;
    void ClickInGroup(std::size_t index);
    bool MoveInGroup(std::size_t index, bool forward);
    bool HandleHelp(std::size_t index, QEvent* event);

    DialogUnits m_units;
    std::vector<Entry> m_entries;  // in tab order
    std::map<int, std::size_t> m_byId;
    std::map<int, Filled> m_filled;
    NotifyFn m_notify;
    HelpIdTable m_help;
    int m_quietLists = 0;  // > 0 while the program changes a list
};

}  // namespace lanvex::ui
