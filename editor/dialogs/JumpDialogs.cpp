/*
 * Runs the two jump dialogs through one shared runner and checks what was typed before it reaches
 * their members. DoModal passes the dialog itself to the runner, so the entries come back in its
 * members, and IDCANCEL results when no runner is installed. Each SaveEntries returns the first
 * failed check, or nullopt once the members are set.
 */
#include "editor/dialogs/JumpDialogs.h"

namespace editor {
namespace {

JumpDialogRunner* g_runner = nullptr;

}  // namespace

JumpDialogRunner* SetJumpDialogRunner(JumpDialogRunner* runner) {
    JumpDialogRunner* old = g_runner;
    g_runner = runner;
    return old;
}

int CCodeDlg::DoModal() {
    return g_runner && g_runner->RunCodeDialog(*this) ? IDOK : IDCANCEL;
}

int CCodeDlg::EnabledEdit() const {
    switch (m_nMode) {
        case 0:
            return IDC_SJIS;
        case 1:
            return IDC_JIS;
        case 2:
            return IDC_KUTEN;
        default:
            return 0;
    }
}

int CCodeDlg::EnabledLabel() const {
    int edit = EnabledEdit();
    // Each label id is its edit's id plus one: mode 1 gives edit 1003 and label 1004.
    return edit == 0 ? 0 : edit + 1;
}

ExchangeResult CCodeDlg::SaveEntries(std::string_view sjis, std::string_view jis,
                                     std::string_view kuten) {
    if (auto f = CheckMaxChars(IDC_JIS, jis, kMaxJis)) {
        return f;
    }
    if (auto f = CheckMaxChars(IDC_KUTEN, kuten, kMaxKuten)) {
        return f;
    }
    if (auto f = CheckMaxChars(IDC_SJIS, sjis, kMaxSjis)) {
        return f;
    }
    m_strJis = jis;
    m_strKuten = kuten;
    m_strSjis = sjis;
    return std::nullopt;
}

int CPageDlg::DoModal() {
    return g_runner && g_runner->RunPageDialog(*this) ? IDOK : IDCANCEL;
}

ExchangeResult CPageDlg::SaveEntries(std::string_view text) {
    // Parsing into a local keeps m_nPage unchanged when the text is rejected, as 26 is by the
    // range check.
    int page = 0;
    if (auto f = ParseUnsigned(IDC_PAGE, text, page)) {
        return f;
    }
    if (auto f = CheckRange(IDC_PAGE, page, kFirstPage, kLastPage)) {
        return f;
    }
    m_nPage = page;
    return std::nullopt;
}

}  // namespace editor
