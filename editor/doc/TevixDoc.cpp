/*
 * Keeps the patterns in separately allocated pages beside one block of flags, and moves them to
 * and from a file made of a header and fixed-size records in index order. AllocatePages must
 * succeed before the store is used, because Pattern, LastRegistered and ClearStore use the blocks
 * unchecked; OnNewDocument and OnOpenDocument therefore start with it. The save commands end in
 * DoSave, which settles the path and calls OnSaveDocument. The flags, not the pattern bytes,
 * decide what a save writes.
 */
#include "editor/doc/TevixDoc.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "editor/EditorMessage.h"
#include "editor/EditorTexts.h"
#include "editor/view/TevixView.h"
#include "platform/DocumentFile.h"

namespace editor {
namespace {

constexpr char kBadData[] = "データの誤りです。";
constexpr char kReadFailed[] = "ファイルの読み込みに失敗しました。";
constexpr char kNothingToWrite[] = "書込むデータがありません";

// 2350 records of 72 bytes, 169200 bytes in all: the most that one read takes from a file after
// its header.
constexpr std::size_t kRecordBytes = static_cast<std::size_t>(kCharCount) * kPatternBytes;

bool IsBlank(const std::uint8_t* pattern) {
    return std::all_of(pattern, pattern + kPatternBytes, [](std::uint8_t b) { return b == 0; });
}

}  // namespace

bool CTevixDoc::AllocatePages() {
    for (auto& page : m_pPage) {
        if (!page) {
            // The trailing parentheses zero the block, and nothrow turns a lack of memory into a
            // null pointer, which the next check reports as false. Pages obtained before a failure
            // stay allocated for a later call.
            page.reset(new (std::nothrow) std::uint8_t[kPageBytes]());
            if (!page) {
                return false;
            }
        }
    }
    if (!m_pRegistered) {
        m_pRegistered.reset(new (std::nothrow) std::uint8_t[kCharCount]);
        if (!m_pRegistered) {
            return false;
        }
    }
    // Runs on every call, so a reused store can still hold old pattern bytes under characters that
    // are no longer registered.
    std::memset(m_pRegistered.get(), 0, kCharCount);
    return true;
}

int CTevixDoc::LastRegistered() const {
    for (int n = kCharCount - 1; n >= 0; --n) {
        if (m_pRegistered[n] == 1) {
            return n;
        }
    }
    // With -1 the record count last + 1 in OnSaveDocument becomes 0, and the file is the header
    // alone.
    return -1;
}

void CTevixDoc::ClearStore() {
    std::memset(m_pRegistered.get(), 0, kCharCount);
    for (auto& page : m_pPage) {
        std::memset(page.get(), 0, kPageBytes);
    }
}

bool CTevixDoc::OnNewDocument() {
    if (!AllocatePages()) {
        return false;
    }
    m_strPathName.clear();
    m_bModified = false;
    return true;
}

bool CTevixDoc::OnOpenDocument(const std::string& path) {
    if (!AllocatePages()) {
        return false;
    }
    std::unique_ptr<platform::FileReader> file = platform::Files().OpenRead(path);
    if (!file) {
        ShowEditorMessage(kMsgOpenFailed);
        return false;
    }
    // AllocatePages cleared only the flags. The old patterns must go too, since blank records are
    // skipped below and would leave the previous bytes in place.
    ClearStore();
    try {
        std::uint8_t header[kFileHeaderBytes];
        if (file->Read(header, sizeof header) != sizeof header ||
            !std::equal(header, header + kFileHeaderBytes, kPatternFileHeader.begin())) {
            // The reader is released before the message appears, so it is not held while the user
            // reads.
            file.reset();
            ShowEditorMessage(kBadData);
            return false;
        }
        // Whatever follows record 2349, and a last record cut short, is
        // ignored: the record count comes from the length alone.
        std::vector<std::uint8_t> records(kRecordBytes);
        std::size_t got = file->Read(records.data(), records.size());
        // Integer division drops a partial record: 7230 bytes give 100 records, and the last 30
        // bytes are not used.
        int count = static_cast<int>(got / kPatternBytes);
        for (int n = 0; n < count; ++n) {
            const std::uint8_t* record =
                records.data() + static_cast<std::size_t>(n) * kPatternBytes;
            // A file has no flags of its own, so a record of 72 zeros means unregistered. A
            // registered character whose pattern is entirely blank therefore comes back
            // unregistered after saving and reopening.
            if (!IsBlank(record)) {
                m_pRegistered[n] = 1;
                std::memcpy(Pattern(n), record, kPatternBytes);
            }
        }
    } catch (const platform::FileException&) {
        file.reset();
        ShowEditorMessage(kReadFailed);
        return false;
    }
    m_bModified = false;
    return true;
}

bool CTevixDoc::OpenDocumentFile(const std::string& path) {
    if (!OnOpenDocument(path)) {
        return false;
    }
    m_strPathName = path;
    return true;
}

bool CTevixDoc::OnSaveDocument(const std::string& path) {
    int last = LastRegistered();
    std::unique_ptr<platform::FileWriter> file = platform::Files().Create(path);
    if (!file) {
        ShowEditorMessage(kMsgOpenFailed);
        return false;
    }
    try {
        // The whole file goes out in one piece; an unregistered character
        // below the last registered one is written as zeros, whatever the
        // store still holds for it.
        std::vector<std::uint8_t> image(kFileHeaderBytes +
                                        static_cast<std::size_t>(last + 1) * kPatternBytes);
        std::copy(kPatternFileHeader.begin(), kPatternFileHeader.end(), image.begin());
        // The vector starts out zeroed, so only registered patterns need copying. If character 2
        // alone is registered, last is 2 and the image has 16 + 3 * 72 = 232 bytes, with records 0
        // and 1 left as zeros.
        for (int n = 0; n <= last; ++n) {
            if (m_pRegistered[n] != 0) {
                std::memcpy(
                    image.data() + kFileHeaderBytes + static_cast<std::size_t>(n) * kPatternBytes,
                    Pattern(n), kPatternBytes);
            }
        }
        file->Write(image.data(), image.size());
        file->Commit();
    } catch (const platform::FileException&) {
        file.reset();  // removes the unfinished file; the old one stays
        ShowEditorMessage(kMsgWriteFailed);
        return false;
    }
    m_bModified = false;
    return true;
}

bool CTevixDoc::SaveGuard() const {
    if (LastRegistered() < 0) {
        ShowEditorMessage(kNothingToWrite);
        return false;
    }
    return true;
}

bool CTevixDoc::OnFileSave(const SavePathChooser& choosePath) {
    return SaveGuard() && DoFileSave(choosePath);
}

bool CTevixDoc::OnFileSaveAs(const SavePathChooser& choosePath) {
    return SaveGuard() && DoSave(std::string(), choosePath);
}

bool CTevixDoc::DoFileSave(const SavePathChooser& choosePath) {
    if (m_strPathName.empty() || !platform::Files().IsWritableFile(m_strPathName)) {
        // The empty path makes DoSave ask for one; the chooser still starts from the document's
        // current path.
        return DoSave(std::string(), choosePath);
    }
    return DoSave(m_strPathName, choosePath);
}

bool CTevixDoc::DoSave(const std::string& path, const SavePathChooser& choosePath) {
    std::string target = path;
    if (target.empty()) {
        // A missing chooser, a cancelled one and an empty answer all end the save with false,
        // leaving path and modified flag as they were.
        std::optional<std::string> chosen = choosePath ? choosePath(m_strPathName) : std::nullopt;
        if (!chosen || chosen->empty()) {
            return false;
        }
        target = *chosen;
    }
    if (!OnSaveDocument(target)) {
        return false;
    }
    // Set only after the write succeeded, so a failed Save As leaves the document under its former
    // path.
    m_strPathName = target;
    return true;
}

void CTevixDoc::AddView(CTevixView* view) {
    m_viewList.push_back(view);
}

void CTevixDoc::RemoveView(CTevixView* view) {
    std::erase(m_viewList, view);
}

void CTevixDoc::StoreChangedBy(const CTevixView* by) {
    for (CTevixView* view : m_viewList) {
        // The view that made the change keeps its undo, because its saved copy belongs to that
        // very change.
        if (view != by) {
            view->DropStoreUndo();
        }
    }
}

}  // namespace editor
