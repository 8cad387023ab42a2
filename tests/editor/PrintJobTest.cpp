// The print job against doubles of the two libraries: the order of the
// calls, the failure ladder and the temporary pattern file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "PrintTestSupport.h"
#include "common/Kvdef32.h"
#include "common/Kvdrv32.h"
#include "editor/dialogs/TevixPrintDlg.h"
#include "platform/CodePage.h"
#include "platform/fakes/FakeDynamicLibrary.h"

namespace {

using editor::g_printParams;
using kit_test::ReadFile;

constexpr char kAuxLibMissing[] = "プリンタドライバ補助ライブラリ(KVDEF32.DLL)が存在しません.";
constexpr char kDriverMissing[] = "プリンタドライバ(KVDRV32.DLL)が存在しません.";
constexpr char kBadSettings[] = "プリンタの設定が正しくありません.";

// What the doubles of the two libraries saw.
struct Seen {
    // One entry per call, such as "setall -1.000000 0"; the printed bytes are kept apart in
    // `bytes` so the sequence stays short.
    std::vector<std::string> calls;
    std::vector<PrintParameterBlock> setBlocks;
    PrintParameterBlock given;  // what getall hands out
    std::string tempAtOpen;     // the temporary file as the driver would read it
    bool tempExistedAtOpen = false;
    std::string spec;
    std::vector<unsigned> bytes;
    int openResult = 1;
    std::size_t refuseAt = 0;  // 1-based; 0 = none
};
// The doubles are plain functions called through C pointers and get no context, so they reach the
// current test's record through this pointer. It is set in SetUp and cleared in TearDown.
Seen* g_seen = nullptr;

int Load(KvdefIniReader reader) {
    g_seen->calls.push_back(reader == &editor::IniReadCallback ? "load reader" : "load other");
    return 1;
}
int GetAll(void* block, double mode) {
    g_seen->calls.push_back("getall " + std::to_string(mode));
    std::memcpy(block, g_seen->given.data(), PrintParameterBlock::kSize);
    return 1;
}
int SetAll(void* block, double mode, std::int32_t flag) {
    g_seen->calls.push_back("setall " + std::to_string(mode) + " " + std::to_string(flag));
    // Each call's block is copied, because the pointer would not tell later what the block held at
    // that moment.
    PrintParameterBlock b;
    std::memcpy(b.data(), block, b.size());
    g_seen->setBlocks.push_back(b);
    return 1;
}
int Open(std::int32_t, void*, const char* spec, void*, const char* title, std::int32_t, double,
         const char* empty) {
    g_seen->calls.push_back("open");
    g_seen->spec = spec;
    EXPECT_EQ(std::string(title), platform::Utf8ToCp932("Zeblor 外字エディタ"));
    EXPECT_STREQ(empty, "");
    g_seen->tempExistedAtOpen = std::filesystem::exists(editor::kTempPatternFile);
    // Read during the call, because the job deletes its temporary file before PrintPatterns
    // returns.
    g_seen->tempAtOpen = ReadFile(editor::kTempPatternFile);
    return g_seen->openResult;
}
int Chr(std::int32_t, unsigned byte) {
    g_seen->bytes.push_back(byte);
    // The byte is recorded before the test for refusal, so with refuseAt 100 the list ends with
    // 100 entries, the refused one included. The size is at least 1 here, so 0 never matches.
    return g_seen->bytes.size() == g_seen->refuseAt ? 0 : 1;
}
int Close(std::int32_t) {
    g_seen->calls.push_back("close");
    return 1;
}

// Fixture for whole print jobs: on top of the shared print fixture it installs doubles of KVDEF32
// and KVDRV32 in a fake library loader. Tests run a print and compare what `seen`, `libs` and the
// message box recorded.
class PrintJob : public kit_test::PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        g_seen = &seen;
        // A library block with every byte set, so a stray write shows.
        for (std::size_t i = 0; i < seen.given.size(); ++i) {
            seen.given.data()[i] = static_cast<unsigned char>(0xC3 ^ i);
        }
        // Set after the fill, which would otherwise leave an arbitrary separator in the driver
        // string.
        seen.given.Set(ppb::SpecSeparator, ',');
        // A name whose field goes on with the library's bytes after its end.
        std::memcpy(seen.given.data() + ppb::TevixFile.offset, "library.dat", 12);
        AddKvdef32();
        AddKvdrv32();
    }
    void TearDown() override {
        // Runs after every test, so each path through a job, failing ones included, has to release
        // what it loaded.
        EXPECT_EQ(libs.HeldReferences(), 0) << "every loaded library is freed";
        g_seen = nullptr;
        PrintFixture::TearDown();
    }
    // FailureLadder calls this again for each case: adding a file anew replaces its table of
    // entries, which also undoes an earlier Remove.
    void AddKvdef32() {
        libs.Add(kvdef32::kLibraryFile, {{"kvdef_load", reinterpret_cast<void*>(&Load)},
                                         {"kvdef_getall", reinterpret_cast<void*>(&GetAll)},
                                         {"kvdef_setall", reinterpret_cast<void*>(&SetAll)}});
    }
    void AddKvdrv32() {
        libs.Add(kvdrv32::kLibraryFile, {{"kvprint_open", reinterpret_cast<void*>(&Open)},
                                         {"kvprint_chr", reinterpret_cast<void*>(&Chr)},
                                         {"kvprint_close", reinterpret_cast<void*>(&Close)}});
    }
    std::string SentBytes() const {
        std::string s;
        for (unsigned b : seen.bytes) {
            s += static_cast<char>(b);
        }
        return s;
    }
    bool Loaded(const char* file) const {
        for (const auto& c : libs.calls) {
            // Failed attempts are logged as well, so a match says that loading was tried, not that
            // it worked.
            if (c.rfind("load ", 0) == 0 && c.ends_with(file)) {
                return true;
            }
        }
        return false;
    }

    // Forgets what the doubles saw; the library keeps its block.
    void Fresh() {
        // Only the block survives; openResult and refuseAt return to 1 and 0, so a test must set
        // them after calling this.
        PrintParameterBlock given = seen.given;
        seen = Seen();
        seen.given = given;
    }

