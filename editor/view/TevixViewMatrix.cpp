// The editing matrix's operations: undo copy, dot/row/column tools, scrolls,
// inversion, flips, rotations and the area tools.
#include <algorithm>

#include "editor/view/TevixView.h"

namespace editor {

void CTevixView::ClearMatrix() {
    m_matrix.bytes.fill(0);
}

}  // namespace editor
