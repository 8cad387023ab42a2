// The real folder browser: the desktop's folder dialog, made and run as its
// owner says (QtDialogOwner.h); the desktop program's active window unless
// told.
#pragma once

#include "platform/FolderBrowser.h"
#include "platform/qt/QtDialogOwner.h"

namespace platform {

class QtFolderBrowser final : public FolderBrowser {
public:
    explicit QtFolderBrowser(DialogOwner& owner = ActiveWindowOwner()) : m_owner(owner) {}

    // A browser deleted while it runs counts as cancelled.
    std::optional<std::string> ChooseFolder(const std::string& title,
                                            const std::string& start) override;

private:
    DialogOwner& m_owner;
};

}  // namespace platform
