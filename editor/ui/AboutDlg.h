// The version dialog.
#pragma once

#include <QDialog>

namespace editor {

class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent);
};

}  // namespace editor
