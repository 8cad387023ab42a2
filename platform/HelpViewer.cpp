/*
 * Keeps the help viewer in force in a slot whose fallback ignores path and context and returns
 * false, so callers must handle failure from the start.
 */
#include "platform/HelpViewer.h"

#include "platform/FacilitySlot.h"

namespace platform {
namespace {

class NoHelpViewer final : public HelpViewer {
public:
    bool ShowIndex(const std::string&) override { return false; }
    bool ShowContext(const std::string&, int) override { return false; }
};

NoHelpViewer g_noHelp;
constinit FacilitySlot<HelpViewer> g_help{g_noHelp};

}  // namespace

HelpViewer& Help() {
    return g_help.Get();
}

HelpViewer* SetHelpViewer(HelpViewer* viewer) {
    return g_help.Set(viewer);
}

}  // namespace platform
