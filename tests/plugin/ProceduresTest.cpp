/*
 * Calls the plug-in's procedures directly, with a fake parameter library that records what reaches
 * it and a fake message box that collects the reported errors. A call with switches fetches the
 * library's block, changes the plug-in's own copy and hands that back with a mode, so the recorded
 * calls show how far it got. A failure returns 0 and is reported by number unless the quiet switch
 * is on. The tests also cover the binding table, the reading of mode texts and the lock that keeps
 * two calls apart.
 */
#include "plugin/Procedures.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "plugin/Binding.h"
#include "tests/plugin/PluginTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using namespace lanvex;
using lanvex_test::ReportedErrors;
using Calls = std::vector<std::string>;

class ProceduresTest : public ::testing::Test, public lanvex_test::PluginTest {};

TEST(Binding, DescriptorHoldsSevenRowsInOrder) {
    const BindDescriptor d = VeltroBindDescriptor;
    EXPECT_EQ(std::string(d.reserved, 10), std::string(10, '\0'));
    // A packed record: each field is read by copy.
    const int16_t count = d.procedureCount;
    const char* module = d.moduleName;
    const int32_t reserved2 = d.reserved2;
    const ProcedureEntry* table = d.procedures;
    EXPECT_EQ(count, 7);
    EXPECT_STREQ(module, "LANVEX");
    EXPECT_EQ(reserved2, 0);
    struct Row {
        const char* name;
        ProcedureAddress entry;
        int count;
        const char* letters;
    };
    const Row rows[] = {
        {"KORMI_UPR", reinterpret_cast<ProcedureAddress>(&KORMI_UPR), 1, "A"},
        {"KORMI_UPRM", reinterpret_cast<ProcedureAddress>(&KORMI_UPRM), 2, "AAL"},
        {"SETSTYLE_UPR", reinterpret_cast<ProcedureAddress>(&SETSTYLE_UPR), 5, "AAAAA"},
        {"SETSTYLE_UPR2", reinterpret_cast<ProcedureAddress>(&SETSTYLE_UPR2), 3, "AAA"},
        {"SETSTYLE_UPRM", reinterpret_cast<ProcedureAddress>(&SETSTYLE_UPRM), 6, "AAAAAAA"},
        {"SETSTYLE_UPRM2", reinterpret_cast<ProcedureAddress>(&SETSTYLE_UPRM2), 4, "AAAA"},
        {"RESET_UPRM", reinterpret_cast<ProcedureAddress>(&RESET_UPRM), 1, "A"},
    };
    // Rows are compared by position, so swapping two of them fails here even if each is right in
    // itself. The table pointer carries no length, and the loop relies on the count of 7 checked
    // above.
    for (int i = 0; i < 7; ++i) {
        const ProcedureEntry row = table[i];
        EXPECT_STREQ(row.name, rows[i].name);
        EXPECT_EQ(row.entry, rows[i].entry) << rows[i].name;
        EXPECT_EQ(row.argumentCount, rows[i].count) << rows[i].name;
        EXPECT_STREQ(row.typeLetters, rows[i].letters);
    }
}

