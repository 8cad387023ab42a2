// The recent-file list: the last files opened or saved, newest first, kept in
// the editor's profile between runs (section "Recent File List", keys File1
// to File4, paths in code page 932 as every profile text).
#pragma once

#include <string>
#include <vector>

#include "platform/Profile.h"

namespace editor {

class RecentFileList {
public:
    static constexpr int kSize = 4;

    // Puts `path` first; an equal entry further down is dropped and the list
    // keeps at most kSize entries. A path that the profile could not give
    // back whole (too long, ending in a blank, ...) is not added.
    void Add(const std::string& path);
    void Remove(int index);
    const std::vector<std::string>& Entries() const { return m_entries; }

    // Replaces the list by the one in `profile` (empty keys are skipped).
    void ReadList(const platform::Profile& profile);
    // Writes the list, replacing the section. False when the profile could
    // not be written.
    bool WriteList(platform::Profile& profile) const;

    // The menu text of entry `index`: "&1 path", an ampersand in the path
    // doubled so that it shows as itself.
    std::string MenuText(int index) const;

private:
    std::vector<std::string> m_entries;  // UTF-8 paths
};

}  // namespace editor
