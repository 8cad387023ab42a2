#include "platform/DocumentFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/fakes/FakeDocumentFiles.h"
#include "tests/support/TempDir.h"

namespace {

using kit_test::ReadBytes;
using kit_test::TempDir;
using kit_test::WriteBytes;
using platform::FileException;
using platform::PosixFiles;
using Bytes = std::vector<std::uint8_t>;

TEST(PosixFiles, OpenReadFailsCleanlyForMissingFilesAndFolders) {
    TempDir dir;
    EXPECT_EQ(PosixFiles().OpenRead(dir.File("missing")), nullptr);
    EXPECT_EQ(PosixFiles().OpenRead(dir.File("")), nullptr);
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
