/*
 * Installs this unit's static objects as the services the plug-in's core calls, and takes them out
 * again. Attach hands over plain addresses, so the objects stay owned here and must be uninstalled
 * before the library goes. Detach clears a service only while it is still the object from here;
 * the dialog runner alone is cleared unchecked.
 */
#include "plugin/ui/UiAttach.h"

#include "platform/FileChooser.h"
#include "platform/FolderBrowser.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtFileChooser.h"
#include "platform/qt/QtFolderBrowser.h"
#include "platform/qt/QtHelpViewer.h"
#include "plugin/WindowAccess.h"
#include "plugin/pages/ParameterDialog.h"
#include "plugin/ui/ParameterDialogWidget.h"
#include "plugin/ui/WindowHost.h"
#include "plugin/ui/WindowMessageBox.h"

namespace lanvex::ui {
namespace {

WindowHost g_host;
WindowMessageBox g_box;
platform::QtHelpViewer g_help;
// PluginDialogs() keeps its owner in a function-local static, so it exists here whatever order the
// units' globals are built in.
platform::QtFolderBrowser g_folders{PluginDialogs()};
platform::QtFileChooser g_files{PluginDialogs()};

}  // namespace

void AttachUi() {
    KeepQtLoaded();
    SetWindowAccess(&g_host);
    platform::SetMessages(&g_box);
    SetParameterDialogRunner(&RunQtParameterDialog);
    // The setter returns the viewer it displaced; a non-null one goes straight back in, so the
    // earlier one wins.
    if (platform::HelpViewer* other = platform::SetHelpViewer(&g_help)) {
        platform::SetHelpViewer(other);
    }
    // The pages choose the external-character file and the output folder
    // in the desktop's dialogs.
    if (platform::FolderBrowser* other = platform::SetFolderBrowser(&g_folders)) {
        platform::SetFolderBrowser(other);
    }
    if (platform::FileChooser* other = platform::SetFileChooser(&g_files)) {
        platform::SetFileChooser(other);
    }
}

void DetachUi() {
    SetParameterDialogRunner(nullptr);
    if (&Windows() == &g_host) {
        SetWindowAccess(nullptr);
    }
    if (&platform::Messages() == &g_box) {
        platform::SetMessages(nullptr);
    }
    if (&platform::Help() == &g_help) {
        platform::SetHelpViewer(nullptr);
    }
    if (&platform::Folders() == &g_folders) {
        platform::SetFolderBrowser(nullptr);
    }
    if (&platform::FileDialogs() == &g_files) {
        platform::SetFileChooser(nullptr);
    }
    ReleaseWindows();
}

}  // namespace lanvex::ui
