// The widget of the print dialog, and the runner that shows it for
// CTevixPrintDlg::DoModal.
#pragma once

#include <QDialog>
#include <QString>

#include "editor/dialogs/TevixPrintDlg.h"

class QButtonGroup;
class QComboBox;

namespace editor {

class PrintDialogWidget final : public QDialog, public PrinterListControl {
    Q_OBJECT
public:
    // Puts the dialog's preset values into the controls, then lists the
    // printers with the default one selected.
    PrintDialogWidget(CTevixPrintDlg& dlg, QWidget* parent);

    QComboBox* PrinterBox() const { return m_printer; }
    QButtonGroup* Modes() const { return m_modes; }
    QButtonGroup* Types() const { return m_types; }

    void AddLine(const std::string& cp932) override;
    void SelectLine(int index) override;

public slots:
    // Reads the three values back into the dialog's data.
    void accept() override;

private:
    CTevixPrintDlg& m_dlg;
    QButtonGroup* m_modes;
    QButtonGroup* m_types;
    QComboBox* m_printer = nullptr;
    QString m_lastFit;  // the name field's last text that fitted
};

class QtPrintDialogRunner final : public PrintDialogRunner {
public:
    bool RunPrintDialog(CTevixPrintDlg& dlg) override;
};

}  // namespace editor
