#include <QApplication>
#include <QMainWindow>

#include "editor/EditorTexts.h"
#include "platform/qt/QtMessageBox.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    platform::QtMessageBox box;
    platform::SetMessages(&box);

    QMainWindow frame;
    frame.setWindowTitle(QString::fromUtf8(editor::kMainTitle));
    frame.setGeometry(10, 40, 790, 560);
    frame.show();
    return app.exec();
}
