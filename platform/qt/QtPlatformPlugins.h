// Qt's platform plug-ins as Qt itself would find them: in the folder
// QT_QPA_PLATFORM_PLUGIN_PATH names, in "platforms" under each folder of
// QT_PLUGIN_PATH, and in Qt's own plug-in folder. A plug-in counts by the
// names its meta data gives, read from the file without loading it.
#pragma once

#include <string>

#include "platform/DisplayPlatform.h"

namespace platform {

class QtPlatformPlugins final : public PlatformPlugins {
public:
    bool Installed(const std::string& name) const override;
};

}  // namespace platform
