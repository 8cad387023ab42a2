#include "platform/DocumentFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <optional>

#include "platform/SymbolicLinks.h"
#include "platform/fakes/FakeDocumentFiles.h"
#include "platform/fakes/FakeFileAttributes.h"
#include "tests/support/FileConditions.h"
#include "tests/support/HangGuard.h"
#include "tests/support/TempDir.h"

namespace {

using kit_test::AsOrdinaryUser;
using kit_test::FileSizeLimit;
using kit_test::ReadBytes;
using kit_test::TempDir;
using kit_test::WriteBytes;
using platform::FileException;
using platform::PosixFiles;
using Bytes = std::vector<std::uint8_t>;

// Only a regular file opens: a FIFO would block the open until something
// writes to it, and a device is no document.
TEST(PosixFiles, OpenReadFailsCleanlyForWhatIsNotAFile) {
    TempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    kit_test::HangGuard guard;
    for (const std::string& path :
         {dir.File("missing"), dir.File(""), fifo, std::string("/dev/null")}) {
        EXPECT_EQ(PosixFiles().OpenRead(path), nullptr) << path;
    }
}

TEST(PosixFiles, ReadStopsShortOnlyAtTheEnd) {
    TempDir dir;
    WriteBytes(dir.File("f"), {1, 2, 3, 4, 5});
    auto reader = PosixFiles().OpenRead(dir.File("f"));
    ASSERT_NE(reader, nullptr);
    std::uint8_t buf[8] = {};
    EXPECT_EQ(reader->Read(buf, 2), 2u);
    EXPECT_EQ(reader->Read(buf, 8), 3u);
    EXPECT_EQ(buf[0], 3);
    EXPECT_EQ(reader->Read(buf, 8), 0u);
}

TEST(PosixFiles, CommitReplacesTheTargetKeepingItsPermissions) {
    TempDir dir;
    std::string path = dir.File("doc.dat");
    WriteBytes(path, {9, 9, 9, 9, 9, 9});
    ::chmod(path.c_str(), 0640);
    {
        auto writer = PosixFiles().Create(path);
        ASSERT_NE(writer, nullptr);
        writer->Write("\x01\x02", 2);
        writer->Write("\x03", 1);
        EXPECT_EQ(ReadBytes(path), Bytes({9, 9, 9, 9, 9, 9})) << "target untouched before commit";
        writer->Commit();
    }
    EXPECT_EQ(ReadBytes(path), Bytes({1, 2, 3}));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"doc.dat"});
}

TEST(PosixFiles, WriterDroppedWithoutCommitLeavesOldFileAndNoTemporary) {
    TempDir dir;
    std::string path = dir.File("doc.dat");
    WriteBytes(path, {7, 8, 9});
    {
        auto writer = PosixFiles().Create(path);
        ASSERT_NE(writer, nullptr);
        writer->Write("\x00\x00\x00\x00\x00", 5);
    }
    EXPECT_EQ(ReadBytes(path), Bytes({7, 8, 9}));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"doc.dat"});
    // A new name that is never committed leaves nothing behind.
    { auto writer = PosixFiles().Create(dir.File("new.dat")); }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"doc.dat"});
}

void Save(const std::string& path, const Bytes& bytes) {
    auto writer = PosixFiles().Create(path);
    ASSERT_NE(writer, nullptr) << path;
    writer->Write(bytes.data(), bytes.size());
    writer->Commit();
}

struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// A save changes the file's bytes and nothing else about it: its owner and
// group stay, and so do its other names.
TEST(PosixFiles, SaveKeepsOwnerGroupModeAndOtherNames) {
    TempDir dir;
    const std::string path = dir.File("doc.dat");
    WriteBytes(path, {9, 9, 9});
    ::chmod(path.c_str(), 0640);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), 4242, 4343), 0);
        ::chmod(path.c_str(), 0640);
    }
    const struct stat before = StatOf(path);
    Save(path, {1, 2, 3, 4});
    struct stat after = StatOf(path);
    EXPECT_EQ(ReadBytes(path), Bytes({1, 2, 3, 4}));
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode & 07777, 0640u);

    const std::string other = dir.File("other-name.dat");
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    Save(path, {5, 6});
    after = StatOf(path);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_ino, StatOf(other).st_ino);
    EXPECT_EQ(ReadBytes(other), Bytes({5, 6}));
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.Entries().size(), 2u);
}

