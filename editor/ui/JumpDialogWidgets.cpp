/*
 * Builds the code-jump and page-jump dialogs from fixed positions in dialog units and carries
 * their text between Qt's Unicode and the strings of CCodeDlg and CPageDlg. The runner creates a
 * widget dialog on its stack, the constructor fills the edits from the dialog object, and exec
 * runs until the dialog is accepted or rejected. On OK, accept converts the entries to CP932 and
 * hands them to SaveEntries; a failure it returns is reported and the dialog stays open. The
 * widget holds a reference to the dialog object, which must therefore outlive it.
 */
#include "editor/ui/JumpDialogWidgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "platform/CodePage.h"
#include "platform/qt/QtCanvas.h"

namespace editor {
namespace {

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

std::string ToCp932(const QString& s) {
    return platform::Utf8ToCp932(s.toStdString());
}

QString FromCp932(const std::string& s) {
    return QString::fromStdString(platform::Cp932ToUtf8(s));
}

QPushButton* AddButtons(QDialog* d) {
    auto* ok = new QPushButton(Text("OK"), d);
    ok->setGeometry(DialogUnits(130, 7, 50, 14));
    ok->setDefault(true);
    auto* cancel = new QPushButton(Text("ｷｬﾝｾﾙ"), d);
    cancel->setGeometry(DialogUnits(130, 24, 50, 14));
    // The connection names QDialog::accept, but the slot is virtual, so a click runs the dialog's
    // own override, which can keep the dialog open.
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    return ok;
}

// Holds an entry to its limit in CP932 bytes while it is typed, the measure
// OK checks it by: a full-width character takes two.
class ByteLimit final : public QValidator {
public:
    ByteLimit(std::size_t maxBytes, QObject* parent) : QValidator(parent), m_maxBytes(maxBytes) {}

    State validate(QString& input, int&) const override {
        // Invalid, unlike Intermediate, makes the line edit refuse the change. With a limit of 4,
        // two full-width characters pass and a further character of either width is refused; an
        // empty entry counts 0 bytes and passes.
        return ToCp932(input).size() <= m_maxBytes ? Acceptable : Invalid;
    }

private:
    std::size_t m_maxBytes;
};

void LimitBytes(QLineEdit* edit, int maxBytes) {
    edit->setMaxLength(maxBytes);  // no text of more characters fits either
    edit->setValidator(new ByteLimit(static_cast<std::size_t>(maxBytes), edit));
}

QLineEdit* AddEdit(QDialog* d, int x, int y) {
    auto* e = new QLineEdit(d);
    e->setGeometry(DialogUnits(x, y, 40, 14));
    return e;
}

QLabel* AddLabel(QDialog* d, const char* text, int x, int y, int w) {
    auto* l = new QLabel(Text(text), d);
    l->setGeometry(DialogUnits(x, y, w, 8));
    return l;
}

void Fail(QLineEdit* edit, const ExchangeFailure& failure) {
    ReportExchangeFailure(failure);
    // The refused text is left selected, so the next key typed replaces it.
    edit->setFocus();
    edit->selectAll();
}

}  // namespace

void UseDialogFont(QDialog* dialog) {
    platform::qt::InstallFontStandIns();
    dialog->setFont(QFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 9));
}

QRect DialogUnits(int x, int y, int w, int h) {
    // A dialog unit is a quarter of the font's mean character width across
    // and an eighth of its height down: 6 by 12 pixels for the 9-point face.
    auto cx = [](int v) { return v * 6 / 4; };
    // Integer division drops the fraction: DialogUnits(130, 7, 50, 14) gives x 195, y 10 (from
    // 10.5), width 75 and height 21.
    auto cy = [](int v) { return v * 12 / 8; };
    return QRect(cx(x), cy(y), cx(w), cy(h));
}

