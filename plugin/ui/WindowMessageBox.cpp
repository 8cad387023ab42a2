#include "plugin/ui/WindowMessageBox.h"

#include "plugin/ui/WindowHost.h"

namespace lanvex::ui {

WindowMessageBox::WindowMessageBox() : m_box(PluginDialogs()) {}

platform::MsgAnswer WindowMessageBox::Show(std::string_view caption, std::string_view text,
                                           platform::MsgIcon icon, platform::MsgButtons buttons) {
    if (PrepareWindows() != WindowReadiness::Ready) {
        return platform::StandardErrorMessages().Show(caption, text, icon, buttons);
    }
    // Should the window beneath it go, or the box itself, it counts as
    // answered with its default.
    return m_box.Show(caption, text, icon, buttons);
}

}  // namespace lanvex::ui
