#include "editor/app/RecentFileList.h"

#include <algorithm>
#include <optional>

#include "platform/CodePage.h"

namespace editor {
namespace {

constexpr const char kSection[] = "Recent File List";

// The platform's path limit bounds what the list keeps, with the zero that
// ends it in the reader's buffer.
constexpr std::size_t kPathBuffer = 260;

std::string EntryKey(int index) {
    return "File" + std::to_string(index + 1);
}

// True when the profile gives `path` back exactly as it was written. Code
// page 932 must hold it, it must fit the reader's buffer, and the profile
// must read the value as written: values lose surrounding blanks and quotes,
// and a line break would end the value.
bool RoundTrips(const std::string& path) {
    const std::string cp932 = platform::Utf8ToCp932(path);
    if (platform::Cp932ToUtf8(cp932) != path || cp932.size() >= kPathBuffer) {
        return false;
    }
    const std::optional<std::string> text = platform::IniSetValue("", kSection, EntryKey(0), cp932);
    return text && platform::IniValue(*text, kSection, EntryKey(0)) == cp932;
}

}  // namespace

void RecentFileList::Add(const std::string& path) {
    if (path.empty()) {
        return;
    }
    // A path that would come back from the profile as another path is not
    // remembered: the menu would open that other path.
    if (!RoundTrips(path)) {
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
        std::string value = profile.GetString(kSection, EntryKey(i), "", kPathBuffer);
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
