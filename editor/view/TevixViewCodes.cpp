// The view's code tables and the code text it shows.
#include "editor/view/TevixView.h"

namespace editor {

void CTevixView::BuildCodeTables() {
    m_nLastCode = BuildCodeTable(0xF040, 0xFC9E, m_codeTable.data(), m_codeTable.size());
    m_nLastAlt1 = BuildCodeTable(0xEB9F, 0xEC9E, m_altCodeTable1.data(), m_altCodeTable1.size());
    m_nLastAlt2 = BuildCodeTable(0xEB40, 0xEBFC, m_altCodeTable2.data(), m_altCodeTable2.size());
}

std::string CTevixView::CodeText(int n) const {
    return editor::CodeText(n, m_nDispCode, m_codeTable.data(), m_nLastCode);
}

}  // namespace editor
