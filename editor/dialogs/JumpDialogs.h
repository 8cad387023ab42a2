// The code-jump and page-jump dialogs: their data, their exchange rules and
// how they are run. The widgets that show them live in the shell; behaviour
// code runs a dialog through DoModal, which asks the installed runner.
#pragma once

#include <string>
#include <string_view>

#include "editor/dialogs/DataExchange.h"

namespace editor {

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Code jump: one entry per code system; only the entry of m_nMode can be
// typed in.
class CCodeDlg {
public:
    static constexpr int IDD = 131;
    static constexpr int IDC_SJIS = 1001;
    static constexpr int IDC_SJIS_LABEL = 1002;
    static constexpr int IDC_JIS = 1003;
    static constexpr int IDC_JIS_LABEL = 1004;
    static constexpr int IDC_KUTEN = 1005;
    static constexpr int IDC_KUTEN_LABEL = 1006;
    static constexpr int kMaxSjis = 4;
    static constexpr int kMaxJis = 4;
    static constexpr int kMaxKuten = 5;

    int m_nMode = 0;         // 0 SJIS, 1 JIS, 2 kuten; set by the caller
    std::string m_strJis;    // code page 932
    std::string m_strKuten;  // code page 932
    std::string m_strSjis;   // code page 932

    // IDOK or IDCANCEL.
    int DoModal();

    // The label and edit that are enabled for m_nMode: 0 when none is.
    int EnabledEdit() const;
    int EnabledLabel() const;

    // Reads the three entries back (OK): JIS, kuten, then SJIS, each within
    // its length. The members change only when every check passes.
    ExchangeResult SaveEntries(std::string_view sjis, std::string_view jis, std::string_view kuten);
};

// Page jump: a page number 1..25.
class CPageDlg {
public:
    static constexpr int IDD = 130;
    static constexpr int IDC_PAGE = 1000;
    static constexpr int kFirstPage = 1;
    static constexpr int kLastPage = 25;

    int m_nPage = 0;  // set by the caller

    int DoModal();

    // The edit's text when the dialog opens.
    std::string PageText() const { return std::to_string(m_nPage); }

    // Reads the entry back (OK): an unsigned number, then the range 1..25.
    ExchangeResult SaveEntries(std::string_view text);
};

// Shows the dialogs. The shell installs the one with widgets; tests install
// a scripted one. With none installed every dialog is cancelled.
class JumpDialogRunner {
public:
    virtual ~JumpDialogRunner() = default;
    // True for OK, after the dialog's entries were saved into `dlg`.
    virtual bool RunCodeDialog(CCodeDlg& dlg) = 0;
    virtual bool RunPageDialog(CPageDlg& dlg) = 0;
};

// Installs `runner` (not owned; nullptr removes it), returns the previous one.
JumpDialogRunner* SetJumpDialogRunner(JumpDialogRunner* runner);

}  // namespace editor
