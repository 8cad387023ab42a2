#include "platform/FileChooser.h"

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
};

CancellingChooser g_cancel;
FileChooser* g_chooser = &g_cancel;

}  // namespace

FileChooser& FileDialogs() {
    return *g_chooser;
}

FileChooser* SetFileChooser(FileChooser* chooser) {
    FileChooser* old = g_chooser;
    g_chooser = chooser ? chooser : &g_cancel;
    return old == &g_cancel ? nullptr : old;
}

}  // namespace platform
