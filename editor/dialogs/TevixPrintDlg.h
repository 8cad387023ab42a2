// The print dialog: what to print (the mode 0..4), the printer that takes
// the job and its command set (the printer type 0..3). This is its data,
// its layout and its rules; the widget that shows it lives in the shell
// (editor/ui), and behaviour code runs it through DoModal, which asks the
// installed runner.
#pragma once

#include <string>
#include <vector>

#include "editor/dialogs/JumpDialogs.h"
#include "platform/PrinterSystem.h"

namespace editor {

// The printer-name list of the dialog, as the rules fill it.
class PrinterListControl {
public:
    virtual ~PrinterListControl() = default;
    // Adds a line (CP932) at the end of the list, in the order given.
    virtual void AddLine(const std::string& cp932) = 0;
    // Selects line `index`, which also puts its text into the name field.
    virtual void SelectLine(int index) = 0;
};

// Kinds of the dialog's controls.
enum class PrintDlgControlKind { Radio, ComboBox, Label, GroupBox, DefaultButton, Button };

// One control of the dialog: position and size in dialog units.
struct PrintDlgControl {
    int id;  // 0 for a control without one
    PrintDlgControlKind kind;
    const char* text;  // UTF-8
    int x, y, width, height;
    bool startsGroup;
};

class CTevixPrintDlg {
public:
    static constexpr int IDD = 132;
    static constexpr int IDC_MODE_FIRST = 1003;  // 1003..1007: modes 0..4
    static constexpr int IDC_PRINTER = 1008;
    static constexpr int IDC_TYPE_FIRST = 1009;  // 1009..1012: types 0..3
    static constexpr int kModeCount = 5;
    static constexpr int kTypeCount = 4;
    // The listing flag the enumeration passes (local printers).
    static constexpr unsigned long kEnumLocal = 0x2;

    unsigned long m_dwEnumFlags = 0;
    int m_nMode = -1;          // the checked mode button, -1 none
    std::string m_strPrinter;  // the name field's text, CP932
    int m_nPrinterType = -1;   // the checked type button, -1 none

    // IDOK (the three values hold the user's choice) or IDCANCEL.
    int DoModal();

    // What the dialog does once its controls hold the preset values:
    // m_dwEnumFlags := 0, then EnumeratePrinters, whose result is not used.
    void OnInitDialog(PrinterListControl& list);

    // Lists the local printers into `list` and selects the default one.
    // 1 when printers were found at the first level (the list may still
    // stay empty); 0 after a failure it has reported.
    int EnumeratePrinters(PrinterListControl& list);

    // Adds the names of the first `count` printers, in their order, and
    // selects the one whose name equals the default printer's, byte for byte.
    void FillPrinterList(std::size_t count, const std::vector<platform::PrinterEntry>& printers,
                         PrinterListControl& list);
};

inline constexpr const char kPrintDlgCaption[] = "印刷";
inline constexpr const char kPrintDlgFont[] = "ＭＳ Ｐゴシック";
inline constexpr int kPrintDlgFontPoints = 9;
inline constexpr int kPrintDlgWidth = 231;  // dialog units
inline constexpr int kPrintDlgHeight = 217;

// The controls in tab and group order.
inline constexpr PrintDlgControl kPrintDlgControls[] = {
    {1003, PrintDlgControlKind::Radio, "ﾏﾄﾘｸｽ内ﾊﾟﾀ-ﾝ拡大印刷", 21, 14, 92, 10, true},
    {1004, PrintDlgControlKind::Radio, "ﾏﾄﾘｸｽ内ﾊﾟﾀ-ﾝ印刷", 21, 27, 92, 10, false},
    {1005, PrintDlgControlKind::Radio, "ﾏ-ｶが示す外字ﾊﾟﾀ-ﾝ印刷", 21, 40, 92, 10, false},
    {1006, PrintDlgControlKind::Radio, "現ﾍﾟ-ｼﾞの外字ﾊﾟﾀ-ﾝ印刷", 21, 53, 92, 10, false},
    {1007, PrintDlgControlKind::Radio, "全ﾍﾟ-ｼﾞの外字ﾊﾟﾀ-ﾝ印刷", 21, 66, 92, 10, false},
    {1008, PrintDlgControlKind::ComboBox, "", 51, 96, 166, 99, false},
    {0, PrintDlgControlKind::Label, "プリンタ名", 18, 98, 31, 8, true},
    {1009, PrintDlgControlKind::Radio, "ESC/P", 33, 139, 36, 10, true},
    {1010, PrintDlgControlKind::Radio, "PC-PR201", 33, 153, 47, 10, false},
    {1011, PrintDlgControlKind::Radio, "FMPR", 33, 167, 34, 10, false},
    {1012, PrintDlgControlKind::Radio, "IBM-5575", 33, 181, 45, 10, false},
    {IDOK, PrintDlgControlKind::DefaultButton, "OK", 174, 7, 50, 14, true},
    {IDCANCEL, PrintDlgControlKind::Button, "ｷｬﾝｾﾙ", 174, 24, 50, 14, false},
    {0, PrintDlgControlKind::GroupBox, "プリンタタイプ", 21, 123, 86, 75, false},
};

// Shows the print dialog. The shell installs the one with widgets; tests
// install a scripted one. With none installed the dialog is cancelled.
class PrintDialogRunner {
public:
    virtual ~PrintDialogRunner() = default;
    // True for OK, after the dialog's values were saved into `dlg`.
    virtual bool RunPrintDialog(CTevixPrintDlg& dlg) = 0;
};

// Installs `runner` (not owned; nullptr removes it), returns the previous one.
PrintDialogRunner* SetPrintDialogRunner(PrintDialogRunner* runner);

}  // namespace editor
