#include "editor/app/RecentFileList.h"

#include <algorithm>

#include "platform/CodePage.h"

namespace editor {
namespace {

constexpr const char kSection[] = "Recent File List";

std::string EntryKey(int index) {
    return "File" + std::to_string(index + 1);
}

}  // namespace

void RecentFileList::Add(const std::string& path) {
    if (path.empty()) {
        return;
    }
    // A path that code page 932 cannot hold would come back from the profile
    // as another path; such a file is not remembered.
    if (platform::Cp932ToUtf8(platform::Utf8ToCp932(path)) != path) {
        return;
    }
    std::erase(m_entries, path);
    m_entries.insert(m_entries.begin(), path);
    if (m_entries.size() > static_cast<std::size_t>(kSize)) {
        m_entries.resize(kSize);
    }
}

void RecentFileList::Remove(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < m_entries.size()) {
        m_entries.erase(m_entries.begin() + index);
    }
}

void RecentFileList::ReadList(const platform::Profile& profile) {
    m_entries.clear();
    for (int i = 0; i < kSize; ++i) {
        // The platform's path limit bounds what the list ever wrote.
        std::string value = profile.GetString(kSection, EntryKey(i), "", 260);
        if (!value.empty()) {
            std::string path = platform::Cp932ToUtf8(value);
            if (std::find(m_entries.begin(), m_entries.end(), path) == m_entries.end()) {
                m_entries.push_back(path);
            }
        }
    }
}

bool RecentFileList::WriteList(platform::Profile& profile) const {
    bool ok = profile.DeleteSection(kSection);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        ok = profile.WriteString(kSection, EntryKey(static_cast<int>(i)),
                                 platform::Utf8ToCp932(m_entries[i])) &&
             ok;
    }
    return ok;
}

std::string RecentFileList::MenuText(int index) const {
    std::string text = "&" + std::to_string(index + 1) + " ";
    for (char c : m_entries.at(static_cast<std::size_t>(index))) {
        text += c;
        if (c == '&') {
            text += '&';
        }
    }
    return text;
}

}  // namespace editor
