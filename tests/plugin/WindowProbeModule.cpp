// A module built like liblanvex.so around the plug-in's windows: the same
// load and unload hooks, and entries through which a test host asks for a
// window. It lets a test load and unload the window host with dlopen and
// dlclose, as the runtime loads the plug-in, without a modal box to answer.
#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include "plugin/WindowAccess.h"
#include "plugin/ui/UiAttach.h"
#include "plugin/ui/WindowHost.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

__attribute__((constructor)) void OnLoad() {
    lanvex::ui::AttachUi();
}
__attribute__((destructor)) void OnUnload() {
    lanvex::ui::DetachUi();
}

// The readiness as the window host sees it, checked against what the core
// is told through lanvex::Windows(); -1 when the two disagree. When a
// window can be made, one is made and shown.
int Ask() {
    const bool creatable = lanvex::Windows().CanCreateWindows();
    const lanvex::ui::WindowReadiness r = lanvex::ui::PrepareWindows();
    if (creatable != (r == lanvex::ui::WindowReadiness::Ready)) {
        return -1;
    }
    if (creatable) {
        QWidget w;
        w.resize(40, 30);
        w.show();
        QApplication::processEvents();
    }
    return static_cast<int>(r);
}

}  // namespace

PROBE_EXPORT int lanvex_probe_ask() {
    return Ask();
}

// Asks inside a host whose application has no widgets.
PROBE_EXPORT int lanvex_probe_ask_in_core_application() {
    static int argc = 1;
    static char name[] = "host";
    static char* argv[] = {name, nullptr};
    auto* app = new QCoreApplication(argc, argv);
    const int r = Ask();
    delete app;
    return r;
}
