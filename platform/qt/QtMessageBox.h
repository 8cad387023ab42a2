// The real message box: a modal QMessageBox, made and run as its owner says
// (QtDialogOwner.h); the desktop program's active window unless told.
#pragma once

#include "platform/MessageBox.h"
#include "platform/qt/QtDialogOwner.h"

namespace platform {

class QtMessageBox final : public MessageBox {
public:
    explicit QtMessageBox(DialogOwner& owner = ActiveWindowOwner()) : m_owner(owner) {}

    // OK and Yes are the default buttons. A box deleted while it runs
    // counts as answered with its default.
    MsgAnswer Show(std::string_view caption, std::string_view text, MsgIcon icon,
                   MsgButtons buttons) override;

private:
    DialogOwner& m_owner;
};

}  // namespace platform
