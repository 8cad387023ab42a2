// The document of one pattern file: the store of 2350 external characters
// (25 pages of 94 GlyphPatterns and a registered flag per character), the
// pattern file reader and writer, and the save commands' document logic.
// File dialogs belong to the shell, which hands in a path chooser.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editor {

class CTevixView;

inline constexpr int kDotSize = 24;                            // dots a side
inline constexpr int kPatternBytes = 72;                       // one GlyphPattern
inline constexpr int kCellsPerPage = 94;                       // cells 0..93
inline constexpr int kPageCount = 25;                          // pages 1..25
inline constexpr int kCharCount = kPageCount * kCellsPerPage;  // indexes 0..2349
inline constexpr int kPageBytes = kCellsPerPage * kPatternBytes;
inline constexpr int kFileHeaderBytes = 16;

// The 16 bytes every pattern file starts with: the dot size 24 as a 16-bit
// little-endian number, then zeros.
inline constexpr std::array<std::uint8_t, kFileHeaderBytes> kPatternFileHeader = {24};

static_assert(kCharCount == 2350 && kPageBytes == 6768);

// Asks the user where to save, starting from `current` (empty for a document
// that has no path yet). No value means the user cancelled.
using SavePathChooser = std::function<std::optional<std::string>(const std::string& current)>;

class CTevixDoc {
public:
    CTevixDoc() = default;
    ~CTevixDoc() = default;
    CTevixDoc(const CTevixDoc&) = delete;
    CTevixDoc& operator=(const CTevixDoc&) = delete;

    // ---- Store ------------------------------------------------------------
    // Allocates the pages that have no block yet (zeroed; existing pages keep
    // their content), the flag block if missing, and zeroes every flag.
    // False as soon as an allocation fails.
    bool AllocatePages();

    // The 72 bytes of character n (0..2349). The store must be allocated.
    std::uint8_t* Pattern(int n) { return m_pPage[n / kCellsPerPage].get() + PatternOffset(n); }
    const std::uint8_t* Pattern(int n) const {
        return m_pPage[n / kCellsPerPage].get() + PatternOffset(n);
    }
    bool IsRegistered(int n) const { return m_pRegistered[n] == 1; }
    // The highest registered index, -1 when nothing is registered.
    int LastRegistered() const;

    // ---- Framework document steps -----------------------------------------
    // A new document: allocated store, no path, not modified.
    bool OnNewDocument();
    // Reads a pattern file into the store; reports its own failures. On true
    // the caller takes `path` as the document's path (see OpenDocumentFile).
    bool OnOpenDocument(const std::string& path);
    // Writes the store as a pattern file, replacing `path` only once the new
    // file is complete on disk; reports its own failures. On true the
    // document is no longer modified.
    bool OnSaveDocument(const std::string& path);
    // OnOpenDocument, then the path becomes the document's.
    bool OpenDocumentFile(const std::string& path);

    // ---- Save commands ------------------------------------------------------
    // True when something is registered; otherwise tells the user there is
    // nothing to write.
    bool SaveGuard() const;
    // Save (Ctrl+S): the guard, then DoFileSave.
    bool OnFileSave(const SavePathChooser& choosePath);
    // Save As: the guard, then a save under a name the user chooses.
    bool OnFileSaveAs(const SavePathChooser& choosePath);
    // Save without the guard, as the save-changes prompt does: asks for a
    // path when the document has none or its file can no longer be written.
    bool DoFileSave(const SavePathChooser& choosePath);
    // Saves under `path`, or under a chosen one when `path` is empty; a
    // successful save under a new name makes it the document's path.
    bool DoSave(const std::string& path, const SavePathChooser& choosePath);

    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& path) { m_strPathName = path; }
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    // ---- Views --------------------------------------------------------------
    // Views register themselves for their lifetime.
    void AddView(CTevixView* view);
    void RemoveView(CTevixView* view);
    const std::vector<CTevixView*>& Views() const { return m_viewList; }
    // Called after `by` changed the store: every other view drops its store
    // undo, whose saved copy no longer matches the store.
    void StoreChangedBy(const CTevixView* by);

    // The store. Empty until AllocatePages.
    std::array<std::unique_ptr<std::uint8_t[]>, kPageCount> m_pPage;
    std::unique_ptr<std::uint8_t[]> m_pRegistered;

private:
    static int PatternOffset(int n) { return (n % kCellsPerPage) * kPatternBytes; }
    void ClearStore();

    std::string m_strPathName;
    bool m_bModified = false;
    std::vector<CTevixView*> m_viewList;
};

}  // namespace editor
