// The window host: the plug-in is a windowing library inside whatever host
// loads it. It shows its windows through the host's QApplication when there
// is one; otherwise it makes its own, on the calling thread, the first time
// a window is needed, and keeps it until the library is unloaded. Without a
// display it makes none. Windows are made only on the thread that owns the
// application; anywhere else a window is "not creatable", never a crash.
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/qt/QtDialogOwner.h"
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

// One modal window of the plug-in for as long as it runs on this thread.
//
// Only the plug-in frees its windows, and a host may free any window it can
// reach: it may delete the window beneath a plug-in's window (one closed
// with Qt::WA_DeleteOnClose, say), or every top-level window it finds. So
// each window of the plug-in is made on the heap with no parent, that no
// deletion of another window takes it along and no host deletes it twice,
// and its maker watches it with a QPointer: a window deleted under its loop
// ends the loop, and its maker takes that as a Cancel (a box: its default
// answer) and touches it no more. Each window is transient for the one it
// runs over, which Qt centres it on: the innermost of the plug-in's windows
// now running, or else the host's active window. When that window is
// destroyed, every window of the plug-in still running over it ends,
// innermost first, through its `end`: the dialog as a Cancel, a box as if
// answered with its default, a chooser as cancelled. The ends are queued, so
// they run in the window's own event loop, never inside the host's
// destructor.
class ModalRun {
public:
    // `window` has been made with no parent and is about to run; `end` ends
    // it.
    ModalRun(QWidget& window, std::function<void()> end);
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

private:
    void OwnerGone();

    QPointer<QWidget> m_window;
    std::function<void()> m_end;
    ModalRun* m_outer;  // the run this one runs over, or null
    QMetaObject::Connection m_watch;
};

// The owner of the dialogs that the platform's Qt facilities make for the
// plug-in (its boxes, the file chooser, the folder browser): made with no
// parent and run under a ModalRun.
platform::DialogOwner& PluginDialogs();

// At unload: deletes the plug-in's own application, when it has one. See
// the definition for the cases in which it must be left alone.
void ReleaseWindows();

// Keeps Qt loaded for the rest of the process, whatever becomes of the
// plug-in. Qt does not unload cleanly: its libraries leave allocations and
// thread hooks behind, and an application the plug-in could not delete
// (made on a thread other than the one unloading) needs Qt beneath it.
void KeepQtLoaded();

}  // namespace lanvex::ui
