// The window host: the plug-in is a windowing library inside whatever host
// loads it. It shows its windows through the host's QApplication when there
// is one; otherwise it makes its own, on the calling thread, the first time
// a window is needed, and keeps it until the library is unloaded. Without a
// display it makes none. Windows are made only on the thread that owns the
// application; anywhere else a window is "not creatable", never a crash.
#pragma once

#include "plugin/WindowAccess.h"

namespace lanvex::ui {

enum class WindowReadiness {
    Ready,        // windows can be made on the calling thread now
    NoDisplay,    // no application, and no display to make one on
    NoWidgets,    // the host's application cannot show widgets (it is not
                  // a QApplication, or it is closing down)
    OtherThread,  // the application belongs to another thread
};

// Makes sure windows can be made on the calling thread, making the
// plug-in's own application when there is none and a display can be
// reached. Any thread may call it; it never aborts the process.
WindowReadiness PrepareWindows();

// True while the application in use is the plug-in's own.
bool OwnsApplication();

// The Qt-free core's way to ask (plugin/WindowAccess.h).
class WindowHost final : public WindowAccess {
public:
    bool CanCreateWindows() override { return PrepareWindows() == WindowReadiness::Ready; }
};

// At unload: deletes the plug-in's own application, when it has one. See
// the definition for the cases in which it must be left alone.
void ReleaseWindows();

// Keeps Qt loaded for the rest of the process, whatever becomes of the
// plug-in. Qt does not unload cleanly: its libraries leave allocations and
// thread hooks behind, and an application the plug-in could not delete
// (made on a thread other than the one unloading) needs Qt beneath it.
void KeepQtLoaded();

}  // namespace lanvex::ui
