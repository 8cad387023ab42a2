// Test double of the profile files: texts kept in memory by path, with
// switches for files that cannot be read or written. Installs itself for its
// lifetime.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/Profile.h"

namespace platform::fakes {

class MemoryProfileFiles final : public ProfileFiles {
public:
    MemoryProfileFiles() : m_previous(SetProfileStorage(this)) {}
    ~MemoryProfileFiles() override { SetProfileStorage(m_previous); }
    MemoryProfileFiles(const MemoryProfileFiles&) = delete;
    MemoryProfileFiles& operator=(const MemoryProfileFiles&) = delete;

    ProfileLoad Load(const std::string& path, std::string& text) override {
        ++loads;
        if (unreadable.count(path)) {
            return ProfileLoad::Failed;
        }
        const auto it = files.find(path);
        if (it == files.end()) {
            return ProfileLoad::Missing;
        }
        text = it->second;
        return ProfileLoad::Ok;
    }

    bool Save(const std::string& path, std::string_view text) override {
        ++saves;
        if (failSaves) {
            return false;
        }
        files[path] = std::string(text);
        return true;
    }

    std::map<std::string, std::string> files;
    std::set<std::string> unreadable;
    bool failSaves = false;
    int loads = 0;
    int saves = 0;

private:
    ProfileFiles* m_previous;
};

}  // namespace platform::fakes
