// The code jump and the page jump: the two dialogs that move the marker.
#include <string>

#include "editor/EditorMessage.h"
#include "editor/dialogs/JumpDialogs.h"
#include "editor/view/CodeJump.h"
#include "editor/view/CodeSystems.h"
#include "editor/view/TevixView.h"

namespace editor {

// Moves the marker to a typed code or a chosen page. CodeJump turns the entry into a 16-bit value,
// read as decimal for kDispKuten and through HexToCode otherwise, then looks for it in the main
// table and after that in the alternate one. The tables hold SJIS codes, so CodeJumpKey converts
// an entry to the current display system before it is compared. The index found is split into page
// and cell; a cancelled dialog or an unknown code leaves the marker where it was.
std::uint16_t CodeJumpValue(int dispCode, std::string_view entry) {
    if (dispCode != kDispKuten) {
        std::string text(entry);
        return static_cast<std::uint16_t>(HexToCode(text.c_str()));
    }
    std::size_t i = 0;
    while (i < entry.size() && (entry[i] == ' ' || entry[i] == '\t' || entry[i] == '\n' ||
                                entry[i] == '\r' || entry[i] == '\v' || entry[i] == '\f')) {
        ++i;
    }
    bool negative = false;
    if (i < entry.size() && (entry[i] == '+' || entry[i] == '-')) {
        negative = entry[i] == '-';
        ++i;
    }
    // Only the value modulo 65536 matters, so the digits are summed in 16 bits.
    std::uint16_t v = 0;
    for (; i < entry.size() && entry[i] >= '0' && entry[i] <= '9'; ++i) {
        // The sum wraps at each step, so 70000 ends as 4464.
        v = static_cast<std::uint16_t>(v * 10 + (entry[i] - '0'));
    }
    // An entry of -1 gives 65535, and one without digits gives 0.
    return negative ? static_cast<std::uint16_t>(0x10000 - v) : v;
}

std::uint16_t CodeJumpKey(int dispCode, std::uint16_t sjis) {
    switch (dispCode) {
        case kDispSjis:
            return sjis;
        case kDispJis:
            return SjisToJis(sjis);
        default:
            return static_cast<std::uint16_t>(JisToKuten(SjisToJis(sjis)));
    }
}

int FindCodeEntry(int dispCode, std::uint16_t value, std::span<const std::uint16_t> table) {
    // The range test relies on keys that rise with the index. Emptiness is tested first because
    // front() and back() need an entry.
    if (table.empty() || value < CodeJumpKey(dispCode, table.front()) ||
        value > CodeJumpKey(dispCode, table.back())) {
        return -1;
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (CodeJumpKey(dispCode, table[i]) == value) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int FindCodeJumpEntry(int dispCode, std::uint16_t value, std::span<const std::uint16_t> mainTable,
                      std::span<const std::uint16_t> altTable) {
    int i = FindCodeEntry(dispCode, value, mainTable);
    return i >= 0 ? i : FindCodeEntry(dispCode, value, altTable);
}

void CTevixView::CodeJump() {
    CCodeDlg dlg;
    dlg.m_nMode = m_nDispCode;
    if (dlg.DoModal() != IDOK) {
        return;
    }
    const std::string& entry = m_nDispCode == kDispSjis  ? dlg.m_strSjis
                               : m_nDispCode == kDispJis ? dlg.m_strJis
                                                         : dlg.m_strKuten;
    std::uint16_t value = CodeJumpValue(m_nDispCode, entry);
    // m_nLastCode is the index of the last entry, so the count is one more.
    std::span<const std::uint16_t> mainTable(m_codeTable.data(), m_nLastCode + 1u);
    std::span<const std::uint16_t> altTable =
        m_nMachine == 1 ? std::span<const std::uint16_t>(m_altCodeTable1.data(), m_nLastAlt1 + 1u)
                        : std::span<const std::uint16_t>(m_altCodeTable2.data(), m_nLastAlt2 + 1u);
    int i = FindCodeJumpEntry(m_nDispCode, value, mainTable, altTable);
    if (i < 0) {
        ShowEditorMessage("外字コードが不正です");
        return;
    }
    // With 94 cells to a page, index 200 gives cell 12 on page 3.
    m_nIndex = i % kCellsPerPage;
    m_nPage = i / kCellsPerPage + 1;
}

void CTevixView::PageJump() {
    CPageDlg dlg;
    dlg.m_nPage = m_nPage;
    // Choosing the page already shown keeps the cell; another page puts the marker on its first
    // cell.
    if (dlg.DoModal() != IDOK || dlg.m_nPage == m_nPage) {
        return;
    }
    m_nPage = dlg.m_nPage;
    m_nIndex = 0;
}

}  // namespace editor