// A file written where it stands (it has other names) that fails part-way
// gets its old bytes back, and its old length.
TEST(PosixFiles, FailedSaveInPlacePutsTheOldBytesBack) {
    TempDir dir;
    const std::string path = dir.File("doc.dat");
    const std::string other = dir.File("other-name.dat");
    const Bytes old(100, 7);
    WriteBytes(path, old);
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    {
        auto writer = PosixFiles().Create(path);
        ASSERT_NE(writer, nullptr);
        const Bytes longer(300, 1);
        writer->Write(longer.data(), longer.size());
        FileSizeLimit full(150);
        EXPECT_THROW(writer->Commit(), FileException);
    }
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(ReadBytes(other), old);
    EXPECT_EQ(StatOf(path).st_nlink, 2u);
}

// What a save needs is a file the user may write: a folder the user cannot
// write to does not stop it, and a writable folder does not let the user
// replace a file the user may not write.
TEST(PosixFiles, SaveNeedsTheFileWritableNotItsFolder) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const std::string folder = dir.File("locked");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/doc.dat";
    WriteBytes(path, {9, 9, 9});
    ::chmod(path.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    EXPECT_TRUE(AsOrdinaryUser([&] {
        auto writer = PosixFiles().Create(path);
        if (!writer) {
            return false;
        }
        writer->Write("\x01\x02", 2);
        writer->Commit();
        return true;
    }));
    EXPECT_EQ(ReadBytes(path), Bytes({1, 2}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
    // A new name there cannot be made.
    EXPECT_FALSE(
        AsOrdinaryUser([&] { return PosixFiles().Create(folder + "/new.dat") != nullptr; }));
    ::chmod(folder.c_str(), 0755);

    const std::string open = dir.File("open");
    ASSERT_EQ(::mkdir(open.c_str(), 0777), 0);
    ::chmod(open.c_str(), 0777);
    const std::string readOnly = open + "/read-only.dat";
    WriteBytes(readOnly, {9, 9, 9});
    ::chmod(readOnly.c_str(), 0444);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(readOnly.c_str(), 65534, 65534), 0);
    }
    EXPECT_FALSE(AsOrdinaryUser([&] { return PosixFiles().Create(readOnly) != nullptr; }));
    EXPECT_EQ(ReadBytes(readOnly), Bytes({9, 9, 9}));
}

