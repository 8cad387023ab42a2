#include "editor/view/TevixView.h"

#include <new>

#include "editor/EditorMessage.h"

namespace editor {

CTevixView::CTevixView(CTevixDoc& doc) : m_pDocument(&doc) {
    ClearMatrix();
    // The marker, the display code and the code tables hold valid values from
    // the start, so that a paint after a failed InitLayout finds them set.
    BuildCodeTables();
    m_pDocument->AddView(this);
}

CTevixView::~CTevixView() {
    m_pDocument->RemoveView(this);
}

bool CTevixView::InitLayout() {
    m_ptPanel = {4, m_nHeight * m_nPitch + 59};
    m_nTextHeight = m_nFontSize;
    m_nPanelStep = m_nFontSize;
    m_nPanelRow = m_nFontSize;
    m_nCharWidth = (m_nFontSize + 1) / 2;
    m_ptTable = {m_nWidth * m_nPitch + 16, 2};
    m_nColumnWidth = 11 * m_nCharWidth;
    m_nRowHeight = 26;
    m_nRowsPerColumn = 16;

    if (!m_pSavedPattern) {
        m_pSavedPattern.reset(new (std::nothrow) std::uint8_t[kPatternBytes]());
        if (!m_pSavedPattern) {
            ShowEditorMessage("メモリ不足です(Gsave)");
            return false;
        }
    }
    if (!m_pSavedFlags) {
        m_pSavedFlags.reset(new (std::nothrow) std::uint8_t[kCharCount]());
        if (!m_pSavedFlags) {
            ShowEditorMessage("メモリ不足です(Gsavflg)");
            return false;
        }
    }

    m_nPage = 1;
    m_nIndex = 0;
    m_nDispCode = kDispSjis;
    m_nMachine = 1;
    BuildCodeTables();
    return true;
}

}  // namespace editor
