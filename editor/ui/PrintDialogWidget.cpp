#include "editor/ui/PrintDialogWidget.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "platform/CodePage.h"

namespace editor {
namespace {

QString FromCp932(const std::string& s) {
    return QString::fromStdString(platform::Cp932ToUtf8(s));
}

// Checks button `id` of `group`, or none for an id the group lacks.
void Check(QButtonGroup* group, int id) {
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) {
        b->setChecked(false);
    }
    group->setExclusive(true);
    if (QAbstractButton* b = group->button(id)) {
        b->setChecked(true);
    }
}

}  // namespace

PrintDialogWidget::PrintDialogWidget(CTevixPrintDlg& dlg, QWidget* parent)
    : QDialog(parent),
      m_dlg(dlg),
      m_modes(new QButtonGroup(this)),
      m_types(new QButtonGroup(this)) {
    setWindowTitle(QString::fromUtf8(kPrintDlgCaption));
    QFont font;
    font.setFamilies({QString::fromUtf8(kPrintDlgFont), "IPAPGothic", "IPAexGothic"});
    font.setPointSize(kPrintDlgFontPoints);
    setFont(font);
    // A dialog unit is a quarter of the font's mean character width across
    // and an eighth of its height down: 6 by 12 pixels for the 9-point face.
    const int baseX = 6;
    const int baseY = 12;
    auto place = [&](QWidget* w, const PrintDlgControl& c) {
        w->setGeometry(c.x * baseX / 4, c.y * baseY / 8, c.width * baseX / 4, c.height * baseY / 8);
    };
    setFixedSize(kPrintDlgWidth * baseX / 4, kPrintDlgHeight * baseY / 8);

    // Creation order is the tab order.
    QGroupBox* frame = nullptr;
    for (const PrintDlgControl& c : kPrintDlgControls) {
        const QString text = QString::fromUtf8(c.text);
        switch (c.kind) {
            case PrintDlgControlKind::Radio: {
                auto* b = new QRadioButton(text, this);
                place(b, c);
                // This style's check mark is wider than the layout allowed for.
                b->resize(std::max(b->width(), b->sizeHint().width()), b->height());
                if (c.id < CTevixPrintDlg::IDC_PRINTER) {
                    m_modes->addButton(b, c.id - CTevixPrintDlg::IDC_MODE_FIRST);
                } else {
                    m_types->addButton(b, c.id - CTevixPrintDlg::IDC_TYPE_FIRST);
                }
                break;
            }
            case PrintDlgControlKind::ComboBox: {
                m_printer = new QComboBox(this);
                m_printer->setEditable(true);
                m_printer->setInsertPolicy(QComboBox::NoInsert);
                // The name is what the user typed, exactly. Qt's completer
                // would finish a typed name from the list while typing, and
                // makes the combo box swap the text for a line that matches
                // it but for case when editing ends.
                m_printer->setCompleter(nullptr);
                // The drop-down's height in the layout is its list's; the
                // field itself is one line high.
                place(m_printer, c);
                m_printer->setFixedHeight(m_printer->sizeHint().height());
                // The field does not scroll: a typed name ends where the
                // field does, and a keystroke that would pass it is undone.
                QLineEdit* edit = m_printer->lineEdit();
                connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
                    const int room = edit->contentsRect().width() - 6;
                    if (edit->fontMetrics().horizontalAdvance(text) > room) {
                        edit->setText(m_lastFit);
                    } else {
                        m_lastFit = text;
                    }
                });
                break;
            }
            case PrintDlgControlKind::Label: {
                auto* l = new QLabel(text, this);
                place(l, c);
                // A text wider than its place grows to the left, away from
                // the field it names.
                const int need = l->sizeHint().width();
                if (need > l->width()) {
                    l->setGeometry(std::max(0, l->x() + l->width() - need), l->y(), need,
                                   l->height());
                }
                break;
            }
            case PrintDlgControlKind::GroupBox:
                frame = new QGroupBox(text, this);
                place(frame, c);
                break;
            case PrintDlgControlKind::DefaultButton:
            case PrintDlgControlKind::Button: {
                auto* b = new QPushButton(text, this);
                place(b, c);
                if (c.kind == PrintDlgControlKind::DefaultButton) {
                    b->setDefault(true);
                    connect(b, &QPushButton::clicked, this, &QDialog::accept);
                } else {
                    connect(b, &QPushButton::clicked, this, &QDialog::reject);
                }
                break;
            }
        }
    }
    if (frame) {
        frame->lower();  // drawn behind the type buttons it frames
    }

    // Into the controls: the preset mode and type, and the preset name.
    Check(m_modes, m_dlg.m_nMode);
    m_printer->setEditText(FromCp932(m_dlg.m_strPrinter));
    m_lastFit = m_printer->currentText();
    Check(m_types, m_dlg.m_nPrinterType);
    m_dlg.OnInitDialog(*this);
    if (QAbstractButton* first = m_modes->button(0)) {
        first->setFocus();
    }
}

void PrintDialogWidget::AddLine(const std::string& cp932) {
    // Adding a line changes neither the selection nor the name field: the
    // combo box would otherwise take the first line as its text.
    const int current = m_printer->currentIndex();
    const QString text = m_printer->currentText();
    m_printer->addItem(FromCp932(cp932));
    m_printer->setCurrentIndex(current);
    m_printer->setEditText(text);
}

void PrintDialogWidget::SelectLine(int index) {
    m_printer->setCurrentIndex(index);
    m_lastFit = m_printer->currentText();
}

void PrintDialogWidget::accept() {
    m_dlg.m_nMode = m_modes->checkedId();
    m_dlg.m_strPrinter = platform::Utf8ToCp932(m_printer->currentText().toStdString());
    m_dlg.m_nPrinterType = m_types->checkedId();
    QDialog::accept();
}

bool QtPrintDialogRunner::RunPrintDialog(CTevixPrintDlg& dlg) {
    PrintDialogWidget d(dlg, QApplication::activeWindow());
    return d.exec() == QDialog::Accepted;
}

}  // namespace editor