// A link is followed to the file it names, which a save creates when it is
// missing; the links stay links. A loop of links cannot be saved to.
TEST(PosixFiles, SaveFollowsLinksAndRefusesALoop) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0755), 0);
    struct Case {
        const char* link;
        const char* to;
        const char* file;  // what the chain ends at
    };
    const Case cases[] = {
        {"dangling", "target.dat", "target.dat"},
        {"sub/relative", "../up.dat", "up.dat"},
        {"chain", "dangling", "target.dat"},
        {"absolute", "", "abs.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string to = *c.to ? std::string(c.to) : dir.File("abs.dat");
        ASSERT_EQ(::symlink(to.c_str(), dir.File(c.link).c_str()), 0);
        Save(dir.File(c.link), {4, 5, 6});
        EXPECT_TRUE(S_ISLNK(StatOf(dir.File(c.link)).st_mode));
        EXPECT_EQ(ReadBytes(dir.File(c.file)), Bytes({4, 5, 6}));
    }
    ASSERT_EQ(::symlink("loop-b", dir.File("loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", dir.File("loop-b").c_str()), 0);
    ASSERT_EQ(::symlink("self", dir.File("self").c_str()), 0);
    const auto entries = dir.Entries().size();
    for (const char* name : {"loop-a", "self", "self/doc.dat"}) {
        EXPECT_EQ(PosixFiles().Create(dir.File(name)), nullptr) << name;
    }
    EXPECT_TRUE(S_ISLNK(StatOf(dir.File("loop-a")).st_mode));
    EXPECT_EQ(dir.Entries().size(), entries);
}

// In a sticky folder that everyone may write, a link another user planted
// there is followed only where the system would follow it for the saver;
// else the save writes nothing anywhere. The saver's own links stay
// followed, and so does any link while the system does not protect them.
// Only root can give a link to another user.
TEST(PosixFiles, SaveFollowsAnotherUsersLinkOnlyWhereTheSystemWould) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can make a link owned by another user";
    }
    constexpr uid_t kSaver = 65534;  // the user AsOrdinaryUser runs as
    constexpr uid_t kPlanter = 4242;
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const std::string shared = dir.File("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(shared.c_str(), S_ISVTX | 0777), 0);
    const std::string home = dir.File("home");
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(::chown(home.c_str(), kSaver, kSaver), 0);
    const std::string secret = home + "/private.pat";
    const std::string link = shared + "/shared.pat";

    struct Case {
        const char* name;
        uid_t linkOwner;
        std::optional<bool> protect;  // nothing: as this machine is set
        bool followed;
    };
    const Case cases[] = {
        {"another's link, links protected", kPlanter, true, false},
        {"another's link, links not protected", kPlanter, false, true},
        {"the saver's own link, links protected", kSaver, true, true},
        {"another's link, as this machine is set", kPlanter, std::nullopt,
         !platform::LinksProtected()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(secret, {9, 9, 9});
        ASSERT_EQ(::chown(secret.c_str(), kSaver, kSaver), 0);
        ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
        ::unlink(link.c_str());
        ASSERT_EQ(::symlink(secret.c_str(), link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

        const std::optional<bool> machine = platform::OverrideLinksProtected(c.protect);
        const bool saved = AsOrdinaryUser([&] {
            auto writer = PosixFiles().Create(link);
            if (!writer) {
                return false;
            }
            writer->Write("\x01\x02", 2);
            writer->Commit();
            return true;
        });
        platform::OverrideLinksProtected(machine);

        EXPECT_EQ(saved, c.followed);
        EXPECT_EQ(ReadBytes(secret), c.followed ? Bytes({1, 2}) : Bytes({9, 9, 9}));
        EXPECT_TRUE(S_ISLNK(StatOf(link).st_mode));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared),
                                std::filesystem::directory_iterator()),
                  1);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home),
                                std::filesystem::directory_iterator()),
                  1);
        if (!c.protect) {
            // The system's own decision for the same user agrees.
            EXPECT_EQ(AsOrdinaryUser([&] {
                          const int fd = ::open(link.c_str(), O_RDONLY | O_CLOEXEC);
                          return fd >= 0 && ::close(fd) == 0;
                      }),
                      c.followed);
        }
    }
}

// An access control list as the system keeps it in the attribute
// `system.posix_acl_access` (or `_default` on a folder): a version, then per
// entry a tag, its permissions and a user or group id, little-endian.
struct AclEntry {
    std::uint16_t tag;
    std::uint16_t perm;
    std::uint32_t id = 0xFFFFFFFF;  // none: the entry of the owner, group, mask or others
};
constexpr std::uint16_t kOwner = 0x01, kUser = 0x02, kGroup = 0x04, kNamedGroup = 0x08,
                        kMask = 0x10, kOther = 0x20;
constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr const char* kDefaultAcl = "system.posix_acl_default";
constexpr std::uint32_t kSomeUser = 4242;  // need not exist

std::string Acl(std::initializer_list<AclEntry> entries) {
    std::string value;
    auto put = [&](std::uint32_t n, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            value.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
        }
    };
    put(2, 4);
    for (const AclEntry& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return value;
}

