// The plug-in's message box: a modal box wherever the window host can show
// one, made and watched as ModalRun describes, over the plug-in's dialog
// while that runs and otherwise over the calling thread's active window;
// the standard-error box where no window can be shown (no display, or a
// thread that does not own the application).
#pragma once

#include "platform/MessageBox.h"
#include "platform/qt/QtMessageBox.h"

namespace lanvex::ui {

class WindowMessageBox final : public platform::MessageBox {
public:
    WindowMessageBox();

    platform::MsgAnswer Show(std::string_view caption, std::string_view text,
                             platform::MsgIcon icon, platform::MsgButtons buttons) override;

private:
    platform::QtMessageBox m_box;
};

}  // namespace lanvex::ui
