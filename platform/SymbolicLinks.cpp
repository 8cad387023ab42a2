/*
 * Resolves the symbolic links at the end of a path one step at a time with lstat and readlink,
 * testing each link against the system's sticky-folder rule before taking it. The protection
 * setting is fetched once per walk, from the atomic override if one is set and otherwise from
 * /proc.
 */
#include "platform/SymbolicLinks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>

namespace platform {
namespace {

// The override: -1 for none, else 0 or 1.
std::atomic<int> g_override{-1};

// The setting as the system keeps it; on when it cannot be read.
bool ReadSetting() {
    const int fd = ::open("/proc/sys/fs/protected_symlinks", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    char value[16] = {};
    ssize_t n;
    do {
        n = ::read(fd, value, sizeof value - 1);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    // The setting is a digit in text form, so only a leading '0' means off; an empty or failed
    // read counts as on.
    return n <= 0 || value[0] != '0';
}

}  // namespace

std::string FolderOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool MayFollowLink(const LinkFacts& facts) {
    // Both bits must be set for the rule to apply: mode 01777 matches the mask, while 0777 and
    // 01755 do not.
    constexpr mode_t kSharedFolder = S_ISVTX | S_IWOTH;
    return !facts.protectedLinks || facts.follower == facts.linkOwner ||
           (facts.folderMode & kSharedFolder) != kSharedFolder ||
           facts.folderOwner == facts.linkOwner;
}

bool LinksProtected() {
    const int forced = g_override.load();
    return forced < 0 ? ReadSetting() : forced != 0;
}

std::optional<bool> OverrideLinksProtected(std::optional<bool> protect) {
    const int old = g_override.exchange(protect ? (*protect ? 1 : 0) : -1);
    return old < 0 ? std::nullopt : std::optional<bool>(old != 0);
}

std::optional<std::string> FollowLinksAsTheSystemWould(std::string path) {
    constexpr int kMaxLinks = 40;  // as many as the system itself follows
    const bool protectedLinks = LinksProtected();
    // A chain of 40 links still succeeds, because the pass with links at 40 finds the file; a 41st
    // link ends in ELOOP.
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0) {
            if (errno == ENOENT) {
                return path;
            }
            return std::nullopt;
        }
        if (!S_ISLNK(link.st_mode)) {
            return path;
        }
        const std::string folder = FolderOf(path);
        if (protectedLinks) {
            struct stat in {};
            if (::stat(folder.c_str(), &in) != 0) {
                return std::nullopt;
            }
            if (!MayFollowLink({true, ::geteuid(), link.st_uid, in.st_uid, in.st_mode})) {
                errno = EACCES;
                return std::nullopt;
            }
        }
        char to[PATH_MAX];
        ssize_t n = ::readlink(path.c_str(), to, sizeof to);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof to) {
            return std::nullopt;
        }
        std::string next(to, static_cast<std::size_t>(n));
        // A relative target starts from the link's own folder: "/a/b/l" holding "../c" becomes
        // "/a/b/../c".
        path = next.front() == '/' ? next : folder + "/" + next;
    }
    errno = ELOOP;
    return std::nullopt;
}

}  // namespace platform
