// The plug-in's message box: a modal box wherever the window host can show
// one, owned by the plug-in's dialog while that runs and otherwise by the
// calling thread's active window (see ModalRun); the standard-error box
// where no window can be shown (no display, or a thread that does not own
// the application).
#pragma once

#include "platform/MessageBox.h"

namespace lanvex::ui {

class WindowMessageBox final : public platform::MessageBox {
public:
    platform::MsgAnswer Show(std::string_view caption, std::string_view text,
                             platform::MsgIcon icon, platform::MsgButtons buttons) override;
};

}  // namespace lanvex::ui
