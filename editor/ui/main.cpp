#include <QApplication>
#include <string>
#include <vector>

#include "editor/app/TevixApp.h"
#include "editor/ui/JumpDialogWidgets.h"
#include "editor/ui/PrintDialogWidget.h"
#include "platform/cups/CupsPrinterSystem.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtFileChooser.h"
#include "platform/qt/QtHelpViewer.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtTexts.h"

// The application object lives as long as the program.
editor::CTevixApp theApp;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    platform::InstallJapaneseQtTexts(app);
    platform::QtMessageBox box;
    platform::SetMessages(&box);
    platform::QtClipboard clipboard;
    platform::SetClipboard(&clipboard);
    platform::QtFileChooser files;
    platform::SetFileChooser(&files);
    platform::QtHelpViewer help;
    platform::SetHelpViewer(&help);
    editor::QtJumpDialogRunner dialogs;
    editor::SetJumpDialogRunner(&dialogs);
    editor::QtPrintDialogRunner printDialog;
    editor::SetPrintDialogRunner(&printDialog);
    // The print service's printers, unless a printer description file
    // named in the environment takes their place.
    platform::CupsPrinterSystem printers;
    platform::InstallPrinterSystem(printers);

    std::vector<std::string> args(argv + 1, argv + argc);
    int rc = 0;
    const bool started = theApp.InitInstance(args);
    if (started) {
        // The last window closed ends the loop, as the main window's close does.
        rc = QApplication::exec();
    }
    // A start-up that ended the program (a command-line print) leaves its
    // exit status with the application object.
    const int status = theApp.ExitInstance();
    if (!started) {
        rc = status;
    }
    editor::SetJumpDialogRunner(nullptr);
    editor::SetPrintDialogRunner(nullptr);
    platform::SetPrinters(nullptr);
    platform::SetClipboard(nullptr);
    platform::SetHelpViewer(nullptr);
    platform::SetFileChooser(nullptr);
    platform::SetMessages(nullptr);
    return rc;
}
