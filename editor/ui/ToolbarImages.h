// The toolbar's button images and the two icons, drawn in code.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "editor/commands/CommandIds.h"

namespace editor {

// The 16 by 15 image of toolbar button `id`; a null pixmap for a command
// that has no button.
QPixmap ToolbarImage(CommandId id);

// Icon 128 (the program) and icon 129 (a document window).
QIcon ApplicationIcon();
QIcon DocumentIcon();

}  // namespace editor
