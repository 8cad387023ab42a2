/*
 * Builds the version dialog entirely in its constructor, at a fixed size and with positions given
 * in dialog units. The controls are children of the dialog, so Qt deletes them with it.
 */
#include "editor/ui/AboutDlg.h"

#include <QLabel>
#include <QPushButton>

#include "editor/ui/JumpDialogWidgets.h"
#include "editor/ui/ToolbarImages.h"

namespace editor {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報(Morvane)"));
    UseDialogFont(this);
    setFixedSize(DialogUnits(0, 0, 217, 55).size());
    auto* icon = new QLabel(this);
    icon->setGeometry(DialogUnits(11, 17, 20, 20));
    icon->setPixmap(ApplicationIcon().pixmap(32, 32));
    auto* name = new QLabel(QString::fromUtf8("外字エディタ Ver3.00"), this);
    name->setGeometry(DialogUnits(40, 10, 120, 8));
    auto* line2 = new QLabel(QString::fromUtf8("24ﾄﾞｯﾄ外字の作成と印刷"), this);
    line2->setGeometry(DialogUnits(39, 31, 145, 8));
    auto* ok = new QPushButton(QString::fromUtf8("OK"), this);
    ok->setGeometry(DialogUnits(178, 7, 32, 14));
    // Makes Enter press OK, which closes the dialog through accept.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace editor
