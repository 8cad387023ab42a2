// The widgets behind the control kinds of a template whose behaviour the
// stock Qt widgets do not have. PageWidget makes them; a page reaches them
// only through PageControls.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>

class QToolButton;

namespace lanvex::ui {

// A titled frame drawn as the desktop draws a group box: an etched line
// round the whole of its rectangle, whose top line runs through the middle
// of the caption. The controls it surrounds are its siblings, so the frame
// keeps to its own rectangle rather than to a layout.
class TitledFrame final : public QGroupBox {
    Q_OBJECT
public:
    TitledFrame(const QString& title, QWidget* parent);
    // The area inside the etched line, in the frame's own coordinates:
    // what the frame surrounds has to keep within it.
    QRect Interior() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Check boxes, radio buttons and labels whose caption may be wider than the
// room their page can give them: a caption that does not fit is drawn
// shortened with an ellipsis, never cut through a character. The text the
// control holds stays whole.
class CaptionCheckBox final : public QCheckBox {
    Q_OBJECT
public:
    CaptionCheckBox(const QString& text, QWidget* parent);
    // The width at which the caption shows whole: the indicator, the space
    // after it, the text and what the style keeps beside them.
    int CaptionExtent() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CaptionLabel final : public QLabel {
    Q_OBJECT
public:
    CaptionLabel(const QString& text, QWidget* parent);
    int CaptionExtent() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// That width for a check box, radio button or label made by a page; 0 for
// any other widget.
int CaptionExtent(const QWidget* widget);

// An edit. With digits only, it refuses typed characters other than 0 to 9;
// what is pasted or dropped, and what the program writes, is not checked,
// so a page's read still has to validate the text.
class ControlEdit final : public QLineEdit {
    Q_OBJECT
public:
    ControlEdit(bool digitsOnly, QWidget* parent);
    bool DigitsOnly() const { return m_digitsOnly; }
    // The width at which a text `textWidth` pixels wide shows whole, the
    // cursor after it included, without scrolling.
    int WidthToShow(int textWidth) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool m_digitsOnly;
};

// A radio button that a click ticks but never unticks. Its page unticks the
// rest of the group after a click; the program may set any state. Its
// caption is shortened as a CaptionCheckBox's is.
class GroupRadioButton final : public QRadioButton {
    Q_OBJECT
public:
    GroupRadioButton(const QString& text, QWidget* parent);
    int CaptionExtent() const;

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;
};

// A drop-down list without free text. An owner-drawn one has its items and
// its selection field painted by its item delegate.
//
// Qt makes the dropped list a window of its own that is the list's child.
// A host that deletes every top-level window it finds would free that
// window twice, once with the dialog it belongs to and once from the host's
// own list. So the dropped list is a window only while it is shown; the
// rest of the time it is a hidden child widget of the list.
class DropDownList final : public QComboBox {
    Q_OBJECT
public:
    DropDownList(bool ownerDrawn, QWidget* parent);
    ~DropDownList() override;
    bool OwnerDrawn() const { return m_ownerDrawn; }
    // An owner-drawn list's selection field is as high as its items.
    QSize sizeHint() const override;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TuckPopup();

    bool m_ownerDrawn;
    QPointer<QWidget> m_popup;     // the dropped list's frame, once Qt has made it
    Qt::WindowFlags m_popupFlags;  // its flags as a window
    bool m_tucked = false;         // it is a hidden child widget now, else a window of its own
};

// Up and down arrows beside a buddy edit. An arrow steps the number in the
// buddy by one within the range and writes it back as a plain number; the
// arrow towards `high` is "up". The position follows every number the buddy
// shows, whoever writes it, so a buddy whose text is not a number ("18x")
// steps from the last number it showed (18), not from 0.
class UpDownArrows final : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent);

    void Attach(QLineEdit* buddy);
    QLineEdit* Buddy() const { return m_buddy; }
    void SetRange(int low, int high);
    int Low() const { return m_low; }
    int High() const { return m_high; }
    void Step(bool up);

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Follow(const QString& text);

    QLineEdit* m_buddy = nullptr;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_low = 0;
    int m_high = 0;
    int m_position = 0;
};

}  // namespace lanvex::ui
