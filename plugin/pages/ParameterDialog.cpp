#include "plugin/pages/ParameterDialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/PrintServiceBudget.h"
#include "plugin/pages/FieldOperations.h"
#include "plugin/pages/PrinterEntries.h"

namespace lanvex {
namespace {

constexpr const char* kWarningCaption = "印刷パラメータ設定 Ver3.20";
constexpr const char* kNotNumberText = "入力値に誤りがあります.";
constexpr const char* kOutOfRangeText = "入力値が範囲外です.";

// The kinds that have a page, in tab order.
constexpr PageKind kTabOrder[] = {kWinPage, kDosPage, kPaperPage, kPreviewPage};

// The printer a dialog starts with: the one an earlier dialog chose while
// the service still lists it, else the default printer. The print service
// may name no default at all (nothing is set until someone sets one); the
// first printer it lists then stands in. Without any printer the name stays
// empty: the pages that need no printer still open, and a page that needs
// one fails its fill.
int ChooseDialogPrinter(const std::vector<std::string>& names) {
    std::string& printer = DialogPrinterName();
    if (!printer.empty() && std::find(names.begin(), names.end(), printer) == names.end()) {
        // Its queue has been deleted since: every page would fail on it.
        printer.clear();
    }
    if (!printer.empty()) {
        return kPageOk;
    }
    // The default printer's entry is taken whole, so a long make and model
    // or device URI cannot push its fields out of reach.
    const std::vector<std::string> fields = DefaultDeviceFields();
    if (!fields.empty()) {
        if (fields.size() < 3) {
            return kPageSystemFailure;
        }
        printer = fields[0];
    } else if (!names.empty()) {
        printer = names.front();
    }
    return kPageOk;
}

int NoDialog(PrintParameterBlock&, std::string_view) {
    return kDialogNotCreated;
}

ParameterDialogRunner g_runner = NoDialog;

}  // namespace

PageTable& DialogPageTable() {
    static PageTable table;
    return table;
}

void ShowWarningBox(std::string_view text) {
    platform::Messages().Show(kWarningCaption, text, platform::MsgIcon::Warning,
                              platform::MsgButtons::Ok);
}

int RunParameterDialog(PrintParameterBlock& block, std::string_view styleName) {
    return g_runner(block, styleName);
}

ParameterDialogRunner SetParameterDialogRunner(ParameterDialogRunner runner) {
    ParameterDialogRunner old = g_runner;
    g_runner = runner ? runner : NoDialog;
    return old == NoDialog ? nullptr : old;
}

ParameterDialog::ParameterDialog(ParameterDialogWindow& window, PrintParameterBlock& block,
                                 const PageSet& pages)
    : m_window(window), m_block(block), m_pages(pages) {}

bool ParameterDialog::Open(const PageFlagArray& flags, std::string_view styleName) {
    CreatePageTabs(flags);
    const int filled = FillParameterDialog(styleName);
    if (filled < 0) {
        m_window.EndDialog(filled);
        return false;
    }
    DialogPageTable().current = 0;
    return true;
}

void ParameterDialog::CreatePageTabs(const PageFlagArray& flags) {
    PageTable& table = DialogPageTable();
    table = PageTable{0, 0, {}, {}, {}};
    for (PageKind kind : kTabOrder) {
        const PageOperations* page = m_pages.PageOf(kind);
        if (flags[kind] == 0 || page == nullptr) {
            continue;
        }
        const int i = table.count;
        table.kind[i] = kind;
        table.procedure[i] = page;
        table.window[i] = &m_window.CreatePage(*page);
        ++table.count;
    }
    ShowCurrentPage();
}

void ParameterDialog::ShowCurrentPage() {
    const PageTable& table = DialogPageTable();
    for (int i = 0; i < table.count; ++i) {
        m_window.ShowPage(i, false);
    }
    if (table.current < table.count) {
        m_window.ShowPage(table.current, true);
        m_window.Controls().Enable(kPrinterList, table.kind[table.current] != kDosPage);
    }
}

int ParameterDialog::FillParameterDialog(std::string_view styleName) {
    PageControls& controls = m_window.Controls();
    controls.SetText(kStyleNameEdit, styleName);
    controls.ClearItems(kPrinterList);
    const std::vector<std::string> names = DeviceNames();
    for (const std::string& name : names) {
        controls.AddItem(kPrinterList, name);
    }
    if (const int r = ChooseDialogPrinter(names); r < 0) {
        return r;
    }
    const std::string& printer = DialogPrinterName();
    SelectComboText(controls, kPrinterList, printer);

    const PageTable& table = DialogPageTable();
    for (int i = 0; i < table.count; ++i) {
        const int r = table.procedure[i]->fill(*table.window[i], printer);
        if (r < 0) {
            // The Windows driver page knows only its printer failing.
            return table.kind[i] == kWinPage ? kPageSystemFailure : r;
        }
    }
    return kPageOk;
}

void ParameterDialog::OnCommand(int id, Notification what) {
    // Each action of the user's waits on the print service for a budget of
    // its own, though the dialog runs inside one procedure call.
    const platform::PrintServiceBudget action(platform::PrintServiceBudget::Fresh);
    switch (id) {
        case kPrinterList:
            if (what == Notification::SelEndOk) {
                OnPrinterChosen();
            }
            break;
        case kRegisterButton:
            OnRegister();
            break;
        case kDefaultButton:
            OnDefaults();
            break;
        case kCancelButton:
        case kCancelCommand:
            m_window.EndDialog(kDialogCancelled);
            break;
        default:
            break;
    }
}

void ParameterDialog::OnPrinterChosen() {
    PageControls& controls = m_window.Controls();
    const int index = controls.Selection(kPrinterList);
    if (index < 0) {
        return;
    }
    std::string& printer = DialogPrinterName();
    printer = controls.ItemText(kPrinterList, index);
    const PageTable& table = DialogPageTable();
    for (int i = 0; i < table.count; ++i) {
        const PageOperations& page = *table.procedure[i];
        if (page.printerChanged == nullptr) {
            continue;
        }
        const int r = page.printerChanged(*table.window[i], printer, m_block);
        if (r < 0) {
            m_window.EndDialog(table.kind[i] == kWinPage ? kPageSystemFailure : r);
            return;
        }
    }
}

int ParameterDialog::CommitPages() {
    PageTable& table = DialogPageTable();
    const std::string& printer = DialogPrinterName();
    for (int i = 0; i < table.count; ++i) {
        int focus = 0;
        const int r = table.procedure[i]->read(*table.window[i], printer, focus);
        if (r == kPageNotNumber || r == kPageOutOfRange) {
            m_focus = focus;
            table.window[i]->Focus(focus);
            table.current = i;
        }
        if (r < 0) {
            return r;
        }
    }
    for (int i = 0; i < table.count; ++i) {
        table.procedure[i]->store(m_block);
    }
    return kPageOk;
}

void ParameterDialog::OnRegister() {
    const int r = CommitPages();
    if (r == kPageNotNumber || r == kPageOutOfRange) {
        ShowWarningBox(r == kPageNotNumber ? kNotNumberText : kOutOfRangeText);
        ShowCurrentPage();
        // The tab header follows the page now shown, and the wrong field
        // gets the focus once its page is visible.
        const PageTable& table = DialogPageTable();
        m_window.SelectTab(table.current);
        table.window[table.current]->Focus(m_focus);
        return;
    }
    m_window.EndDialog(r < 0 ? r : kDialogRegistered);
}

void ParameterDialog::OnDefaults() {
    const PageTable& table = DialogPageTable();
    if (table.current >= table.count) {
        return;
    }
    const PageOperations& page = *table.procedure[table.current];
    page.applyDefaults();
    const int r = page.fill(*table.window[table.current], DialogPrinterName());
    if (r < 0) {
        m_window.EndDialog(r);
    }
}

void ParameterDialog::OnTabChange(int index) {
    DialogPageTable().current = index;
    ShowCurrentPage();
}

void ParameterDialog::OnDestroy() {
    DialogPageTable().current = 0;
}

}  // namespace lanvex
