#include "platform/Clipboard.h"

#include "platform/FacilitySlot.h"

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
constinit FacilitySlot<Clipboard> g_clipboard{g_unavailable};

}  // namespace

Clipboard& SystemClipboard() {
    return g_clipboard.Get();
}

Clipboard* SetClipboard(Clipboard* clipboard) {
    return g_clipboard.Set(clipboard);
}

}  // namespace platform
