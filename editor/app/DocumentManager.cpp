/*
 * Keeps the open documents in a list that pairs each one with its title, and hands out plain
 * pointers to them. Creating or opening adds an entry only once the document itself reports
 * success. Each save passes the document a callback for choosing the path, then goes through one
 * shared step that updates the title and the recent files. Paths are made absolute before they are
 * compared or stored.
 */
#include "editor/app/DocumentManager.h"

#include <algorithm>
#include <filesystem>

#include "editor/EditorTexts.h"
#include "editor/commands/Resources.h"
#include "platform/FileChooser.h"
#include "platform/MessageBox.h"

namespace editor {

namespace fs = std::filesystem;

DocumentManager::DocumentManager() = default;
DocumentManager::~DocumentManager() = default;

std::string DocumentManager::AbsolutePath(const std::string& path) {
    // Links are kept as the user named them, so a document is titled after
    // the name it was opened by.
    std::error_code ec;
    // With /home/u as the working directory, "a/../b.txt" becomes "/home/u/b.txt". The ".." is
    // removed by text alone, without reading the disk.
    fs::path p = fs::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

std::optional<std::string> ChooseSavePath(const std::string& current) {
    std::optional<std::string> path = platform::FileDialogs().ChooseSavePath(
        std::string(LoadString(IDS_SAVE_FILE)), std::string(LoadString(IDS_ALL_FILTER)), current);
    if (path && !path->empty()) {
        return DocumentManager::AbsolutePath(*path);
    }
    return std::nullopt;
}

CTevixDoc* DocumentManager::NewDocument() {
    auto doc = std::make_unique<CTevixDoc>();
    if (!doc->OnNewDocument()) {
        return nullptr;
    }
    ++m_nUntitledCount;
    // The count never goes down: after documents 1 and 2 are closed, the next new one still gets
    // 3.
    std::string title = std::string(DocumentStringPart(1)) + std::to_string(m_nUntitledCount);
    m_docs.push_back({std::move(doc), std::move(title)});
    return m_docs.back().doc.get();
}

CTevixDoc* DocumentManager::FindDocument(const std::string& path) const {
    std::string wanted = AbsolutePath(path);
    for (const Entry& e : m_docs) {
        // A document without a file has an empty path and must not match, even if the wanted path
        // is empty too.
        if (!e.doc->GetPathName().empty() && e.doc->GetPathName() == wanted) {
            return e.doc.get();
        }
    }
    return nullptr;
}

// Adds a new entry even if the file is already open, so a caller wanting one document per file
// asks FindDocument first.
CTevixDoc* DocumentManager::OpenDocument(const std::string& path) {
    std::string absolute = AbsolutePath(path);
    auto doc = std::make_unique<CTevixDoc>();
    if (!doc->OpenDocumentFile(absolute)) {
        return nullptr;
    }
    m_recent.Add(absolute);
    std::string title = fs::path(absolute).filename().string();
    m_docs.push_back({std::move(doc), std::move(title)});
    // The pointer survives growth of the list, because the entry holds the document through a
    // unique_ptr.
    return m_docs.back().doc.get();
}

void DocumentManager::CloseDocument(CTevixDoc* doc) {
    // Matches by address; an unknown pointer removes nothing. Pointers to the removed document
    // dangle afterwards.
    std::erase_if(m_docs, [doc](const Entry& e) { return e.doc.get() == doc; });
}

bool DocumentManager::SaveModified(CTevixDoc& doc) {
    if (!doc.IsModified()) {
        return true;
    }
    std::string prompt = FormatString(LoadString(IDP_ASK_TO_SAVE), Title(doc));
    switch (platform::Messages().Show(kAppName, prompt, platform::MsgIcon::Question,
                                      platform::MsgButtons::YesNoCancel)) {
        case platform::MsgAnswer::No:
            return true;
        case platform::MsgAnswer::Yes:
            return Saved(doc, doc.DoFileSave(SavePathFor(doc)));
        default:
            return false;
    }
}

bool DocumentManager::FileSave(CTevixDoc& doc) {
    return Saved(doc, doc.OnFileSave(SavePathFor(doc)));
}

bool DocumentManager::FileSaveAs(CTevixDoc& doc) {
    return Saved(doc, doc.OnFileSaveAs(SavePathFor(doc)));
}

SavePathChooser DocumentManager::SavePathFor(const CTevixDoc& doc) const {
    // A document without a file offers its title as the name to save under.
    return [this, &doc](const std::string& current) {
        return ChooseSavePath(current.empty() ? Title(doc) : current);
    };
}

bool DocumentManager::Saved(CTevixDoc& doc, bool ok) {
    if (ok && !doc.GetPathName().empty()) {
        if (Entry* e = Find(doc)) {
            e->title = fs::path(doc.GetPathName()).filename().string();
        }
        m_recent.Add(doc.GetPathName());
    }
    return ok;
}

const std::string& DocumentManager::Title(const CTevixDoc& doc) const {
    // Gives the returned reference something lasting to refer to when the document is not in the
    // list.
    static const std::string kNone;
    const Entry* e = Find(doc);
    return e ? e->title : kNone;
}

std::vector<CTevixDoc*> DocumentManager::Documents() const {
    std::vector<CTevixDoc*> out;
    for (const Entry& e : m_docs) {
        out.push_back(e.doc.get());
    }
    return out;
}

DocumentManager::Entry* DocumentManager::Find(const CTevixDoc& doc) {
    auto it = std::find_if(m_docs.begin(), m_docs.end(),
                           [&doc](const Entry& e) { return e.doc.get() == &doc; });
    // Points into the vector, so it must not be kept across adding or removing a document.
    return it == m_docs.end() ? nullptr : &*it;
}

const DocumentManager::Entry* DocumentManager::Find(const CTevixDoc& doc) const {
    return const_cast<DocumentManager*>(this)->Find(doc);
}

}  // namespace editor
