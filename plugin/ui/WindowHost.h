// The window host: the plug-in is a windowing library inside whatever host
// loads it. It shows its windows through the host's QApplication when there
// is one; otherwise it makes its own, on the calling thread, the first time
// a window is needed, and keeps it until the library is unloaded. Without a
// display it makes none. Windows are made only on the thread that owns the
// application; anywhere else a window is "not creatable", never a crash.
#pragma once

#include <QMetaObject>
#include <functional>

#include "plugin/WindowAccess.h"

class QWidget;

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
// Only the plug-in frees its windows. So none of them is ever a child of a
// host window, which the host may delete while the window runs (a window
// closed with Qt::WA_DeleteOnClose, say) and take the plug-in's window with
// it. A window made while another of the plug-in's runs is that one's child:
// both live in the plug-in's own frames. The outermost has no parent: it is
// transient for the host's active window, which Qt centres it on, and when
// that window is destroyed every window of the plug-in still running over
// it ends, innermost first, through its `end`: the dialog as a Cancel, a
// box as if answered with its default. The ends are queued, so they run in
// the window's own event loop, never inside the host's destructor.
class ModalRun {
public:
    // `window` has been made with OwnerForNewWindow() as its parent and is
    // about to run; `end` ends it.
    ModalRun(QWidget& window, std::function<void()> end);
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

    // The parent for a window the plug-in is about to make on this thread:
    // the innermost of its windows now running, or none.
    static QWidget* OwnerForNewWindow();

private:
    void OwnerGone();

    QWidget& m_window;
    std::function<void()> m_end;
    ModalRun* m_outer;  // the run this one runs over, or null
    QMetaObject::Connection m_watch;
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
