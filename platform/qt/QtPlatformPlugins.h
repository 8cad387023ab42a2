// Qt's platform plug-ins as Qt itself would find and load them. Qt looks
// for a platform's plug-in first in the folder QT_QPA_PLATFORM_PLUGIN_PATH
// names, and when none there loads, in "platforms" under each folder of
// QT_PLUGIN_PATH and then in its own plug-in folder, where the first file
// whose meta data claims the platform is the one it loads (the meta data is
// read from the file). A platform counts only when that file loads: a
// plug-in whose libraries are missing (a partial install) makes Qt pass
// over its platform.
//
// A plug-in is loaded as Qt loads it, lazily, and once loaded stays loaded,
// as Qt keeps it: the platform it serves is the one chosen, and Qt's own
// load of it then costs nothing more.
#pragma once

#include <string>

#include "platform/DisplayPlatform.h"

namespace platform {

class QtPlatformPlugins final : public PlatformPlugins {
public:
    bool Installed(const std::string& name) const override;
};

}  // namespace platform
