// The real clipboard: pictures travel as QImage through QClipboard.
#pragma once

#include "platform/Clipboard.h"

namespace platform {

class QtClipboard final : public Clipboard {
public:
    // The application's clipboard is one per process and needs no lock.
    bool Open() override;
    void Close() override {}
    bool HasPicture() override;
    bool PutPicture(const MonoImage& image) override;
    ClipboardRead GetPicture(MonoImage& out) override;
};

}  // namespace platform
