#include "plugin/ui/WindowMessageBox.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/QtMessageBox.h"
#include "plugin/ui/WindowHost.h"

namespace lanvex::ui {

platform::MsgAnswer WindowMessageBox::Show(std::string_view caption, std::string_view text,
                                           platform::MsgIcon icon, platform::MsgButtons buttons) {
    if (PrepareWindows() != WindowReadiness::Ready) {
        return platform::StandardErrorMessages().Show(caption, text, icon, buttons);
    }
    // Over the plug-in's dialog the box is the dialog's; otherwise it
    // belongs to the calling thread's active window, as the desktop's box
    // would, and is answered with its default should that window go.
    QMessageBox box(ModalRun::OwnerForNewWindow());
    const ModalRun run(box, [&box] {
        if (QPushButton* answer = box.defaultButton()) {
            answer->click();
        }
    });
    return platform::RunMessageBox(box, caption, text, icon, buttons);
}

}  // namespace lanvex::ui
