#include "plugin/ui/WindowHost.h"

#include <dlfcn.h>

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <clocale>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/qt/QtTexts.h"
#include "plugin/ui/DisplayProbe.h"

namespace lanvex::ui {
namespace {

std::mutex g_mutex;
QApplication* g_ownApp = nullptr;

// The application keeps references to its arguments for its whole life,
// so they live in static storage that nothing ever destroys.
int g_argc = 0;
char g_programName[] = "lanvex";
char g_platformSwitch[] = "-platform";
char g_platform[512];
char* g_argv[] = {g_programName, g_platformSwitch, g_platform, nullptr};

// Set when the process exits, before the library's unload hook runs: the
// exit handlers (among them the destructors of Qt's own globals) run first,
// and only then the unload hooks of the loaded libraries. At a dlclose the
// unload hook runs first and this object's destructor after it. So the hook
// sees true only at process exit, when Qt's globals may already be gone and
// deleting the application would touch them.
bool g_processExiting = false;
struct ExitWatch {
    ~ExitWatch() { g_processExiting = true; }
};
ExitWatch g_exitWatch;

// The innermost of the plug-in's modal windows running on this thread; each
// run knows the one it runs over. A plain pointer: nothing for the thread's
// exit to destroy, which would pin the library until then.
thread_local ModalRun* t_innermostRun = nullptr;

bool OnOwnerThread(const QObject* app) {
    return app->thread() == QThread::currentThread();
}

QApplication* MakeApplication(const std::string& platform) {
    if (platform.size() >= sizeof g_platform) {
        return nullptr;
    }
    std::memcpy(g_platform, platform.c_str(), platform.size() + 1);
    // The platform is named on the command line, which outranks
    // QT_QPA_PLATFORM: Qt then tries exactly the one found reachable.
    g_argc = 3;
    // Qt sets the process's locale from the environment when it makes its
    // first application; the locale is the host's, so it is put back.
    const char* locale = std::setlocale(LC_ALL, nullptr);
    const std::string hostLocale = locale ? locale : "";
    auto* app = new QApplication(g_argc, g_argv);
    if (!hostLocale.empty()) {
        std::setlocale(LC_ALL, hostLocale.c_str());
    }
    // No event loop of the application's own ever runs; closing the last
    // window must not end the loops of the dialogs that follow.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::InstallJapaneseQtTexts(*app);
    return app;
}

}  // namespace

WindowReadiness PrepareWindows() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (qobject_cast<QApplication*>(app) == nullptr || QCoreApplication::closingDown()) {
            return WindowReadiness::NoWidgets;
        }
        return OnOwnerThread(app) ? WindowReadiness::Ready : WindowReadiness::OtherThread;
    }
    ReachableDisplay reachable = ReachablePlatform();
    if (reachable.platform.empty()) {
        return WindowReadiness::NoDisplay;
    }
    g_ownApp = MakeApplication(reachable.platform);
    // Qt holds a connection of its own now, so the X server keeps a client
    // when the question's goes.
    reachable.xServer.Close();
    return g_ownApp ? WindowReadiness::Ready : WindowReadiness::NoDisplay;
}

bool OwnsApplication() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_ownApp != nullptr && QCoreApplication::instance() == g_ownApp;
}

void ReleaseWindows() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_ownApp == nullptr) {
        return;
    }
    if (QCoreApplication::instance() != g_ownApp) {
        g_ownApp = nullptr;  // somebody else deleted it
        return;
    }
    if (g_processExiting) {
        // Left to the end of the process: see ExitWatch.
        return;
    }
    if (OnOwnerThread(g_ownApp)) {
        delete g_ownApp;
        g_ownApp = nullptr;
        return;
    }
    // Only its own thread may delete an application; from any other it is
    // left alive. Qt stays loaded beneath it (KeepQtLoaded).
}

ModalRun::ModalRun(QWidget& window, std::function<void()> end)
    : m_window(&window), m_end(std::move(end)), m_outer(t_innermostRun) {
    QWidget* owner = nullptr;
    for (ModalRun* run = m_outer; run != nullptr && owner == nullptr; run = run->m_outer) {
        owner = run->m_window.data();  // null when the host deleted it
    }
    if (owner == nullptr) {
        owner = QApplication::activeWindow();
    }
    if (owner != nullptr && owner != &window) {
        window.winId();  // makes the window's handle, which the owner is set on
        if (QWindow* handle = window.windowHandle()) {
            handle->setTransientParent(owner->windowHandle());
        }
        m_watch = QObject::connect(owner, &QObject::destroyed, &window, [this] { OwnerGone(); });
    }
    t_innermostRun = this;
}

ModalRun::~ModalRun() {
    QObject::disconnect(m_watch);
    t_innermostRun = m_outer;  // runs end in the reverse order of their start
}

void ModalRun::OwnerGone() {
    // A window whose own event loop is nested inside another's must end
    // first, or the outer loop cannot return; a queued end is dropped with
    // its window should the window be gone by then.
    for (ModalRun* run = t_innermostRun; run != nullptr; run = run->m_outer) {
        if (run->m_window) {
            QMetaObject::invokeMethod(run->m_window.data(), run->m_end, Qt::QueuedConnection);
        }
        if (run == this) {
            break;
        }
    }
}

namespace {

class PluginDialogOwner final : public platform::DialogOwner {
public:
    QWidget* ParentForNewDialog() override { return nullptr; }
    int RunModal(QDialog& dialog, const std::function<void()>& end) override {
        const ModalRun run(dialog, end);
        return dialog.exec();
    }
};

}  // namespace

platform::DialogOwner& PluginDialogs() {
    static PluginDialogOwner owner;
    return owner;
}

void KeepQtLoaded() {
    // Marking the widget library never-unload keeps it and everything it
    // uses; the plug-in's own unload then leaves Qt where it is.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&QApplication::staticMetaObject), &info) != 0 &&
        info.dli_fname != nullptr) {
        dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace lanvex::ui
