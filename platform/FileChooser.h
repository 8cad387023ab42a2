// The file dialogs: choosing a file to open and a name to save under.
// Behaviour code asks through `platform::FileDialogs()`; the program installs the
// real dialogs and tests install platform::fakes::FakeFileChooser.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// An open dialog that starts in a given place and filters the files shown.
struct FileRequest {
    std::string directory;  // where it starts; empty: the current folder
    std::string fileName;   // the name it offers at first
    // (description, patterns) pairs; the first is preselected. "*.*" means
    // every file.
    std::vector<std::pair<std::string, std::string>> filters;
    std::string defaultExtension;  // added to a typed name without one ("dat")
    bool promptToCreate = false;   // false: the file must exist
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // An existing file, or nothing when the user cancelled. Texts are UTF-8;
    // `filter` is a description followed by patterns, as "All (*.*)".
    virtual std::optional<std::string> ChooseOpenPath(const std::string& title,
                                                      const std::string& filter) = 0;
    // A path to save under, starting from `current`; nothing when cancelled.
    virtual std::optional<std::string> ChooseSavePath(const std::string& title,
                                                      const std::string& filter,
                                                      const std::string& current) = 0;
    // A file as `request` describes; nothing when the user cancelled.
    virtual std::optional<std::string> ChooseFile(const FileRequest& request) = 0;
};

// The chooser in force. Until one is installed, one that always cancels.
FileChooser& FileDialogs();

// Installs `chooser` (not owned; nullptr restores the cancelling one) and
// returns the one it replaces (nullptr for the cancelling one).
FileChooser* SetFileChooser(FileChooser* chooser);

}  // namespace platform
