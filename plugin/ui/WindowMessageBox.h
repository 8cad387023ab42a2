// The plug-in's message box: a modal box, owned by the calling thread's
// active window, wherever the window host can show one; the standard-error
// box where it cannot (no display, or a thread that does not own the
// application).
#pragma once

#include "platform/MessageBox.h"

namespace lanvex::ui {

class WindowMessageBox final : public platform::MessageBox {
public:
    platform::MsgAnswer Show(std::string_view caption, std::string_view text,
                             platform::MsgIcon icon, platform::MsgButtons buttons) override;
};

}  // namespace lanvex::ui
