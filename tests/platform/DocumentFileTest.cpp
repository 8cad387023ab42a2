#include "platform/DocumentFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fakes/FakeDocumentFiles.h"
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
