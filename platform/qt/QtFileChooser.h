// The real file dialogs.
#pragma once

#include "platform/FileChooser.h"

namespace platform {

class QtFileChooser final : public FileChooser {
public:
    std::optional<std::string> ChooseOpenPath(const std::string& title,
                                              const std::string& filter) override;
    std::optional<std::string> ChooseSavePath(const std::string& title, const std::string& filter,
                                              const std::string& current) override;
    std::optional<std::string> ChooseFile(const FileRequest& request) override;
};

}  // namespace platform
