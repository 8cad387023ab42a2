// The documents of the running program: creating and opening them, their
// titles (a new document is "Tevix" and a running count, an opened one its
// file name), the save commands with the recent-file list, and the question
// asked before a modified document is closed. Windows are the shell's; this
// class only owns the documents.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/app/RecentFileList.h"
#include "editor/doc/TevixDoc.h"

namespace editor {

class DocumentManager {
public:
    DocumentManager();
    ~DocumentManager();
    DocumentManager(const DocumentManager&) = delete;
    DocumentManager& operator=(const DocumentManager&) = delete;

    // A new empty document named "Tevix" and the next number, or nullptr
    // when its store could not be allocated (no message; the number is not
    // used up).
    CTevixDoc* NewDocument();

    // The open document whose file is `path`, or nullptr.
    CTevixDoc* FindDocument(const std::string& path) const;

    // Reads `path` into a new document, or returns nullptr after the
    // reader's message. The path is made absolute first; the file joins the
    // recent-file list.
    CTevixDoc* OpenDocument(const std::string& path);

    // Destroys `doc`.
    void CloseDocument(CTevixDoc* doc);

    // Asks "%1 への変更を保存しますか?" when `doc` is modified and saves on
    // Yes (without the guard). False when the user cancelled or the save
    // failed: the document must then stay open.
    bool SaveModified(CTevixDoc& doc);

    // The Save and Save As commands (with their guard). True after a save.
    bool FileSave(CTevixDoc& doc);
    bool FileSaveAs(CTevixDoc& doc);

    const std::string& Title(const CTevixDoc& doc) const;
    std::vector<CTevixDoc*> Documents() const;

    RecentFileList& Recent() { return m_recent; }

    // The folder-independent form of a path, as documents are compared.
    static std::string AbsolutePath(const std::string& path);

private:
    struct Entry {
        std::unique_ptr<CTevixDoc> doc;
        std::string title;
    };
    Entry* Find(const CTevixDoc& doc);
    const Entry* Find(const CTevixDoc& doc) const;
    // The file dialog of a save of `doc`.
    SavePathChooser SavePathFor(const CTevixDoc& doc) const;
    // After a successful save: the title becomes the file's name and the
    // file joins the recent-file list.
    bool Saved(CTevixDoc& doc, bool ok);

    std::vector<Entry> m_docs;
    int m_nUntitledCount = 0;
    RecentFileList m_recent;
};

// Asks the file dialog for a name to save under, as an absolute path.
std::optional<std::string> ChooseSavePath(const std::string& current);

}  // namespace editor