TEST_F(ProceduresTest, SwitchesGoBackToTheLibraryWithTheMode) {
    // Reserved bytes the library set travel back untouched.
    std::memset(kvdef.held.data() + ppb::Reserved523.offset, 0xA5, ppb::Reserved523.size);
    // The $ marks a hexadecimal value: $41 must arrive as 0x41, while 30 after /F= is read as
    // decimal.
    EXPECT_EQ(KORMI_UPRM("/F=30 /E=$41", "3"), 1);
    EXPECT_EQ(kvdef.calls, (Calls{"getall", "setall 1"}));
    EXPECT_EQ(kvdef.lastMode, 3.0);
    // The "0" of "0x10" is its number.
    EXPECT_EQ(KORMI_UPRM("/F=30", "0x10"), 1);
    EXPECT_EQ(kvdef.lastMode, 0.0);
    EXPECT_EQ(kvdef.held.Get(ppb::FormHeightNum), 30);
    EXPECT_EQ(kvdef.held.Get(ppb::EscapeChar), 0x41);
    EXPECT_EQ(kvdef.held.Bytes(ppb::Reserved523.offset, ppb::Reserved523.size),
              std::string(ppb::Reserved523.size, '\xA5'));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ProceduresTest, EmptySwitchesHandBackTheBlockUnchanged) {
    const PrintParameterBlock before = kvdef.held;
    EXPECT_EQ(KORMI_UPR(""), 1);
    // This procedure takes no mode argument and hands the block back with -1.
    EXPECT_EQ(kvdef.lastMode, -1.0);
    EXPECT_EQ(kvdef.held, before);
    // Flag 0 is set in the plug-in's copy only, after the hand-back.
    EXPECT_EQ(PluginBlock().Get(ppb::UserFlagLow), 1);
    // Unless the switches named it.
    EXPECT_EQ(KORMI_UPR("/U=0:0"), 1);
    EXPECT_EQ(PluginBlock().Get(ppb::UserFlagLow), 0);
}

TEST_F(ProceduresTest, FailedSwitchLeavesTheLibraryAlone) {
    struct Case {
        const char* switches;
        int error;
    };
    // Each string starts with a valid /F=30 before the switch that fails. Switches are applied
    // from left to right, so the plug-in's copy already holds 30 while the library keeps its 20.
    // In the last case the refused 99 does not replace the 30. Error 0 is a reported number like
    // the others, not a sign of success.
    const Case cases[] = {
        {"/F=30 /Z=1", 0}, {"/F=30 /E12A", 3}, {"/F=30 /H1", 12}, {"/F=30 /F=99", 2}};
    for (const Case& c : cases) {
        boxes.shown.clear();
        kvdef.calls.clear();
        EXPECT_EQ(KORMI_UPR(c.switches), 0) << c.switches;
        EXPECT_EQ(ReportedErrors(boxes), std::vector<int>{c.error}) << c.switches;
        EXPECT_EQ(kvdef.calls, Calls{"getall"}) << c.switches;
        EXPECT_EQ(kvdef.held.Get(ppb::FormHeightNum), 20) << c.switches;
        EXPECT_EQ(PluginBlock().Get(ppb::FormHeightNum), 30) << c.switches;
    }
}