// Sets an attribute; false when the file system does not take it.
bool SetAttribute(const std::string& path, const char* name, const std::string& value) {
    if (::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0) {
        return true;
    }
    EXPECT_TRUE(errno == ENOTSUP) << name << " on " << path << ": " << std::strerror(errno);
    return false;
}

// The attribute's value, or "(none)".
std::string AttributeOf(const std::string& path, const char* name) {
    char value[1024];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(n));
}

// A document of the user's own that gives another user write access through
// its access control list, while its own group may only read it, and
// carries a user attribute. `acl` and `note` say which of the two the file
// system took.
struct CarryingFile {
    explicit CarryingFile(const TempDir& dir) : path(dir.File("doc.dat")) {
        WriteBytes(path, {9, 9, 9});
        ::chmod(path.c_str(), 0640);
        acl = SetAttribute(path, kAccessAcl, kAcl);
        note = SetAttribute(path, "user.note", "a note");
    }
    void ExpectKept() const {
        if (acl) {
            EXPECT_EQ(AttributeOf(path, kAccessAcl), kAcl);
        }
        if (note) {
            EXPECT_EQ(AttributeOf(path, "user.note"), "a note");
        }
        // The group bits hold the mask: rw- with the list, r-- without.
        EXPECT_EQ(StatOf(path).st_mode & 07777, acl ? 0660u : 0640u);
    }

    // user::rw- user:4242:rw- group::r-- mask::rw- other::---
    const std::string kAcl =
        Acl({{kOwner, 6}, {kUser, 6, kSomeUser}, {kGroup, 4}, {kMask, 6}, {kOther, 0}});
    std::string path;
    bool acl = false;
    bool note = false;
};

#define SKIP_WITHOUT_ATTRIBUTES(file, dir)                                         \
    if (!(file).acl && !(file).note) {                                             \
        GTEST_SKIP() << "the file system of " << (dir).path().string()             \
                     << " takes neither access control lists nor user attributes"; \
    }

// A save keeps the access control list entry, the group's own bits under
// the mask and the attribute, and still replaces the file as a whole.
TEST(PosixFiles, SaveKeepsTheAccessControlListAndAttributes) {
    TempDir dir;
    const CarryingFile file(dir);
    SKIP_WITHOUT_ATTRIBUTES(file, dir);
    const ino_t before = StatOf(file.path).st_ino;
    Save(file.path, {1, 2, 3});
    EXPECT_EQ(ReadBytes(file.path), Bytes({1, 2, 3}));
    file.ExpectKept();
    EXPECT_NE(StatOf(file.path).st_ino, before) << "written in place";
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"doc.dat"});
}

// A folder's default access control list gives each new file one: the
// temporary that replaces a file without one must not bring it along.
TEST(PosixFiles, SaveGivesAFileNoAccessControlListFromItsFolder) {
    TempDir dir;
    const std::string folder = dir.File("shared");
    ASSERT_EQ(::mkdir(folder.c_str(), 0750), 0);
    const std::string path = folder + "/doc.dat";
    WriteBytes(path, {9, 9, 9});
    ::chmod(path.c_str(), 0640);
    if (!SetAttribute(
            folder, kDefaultAcl,
            Acl({{kOwner, 7}, {kUser, 7, kSomeUser}, {kGroup, 5}, {kMask, 7}, {kOther, 0}}))) {
        GTEST_SKIP() << "the file system of " << folder << " takes no access control lists";
    }
    Save(path, {1, 2, 3});
    EXPECT_EQ(ReadBytes(path), Bytes({1, 2, 3}));
    EXPECT_EQ(AttributeOf(path, kAccessAcl), "(none)");
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0640u);
    // A new file there takes the folder's list, as any program's would.
    Save(folder + "/new.dat", {1});
    EXPECT_NE(AttributeOf(folder + "/new.dat", kAccessAcl), "(none)");
}

