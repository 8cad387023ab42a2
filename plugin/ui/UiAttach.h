// The load and unload hooks of the plug-in's windows, called by the
// library's shell (plugin/Exports.cpp). Attach makes nothing: it keeps Qt
// loaded for the process (KeepQtLoaded), and installs
// the window host (lanvex::Windows()), the warning box of the error reporter
// (platform::Messages()) and, unless one is installed already, the
// desktop's help viewer (platform::Help()), folder browser
// (platform::Folders()) and file chooser (platform::FileDialogs()). Detach puts back what Attach
// replaced and releases the plug-in's own application.
#pragma once

namespace lanvex::ui {

void AttachUi();
void DetachUi();

}  // namespace lanvex::ui
