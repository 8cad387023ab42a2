#include "platform/FileAttributes.h"

#include "platform/FacilitySlot.h"

#include <sys/types.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// How often a list or a value is asked for again when it grew between the
// question of its size and the read.
constexpr int kAttempts = 4;

// One attribute value through `get(name, buffer, size)`, which behaves as
// getxattr does; false with errno set.
template <class Get>
bool ReadValue(const Get& get, const char* name, std::string& value) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const ssize_t size = get(name, nullptr, 0);
        if (size <= 0) {
            // An empty value: a second call with no room would ask for the
            // size again.
            value.clear();
            return size == 0;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = get(name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
    return false;
}

// Every attribute through `list` and `get`, which behave as listxattr and
// getxattr do.
template <class List, class Get>
std::optional<FileAttributeList> ReadAll(const List& list, const Get& get) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP) {
                return FileAttributeList{};
            }
            return std::nullopt;
        }
        if (size == 0) {
            return FileAttributeList{};
        }
        std::string names(static_cast<std::size_t>(size), '\0');
        const ssize_t got = list(names.data(), names.size());
        if (got < 0) {
            if (errno == ERANGE) {
                continue;
            }
            return std::nullopt;
        }
        names.resize(static_cast<std::size_t>(got));
        FileAttributeList attributes;
        // The names follow each other, each ended by a zero byte. A value
        // gone since the list (ENODATA) fails the read too: what the file
        // carries was changing under it.
        for (std::size_t at = 0; at < names.size();) {
            const char* name = names.c_str() + at;
            const std::size_t length = std::strlen(name);
            FileAttribute attribute{std::string(name, length), {}};
            if (!ReadValue(get, name, attribute.value)) {
                return std::nullopt;
            }
            attributes.push_back(std::move(attribute));
            at += length + 1;
        }
        std::sort(attributes.begin(), attributes.end(),
                  [](const FileAttribute& a, const FileAttribute& b) { return a.name < b.name; });
        return attributes;
    }
    errno = ERANGE;
    return std::nullopt;
}

class PosixFileAttributes final : public FileAttributes {
public:
    std::optional<FileAttributeList> Read(const std::string& path) override {
        const char* p = path.c_str();
        return ReadAll([p](char* names, std::size_t size) { return ::llistxattr(p, names, size); },
                       [p](const char* name, void* value, std::size_t size) {
                           return ::lgetxattr(p, name, value, size);
                       });
    }

    std::optional<FileAttributeList> Read(int fd) override {
        return ReadAll(
            [fd](char* names, std::size_t size) { return ::flistxattr(fd, names, size); },
            [fd](const char* name, void* value, std::size_t size) {
                return ::fgetxattr(fd, name, value, size);
            });
    }

    bool Set(int fd, const FileAttribute& attribute) override {
        return ::fsetxattr(fd, attribute.name.c_str(), attribute.value.data(),
                           attribute.value.size(), 0) == 0;
    }

    bool Remove(int fd, const std::string& name) override {
        return ::fremovexattr(fd, name.c_str()) == 0;
    }
};

PosixFileAttributes g_posixAttributes;
constinit FacilitySlot<FileAttributes> g_attributes{g_posixAttributes};

}  // namespace

FileAttributes& PosixAttributes() {
    return g_posixAttributes;
}

FileAttributes& Attributes() {
    return g_attributes.Get();
}

FileAttributes* SetAttributes(FileAttributes* attributes) {
    return g_attributes.Set(attributes);
}

}  // namespace platform
