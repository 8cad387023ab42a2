// The real file dialogs, made and run as their owner says (QtDialogOwner.h);
// the desktop program's active window unless told.
#pragma once

#include "platform/FileChooser.h"
#include "platform/qt/QtDialogOwner.h"

class QFileDialog;

namespace platform {

class QtFileChooser final : public FileChooser {
public:
    explicit QtFileChooser(DialogOwner& owner = ActiveWindowOwner()) : m_owner(owner) {}

    // A dialog deleted while it runs counts as cancelled.
    std::optional<std::string> ChooseOpenPath(const std::string& title,
                                              const std::string& filter) override;
    std::optional<std::string> ChooseSavePath(const std::string& title, const std::string& filter,
                                              const std::string& current) override;
    std::optional<std::string> ChooseFile(const FileRequest& request) override;

private:
    DialogOwner& m_owner;
};

// Runs `dialog`, made on the heap with `owner`'s parent, through `owner`: the
// path chosen, or nothing when it was cancelled or deleted under its loop.
// Deletes what is left of it. The folder browser runs its dialog so too.
std::optional<std::string> RunFileDialog(DialogOwner& owner, QFileDialog* dialog);

}  // namespace platform
