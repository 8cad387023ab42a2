#include <QApplication>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "editor/app/CommandLineMessages.h"
#include "editor/app/StartPlatform.h"
#include "editor/app/TevixApp.h"
#include "editor/ui/CommandLinePrint.h"
#include "editor/ui/JumpDialogWidgets.h"
#include "editor/ui/PrintDialogWidget.h"
#include "platform/cups/CupsPrinterSystem.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtFileChooser.h"
#include "platform/qt/QtHelpViewer.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtPlatformPlugins.h"
#include "platform/qt/QtTexts.h"

// The application object lives as long as the program.
editor::CTevixApp theApp;

int main(int argc, char* argv[]) {
    // Qt keeps its arguments for the application's life and takes out its
    // own switches, the one added here among them.
    const std::vector<std::string> given(argv + 1, argv + argc);
    static char platformSwitch[] = "-platform";
    static char offscreen[] = "offscreen";
    std::vector<char*> qtArgs(argv, argv + argc);
    editor::DisplayEnvironment displays =
        editor::CurrentDisplayEnvironment(given, platform::QtPlatformPlugins());
    switch (editor::ChooseStartPlatform(displays, editor::FindPrintRequest(given).has_value())) {
        case editor::StartPlatform::AsGiven:
            break;
        case editor::StartPlatform::Chosen:
            // Named on the command line, as the user would: Qt then tries
            // only the platform found usable. The name lives as long as
            // the application.
            qtArgs.insert(qtArgs.begin() + 1, {platformSwitch, displays.reachable.platform.data()});
            break;
        case editor::StartPlatform::Offscreen:
            qtArgs.insert(qtArgs.begin() + 1, {platformSwitch, offscreen});
            break;
        case editor::StartPlatform::NoDisplay:
            std::fputs(editor::NoDisplayLine(displays).c_str(), stderr);
            return editor::kNoDisplayStatus;
    }
    int qtArgc = static_cast<int>(qtArgs.size());
    qtArgs.push_back(nullptr);

    QApplication app(qtArgc, qtArgs.data());
    // Qt holds a connection of its own now, so the X server keeps a client
    // when the question's goes.
    displays.reachable.xServer.Close();
    platform::InstallJapaneseQtTexts(app);
    const std::vector<std::string> args(qtArgs.data() + 1, qtArgs.data() + qtArgc);
    // A print from the command line shows no window, and no box either: what
    // a box would say becomes a line on standard error and ends the program.
    // Nor has it a use for the clipboard, which it leaves alone (on X the
    // clipboard would ask the program that holds it, over a connection of
    // its own).
    platform::QtMessageBox box;
    editor::CommandLineMessages printMessages;
    std::optional<platform::QtClipboard> clipboard;
    if (editor::FindPrintRequest(args)) {
        platform::SetMessages(&printMessages);
    } else {
        platform::SetMessages(&box);
        // The display Qt connected to: -display, else DISPLAY (empty).
        clipboard.emplace(editor::QtSwitchValue(given, "display").value_or(""));
        platform::SetClipboard(&*clipboard);
    }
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
