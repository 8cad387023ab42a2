#include "platform/Clipboard.h"

namespace platform {
namespace {

class UnavailableClipboard final : public Clipboard {
public:
    bool Open() override { return false; }
    void Close() override {}
    bool HasPicture() override { return false; }
    bool PutPicture(const MonoImage&) override { return false; }
    ClipboardRead GetPicture(MonoImage&) override { return ClipboardRead::NoPicture; }
};

UnavailableClipboard g_unavailable;
Clipboard* g_clipboard = &g_unavailable;

}  // namespace

Clipboard& SystemClipboard() {
    return *g_clipboard;
}

Clipboard* SetClipboard(Clipboard* clipboard) {
    Clipboard* old = g_clipboard;
    g_clipboard = clipboard ? clipboard : &g_unavailable;
    return old == &g_unavailable ? nullptr : old;
}

}  // namespace platform