// A new file gets what any program's new file gets in its folder: the
// folder's default access control list where it has one, with the mask a
// mode of rw for all leaves it, else what the umask leaves.
TEST(PosixFiles, ANewFileGetsWhatItsFolderGivesAnyNewFile) {
    TempDir dir;
    const mode_t umaskBefore = ::umask(022);
    for (const bool withDefault : {false, true}) {
        SCOPED_TRACE(withDefault ? "folder with a default list" : "plain folder");
        const std::string folder = dir.File(withDefault ? "office" : "plain");
        ASSERT_EQ(::mkdir(folder.c_str(), 0770), 0);
        // user::rwx group::r-x group:4343:rw- mask::rwx other::---
        if (withDefault &&
            !SetAttribute(
                folder, kDefaultAcl,
                Acl({{kOwner, 7}, {kGroup, 5}, {kNamedGroup, 6, 4343}, {kMask, 7}, {kOther, 0}}))) {
            std::cout << "skipped: the file system of " << folder
                      << " takes no access control lists\n";
            continue;
        }
        Save(folder + "/saved.dat", {1});
        const std::string plain = folder + "/plain.dat";
        const int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        ASSERT_GE(fd, 0);
        ::close(fd);
        EXPECT_EQ(StatOf(folder + "/saved.dat").st_mode, StatOf(plain).st_mode);
        EXPECT_EQ(AttributeOf(folder + "/saved.dat", kAccessAcl), AttributeOf(plain, kAccessAcl));
        if (withDefault) {
            EXPECT_EQ(StatOf(plain).st_mode & 07777, 0660u) << "the mask gives the group rw";
        }
    }
    ::umask(umaskBefore);
}