public:
    // Public because the arrange functions of FailureLadder take a PrintJob& and may not reach
    // protected members through it.
    Seen seen;
    platform::fakes::FakeDynamicLibrary libs;
};

// The calls a job makes once KVDEF32 is loaded with all its entries, before it turns to KVDRV32.
// std::to_string prints six decimals, hence 0.000000 and -1.000000.
const std::vector<std::string> kPrepared = {"load reader", "getall 0.000000", "setall -1.000000 0",
                                            "setall -1.000000 0"};

std::vector<std::string> Then(std::vector<std::string> a, std::initializer_list<const char*> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(PrintJob, CallsTheLibrariesInOrderAndSetsOnlyItsFields) {
    Register(0);
    view->PrintPatterns(3);
    EXPECT_EQ(seen.calls, Then(kPrepared, {"open", "close"}));
    EXPECT_EQ(seen.bytes.size(), 2255u);
    EXPECT_TRUE(box.shown.empty());
    // Both libraries were loaded from the program's folder.
    EXPECT_EQ(libs.calls.front(), "load " + platform::ProgramDirectory() + "libKVDEF32.so");
    EXPECT_TRUE(Loaded("/libKVDRV32.so"));

    ASSERT_EQ(seen.setBlocks.size(), 2u);
    // Starts from the library's block and changes eight fields; comparing whole blocks then proves
    // that no other byte was touched.
    PrintParameterBlock expected = seen.given;
    expected.Set(ppb::CharType, 0);
    expected.Set(ppb::CharHeightNum, 18);
    expected.Set(ppb::CharWidthNum, 9);
    expected.Set(ppb::CharPitchNum, 4);
    expected.Set(ppb::FormHeightNum, 20);
    expected.Set(ppb::EscapeChar, 0x1B);
    expected.Set(ppb::FsChar, 0x1C);
    expected.Set(ppb::CharSize, 0);
    EXPECT_EQ(seen.setBlocks[0], expected);
    // The second hand-back names the temporary file; nothing else changes,
    // and the rest of the name field stays as the library gave it.
    PrintParameterBlock second = seen.setBlocks[1];
    // sizeof counts the terminating zero: 12 characters and 1 make 13 bytes, one more than
    // "library.dat" with its own zero, so one byte of the fill pattern is overwritten as well.
    const std::size_t named = sizeof editor::kTempPatternFile;
    EXPECT_EQ(second.Bytes(ppb::TevixFile.offset, named), std::string_view("PrnTevix.tmp", named));
    std::memcpy(second.data() + ppb::TevixFile.offset, expected.data() + ppb::TevixFile.offset,
                named);
    EXPECT_EQ(second, expected);
    EXPECT_FALSE(TempFileExists());
}

TEST_F(PrintJob, ModeZeroWritesNoFileAndLeavesTheFileNameAlone) {
    kit_test::WriteFile(editor::kTempPatternFile, "not ours");  // must survive mode 0
    view->PrintPatterns(0);
    EXPECT_EQ(seen.calls, Then(kPrepared, {"open", "close"}));
    // setall is still called twice in mode 0, but the second block keeps the library's name.
    EXPECT_EQ(seen.setBlocks[1].Text(ppb::TevixFile), "library.dat");
    EXPECT_EQ(ReadFile(editor::kTempPatternFile), "not ours");
}

TEST_F(PrintJob, TemporaryFileHoldsTheMatrixOrTheWholeStore) {
    // Opposite corners pin down the bit order: cell (0,0) is the top bit of the first pattern
    // byte, cell (23,23) the lowest bit of the last.
    view->m_matrix(0, 0) = 1;
    view->m_matrix(23, 23) = 1;
    view->PrintPatterns(1);
    // A header of 16 bytes plus 24 rows of 24 bits, which is 72 bytes, gives 88; the last byte is
    // at 87.
    ASSERT_EQ(seen.tempAtOpen.size(), 88u);
    EXPECT_EQ(seen.tempAtOpen.substr(0, 16), std::string("\x18") + std::string(15, '\0'));
    EXPECT_EQ(static_cast<unsigned char>(seen.tempAtOpen[16]), 0x80);
    EXPECT_EQ(static_cast<unsigned char>(seen.tempAtOpen[87]), 0x01);
    EXPECT_FALSE(TempFileExists());

    Fresh();
    Register(0);
    Register(2);
    doc.Pattern(1)[5] = 0xFF;  // stored but not registered: written as zeros
    // Cleared so that a set flag after the print could only come from printing.
    doc.SetModifiedFlag(false);
    view->PrintPatterns(3);
    // The file reaches up to the highest registered pattern, 2: 16 + 3 * 72 = 232. Pattern 1 still
    // takes its place, so pattern 2 begins at 16 + 144 = 160.
    ASSERT_EQ(seen.tempAtOpen.size(), 232u);
    EXPECT_EQ(seen.tempAtOpen.substr(16 + 72, 72), std::string(72, '\0'));
    EXPECT_EQ(static_cast<unsigned char>(seen.tempAtOpen[16 + 144]), 0x80);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(TempFileExists());

    // Nothing registered: the header alone.
    Fresh();
    doc.m_pRegistered[0] = doc.m_pRegistered[2] = 0;
    view->PrintPatterns(4);
    EXPECT_EQ(seen.tempAtOpen.size(), 16u);
}

TEST_F(PrintJob, PlantedLinkIsReplacedNotWrittenThrough) {
    kit_test::WriteFile("victim", "keep me");
    std::filesystem::create_symlink("victim", editor::kTempPatternFile);
    Register(0);
    view->PrintPatterns(2);
    EXPECT_EQ(ReadFile("victim"), "keep me");
    EXPECT_EQ(seen.tempAtOpen.size(), 16u + 72u);
    EXPECT_FALSE(TempFileExists());
    EXPECT_TRUE(box.shown.empty());
}

ssize_t FailingWrite(int, const void*, std::size_t) {
    errno = ENOSPC;
    return -1;
}

TEST_F(PrintJob, TemporaryFileThatCannotBeWrittenStopsThePrint) {
    // Something that cannot be removed stands under the name.
    std::filesystem::create_directory(editor::kTempPatternFile);
    view->PrintPatterns(3);
    EXPECT_EQ(box.LastText(), "ファイルのオープンに失敗しました。");
    // The file is prepared before KVDEF32 is loaded, so its failure leaves nothing to undo in the
    // libraries.
    EXPECT_TRUE(libs.calls.empty()) << "no library is loaded, no job runs";
    std::filesystem::remove(editor::kTempPatternFile);

    // Writing fails: the part written is removed and no job runs.
    box.shown.clear();
    auto old = editor::SetTempFileWriteHook(&FailingWrite);
    view->PrintPatterns(1);
    editor::SetTempFileWriteHook(old);
    EXPECT_EQ(box.LastText(), "ファイルの書き込みに失敗しました。");
    EXPECT_EQ(box.shown.size(), 1u);
    EXPECT_TRUE(libs.calls.empty());
    EXPECT_FALSE(TempFileExists());
}

TEST_F(PrintJob, FailureLadder) {
    struct Case {
        const char* name;
        // Breaks one thing after the full set of doubles has been installed; a lambda without
        // captures converts to this pointer.
        void (*arrange)(PrintJob&);
        const char* message;  // nullptr: none
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"KVDEF32 missing",
         [](PrintJob& t) { t.libs.Remove(kvdef32::kLibraryFile); },
         kAuxLibMissing,
         {}},
        {"KVDEF32 lacks an entry",
         [](PrintJob& t) {
             t.libs.Add(kvdef32::kLibraryFile, {{"kvdef_load", reinterpret_cast<void*>(&Load)}});
         },
         kAuxLibMissing,
         {}},
        {"KVDRV32 missing", [](PrintJob& t) { t.libs.Remove(kvdrv32::kLibraryFile); },
         kDriverMissing, kPrepared},
        {"KVDRV32 lacks the byte entry",
         [](PrintJob& t) {
             t.libs.Add(kvdrv32::kLibraryFile,
                        {{"kvprint_open", reinterpret_cast<void*>(&Open)},
                         {"kvprint_close", reinterpret_cast<void*>(&Close)}});
         },
         kDriverMissing, kPrepared},
        {"open refused", [](PrintJob& t) { t.seen.openResult = 0; }, kBadSettings,
         Then(kPrepared, {"open", "close"})},
        {"byte refused", [](PrintJob& t) { t.seen.refuseAt = 100; }, nullptr,
         Then(kPrepared, {"open", "close"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        box.shown.clear();
        libs.calls.clear();
        AddKvdef32();
        AddKvdrv32();
        // Has to come last, since the lines above restore what an earlier case removed.
        c.arrange(*this);
        Register(0);
        view->PrintPatterns(3);
        if (c.message) {
            ASSERT_EQ(box.shown.size(), 1u);
            EXPECT_EQ(box.shown[0].text, c.message);
            EXPECT_EQ(box.shown[0].caption, "Tevix");
            EXPECT_TRUE(seen.bytes.empty());
        } else {
            EXPECT_TRUE(box.shown.empty());
            EXPECT_EQ(seen.bytes.size(), 100u) << "nothing after the refused byte";
        }
        // A refused open is still followed by close, and so is a refused byte; with no usable
        // KVDRV32 neither open nor close is called.
        EXPECT_EQ(seen.calls, c.calls);
        // The expected log is empty just in the two cases where KVDEF32 is unusable, so KVDRV32
        // must not have been tried there.
        EXPECT_EQ(Loaded("/libKVDRV32.so"), !c.calls.empty()) << "tried only after KVDEF32";
        EXPECT_EQ(libs.HeldReferences(), 0);
        EXPECT_FALSE(TempFileExists());
    }
    // After a refused byte the next print sends everything again.
    Fresh();
    view->PrintPatterns(3);
    EXPECT_EQ(seen.bytes.size(), 2255u);
}

TEST_F(PrintJob, BytesTravelAsZeroTo255) {
    view->PrintPatterns(4);
    ASSERT_EQ(seen.bytes.size(), 56375u);
    unsigned highest = 0;
    for (unsigned b : seen.bytes) {
        highest = std::max(highest, b);
    }
    // Passed on as a signed char, 0xFC would arrive as 0xFFFFFFFC and be the highest value.
    EXPECT_EQ(highest, 0xFCu);  // the lead byte of FC9E, not sign-extended
}

TEST_F(PrintJob, DriverStringFromSeparatorPrinterAndType) {
    struct Case {
        char separator;
        const char* printer;
        int type;
        const char* spec;
    } cases[] = {
        {',', "LBP", 1, "KVDRV32,LBP,N1"}, {'\0', "LBP", 1, "KVDRV32LBPN1"},
        {',', "", 0, "KVDRV32,,E1"},       {'/', "P 1", 2, "KVDRV32/P 1/F1"},
        {',', "Q", 3, "KVDRV32,Q,I1"},     {',', "Q", 7, "KVDRV32,Q,"},
    };
    // The string is KVDRV32, separator, printer name, separator, type code. A zero separator adds
    // nothing, an empty name leaves two separators side by side, and type 7 gives no code but
    // keeps the second separator.
    for (const Case& c : cases) {
        Fresh();
        seen.given.Set(ppb::SpecSeparator, c.separator);
        app.m_strPrinter = c.printer;
        app.m_nPrinterType = c.type;
        view->PrintPatterns(1);
        EXPECT_EQ(seen.spec, c.spec);
        EXPECT_STREQ(editor::g_szDriverSpec, c.spec);
    }
}

TEST_F(PrintJob, PrinterNameTooLongForTheDriverStringIsRefusedNotCut) {
    // 7 + 1 + 250 + 1 + 2 = 261 bytes, above the limit of 255.
    app.m_strPrinter = std::string(250, 'P');
    app.m_nPrinterType = 0;
    view->PrintPatterns(1);
    EXPECT_EQ(box.LastText(), kBadSettings);
    // The driver is already loaded at this point, so close is called although open never was.
    EXPECT_EQ(seen.calls, Then(kPrepared, {"close"}));
    EXPECT_TRUE(seen.bytes.empty());
    EXPECT_FALSE(TempFileExists());

    // 255 bytes fit: "KVDRV32", two separators, 244 of name, "E1".
    Fresh();
    app.m_strPrinter = std::string(244, 'P');
    app.m_nPrinterType = 0;
    view->PrintPatterns(1);
    EXPECT_EQ(seen.spec.size(), 255u);
}

// Answers the print dialog from a script and keeps what it was shown.
struct ScriptedPrintDialog : editor::PrintDialogRunner {
    bool RunPrintDialog(editor::CTevixPrintDlg& dlg) override {
        // Copied before any change, so `shown` holds the presets the command supplied.
        shown.push_back(dlg);
        if (!ok) {
            return false;
        }
        dlg.m_nMode = 4;
        dlg.m_strPrinter = "LBP";
        dlg.m_nPrinterType = 1;
        return true;
    }
    bool ok = true;
    std::vector<editor::CTevixPrintDlg> shown;
};

TEST_F(PrintJob, PrintCommandKeepsThePrinterChoiceAndPresetsTheType) {
    ScriptedPrintDialog dialog;
    auto* old = editor::SetPrintDialogRunner(&dialog);
    view->OnPrintPatterns();
    EXPECT_EQ(seen.spec, "KVDRV32,LBP,N1");
    EXPECT_EQ(seen.bytes.size(), 56375u);

    dialog.ok = false;  // Cancel: nothing printed, the choice stays
    Fresh();
    view->OnPrintPatterns();
    EXPECT_TRUE(seen.calls.empty());
    // Puts back the runner from before, which for the last step must be none.
    editor::SetPrintDialogRunner(old);

    ASSERT_EQ(dialog.shown.size(), 2u);
    EXPECT_EQ(dialog.shown[0].m_nMode, 0);
    EXPECT_EQ(dialog.shown[0].m_nPrinterType, 0);
    EXPECT_EQ(dialog.shown[0].m_strPrinter, "");
    // Mode 4 was chosen in the first dialog, yet the second opens with 0: the mode is not
    // remembered.
    EXPECT_EQ(dialog.shown[1].m_nMode, 0);
    EXPECT_EQ(dialog.shown[1].m_nPrinterType, 1);  // the type chosen last time
    EXPECT_EQ(dialog.shown[1].m_strPrinter, "");   // the name is not preset
    EXPECT_EQ(app.m_strPrinter, "LBP");

    // With no dialog installed the command does nothing.
    Fresh();
    view->OnPrintPatterns();
    EXPECT_TRUE(seen.calls.empty());
}

}  // namespace
