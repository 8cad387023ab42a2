// The rules of the parameter dialog "QXMODE": the style name, the printer
// list, one tab per selected page, Register (every page read and checked
// before any is stored), Cancel, the defaults of the current page and the
// change of printer. The window itself is the UI's; it reaches these rules
// through ParameterDialogWindow and forwards its events to ParameterDialog.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/PrintParameterBlock.h"
#include "plugin/pages/PageProtocol.h"

namespace lanvex {

// Control ids of the dialog.
inline constexpr int kStyleNameEdit = 400;
inline constexpr int kPrinterList = 401;
inline constexpr int kRegisterButton = 402;
inline constexpr int kCancelButton = 403;
inline constexpr int kDefaultButton = 404;
inline constexpr int kCancelCommand = 2;  // Esc and the close box

// Dialog results as the style procedures see them.
inline constexpr int kDialogRegistered = 1;
inline constexpr int kDialogCancelled = 0;
inline constexpr int kDialogNotCreated = -1;

inline constexpr int kMaxPages = 4;

// The dialog's page bookkeeping: entries 0 to count - 1 are valid, and the
// tab at index i shows page i.
struct PageTable {
    int32_t current = 0;
    int16_t count = 0;
    std::array<PageKind, kMaxPages> kind{};
    std::array<PageControls*, kMaxPages> window{};
    std::array<const PageOperations*, kMaxPages> procedure{};
};

// The library's one table: rebuilt at every opening; `current` goes back to
// 0 when a dialog is destroyed, so every dialog starts on its first page.
PageTable& DialogPageTable();

// What the rules need of the dialog's window.
class ParameterDialogWindow {
public:
    virtual ~ParameterDialogWindow() = default;
    // The dialog's own controls (the style name, the printer list).
    virtual PageControls& Controls() = 0;
    // Creates `page` from its template as a child of the dialog, runs its
    // create step, and appends its tab; returns the page's controls, which
    // live as long as the dialog.
    virtual PageControls& CreatePage(const PageOperations& page) = 0;
    virtual void ShowPage(int index, bool shown) = 0;
    // The tab header's selection (the page shown is the rules' business).
    virtual void SelectTab(int index) = 0;
    // Ends the modal dialog with `result`.
    virtual void EndDialog(int result) = 0;
};

// The pages of the kinds whose flag is set, in tab order (Windows, DOS,
// paper, preview); the Kvrw flag has none.
class PageSet {
public:
    virtual ~PageSet() = default;
    virtual const PageOperations* PageOf(PageKind kind) const = 0;
};
const PageSet& AllPages();

class ParameterDialog {
public:
    ParameterDialog(ParameterDialogWindow& window, PrintParameterBlock& block,
                    const PageSet& pages = AllPages());

    // The opening: pages and tabs, then the fill. The dialog has ended when
    // this returns false.
    bool Open(const PageFlagArray& flags, std::string_view styleName);

    // Events of the window.
    void OnCommand(int id, Notification what);
    void OnTabChange(int index);
    void OnDestroy();

    // Reads every page and, when all are valid, stores them all: 0 or the
    // first failing page's result. With -3 and -4 that page becomes the
    // current one and its control takes the focus.
    int CommitPages();

private:
    void CreatePageTabs(const PageFlagArray& flags);
    void ShowCurrentPage();
    int FillParameterDialog(std::string_view styleName);
    void OnPrinterChosen();
    void OnRegister();
    void OnDefaults();

    ParameterDialogWindow& m_window;
    PrintParameterBlock& m_block;
    const PageSet& m_pages;
    int m_focus = 0;  // the control the last failed read named
};

// Shows `text` in a warning box titled "印刷パラメータ設定 Ver3.20". The
// dialog calls it while it runs, so the box runs over the dialog (the
// library's box runs over the innermost of the library's windows).
void ShowWarningBox(std::string_view text);

// Runs the dialog modally over the plug-in's block; its result. Until the
// library's windows are installed, and wherever no window can be made, the
// dialog cannot be created: -1.
using ParameterDialogRunner = int (*)(PrintParameterBlock& block, std::string_view styleName);
int RunParameterDialog(PrintParameterBlock& block, std::string_view styleName);
// Installs `runner` (nullptr restores the one that cannot create a dialog);
// returns the one it replaces.
ParameterDialogRunner SetParameterDialogRunner(ParameterDialogRunner runner);

}  // namespace lanvex
