// Choosing a folder. Behaviour code asks through `platform::Folders()`; the
// program installs the desktop's browser and tests install
// platform::fakes::FakeFolderBrowser.
#pragma once

#include <optional>
#include <string>

namespace platform {

class FolderBrowser {
public:
    virtual ~FolderBrowser() = default;
    // A folder of the file system, starting on `start` when it names one;
    // nothing when the user cancelled. Texts are UTF-8.
    virtual std::optional<std::string> ChooseFolder(const std::string& title,
                                                    const std::string& start) = 0;
};

// The browser in force. Until one is installed, one that always cancels.
FolderBrowser& Folders();

// Installs `browser` (not owned; nullptr restores the cancelling one) and
// returns the one it replaces (nullptr for the cancelling one).
FolderBrowser* SetFolderBrowser(FolderBrowser* browser);

}  // namespace platform
