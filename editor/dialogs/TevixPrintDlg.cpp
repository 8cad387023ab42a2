#include "editor/dialogs/TevixPrintDlg.h"

#include <algorithm>
#include <cstdio>

#include "editor/EditorMessage.h"
#include "platform/PrintServiceBudget.h"

namespace editor {
namespace {

PrintDialogRunner* g_runner = nullptr;

}  // namespace

PrintDialogRunner* SetPrintDialogRunner(PrintDialogRunner* runner) {
    PrintDialogRunner* old = g_runner;
    g_runner = runner;
    return old;
}

int CTevixPrintDlg::DoModal() {
    return g_runner && g_runner->RunPrintDialog(*this) ? IDOK : IDCANCEL;
}

void CTevixPrintDlg::OnInitDialog(PrinterListControl& list) {
    m_dwEnumFlags = 0;
    EnumeratePrinters(list);
}

int CTevixPrintDlg::EnumeratePrinters(PrinterListControl& list) {
    // Both listings and the default printer share one wait on the print
    // service: a service that does not answer holds the dialog for one
    // budget, not one per question.
    const platform::PrintServiceBudget budget;
    m_dwEnumFlags = kEnumLocal;
    platform::PrinterSystem& printers = platform::Printers();
    platform::PrinterListing level1 = printers.LocalPrinters(1);
    if (!level1.ok) {
        char text[96];
        std::snprintf(text, sizeof text, "%s, 1, GetLastError: %d", "EnumPrinters 1 failed",
                      level1.error);
        ShowEditorMessage(text);
        return 0;
    }
    if (level1.printers.empty()) {
        ShowEditorMessage("EnumPrinters (Level == 1) returned 0 printers");
        return 0;
    }
    // A failed second listing counts as no printers, without a message.
    platform::PrinterListing level2 = printers.LocalPrinters(2);
    if (level2.ok && !level2.printers.empty()) {
        FillPrinterList(std::min(level1.printers.size(), level2.printers.size()), level2.printers,
                        list);
    }
    return 1;
}

void CTevixPrintDlg::FillPrinterList(std::size_t count,
                                     const std::vector<platform::PrinterEntry>& printers,
                                     PrinterListControl& list) {
    std::optional<std::string> defaultPrinter = platform::Printers().DefaultPrinter();
    count = std::min(count, printers.size());
    for (std::size_t i = 0; i < count; ++i) {
        list.AddLine(printers[i].name);
        if (defaultPrinter && *defaultPrinter == printers[i].name) {
            list.SelectLine(static_cast<int>(i));
        }
    }
}

}  // namespace editor