CodeJumpDialog::CodeJumpDialog(CCodeDlg& dlg, QWidget* parent) : QDialog(parent), m_dlg(dlg) {
    setWindowTitle(Text("コードジャンプ"));
    UseDialogFont(this);
    setFixedSize(DialogUnits(0, 0, 187, 93).size());
    // Creation order is the tab order.
    m_sjis = AddEdit(this, 78, 19);
    m_sjisLabel = AddLabel(this, "外字コード(SJIS)：", 19, 21, 57);
    m_jis = AddEdit(this, 78, 37);
    m_jisLabel = AddLabel(this, "外字コード(JIS)：", 19, 39, 57);
    m_kuten = AddEdit(this, 78, 57);
    m_kutenLabel = AddLabel(this, "外字コード(区点)：", 19, 59, 57);
    AddButtons(this);

    m_jis->setText(FromCp932(dlg.m_strJis));
    LimitBytes(m_jis, CCodeDlg::kMaxJis);
    m_kuten->setText(FromCp932(dlg.m_strKuten));
    LimitBytes(m_kuten, CCodeDlg::kMaxKuten);
    m_sjis->setText(FromCp932(dlg.m_strSjis));
    LimitBytes(m_sjis, CCodeDlg::kMaxSjis);

    for (int id : {CCodeDlg::IDC_SJIS_LABEL, CCodeDlg::IDC_JIS_LABEL, CCodeDlg::IDC_KUTEN_LABEL}) {
        Label(id)->setEnabled(false);
    }
    for (int id : {CCodeDlg::IDC_SJIS, CCodeDlg::IDC_JIS, CCodeDlg::IDC_KUTEN}) {
        Edit(id)->setEnabled(false);
    }
    // Zero leaves the three pairs disabled. Another value must be one of the ids that Edit knows,
    // with EnabledLabel naming its label, because both lookups give null for an unknown id.
    if (int edit = dlg.EnabledEdit()) {
        Label(dlg.EnabledLabel())->setEnabled(true);
        Edit(edit)->setEnabled(true);
        Edit(edit)->setFocus();
    }
}

QLineEdit* CodeJumpDialog::Edit(int id) const {
    switch (id) {
        case CCodeDlg::IDC_SJIS:
            return m_sjis;
        case CCodeDlg::IDC_JIS:
            return m_jis;
        case CCodeDlg::IDC_KUTEN:
            return m_kuten;
        default:
            return nullptr;
    }
}

QLabel* CodeJumpDialog::Label(int id) const {
    switch (id) {
        case CCodeDlg::IDC_SJIS_LABEL:
            return m_sjisLabel;
        case CCodeDlg::IDC_JIS_LABEL:
            return m_jisLabel;
        case CCodeDlg::IDC_KUTEN_LABEL:
            return m_kutenLabel;
        default:
            return nullptr;
    }
}

// The three entries all go to SaveEntries, the disabled ones included. After a failure
// QDialog::accept is not reached, so exec keeps running and the user can correct the entry.
void CodeJumpDialog::accept() {
    if (auto failure = m_dlg.SaveEntries(ToCp932(m_sjis->text()), ToCp932(m_jis->text()),
                                         ToCp932(m_kuten->text()))) {
        Fail(Edit(failure->controlId), *failure);
        return;
    }
    QDialog::accept();
}

PageJumpDialog::PageJumpDialog(CPageDlg& dlg, QWidget* parent) : QDialog(parent), m_dlg(dlg) {
    setWindowTitle(Text("ページジャンプ"));
    UseDialogFont(this);
    setFixedSize(DialogUnits(0, 0, 187, 93).size());
    m_page = AddEdit(this, 69, 25);
    AddLabel(this, "ページ番号", 21, 27, 44);
    AddButtons(this);
    m_page->setText(QString::fromStdString(dlg.PageText()));
    m_page->setFocus();
    m_page->selectAll();
}

void PageJumpDialog::accept() {
    if (auto failure = m_dlg.SaveEntries(ToCp932(m_page->text()))) {
        Fail(m_page, *failure);
        return;
    }
    QDialog::accept();
}

bool QtJumpDialogRunner::RunCodeDialog(CCodeDlg& dlg) {
    // With no active window the parent is null and the dialog stands on its own. The result is
    // false after Cancel or Escape, when no SaveEntries has succeeded.
    CodeJumpDialog d(dlg, QApplication::activeWindow());
    return d.exec() == QDialog::Accepted;
}

bool QtJumpDialogRunner::RunPageDialog(CPageDlg& dlg) {
    PageJumpDialog d(dlg, QApplication::activeWindow());
    return d.exec() == QDialog::Accepted;
}

}  // namespace editor
