// The real help viewer: hands the help file to the desktop's handler for
// its type.
#pragma once

#include "platform/HelpViewer.h"

namespace platform {

class QtHelpViewer final : public HelpViewer {
public:
    bool ShowIndex(const std::string& path) override;
};

}  // namespace platform
