/*
 * Tells registered watchers when the clipboard starts or stops offering a picture. A content
 * change sends out a numbered question, and its answer counts only while that number is the
 * latest. SystemClipboard and SetClipboard go through one shared slot, built with a fallback that
 * refuses to open.
 */
#include "platform/Clipboard.h"

#include <algorithm>

#include "platform/FacilitySlot.h"

namespace platform {
namespace {

class UnavailableClipboard final : public Clipboard {
public:
    bool Open() override { return false; }
    void Close() override {}
    bool PutPicture(const MonoImage&) override { return false; }
    ClipboardRead GetPicture(MonoImage&) override { return ClipboardRead::NoPicture; }

private:
    void AskForPicture(std::uint64_t question) override { Answer(question, false); }
};

UnavailableClipboard g_unavailable;
constinit FacilitySlot<Clipboard> g_clipboard{g_unavailable};

}  // namespace

void Clipboard::AddWatcher(ClipboardWatcher* watcher) {
    m_watchers.push_back(watcher);
}

void Clipboard::RemoveWatcher(ClipboardWatcher* watcher) {
    std::erase(m_watchers, watcher);
}

void Clipboard::ContentChanged() {
    AskForPicture(++m_question);
}

void Clipboard::ContentKnown(bool hasPicture) {
    // Outdates a pending question: with 4 pending the count becomes 5, so a late Answer(4, ...) is
    // dropped.
    ++m_question;
    Set(hasPicture);
}

void Clipboard::Answer(std::uint64_t question, bool hasPicture) {
    if (question == m_question) {
        Set(hasPicture);
    }
}

void Clipboard::Set(bool hasPicture) {
    if (hasPicture == m_hasPicture) {
        return;
    }
    m_hasPicture = hasPicture;
    // A watcher may remove itself when told.
    const std::vector<ClipboardWatcher*> watchers = m_watchers;
    for (ClipboardWatcher* watcher : watchers) {
        // Skips a watcher that an earlier one removed during this round, since its pointer in the
        // copy may already dangle.
        if (std::find(m_watchers.begin(), m_watchers.end(), watcher) != m_watchers.end()) {
            watcher->PictureOfferChanged();
        }
    }
}

Clipboard& SystemClipboard() {
    return g_clipboard.Get();
}

Clipboard* SetClipboard(Clipboard* clipboard) {
    return g_clipboard.Set(clipboard);
}

}  // namespace platform
