// Test double of the clipboard: holds one picture in memory, can fail at
// each step, counts opens and closes. Installs itself for its lifetime.
#pragma once

#include <optional>

#include "platform/Clipboard.h"

namespace platform::fakes {

class FakeClipboard final : public Clipboard {
public:
    FakeClipboard() : m_previous(SetClipboard(this)) {}
    ~FakeClipboard() override { SetClipboard(m_previous); }
    FakeClipboard(const FakeClipboard&) = delete;
    FakeClipboard& operator=(const FakeClipboard&) = delete;

    bool Open() override {
        if (failOpen) {
            return false;
        }
        ++opens;
        return true;
    }
    void Close() override { ++closes; }
    bool HasPicture() override { return picture.has_value(); }
    bool PutPicture(const MonoImage& image) override {
        if (failPut) {
            return false;
        }
        picture = image;
        return true;
    }
    ClipboardRead GetPicture(MonoImage& out) override {
        if (failConvert) {
            return ClipboardRead::ConvertFailed;
        }
        if (!picture) {
            return ClipboardRead::NoPicture;
        }
        out = *picture;
        return ClipboardRead::Ok;
    }

    // The faults.
    bool failOpen = false;     // another program holds the clipboard
    bool failPut = false;      // the new picture cannot be made
    bool failConvert = false;  // the picture cannot be turned into black and white

    std::optional<MonoImage> picture;
    int opens = 0;
    int closes = 0;

private:
    Clipboard* m_previous;
};

}  // namespace platform::fakes
