// The application object: what lives as long as the program (the printer of
// the last print, the help file, the documents and the recent-file list) and
// the start-up. The main window belongs to the shell, which defines
// InitInstance and ExitInstance; everything else here is free of widgets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/app/DocumentManager.h"

namespace editor {

class CMainFrame;

class CTevixApp {
public:
    CTevixApp();
    ~CTevixApp();
    CTevixApp(const CTevixApp&) = delete;
    CTevixApp& operator=(const CTevixApp&) = delete;

    // Start-up: profile, main window, command line (`args` without the
    // program name). False when the program must end at once.
    bool InitInstance(const std::vector<std::string>& args);
    // Saves the recent-file list and destroys the main window. Returns the
    // program's exit status when the start-up ended it (a command-line
    // print says with it whether the print happened), else 0.
    int ExitInstance();

    // F1: the help file's index, or "ヘルプの起動に失敗しました。".
    void OnHelpIndex();

    // Loads or saves the recent-file list from or to the profile.
    void LoadStdProfileSettings();
    void SaveStdProfileSettings();

    DocumentManager& Documents() { return m_docs; }
    CMainFrame* MainWnd() const { return m_pMainWnd; }

    // The printer type (0 ESC/P, 1 PC-PR201, 2 FMPR, 3 IBM-5575) and the
    // printer name of the last print; kept for the run, never saved.
    int m_nPrinterType = 0;
    std::string m_strPrinter;

    // Relative to the current folder.
    std::string m_pszHelpFilePath = "SUPPORT/MORVANE.CHM";
    // The profile that keeps the recent-file list.
    std::string m_pszProfileName;

private:
    DocumentManager m_docs;
    int m_nExitStatus = 0;             // set by a command-line print
    CMainFrame* m_pMainWnd = nullptr;  // owned; destroyed by ExitInstance
};

// The running application object, or nullptr outside one's lifetime.
CTevixApp* AfxGetTevixApp();

}  // namespace editor
