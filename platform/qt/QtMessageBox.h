// The real message box: a modal QMessageBox.
#pragma once

#include "platform/MessageBox.h"

namespace platform {

class QtMessageBox final : public MessageBox {
public:
    MsgAnswer Show(std::string_view caption, std::string_view text, MsgIcon icon,
                   MsgButtons buttons) override;
};

}  // namespace platform