TEST_F(ProceduresTest, VersionCheck) {
    struct Case {
        const char* version;
        int result;
    };
    // The results follow the order of the characters, not the numeric version. " 3.20(16)" fails
    // because 1 sorts below 3 inside the brackets, and " 3.20(32" because it ends before the
    // closing one. "3.00" passes although its number is lower.
    const Case cases[] = {
        {" 3.20(32)", 1}, {" 3.21(32)", 1}, {"3.00", 1},  // a digit sorts above the blank
        {" 3.10(32)", 0}, {" 3.20(16)", 0}, {" 3.20(32", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        kvdef.calls.clear();
        kvdef.held.SetText(ppb::AuxVersion, c.version);
        EXPECT_EQ(KORMI_UPRM("/F=10", "-1"), c.result) << c.version;
        if (c.result == 0) {
            EXPECT_EQ(ReportedErrors(boxes), std::vector<int>{21}) << c.version;
            EXPECT_EQ(kvdef.calls, Calls{"getall"}) << c.version;  // nothing handed back
        }
    }
    EXPECT_TRUE(VersionBelowMinimum(" 3.2A(32)") == VersionBelowMinimum(" 3.2a(32)"));
}

TEST_F(ProceduresTest, ResetPassesTheModeWithoutFetchOrVersionCheck) {
    // KORMI_UPRM refuses this version with error 21, so the success below shows that a reset does
    // not look at it.
    kvdef.held.SetText(ppb::AuxVersion, " 3.10(32)");
    EXPECT_EQ(RESET_UPRM(" 5"), 1);
    EXPECT_EQ(kvdef.calls, Calls{"resetmode 0"});
    EXPECT_EQ(kvdef.lastMode, 5.0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ProceduresTest, NotLoadedIsError11ForEveryProcedure) {
    Unload();
    EXPECT_EQ(KORMI_UPR("/F=10"), 0);
    EXPECT_EQ(KORMI_UPRM("", "2"), 0);
    EXPECT_EQ(RESET_UPRM("2"), 0);
    EXPECT_EQ(ReportedErrors(boxes), (std::vector<int>{11, 11, 11}));
    // A failed call must not keep a reference to the library, or the count would stay above zero.
    EXPECT_EQ(loader.HeldReferences(), 0);
}

TEST_F(ProceduresTest, MissingEntryIsError11NeverACall) {
    // The library is present but offers the fetch entry alone. KORMI_UPR therefore gets as far as
    // one getall before the entry for the hand-back is found missing, and RESET_UPRM reaches
    // nothing.
    loader
        .Add(kParameterLibrary,
             {{kvdef32::kGetAllEntry, reinterpret_cast<void*>(&lanvex_test::FakeGetAll)}})
        .loadedInProcess = true;
    EXPECT_EQ(KORMI_UPR("/F=10"), 0);
    EXPECT_EQ(RESET_UPRM("1"), 0);
    EXPECT_EQ(ReportedErrors(boxes), (std::vector<int>{11, 11}));
    EXPECT_EQ(kvdef.calls, Calls{"getall"});
    EXPECT_EQ(loader.HeldReferences(), 0);
}

TEST_F(ProceduresTest, QuietSwitchLastsUntilTheNextSwitchStringWithoutIt) {
    Unload();
    EXPECT_EQ(KORMI_UPRM("/F=1 /!", "-1"), 0);  // silences its own error 11
    // Neither this call nor the reset after it ends the quiet set by the call before, so both fail
    // without a box.
    EXPECT_EQ(SETSTYLE_UPR("a.ini", "S", "W", "N", "N"), 0);
    EXPECT_EQ(RESET_UPRM("1"), 0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(KORMI_UPR("/F=1\n/!"), 0);  // /! after an LF still counts
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(KORMI_UPR("/F=1\r/!"), 0);  // after a CR it does not
    EXPECT_EQ(RESET_UPRM("1"), 0);
    // Of the two reports, one is from the KORMI_UPR call whose /! did not count and one from the
    // reset after it.
    EXPECT_EQ(ReportedErrors(boxes), (std::vector<int>{11, 11}));
}

TEST_F(ProceduresTest, InformationFileFollowsTheHandBack) {
    kit_test::TempDir dir;
    const std::string path = dir.File("info.txt");
    EXPECT_EQ(KORMI_UPR(("/F=12 /@=\"" + path + "\"").c_str()), 1);
    const std::string text = kit_test::ReadFile(path);
    EXPECT_NE(text.find("FormHeight(/F)    = 12\r\n"), std::string::npos);
    // Flag 0 is set in the plug-in's copy after the hand-back, so the 1 here shows that the file
    // is written later still, from that copy.
    EXPECT_NE(text.find("UserFlag          = 00000001\r\n"), std::string::npos);

    // A file that cannot be written is reported, and the call still succeeds.
    EXPECT_EQ(KORMI_UPR(("/P=\"" + dir.File("none/info.txt") + "\"").c_str()), 1);
    EXPECT_EQ(ReportedErrors(boxes), std::vector<int>{10});
    // The next call without /P writes nothing.
    std::filesystem::remove(path);
    // The file was removed just before, so if it exists afterwards this call must have written it.
    EXPECT_EQ(KORMI_UPR("/F=13"), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A box that cannot be shown because memory has run out.
class OutOfMemoryBox final : public platform::MessageBox {
public:
    // Takes the place of the box installed before it and puts that one back when it goes, so it
    // must be destroyed before the fixture's box.
    OutOfMemoryBox() : m_previous(platform::SetMessages(this)) {}
    ~OutOfMemoryBox() override { platform::SetMessages(m_previous); }
    platform::MsgAnswer Show(std::string_view, std::string_view, platform::MsgIcon,
                             platform::MsgButtons) override {
        throw std::bad_alloc();
    }

private:
    platform::MessageBox* m_previous;
};

TEST_F(ProceduresTest, AReportThatFailsStillEndsTheCallWithZero) {
    OutOfMemoryBox box;
    // The unknown switch leads to a report, and showing it throws. The exception must end inside
    // the procedure and become the result 0.
    EXPECT_EQ(KORMI_UPR("/Z=1"), 0);
    EXPECT_EQ(RESET_UPRM("1"), 1);  // the lock was given back
}

// Leading blanks, a sign, digits, a decimal point and an exponent, and
// nothing else: hexadecimal, infinity and NaN are no modes.
TEST(ModeText, ReadsBlanksSignDigitsPointAndExponentOnly) {
    struct Case {
        const char* text;
        double mode;
    };
    // Reading stops at the first character that does not fit, and what was read until then counts.
    // "8E2.5" is 8 times 10 to the power of 2, so 800, with ".5" ignored. "7e+" has no digits in
    // its exponent and stays 7. Without a digit before the exponent, as in ".e1", the mode is 0.
    const Case cases[] = {
        {"-1", -1.0}, {"  +2.5e1xyz", 25.0}, {"3.", 3.0},  {"abc", 0.0},   {"", 0.0},
        {".5", 0.5},  {"\t-.5E-1", -0.05},   {"7e", 7.0},  {"7e+", 7.0},   {"8E2.5", 800.0},
        {"+", 0.0},   {"-.", 0.0},           {".e1", 0.0}, {"0x10", 0.0},  {"0X1p4", 0.0},
        {"inf", 0.0}, {" -INFINITY", 0.0},   {"nan", 0.0}, {"NAN(1)", 0.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ModeOf(c.text), c.mode) << c.text;
    }
    EXPECT_EQ(ModeOf(nullptr), 0.0);
}

TEST(ModeText, IgnoresTheProcessLocale) {
    const char* locales[] = {"de_DE.UTF-8", "de_DE", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    // Copied into a string because a later setlocale call may overwrite the text the pointer
    // refers to.
    std::string old = std::setlocale(LC_NUMERIC, nullptr);
    const char* set = nullptr;
    for (const char* l : locales) {
        // A null result means the locale is not installed and leaves the current one in force, so
        // the next name can be tried.
        if ((set = std::setlocale(LC_NUMERIC, l))) {
            break;
        }
    }
    if (!set) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    // A reader that followed the locale would stop at the point and give 2.
    EXPECT_EQ(ModeOf("2.5"), 2.5);
    // The locale belongs to the whole process and would otherwise carry over into later tests.
    std::setlocale(LC_NUMERIC, old.c_str());
}

TEST_F(ProceduresTest, TwoThreadsTakeTurnsUnderTheLock) {
    // The delay keeps the first thread inside the fetch long enough for the second to arrive.
    // Without the lock both would be inside at once and mostInside would reach 2.
    kvdef.getAllDelay = std::chrono::milliseconds(30);
    int32_t results[2] = {};
    std::thread a([&] { results[0] = KORMI_UPRM("/F=11", "1"); });
    std::thread b([&] { results[1] = KORMI_UPRM("/F=12", "1"); });
    a.join();
    b.join();
    EXPECT_EQ(results[0], 1);
    EXPECT_EQ(results[1], 1);
    EXPECT_EQ(kvdef.mostInside, 1);
    // Either thread may go first, as both record the same calls. The lock must cover the fetch and
    // the hand-back together: if it were released between them, two getall entries could stand
    // side by side and one thread's change could be lost.
    EXPECT_EQ(kvdef.calls, (Calls{"getall", "setall 1", "getall", "setall 1"}));
}

}  // namespace
