// Store operations of the view: exchanging and combining the matrix with the
// character under the marker, inserting, deleting and erasing characters, and
// the one-level undo shared with the matrix operations.
#include "editor/view/TevixView.h"

namespace editor {

void CTevixView::DropStoreUndo() {
    if (m_nUndoState == kUndoStore) {
        m_nUndoState = kUndoNothing;
    } else if (m_nUndoState == kUndoBoth) {
        m_nUndoState = kUndoMatrix;
    }
}

}  // namespace editor
