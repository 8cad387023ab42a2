#include "platform/HelpViewer.h"

namespace platform {
namespace {

class NoHelpViewer final : public HelpViewer {
public:
    bool ShowIndex(const std::string&) override { return false; }
};

NoHelpViewer g_noHelp;
HelpViewer* g_help = &g_noHelp;

}  // namespace

HelpViewer& Help() {
    return *g_help;
}

HelpViewer* SetHelpViewer(HelpViewer* viewer) {
    HelpViewer* old = g_help;
    g_help = viewer ? viewer : &g_noHelp;
    return old == &g_noHelp ? nullptr : old;
}

}  // namespace platform
