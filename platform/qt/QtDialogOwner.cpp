/*
 * Supplies the default dialog owner: one shared, stateless object that parents each dialog to the
 * active window and runs it without using `end`.
 */
#include "platform/qt/QtDialogOwner.h"

#include <QApplication>
#include <QDialog>

namespace platform {
namespace {

class ActiveWindow final : public DialogOwner {
public:
    QWidget* ParentForNewDialog() override { return QApplication::activeWindow(); }
    int RunModal(QDialog& dialog, const std::function<void()>&) override { return dialog.exec(); }
};

}  // namespace

DialogOwner& ActiveWindowOwner() {
    static ActiveWindow owner;
    return owner;
}

}  // namespace platform
