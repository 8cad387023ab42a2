// A test double of the attribute facility. `RefusingAttributes` passes every
// call on to the system's and fails the ones asked for, as a file system, a
// security module or a user without privileges would: reading what a file
// carries, or giving a file one attribute. It installs itself for its
// lifetime.
#pragma once

#include <cerrno>
#include <set>
#include <string>

#include "platform/FileAttributes.h"

namespace platform::fakes {

class RefusingAttributes final : public FileAttributes {
public:
    RefusingAttributes() : m_previous(SetAttributes(this)) {}
    ~RefusingAttributes() override { SetAttributes(m_previous); }
    RefusingAttributes(const RefusingAttributes&) = delete;
    RefusingAttributes& operator=(const RefusingAttributes&) = delete;

    // The faults: the attributes of a file named by its path cannot be read
    // (EACCES), and no file may be given these attributes (EPERM).
    bool refuseRead = false;
    std::set<std::string> refuseSet;

    std::optional<FileAttributeList> Read(const std::string& path) override {
        if (refuseRead) {
            errno = EACCES;
            return std::nullopt;
        }
        return PosixAttributes().Read(path);
    }

    std::optional<FileAttributeList> Read(int fd) override { return PosixAttributes().Read(fd); }

    bool Set(int fd, const FileAttribute& attribute) override {
        if (refuseSet.count(attribute.name) != 0) {
            errno = EPERM;
            return false;
        }
        return PosixAttributes().Set(fd, attribute);
    }

    bool Remove(int fd, const std::string& name) override {
        return PosixAttributes().Remove(fd, name);
    }

private:
    FileAttributes* m_previous;
};

}  // namespace platform::fakes
