/*
 * Checks how the document saves its character patterns to a file and reads them back, and how
 * patterns and the edit matrix convert into each other. A file is a 16-byte header followed by
 * 72-byte records, from character 0 up to the last registered one. Tests fill the store directly,
 * save or open in a temporary directory, and compare bytes, flags, path, modified mark and
 * message. Injected faults make single file steps fail, to show that a failed save leaves the
 * earlier file, the path and the modified mark as they were.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "editor/doc/TevixDoc.h"
#include "editor/view/EditMatrix.h"
#include "platform/fakes/FakeDocumentFiles.h"
#include "platform/fakes/FakeMessageBox.h"
#include "tests/support/TempDir.h"

namespace {

using editor::CTevixDoc;
using editor::kPatternBytes;
using kit_test::ReadBytes;
using kit_test::TempDir;
using kit_test::WriteBytes;
using platform::fakes::FaultyFiles;
using Bytes = std::vector<std::uint8_t>;

constexpr char kOpenFailed[] = "ファイルのオープンに失敗しました。";
constexpr char kBadData[] = "データの誤りです。";
constexpr char kReadFailed[] = "ファイルの読み込みに失敗しました。";
constexpr char kWriteFailed[] = "ファイルの書き込みに失敗しました。";

// Braces list the sixteen bytes one by one: the first is 24 and the others are 0. Opening refuses
// a file in which they differ.
Bytes Header() {
    return Bytes{24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

// A recognisable pattern for character n: never blank.
Bytes PatternOf(int n) {
    Bytes p(kPatternBytes);
    for (int i = 0; i < kPatternBytes; ++i) {
        // The set low bit keeps each byte from being zero. An all-zero record reads back as
        // unregistered, so a blank pattern would not survive a round trip.
        p[i] = static_cast<std::uint8_t>((n * 7 + i) | 1);
    }
    return p;
}

// Sets bytes and flag directly and leaves the modified mark alone, so tests that depend on the
// mark set it themselves.
void Register(CTevixDoc& doc, int n) {
    Bytes p = PatternOf(n);
    std::memcpy(doc.Pattern(n), p.data(), kPatternBytes);
    doc.m_pRegistered[n] = 1;
}

Bytes StoredPattern(const CTevixDoc& doc, int n) {
    return Bytes(doc.Pattern(n), doc.Pattern(n) + kPatternBytes);
}

class PatternFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(doc.OnNewDocument()); }

    platform::fakes::FakeMessageBox box;
    TempDir dir;
    CTevixDoc doc;
};

TEST_F(PatternFile, SavesRecordsUpToTheLastRegisteredAndReadsThemBack) {
    struct Case {
        std::vector<int> registered;
        std::size_t size;
    };
    // The size is 16 + (last + 1) * 72. With 5 and 10 registered, eleven records are written: 16 +
    // 11 * 72 = 808. The full store gives 16 + 2350 * 72 = 169216.
    for (const Case& c : {Case{{0}, 88}, Case{{2349}, 169216}, Case{{5, 10}, 808}}) {
        CTevixDoc saved;
        ASSERT_TRUE(saved.OnNewDocument());
        for (int n : c.registered) {
            Register(saved, n);
        }
        // Old bytes of an unregistered character below the last are not written.
        std::memset(saved.Pattern(3), 0xFF, kPatternBytes);
        saved.SetModifiedFlag();
        std::string path = dir.File("p.dat");
        ASSERT_TRUE(saved.OnSaveDocument(path));
        EXPECT_FALSE(saved.IsModified());

        Bytes file = ReadBytes(path);
        ASSERT_EQ(file.size(), c.size);
        EXPECT_TRUE(std::equal(file.begin(), file.begin() + 16, Header().begin()));
        for (std::size_t n = 0; (16 + n * kPatternBytes) < file.size(); ++n) {
            Bytes record(file.begin() + 16 + n * kPatternBytes,
                         file.begin() + 16 + (n + 1) * kPatternBytes);
            // Gaps below the last registered character still take up a record, filled with zeros,
            // because a record's position is the only thing that tells its character.
            bool reg = std::count(c.registered.begin(), c.registered.end(), n) != 0;
            EXPECT_EQ(record, reg ? PatternOf(static_cast<int>(n)) : Bytes(kPatternBytes))
                << "record " << n;
        }

        CTevixDoc read;
        ASSERT_TRUE(read.OpenDocumentFile(path));
        EXPECT_EQ(read.GetPathName(), path);
        for (int n = 0; n < editor::kCharCount; ++n) {
            bool reg = std::count(c.registered.begin(), c.registered.end(), n) != 0;
            // The file stores no flags; they are derived on reading, where a record with a
            // non-zero byte counts as registered and an all-zero one does not.
            ASSERT_EQ(read.m_pRegistered[n], reg ? 1 : 0) << n;
            ASSERT_EQ(StoredPattern(read, n), reg ? PatternOf(n) : Bytes(kPatternBytes)) << n;
        }
    }
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(PatternFile, OpenAcceptsHeaderAloneAndIgnoresTrailingBytes) {
    std::string path = dir.File("p.dat");
    WriteBytes(path, Header());
    Register(doc, 7);  // an earlier store is cleared by the open
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.LastRegistered(), -1);
    EXPECT_EQ(StoredPattern(doc, 7), Bytes(kPatternBytes));

    // Records 0..2 (record 1 all zero), then 10 stray bytes.
    Bytes file = Header();
    // The values choose the content, not the position: -1 stands for the zero record that ends up
    // as record 1.
    for (int n : {0, -1, 2}) {
        Bytes p = n < 0 ? Bytes(kPatternBytes) : PatternOf(n);
        file.insert(file.end(), p.begin(), p.end());
    }
    // Ten bytes are less than a record, so they must not become a fourth character; the last
    // registered one stays 2.
    file.insert(file.end(), 10, 0x55);
    WriteBytes(path, file);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.LastRegistered(), 2);
    EXPECT_EQ(doc.m_pRegistered[1], 0);
    EXPECT_EQ(StoredPattern(doc, 2), PatternOf(2));
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(PatternFile, OpenRefusesAWrongHeaderOrShortFile) {
    Bytes swapped = Header();
    std::swap(swapped[0], swapped[1]);
    Bytes nonzero = Header();
    nonzero[15] = 1;
    Bytes shortFile = Header();
    shortFile.resize(15);
    // The cases are the first two bytes swapped, a non-zero last header byte, one byte too few,
    // and an empty file.
    for (const Bytes& content : {swapped, nonzero, shortFile, Bytes{}}) {
        Bytes file = content;
        Bytes record = PatternOf(0);
        file.insert(file.end(), record.begin(), record.end());
        // The short cases are written without the record, since its bytes would fill them up past
        // 16 and they would no longer be too short.
        if (content.size() < 16) {
            file = content;
        }
        WriteBytes(dir.File("bad.dat"), file);
        box.shown.clear();
        EXPECT_FALSE(doc.OnOpenDocument(dir.File("bad.dat")));
        EXPECT_EQ(box.LastText(), kBadData);
        EXPECT_EQ(doc.LastRegistered(), -1);
    }
    // The list is emptied in each round, so this is the box of the last one, the empty file.
    EXPECT_EQ(box.shown[0].caption, "Tevix");
    EXPECT_EQ(box.shown[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(box.shown[0].buttons, platform::MsgButtons::Ok);
}

TEST_F(PatternFile, OpenReportsOpenAndReadFailures) {
    EXPECT_FALSE(doc.OnOpenDocument(dir.File("missing.dat")));
    EXPECT_EQ(box.LastText(), kOpenFailed);

    Bytes file = Header();
    Bytes record = PatternOf(0);
    file.insert(file.end(), record.begin(), record.end());
    WriteBytes(dir.File("p.dat"), file);
    FaultyFiles faults;
    // Sixteen header bytes and four of the first record get through, so the header is accepted and
    // the failure strikes while the records are read.
    faults.failReadAfter = 20;
    EXPECT_FALSE(doc.OnOpenDocument(dir.File("p.dat")));
    EXPECT_EQ(box.LastText(), kReadFailed);
}

// The earlier file has one record and the new store forty, so a partly replaced file could not
// pass for the old one. The first case stops after 16 + 5 * 72 + 30 = 406 bytes, inside the sixth
// record; the flush and close cases let the writes succeed and fail only when the file is
// completed.
TEST_F(PatternFile, FailedSaveKeepsTheEarlierFileByteForByte) {
    using Fault = FaultyFiles::CommitFault;
    struct Case {
        const char* name;
        std::size_t writeAfter;
        Fault commit;
        bool create;
    };
    const Case cases[] = {
        {"write fails mid-save", 16 + 5 * kPatternBytes + 30, Fault::None, true},
        {"write fails at once", 0, Fault::None, true},
        {"flush fails", FaultyFiles::kNever, Fault::Flush, true},
        {"close fails", FaultyFiles::kNever, Fault::Close, true},
        {"cannot create", FaultyFiles::kNever, Fault::None, false},
    };
    std::string path = dir.File("p.dat");
    Bytes earlier = Header();
    Bytes old = PatternOf(99);
    earlier.insert(earlier.end(), old.begin(), old.end());
    for (const Case& c : cases) {
        WriteBytes(path, earlier);
        for (int n = 0; n < 40; ++n) {
            Register(doc, n);
        }
        doc.SetModifiedFlag();
        box.shown.clear();
        FaultyFiles faults;
        faults.failWriteAfter = c.writeAfter;
        faults.commitFault = c.commit;
        faults.failCreate = !c.create;

        EXPECT_FALSE(doc.OnSaveDocument(path)) << c.name;
        // A file that cannot be created is reported as a failed open, the later failures as a
        // failed write.
        EXPECT_EQ(box.LastText(), c.create ? kWriteFailed : kOpenFailed) << c.name;
        EXPECT_TRUE(doc.IsModified()) << c.name;
        EXPECT_EQ(ReadBytes(path), earlier) << c.name;
        // The directory must hold nothing but the earlier file, so a temporary file left behind by
        // the failed save would show up here.
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"p.dat"}) << c.name;
    }
}

// A save through a link writes the file it names, creating it when missing;
// a loop of links cannot be opened.
TEST_F(PatternFile, SaveThroughALinkWritesItsTarget) {
    Register(doc, 0);
    // The target is relative, so it resolves in the link's own directory. It does not exist yet; a
    // symbolic link may name a missing file.
    ASSERT_EQ(::symlink("target.dat", dir.File("link.dat").c_str()), 0);
    ASSERT_TRUE(doc.OnSaveDocument(dir.File("link.dat")));
    EXPECT_EQ(ReadBytes(dir.File("target.dat")).size(), 88u);

    // This link names itself, so it can never be resolved to a file.
    ASSERT_EQ(::symlink("loop.dat", dir.File("loop.dat").c_str()), 0);
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.OnSaveDocument(dir.File("loop.dat")));
    EXPECT_EQ(box.LastText(), kOpenFailed);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(PatternFile, SaveCommandsGuardAndChooseAPath) {
    int asked = 0;
    std::optional<std::string> answer = dir.File("chosen.dat");
    // Captures by reference, so later changes to answer steer the same chooser. An empty answer
    // means that the user cancelled, and asked counts the calls.
    editor::SavePathChooser choose = [&](const std::string&) {
        ++asked;
        return answer;
    };
    // Nothing registered: the guard refuses, asks nothing and writes nothing.
    EXPECT_FALSE(doc.OnFileSave(choose));
    EXPECT_FALSE(doc.OnFileSaveAs(choose));
    EXPECT_EQ(box.LastText(), "書込むデータがありません");
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(dir.Entries().empty());

    // The save-changes prompt has no guard: the header alone is written.
    ASSERT_TRUE(doc.DoFileSave(choose));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadBytes(dir.File("chosen.dat")), Header());
    // The chosen path is now the document's own, which is why the next Save need not ask.
    EXPECT_EQ(doc.GetPathName(), dir.File("chosen.dat"));

    // With a writable path, Save asks nothing; Save As cancelled keeps the path.
    Register(doc, 0);
    ASSERT_TRUE(doc.OnFileSave(choose));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadBytes(dir.File("chosen.dat")).size(), 88u);
    answer.reset();
    EXPECT_FALSE(doc.OnFileSaveAs(choose));
    EXPECT_EQ(doc.GetPathName(), dir.File("chosen.dat"));

    // A failed Save As keeps the old path and the modified mark.
    answer = dir.File("other.dat");
    doc.SetModifiedFlag();
    FaultyFiles faults;
    // Ten bytes end inside the 16-byte header, so the save fails before a record is written.
    faults.failWriteAfter = 10;
    EXPECT_FALSE(doc.OnFileSaveAs(choose));
    EXPECT_EQ(doc.GetPathName(), dir.File("chosen.dat"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"chosen.dat"});
}

// The dot is in byte y * 3 + x / 8, with bit 0x80 >> (x % 8). For (23, 23) this gives byte 69 + 2
// = 71 and bit 0x01.
TEST(MatrixPattern, PackMatrixPlacesEachDot) {
    struct Case {
        int x, y, byte;
        std::uint8_t value;
    };
    for (const Case& c : {Case{0, 0, 0, 0x80}, Case{23, 23, 71, 0x01}, Case{8, 1, 4, 0x80},
                          Case{7, 0, 0, 0x01}, Case{16, 2, 8, 0x80}}) {
        editor::EditMatrix m;
        m(c.x, c.y) = 1;
        // Filled with non-zero bytes to show that packing overwrites the whole buffer instead of
        // only setting bits in it.
        Bytes packed(kPatternBytes, 0xAA);
        editor::PackMatrix(m, packed.data());
        Bytes expected(kPatternBytes);
        expected[c.byte] = c.value;
        EXPECT_EQ(packed, expected) << c.x << "," << c.y;
        EXPECT_EQ(editor::GetPatternBit(packed.data(), c.x, c.y), 1);
    }
}

// Dots are placed in row and column 24, just outside the drawing. Loading must not touch them and
// packing must not pick them up.
TEST(MatrixPattern, LoadRoundTripsAndLeavesBytesBeyond24Alone) {
    editor::EditMatrix m;
    for (int i = 0; i < editor::kMatrixSide; ++i) {
        m(24, i) = 1;
        m(i, 24) = 1;
        m(64, 64) = 1;
    }
    Bytes pattern = PatternOf(5);
    editor::LoadPatternToMatrix(m, pattern.data());
    Bytes packed(kPatternBytes);
    editor::PackMatrix(m, packed.data());
    EXPECT_EQ(packed, pattern);
    for (int i = 0; i < editor::kMatrixSide; ++i) {
        EXPECT_EQ(m(24, i), 1);
        EXPECT_EQ(m(i, 24), 1);
    }
}

}  // namespace
