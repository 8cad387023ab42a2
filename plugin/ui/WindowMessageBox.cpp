#include "plugin/ui/WindowMessageBox.h"

#include "platform/qt/QtMessageBox.h"
#include "plugin/ui/WindowHost.h"

namespace lanvex::ui {

platform::MsgAnswer WindowMessageBox::Show(std::string_view caption, std::string_view text,
                                           platform::MsgIcon icon, platform::MsgButtons buttons) {
    if (PrepareWindows() != WindowReadiness::Ready) {
        return platform::StandardErrorMessages().Show(caption, text, icon, buttons);
    }
    // The desktop's box takes the active window of the application as its
    // owner; here that is the calling thread's, as it owns the application.
    platform::QtMessageBox box;
    return box.Show(caption, text, icon, buttons);
}

}  // namespace lanvex::ui
