// Whether the plug-in can show a window on the calling thread. The plug-in
// lives inside a host that may have no display, or that calls it from a
// thread other than the one its windows belong to; there a dialog cannot be
// created, and the procedure says so instead of showing it. The library's
// shell installs the window host at load; until then, and in tests of the
// core, no window can be made.
#pragma once

namespace lanvex {

class WindowAccess {
public:
    virtual ~WindowAccess() = default;
    // True when a window can be made on the calling thread now. May make the
    // plug-in's own application the first time; never aborts the host.
    virtual bool CanCreateWindows() = 0;
};

// The window access in force. Until one is installed, one that always
// answers false.
WindowAccess& Windows();

// Installs `access` (not owned; nullptr restores the one without windows)
// and returns the one it replaces (nullptr for that one).
WindowAccess* SetWindowAccess(WindowAccess* access);

}  // namespace lanvex
