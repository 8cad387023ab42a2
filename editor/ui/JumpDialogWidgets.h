// The widgets of the code-jump and page-jump dialogs, and the runner that
// shows them for CCodeDlg::DoModal and CPageDlg::DoModal.
#pragma once

#include <QDialog>

#include "editor/dialogs/JumpDialogs.h"

class QLabel;
class QLineEdit;

namespace editor {

class CodeJumpDialog final : public QDialog {
    Q_OBJECT
public:
    CodeJumpDialog(CCodeDlg& dlg, QWidget* parent);
    QLineEdit* Edit(int id) const;
    QLabel* Label(int id) const;

public slots:
    void accept() override;

private:
    CCodeDlg& m_dlg;
    QLineEdit* m_sjis;
    QLineEdit* m_jis;
    QLineEdit* m_kuten;
    QLabel* m_sjisLabel;
    QLabel* m_jisLabel;
    QLabel* m_kutenLabel;
};

class PageJumpDialog final : public QDialog {
    Q_OBJECT
public:
    PageJumpDialog(CPageDlg& dlg, QWidget* parent);
    QLineEdit* Edit() const { return m_page; }

public slots:
    void accept() override;

private:
    CPageDlg& m_dlg;
    QLineEdit* m_page;
};

class QtJumpDialogRunner final : public JumpDialogRunner {
public:
    bool RunCodeDialog(CCodeDlg& dlg) override;
    bool RunPageDialog(CPageDlg& dlg) override;
};

// Places a widget by dialog units of the dialogs' 9-point font.
QRect DialogUnits(int x, int y, int w, int h);

// Gives `dialog` the dialogs' font, "ＭＳ Ｐゴシック" at 9 points (drawn by its
// installed stand-in).
void UseDialogFont(QDialog* dialog);

}  // namespace editor
