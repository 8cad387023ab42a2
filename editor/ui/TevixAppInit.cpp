// The start-up and the end of the program: the parts of the application
// object that make and destroy the main window.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "editor/app/TevixApp.h"
#include "editor/ui/ChildFrame.h"
#include "editor/ui/CommandLinePrint.h"
#include "editor/ui/MainFrame.h"

namespace editor {
namespace {

// A dash starts a switch; so does a slash followed by letters only ("/p",
// "/dde"), the desktop's form, unless a file of that name exists, since
// here a slash also starts every absolute path.
bool IsSwitch(const std::string& a) {
    if (a.empty() || a[0] == '-') {
        return true;
    }
    if (a[0] != '/' || a.size() < 2) {
        return false;
    }
    const bool letters =
        std::all_of(a.begin() + 1, a.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
    std::error_code ec;
    return letters && !std::filesystem::exists(a, ec);
}

}  // namespace

bool CTevixApp::InitInstance(const std::vector<std::string>& args) {
    LoadStdProfileSettings();

    auto* frame = new CMainFrame(*this);
    if (!frame->LoadFrame()) {
        delete frame;
        return false;
    }
    m_pMainWnd = frame;

    // A print request prints with the main window hidden and ends the
    // program, whose exit status says whether the print happened.
    if (std::optional<PrintRequest> request = FindPrintRequest(args)) {
        m_nExitStatus = PrintFromCommandLine(*frame, *request);
        return false;
    }

    // The first argument that is not a switch names the file to open.
    std::string path;
    for (const std::string& a : args) {
        if (!IsSwitch(a)) {
            path = a;
            break;
        }
    }
    if (path.empty()) {
        if (!frame->OnFileNew()) {
            return false;
        }
    } else if (!frame->OpenDocumentFile(path)) {
        return false;
    }
    frame->show();
    return true;
}

int CTevixApp::ExitInstance() {
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    SaveStdProfileSettings();
    return m_nExitStatus;
}

}  // namespace editor