// A write past the user's file-size limit fails as any other does: the
// save reports it, the old bytes stay, written in place too, and no
// temporary is left. By default the system's signal for such a write ends
// the process, so each save runs in a child that keeps that default.
TEST(PosixFiles, SavePastTheFileSizeLimitFailsAndKeepsTheOldFile) {
    constexpr rlim_t kLimit = 2048;
    struct Case {
        const char* name;
        std::size_t oldSize;
        bool otherName;  // written in place
    };
    const Case cases[] = {
        {"replaced", 3000, false},
        {"in place, old file past the limit", 3000, true},
        {"in place, old file within it", 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("doc.dat");
        const Bytes old(c.oldSize, 7);
        WriteBytes(path, old);
        if (c.otherName) {
            ASSERT_EQ(::link(path.c_str(), dir.File("other-name.dat").c_str()), 0);
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = kLimit;
            ::signal(SIGXFSZ, SIG_DFL);
            int status = 1;
            if (::setrlimit(RLIMIT_FSIZE, &limit) == 0) {
                try {
                    auto writer = PosixFiles().Create(path);
                    if (!writer) {
                        ::_exit(4);
                    }
                    const Bytes longer(3000, 1);
                    writer->Write(longer.data(), longer.size());
                    writer->Commit();
                    status = 2;
                } catch (const FileException& e) {
                    status = e.Cause() == EFBIG ? 0 : 3;
                }
            }
            ::_exit(status);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "1: no limit, 2: saved, 3: another failure, 4: no writer";
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(dir.Entries().size(), c.otherName ? 2u : 1u);
    }
}

// Where what the file carries cannot be read, or cannot all be given to
// another file, the save writes the file where it stands, and keeps it all.
TEST(PosixFiles, SaveWritesInPlaceWhatAReplacementCouldNotCarry) {
    struct Case {
        const char* name;
        bool refuseRead;
        const char* refuseSet;
    };
    for (const Case& c : {Case{"unreadable", true, ""}, Case{"user attribute", false, "user.note"},
                          Case{"access control list", false, kAccessAcl}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const CarryingFile file(dir);
        if (!c.refuseRead && AttributeOf(file.path, c.refuseSet) == "(none)") {
            continue;  // the file system does not take it
        }
        const ino_t before = StatOf(file.path).st_ino;
        platform::fakes::RefusingAttributes refusing;
        refusing.refuseRead = c.refuseRead;
        refusing.refuseSet = {c.refuseSet};
        Save(file.path, {1, 2, 3});
        EXPECT_EQ(ReadBytes(file.path), Bytes({1, 2, 3}));
        EXPECT_EQ(StatOf(file.path).st_ino, before);
        file.ExpectKept();
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"doc.dat"});
    }
}

// What the file carries when the save is committed counts, not what it
// carried when the save began: an attribute it gained meanwhile is kept,
// and one that cannot be copied, or another name, has it written in place.
TEST(PosixFiles, SaveKeepsWhatTheFileGainedWhileItWasUnderWay) {
    struct Case {
        const char* name;
        bool refuse;  // the attribute cannot be given to another file
        bool link;
    };
    for (const Case& c : {Case{"other name", false, true}, Case{"attribute", false, false},
                          Case{"refused attribute", true, false}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("doc.dat");
        WriteBytes(path, {9, 9, 9});
        const ino_t before = StatOf(path).st_ino;
        platform::fakes::RefusingAttributes refusing;
        if (c.refuse) {
            refusing.refuseSet = {"user.late"};
        }
        auto writer = PosixFiles().Create(path);
        ASSERT_NE(writer, nullptr);
        writer->Write("\x01", 1);
        if (c.link) {
            ASSERT_EQ(::link(path.c_str(), dir.File("other-name.dat").c_str()), 0);
        } else if (!SetAttribute(path, "user.late", "added meanwhile")) {
            GTEST_SKIP() << "the file system of " << dir.path().string()
                         << " takes no user attributes";
        }
        writer->Commit();
        writer.reset();
        EXPECT_EQ(ReadBytes(path), Bytes({1}));
        EXPECT_EQ(StatOf(path).st_ino == before, c.refuse || c.link) << "written in place";
        if (c.link) {
            EXPECT_EQ(ReadBytes(dir.File("other-name.dat")), Bytes({1}));
        } else {
            EXPECT_EQ(AttributeOf(path, "user.late"), "added meanwhile");
        }
        EXPECT_EQ(dir.Entries().size(), c.link ? 2u : 1u);
    }
}

TEST(PosixFiles, CreateFailsWhereNothingCanBeWritten) {
    TempDir dir;
    EXPECT_EQ(PosixFiles().Create(dir.File("no/such/folder.dat")), nullptr);
    EXPECT_EQ(PosixFiles().Create(dir.File("")), nullptr) << "a folder is not a file";
    EXPECT_FALSE(PosixFiles().IsWritableFile(dir.File("missing")));
}

TEST(FaultyFiles, InjectsEachFaultAndRestoresTheFacility) {
    platform::fakes::MemoryFiles memory;
    memory.files["a"] = Bytes(10, 1);
    {
        platform::fakes::FaultyFiles faults(memory);
        EXPECT_EQ(&platform::Files(), &faults);

        faults.failReadAfter = 4;
        auto reader = platform::Files().OpenRead("a");
        std::uint8_t buf[10];
        EXPECT_EQ(reader->Read(buf, 4), 4u);
        EXPECT_THROW(reader->Read(buf, 1), FileException);

        faults.failWriteAfter = 3;
        auto writer = platform::Files().Create("a");
        EXPECT_THROW(writer->Write("12345", 5), FileException);
        writer.reset();
        EXPECT_EQ(memory.files["a"], Bytes(10, 1));

        faults.failWriteAfter = faults.kNever;
        faults.commitFault = platform::fakes::FaultyFiles::CommitFault::Close;
        writer = platform::Files().Create("a");
        writer->Write("12345", 5);
        EXPECT_THROW(writer->Commit(), FileException);
        EXPECT_EQ(memory.files["a"], Bytes(10, 1));

        faults.failOpenRead = true;
        faults.failCreate = true;
        EXPECT_EQ(platform::Files().OpenRead("a"), nullptr);
        EXPECT_EQ(platform::Files().Create("a"), nullptr);
    }
    EXPECT_EQ(&platform::Files(), &PosixFiles());
}

}  // namespace
