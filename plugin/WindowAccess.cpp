/*
 * Keeps one shared slot for the window access, with a built-in refusing object as its fallback.
 */
#include "plugin/WindowAccess.h"

#include "platform/FacilitySlot.h"

namespace lanvex {
namespace {

class NoWindows final : public WindowAccess {
public:
    bool CanCreateWindows() override { return false; }
};

NoWindows g_noWindows;
// Initialized at compile time, so an access installed during static initialization is not
// overwritten later.
constinit platform::FacilitySlot<WindowAccess> g_windows{g_noWindows};

}  // namespace

WindowAccess& Windows() {
    return g_windows.Get();
}

WindowAccess* SetWindowAccess(WindowAccess* access) {
    return g_windows.Set(access);
}

}  // namespace lanvex
