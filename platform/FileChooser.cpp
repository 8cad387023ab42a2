/*
 * Supplies the chooser that answers until another is installed, and the slot that hands callers
 * whichever is in force. The built-in one shows nothing and returns an empty optional at once, so
 * callers take their cancelled path.
 */
#include "platform/FileChooser.h"

#include "platform/FacilitySlot.h"

namespace platform {
namespace {

class CancellingChooser final : public FileChooser {
public:
    std::optional<std::string> ChooseOpenPath(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseSavePath(const std::string&, const std::string&,
                                              const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseFile(const FileRequest&) override { return std::nullopt; }
};

CancellingChooser g_cancel;
// Holds just the address of `g_cancel`, so constinit can have it ready before any dynamic
// initialiser calls `FileDialogs()`.
constinit FacilitySlot<FileChooser> g_chooser{g_cancel};

}  // namespace

FileChooser& FileDialogs() {
    return g_chooser.Get();
}

FileChooser* SetFileChooser(FileChooser* chooser) {
    return g_chooser.Set(chooser);
}

}  // namespace platform
