/*
 * Feeds the current display variables' platform candidates and Qt's platform plug-ins into one
 * fresh query.
 */
#include "plugin/ui/DisplayProbe.h"

#include "platform/qt/QtPlatformPlugins.h"

namespace lanvex::ui {

ReachableDisplay ReachablePlatform() {
    return platform::ReachablePlatform(
        platform::PlatformCandidates(platform::CurrentDisplayVariables()),
        platform::QtPlatformPlugins());
}

}  // namespace lanvex::ui
