/*
 * Shows a message in a QMessageBox and maps the button pressed to a MsgAnswer. Show builds the
 * box, runs it through the owner, then reads the result with AnswerOf, or takes DefaultAnswer if
 * the box was deleted meanwhile. DefaultAnswer and the default buttons set in Show must agree, or
 * a deleted box would answer differently from one ended by its owner.
 */
#include "platform/qt/QtMessageBox.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace platform {
namespace {

QString FromUtf8(std::string_view text) {
    // The view need not end in a null character, so its length goes along.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon IconOf(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Exclamation:
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

MsgAnswer DefaultAnswer(MsgButtons buttons) {
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
}

// Only an exact match counts as Yes; for YesNo any other result is No, and for YesNoCancel what is
// neither Yes nor No is Cancel.
MsgAnswer AnswerOf(int pressed, MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::YesNoCancel:
            return pressed == QMessageBox::Yes  ? MsgAnswer::Yes
                   : pressed == QMessageBox::No ? MsgAnswer::No
                                                : MsgAnswer::Cancel;
        case MsgButtons::YesNo:
            return pressed == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
        case MsgButtons::Ok:
            break;
    }
    return MsgAnswer::Ok;
}

}  // namespace

MsgAnswer QtMessageBox::Show(std::string_view caption, std::string_view text, MsgIcon icon,
                             MsgButtons buttons) {
    const QPointer<QMessageBox> box = new QMessageBox(m_owner.ParentForNewDialog());
    box->setWindowTitle(FromUtf8(caption));
    box->setText(FromUtf8(text));
    box->setIcon(IconOf(icon));
    switch (buttons) {
        case MsgButtons::YesNoCancel:
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box->setDefaultButton(QMessageBox::Yes);
            break;
        case MsgButtons::YesNo:
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box->setDefaultButton(QMessageBox::Yes);
            break;
        case MsgButtons::Ok:
            box->setStandardButtons(QMessageBox::Ok);
            box->setDefaultButton(QMessageBox::Ok);
            break;
    }
    const int pressed = m_owner.RunModal(*box, [box] {
        // Clicking ends exec() with that button's value, so the answer takes the usual way through
        // AnswerOf.
        if (box && box->defaultButton()) {
            box->defaultButton()->click();
        }
    });
    if (box.isNull()) {
        return DefaultAnswer(buttons);
    }
    delete box.data();
    return AnswerOf(pressed, buttons);
}

}  // namespace platform
