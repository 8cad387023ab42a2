// Input to a page as the window system delivers it, for the pages' widget
// tests: a click lands on whatever control lies at that point of the
// window (a frame or label above it included), keys go to the control that
// has the focus.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace lanvex_test {

// A click at `at` in `control`'s coordinates, through its window.
inline void ClickAt(QWidget* control, QPoint at) {
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, at));
}

// A click in the middle of `control`.
inline void Click(QWidget* control) {
    ClickAt(control, control->rect().center());
}

// A click on a check box's or radio button's mark, which is inside its
// hit area however long its text.
inline void ClickMark(QWidget* button) {
    ClickAt(button, QPoint(6, button->height() / 2));
}

// A key pressed and released in the window of `anyControl`.
inline void Press(QWidget* anyControl, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(anyControl->window()->windowHandle(), key, mods);
}

// Text typed into the control that has the focus, as one key per
// character would type it (any script: what an input method commits).
inline void TypeText(const QString& text) {
    for (QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
}

}  // namespace lanvex_test
