// The real message box: the kinds of box behaviour code asks for reach Qt's
// box as their icon, buttons and default button, with the caption and text
// as given, and the button the user presses comes back as the answer.
#include "platform/qt/QtMessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace platform;

struct Shown {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Shows a box through the real one, notes how it looks, and presses
// `press` (or closes the box from its title bar for NoButton).
MsgAnswer ShowAndPress(MsgIcon icon, MsgButtons buttons, QMessageBox::StandardButton press,
                       Shown& shown) {
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.icon = box->icon();
        shown.buttons = box->standardButtons();
        shown.defaultButton = box->standardButton(box->defaultButton());
        if (press == QMessageBox::NoButton) {
            box->close();
        } else {
            box->button(press)->click();
        }
    });
    return QtMessageBox().Show("Tevix", "データの誤りです。", icon, buttons);
}

TEST(QtMessageBox, EachKindShowsItsIconAndButtonsAndAnswersWithTheOnePressed) {
    using B = QMessageBox;
    struct Case {
        const char* name;
        MsgIcon icon;
        MsgButtons buttons;
        B::Icon qtIcon;
        B::StandardButtons qtButtons;
        B::StandardButton defaultButton;
        B::StandardButton press;
        MsgAnswer answer;
    };
    const Case cases[] = {
        // The editor's messages: the exclamation mark with OK.
        {"exclamation", MsgIcon::Exclamation, MsgButtons::Ok, B::Warning, B::Ok, B::NoButton, B::Ok,
         MsgAnswer::Ok},
        {"exclamation closed", MsgIcon::Exclamation, MsgButtons::Ok, B::Warning, B::Ok, B::NoButton,
         B::NoButton, MsgAnswer::Ok},
        // Its one question: the question mark with Yes and No.
        {"question yes", MsgIcon::Question, MsgButtons::YesNo, B::Question, B::Yes | B::No, B::Yes,
         B::Yes, MsgAnswer::Yes},
        {"question no", MsgIcon::Question, MsgButtons::YesNo, B::Question, B::Yes | B::No, B::Yes,
         B::No, MsgAnswer::No},
        // The save-changes question adds Cancel, which closing the box means.
        {"save no", MsgIcon::Exclamation, MsgButtons::YesNoCancel, B::Warning,
         B::Yes | B::No | B::Cancel, B::Yes, B::No, MsgAnswer::No},
        {"save closed", MsgIcon::Exclamation, MsgButtons::YesNoCancel, B::Warning,
         B::Yes | B::No | B::Cancel, B::Yes, B::NoButton, MsgAnswer::Cancel},
        {"plain", MsgIcon::None, MsgButtons::Ok, B::NoIcon, B::Ok, B::NoButton, B::Ok,
         MsgAnswer::Ok},
        {"information", MsgIcon::Information, MsgButtons::Ok, B::Information, B::Ok, B::NoButton,
         B::Ok, MsgAnswer::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shown shown;
        EXPECT_EQ(ShowAndPress(c.icon, c.buttons, c.press, shown), c.answer);
        EXPECT_EQ(shown.title.toStdString(), "Tevix");
        EXPECT_EQ(shown.text.toStdString(), "データの誤りです。");
        EXPECT_EQ(shown.icon, c.qtIcon);
        EXPECT_EQ(shown.buttons, c.qtButtons);
        if (c.defaultButton != B::NoButton) {
            EXPECT_EQ(shown.defaultButton, c.defaultButton);
        }
    }
}

}  // namespace
