// The real message box: a modal QMessageBox.
#pragma once

#include "platform/MessageBox.h"

class QMessageBox;

namespace platform {

class QtMessageBox final : public MessageBox {
public:
    MsgAnswer Show(std::string_view caption, std::string_view text, MsgIcon icon,
                   MsgButtons buttons) override;
};

// Gives `box` the caption, text, icon and buttons, runs it modally and
// returns the answer. OK and Yes are its default buttons. For a caller that
// makes the box itself, with an owner of its own choosing.
MsgAnswer RunMessageBox(QMessageBox& box, std::string_view caption, std::string_view text,
                        MsgIcon icon, MsgButtons buttons);

}  // namespace platform
