// The extended attributes of files: user attributes, security labels and the
// access control list (on Linux the attribute `system.posix_acl_access`). A
// save carries them from a file to the new file that takes its place. Code
// asks through `platform::Attributes()`; tests install a double that fails on
// demand.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FileAttribute {
    std::string name;
    std::string value;  // the bytes as the system stores them

    bool operator==(const FileAttribute&) const = default;
};

// Attributes in order of name, each once.
using FileAttributeList = std::vector<FileAttribute>;

class FileAttributes {
public:
    virtual ~FileAttributes() = default;
    // Every attribute the user can see on `path` itself (a symbolic link is
    // not followed), or nothing, with errno set, when any of them cannot be
    // read. A file system that keeps no attributes gives an empty list.
    virtual std::optional<FileAttributeList> Read(const std::string& path) = 0;
    // The same of the open file `fd`.
    virtual std::optional<FileAttributeList> Read(int fd) = 0;
    // Gives the open file `fd` the attribute, or takes one away; false, with
    // errno set, when the system refuses.
    virtual bool Set(int fd, const FileAttribute& attribute) = 0;
    virtual bool Remove(int fd, const std::string& name) = 0;
};

// The system's attributes, in force until another facility is installed.
FileAttributes& PosixAttributes();

// The facility in force.
FileAttributes& Attributes();

// Installs `attributes` (not owned; nullptr restores the system's) and
// returns the one it replaces (nullptr for the system's).
FileAttributes* SetAttributes(FileAttributes* attributes);

}  // namespace platform
