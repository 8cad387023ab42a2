// When a command is enabled. Worked out in one place from a small state the
// shell keeps current, and asked again whenever that state changes.
#pragma once

#include "editor/commands/CommandIds.h"

namespace editor {

struct CommandState {
    bool activeView = false;           // a document window is active
    int undoState = 0;                 // the active view's undo state
    bool clipboardHasPicture = false;  // the clipboard holds a bitmap
    int recentFiles = 0;               // entries in the recent-file list
};

// True when command `id` may run in `state`. A disabled command is not run,
// whichever menu item, key or button sends it; a command nobody handles is
// disabled.
bool IsCommandEnabled(CommandId id, const CommandState& state);

// True for the commands the view handles (they need an active view).
bool IsViewCommand(CommandId id);

}  // namespace editor
