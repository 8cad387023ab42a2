// Test double of the clipboard: holds one picture in memory, can fail at
// each step, counts opens and closes, and counts the questions whether a
// picture is on offer, which it answers at once or when told. Installs
// itself for its lifetime.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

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
    bool PutPicture(const MonoImage& image) override {
        if (failPut) {
            return false;
        }
        picture = image;
        ContentKnown(true);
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

    // Another program copies `content` (none: something that is no
    // picture), and the system reports the change.
    void CopiedElsewhere(std::optional<MonoImage> content) {
        picture = std::move(content);
        ContentChanged();
    }

    // Answers the questions held back by `answerLater`, each as the
    // clipboard was when it was asked, in the order asked or the newest
    // first.
    void AnswerHeld(bool newestFirst = false) {
        std::vector<std::pair<std::uint64_t, bool>> held = std::exchange(m_held, {});
        if (newestFirst) {
            std::reverse(held.begin(), held.end());
        }
        for (auto [question, offered] : held) {
            Answer(question, offered);
        }
    }

    // The faults.
    bool failOpen = false;     // another program holds the clipboard
    bool failPut = false;      // the new picture cannot be made
    bool failConvert = false;  // the picture cannot be turned into black and white
    // The program that holds the clipboard answers only when AnswerHeld
    // says so.
    bool answerLater = false;

    std::optional<MonoImage> picture;
    int opens = 0;
    int closes = 0;
    int questions = 0;  // whether a picture is on offer

private:
    void AskForPicture(std::uint64_t question) override {
        ++questions;
        if (answerLater) {
            m_held.emplace_back(question, picture.has_value());
        } else {
            Answer(question, picture.has_value());
        }
    }

    Clipboard* m_previous;
    std::vector<std::pair<std::uint64_t, bool>> m_held;
};

}  // namespace platform::fakes
