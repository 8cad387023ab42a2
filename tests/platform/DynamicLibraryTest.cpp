/*
 * Tests the process-wide library loader that Libraries() returns, first against real shared
 * objects beside the test program, then with a fake in its place. Handles come from Load, which
 * wants a path, or FindLoaded, which wants a bare file name; entries are looked up through them,
 * and Free gives them back.
 */
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Kvdrv32.h"
#include "platform/fakes/FakeDynamicLibrary.h"

namespace {

using platform::Libraries;

TEST(DynamicLibrary, ProgramDirectoryIsTheFolderOfThisProgram) {
    std::string dir = platform::ProgramDirectory();
    ASSERT_FALSE(dir.empty());
    // Callers append a file name directly, as the next check does, so the trailing slash is part
    // of the contract.
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(dir + "platform_tests"));
}

TEST(DynamicLibrary, FindsALoadedLibraryByNameWithoutLoadingIt) {
    // The driver is not linked into this program: before it is loaded, a
    // look-up by name must not bring it in.
    EXPECT_EQ(Libraries().FindLoaded(kvdrv32::kLibraryFile), nullptr);
    // The second look-up would succeed if the first had loaded the driver as a side effect.
    EXPECT_EQ(Libraries().FindLoaded(kvdrv32::kLibraryFile), nullptr);

    platform::LibraryHandle lib =
        Libraries().Load(platform::ProgramDirectory() + kvdrv32::kLibraryFile);
    ASSERT_NE(lib, nullptr);
    platform::LibraryHandle found = Libraries().FindLoaded(kvdrv32::kLibraryFile);
    ASSERT_NE(found, nullptr);
    EXPECT_NE(platform::EntryAs<kvdrv32::ChrFn>(found, kvdrv32::kChrEntry), nullptr);
    EXPECT_EQ(Libraries().Entry(found, "no_such_entry"), nullptr);
    // The found handle is released separately from the loaded one, so each successful call has its
    // own Free.
    Libraries().Free(found);
    Libraries().Free(lib);
}

TEST(DynamicLibrary, RefusesBareNamesAndMissingFiles) {
    // A bare name would be searched for in the system's folders.
    EXPECT_EQ(Libraries().Load(kvdrv32::kLibraryFile), nullptr);
    EXPECT_EQ(Libraries().Load(platform::ProgramDirectory() + "libNoSuch.so"), nullptr);
    EXPECT_EQ(Libraries().FindLoaded("../libKVDRV32.so"), nullptr);
    EXPECT_EQ(Libraries().Entry(nullptr, "kvprint_chr"), nullptr);
}

int FakeEntry() {
    return 7;
}

TEST(DynamicLibrary, FakeStandsInAndCountsHandles) {
    platform::fakes::FakeDynamicLibrary fake;
    // With loadedInProcess false, FindLoaded gives null until Load is called.
    fake.Add("libA.so", {{"f", reinterpret_cast<void*>(&FakeEntry)}}).loadedInProcess = false;
    EXPECT_EQ(Libraries().FindLoaded("libA.so"), nullptr);
    platform::LibraryHandle a = Libraries().Load("/x/libA.so");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(platform::EntryAs<int (*)()>(a, "f")(), 7);
    EXPECT_EQ(fake.HeldReferences(), 1);
    Libraries().Free(a);
    EXPECT_EQ(fake.HeldReferences(), 0);
    EXPECT_EQ(Libraries().Load("/x/libB.so"), nullptr);
    // The failed load of libB.so is recorded too.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"find libA.so", "load /x/libA.so", "entry f",
                                                    "free libA.so", "load /x/libB.so"}));
}

}  // namespace
