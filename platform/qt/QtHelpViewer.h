// The real help viewer: hands the help file to the desktop's handler for
// its type.
#pragma once

#include "platform/HelpViewer.h"

namespace platform {

class QtHelpViewer final : public HelpViewer {
public:
    bool ShowIndex(const std::string& path) override;
    // The desktop's handlers take a file, not a topic: the file opens at
    // its start whatever the context.
    bool ShowContext(const std::string& path, int context) override;
};

}  // namespace platform
