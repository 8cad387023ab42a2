// Who owns the modal dialogs that the Qt-backed facilities make (the message
// box, the file chooser, the folder browser), and how they run. A facility
// makes its dialog on the heap with the owner's parent for it, runs it
// through the owner and watches it with a QPointer: whoever holds its parent
// may delete it while it runs (a host program that deletes every window it
// finds), and the facility then takes that as the dialog's cancel, or a
// box's default answer, and touches it no more. Once it has run, the
// facility deletes what is left of it.
#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace platform {

class DialogOwner {
public:
    virtual ~DialogOwner() = default;
    // The parent of a dialog about to be made; nullptr for none.
    virtual QWidget* ParentForNewDialog() = 0;
    // Runs `dialog` modally and returns what its exec() returned. `end`
    // ends it as its cancel (a box: its default answer) would; an owner
    // that sees the window beneath it go calls it then. The dialog may be
    // gone when this returns.
    virtual int RunModal(QDialog& dialog, const std::function<void()>& end) = 0;
};

// The desktop program's owner: the active window is the parent, and the
// dialog runs as it stands.
DialogOwner& ActiveWindowOwner();

}  // namespace platform
