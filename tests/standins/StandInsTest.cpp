// The stand-in libraries, loaded as the programs load them.
#include <gtest/gtest.h>

#include <cstring>

#include "common/Kvdef32.h"
#include "common/Kvdrv32.h"
#include "common/PrintParameterBlock.h"
#include "platform/DynamicLibrary.h"
#include "tests/support/TempDir.h"

namespace {

using kit_test::ReadFile;
using kit_test::ScopedEnv;
using kit_test::TempDir;
using platform::EntryAs;

class Loaded {
public:
    explicit Loaded(const char* file)
        : m_lib(platform::Libraries().Load(platform::ProgramDirectory() + file)) {}
    ~Loaded() { platform::Libraries().Free(m_lib); }
    template <typename Fn>
    Fn Get(const char* name) const {
        // A googletest assertion cannot leave a function that returns a value, so a missing entry
        // is recorded under its name and the null pointer goes back to the caller.
        Fn fn = EntryAs<Fn>(m_lib, name);
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }

private:
    platform::LibraryHandle m_lib;
};

// A global because the library takes the reader as a plain function pointer, with no room for a
// test's own state.
int g_readerCalls = 0;
int SeparatorZeroReader(std::int32_t, const char* section, const char* key, char* out,
                        int outSize) {
    ++g_readerCalls;
    // Answers one setting and returns 0 for the others, leaving the buffer untouched. The size
    // check leaves room for the digit and its terminator.
    if (std::strcmp(section, "KVDEF32") == 0 && std::strcmp(key, "SeparatorCode") == 0 &&
        outSize > 1) {
        std::strcpy(out, "0");
        return 1;
    }
    return 0;
}

TEST(Kvdef32StandIn, StartsFromDefaultsAndKeepsOneBlockPerMode) {
    Loaded lib(kvdef32::kLibraryFile);
    auto getall = lib.Get<kvdef32::GetAllFn>(kvdef32::kGetAllEntry);
    auto setall = lib.Get<kvdef32::SetAllFn>(kvdef32::kSetAllEntry);
    auto reset = lib.Get<kvdef32::ResetModeFn>(kvdef32::kResetModeEntry);

    PrintParameterBlock b;
    getall(b.data(), 3.0);
    EXPECT_EQ(b.Text(ppb::AuxVersion), " 3.20(32)");
    EXPECT_EQ(b.Text(ppb::DosDriverVersion), " 3.20(32)");
    EXPECT_EQ(b.Get(ppb::SpecSeparator), ',');
    EXPECT_EQ(b.Get(ppb::PaperSize), -1);
    EXPECT_EQ(b.Get(ppb::Copy), -1);
    EXPECT_EQ(b.Get(ppb::Margin, ppb::kMarginTop), -1);
    // 523 & 0xFF is 0x0B, and 0x5A ^ 0x0B is 0x51: a reserved byte carries a value that depends on
    // its offset.
    EXPECT_EQ(b.data()[ppb::Reserved523.offset], 0x5A ^ (523 & 0xFF));  // the pattern shows

    // Follows one field through the modes: 99 stored for mode 3 leaves mode 4 at its default of
    // 18, reads back from mode 3, and is 18 again after the reset.
    b.Set(ppb::CharHeightNum, 99);
    setall(b.data(), 3.0, 1);
    PrintParameterBlock other;
    getall(other.data(), 4.0);
    EXPECT_EQ(other.Get(ppb::CharHeightNum), 18);  // mode 4 untouched
    PrintParameterBlock back;
    getall(back.data(), 3.0);
    EXPECT_EQ(back, b);
    reset(3.0, 0);
    getall(back.data(), 3.0);
    EXPECT_EQ(back.Get(ppb::CharHeightNum), 18);
}

TEST(Kvdef32StandIn, ReadsItsSettingsThroughTheReaderAndJournalsEveryCall) {
    TempDir dir;
    // Declared before the library, so the variable is set when it loads and is still set when it
    // is freed.
    ScopedEnv journal("KVDEF32_JOURNAL", dir.File("journal"));
    Loaded lib(kvdef32::kLibraryFile);
    g_readerCalls = 0;
    lib.Get<kvdef32::LoadFn>(kvdef32::kLoadEntry)(&SeparatorZeroReader);
    EXPECT_GT(g_readerCalls, 0);
    PrintParameterBlock b;
    lib.Get<kvdef32::GetAllFn>(kvdef32::kGetAllEntry)(b.data(), 0.0);
    // The reader's "0" is taken as a character code, giving a null character in place of the
    // default comma.
    EXPECT_EQ(b.Get(ppb::SpecSeparator), '\0');
    lib.Get<kvdef32::SetAllFn>(kvdef32::kSetAllEntry)(b.data(), -1.0, 0);
    {
        // Set after the library was loaded, so this passes only if the version is looked up at the
        // call.
        ScopedEnv version("KVDEF32_VERSION", " 3.10(32)");
        lib.Get<kvdef32::GetAllFn>(kvdef32::kGetAllEntry)(b.data(), 0.0);
        EXPECT_EQ(b.Text(ppb::AuxVersion), " 3.10(32)");
    }

    std::string text = ReadFile(dir.File("journal"));
    std::vector<std::string> lines;
    // Takes only lines that end in a newline; an unfinished last line would be left out of the
    // count.
    for (std::size_t p = 0, e; (e = text.find('\n', p)) != std::string::npos; p = e + 1) {
        lines.push_back(text.substr(p, e - p));
    }
    // One line for each call above, in order: load, getall, setall, getall.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "kvdef_load mode=0 flag=1");
    EXPECT_EQ(lines[1].substr(0, 35), "kvdef_getall mode=0 flag=0 block=5A");
    // The text up to and including "block=" is 33 characters, and each byte of the block follows
    // as two hex digits.
    EXPECT_EQ(lines[1].size(), 33 + 2 * PrintParameterBlock::kSize);
    EXPECT_EQ(lines[2].substr(0, 34), "kvdef_setall mode=-1 flag=0 block=");
}

TEST(Kvdrv32StandIn, WritesTheJobAndRecordsSpecAndTitle) {
    TempDir dir;
    ScopedEnv out("KVDRV32_OUTPUT", dir.File("job.out"));
    // Refuses by position, not by value: bytes one and two pass, 0x41 as the third does not, and
    // the later 0x0C is accepted again.
    ScopedEnv refuse("KVDRV32_REFUSE_BYTE", "3");
    Loaded lib(kvdrv32::kLibraryFile);
    auto open = lib.Get<kvdrv32::OpenFn>(kvdrv32::kOpenEntry);
    auto chr = lib.Get<kvdrv32::ChrFn>(kvdrv32::kChrEntry);
    auto close = lib.Get<kvdrv32::CloseFn>(kvdrv32::kCloseEntry);

    ASSERT_NE(open(0, nullptr, "KVDRV32,LBP,N1", nullptr, "Title", 0, 0.0, ""), 0);
    EXPECT_NE(chr(0, 0xF0), 0);
    EXPECT_NE(chr(0, 0x40), 0);
    EXPECT_EQ(chr(0, 0x41), 0);         // the third byte is refused
    EXPECT_EQ(chr(0, 0xFFFFFFF0u), 0);  // a sign-extended byte is never accepted
    EXPECT_NE(chr(0, 0x0C), 0);
    // Closed before the files are read, so that the job is complete.
    close(0);
    // Refused bytes leave no gap: five were offered and three are in the file.
    EXPECT_EQ(ReadFile(dir.File("job.out")), "\xF0\x40\x0C");
    EXPECT_EQ(ReadFile(dir.File("job.out.job")), "spec=KVDRV32,LBP,N1\ntitle=Title\n");
}

TEST(Kvdrv32StandIn, CanRefuseTheOpen) {
    TempDir dir;
    ScopedEnv out("KVDRV32_OUTPUT", dir.File("job.out"));
    ScopedEnv refuse("KVDRV32_REFUSE_OPEN", "1");
    Loaded lib(kvdrv32::kLibraryFile);
    EXPECT_EQ(lib.Get<kvdrv32::OpenFn>(kvdrv32::kOpenEntry)(0, nullptr, "KVDRV32,,E1", nullptr, "T",
                                                            0, 0.0, ""),
              0);
    // A refused open leaves no job, so a byte is refused as well, while close may still be called.
    EXPECT_EQ(lib.Get<kvdrv32::ChrFn>(kvdrv32::kChrEntry)(0, 'A'), 0);
    lib.Get<kvdrv32::CloseFn>(kvdrv32::kCloseEntry)(0);
}

}  // namespace
