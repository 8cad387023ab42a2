/*
 * Keeps the folder browser in force in a slot whose fallback returns an empty optional without
 * asking, so a caller that runs before any installation sees a cancelled choice.
 */
#include "platform/FolderBrowser.h"

#include "platform/FacilitySlot.h"

namespace platform {
namespace {

class CancellingBrowser final : public FolderBrowser {
public:
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

CancellingBrowser g_cancel;
constinit FacilitySlot<FolderBrowser> g_browser{g_cancel};

}  // namespace

FolderBrowser& Folders() {
    return g_browser.Get();
}

FolderBrowser* SetFolderBrowser(FolderBrowser* browser) {
    return g_browser.Set(browser);
}

}  // namespace platform
