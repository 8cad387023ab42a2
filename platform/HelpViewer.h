// Showing the program's help file. Behaviour code asks through
// `platform::Help()`; the program installs the desktop's viewer at start-up
// and tests install platform::fakes::FakeHelpViewer.
#pragma once

#include <string>

namespace platform {

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Opens the help file at `path` (relative paths from the current folder)
    // at its index. False when it could not be shown.
    virtual bool ShowIndex(const std::string& path) = 0;
    // Opens it at the topic mapped to `context`. False when it could not be
    // shown.
    virtual bool ShowContext(const std::string& path, int context) = 0;
};

// The viewer in force. Until one is installed, a viewer that shows nothing
// and always fails.
HelpViewer& Help();

// Installs `viewer` (not owned; nullptr restores the failing one) and returns
// the one it replaces (nullptr for the failing one).
HelpViewer* SetHelpViewer(HelpViewer* viewer);

}  // namespace platform
