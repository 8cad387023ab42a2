#include "editor/app/TevixApp.h"

#include <filesystem>
#include <system_error>

#include "editor/EditorMessage.h"
#include "editor/commands/Resources.h"
#include "platform/HelpViewer.h"
#include "platform/Profile.h"

namespace editor {
namespace {

CTevixApp* g_app = nullptr;

}  // namespace

CTevixApp::CTevixApp() : m_pszProfileName(platform::UserProfilePath("morvane.ini")) {
    g_app = this;
}

CTevixApp::~CTevixApp() {
    if (g_app == this) {
        g_app = nullptr;
    }
}

CTevixApp* AfxGetTevixApp() {
    return g_app;
}

void CTevixApp::OnHelpIndex() {
    if (!platform::Help().ShowIndex(m_pszHelpFilePath)) {
        ShowEditorMessage(LoadString(IDP_HELP_FAILED));
    }
}

void CTevixApp::LoadStdProfileSettings() {
    m_docs.Recent().ReadList(platform::Profile(m_pszProfileName));
}

void CTevixApp::SaveStdProfileSettings() {
    // The configuration folder may not exist yet on a fresh account.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(m_pszProfileName).parent_path(), ec);
    platform::Profile profile(m_pszProfileName);
    m_docs.Recent().WriteList(profile);
}

}  // namespace editor
