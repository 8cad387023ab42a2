// The real folder browser: the desktop's folder dialog.
#pragma once

#include "platform/FolderBrowser.h"

namespace platform {

class QtFolderBrowser final : public FolderBrowser {
public:
    std::optional<std::string> ChooseFolder(const std::string& title,
                                            const std::string& start) override;
};

}  // namespace platform
