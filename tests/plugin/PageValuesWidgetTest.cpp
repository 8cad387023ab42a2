// Values through the real pages on Qt's offscreen platform: a block loaded,
// shown and registered without an edit comes back as the pages' rules give
// it, every byte of its texts and command characters included; what the
// user types is taken only when code page 932 holds it as it stands; and the
// up-down arrows step from the number their edit shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/PrintParameterBlock.h"
#include "platform/CodePage.h"
#include "platform/PrinterSystem.h"
#include "plugin/pages/BlockText.h"
#include "plugin/pages/DosPage.h"
#include "plugin/pages/PaperPage.h"
#include "plugin/pages/PreviewPage.h"
#include "plugin/pages/WinPage.h"
#include "plugin/ui/ControlWidgets.h"
#include "plugin/ui/PageFactory.h"
#include "tests/plugin/PageWidgetInput.h"
#include "tests/support/QtApp.h"

namespace {

using namespace lanvex;
using namespace lanvex_test;

const auto* const g_gui = ::testing::AddGlobalTestEnvironment(new kit_test::ApplicationEnvironment);

const char* const kPrinter = "P";
const char* const kFaces[] = {"Vec", "明朝体", "ｺﾞｼｯｸ"};

std::string Sjis(const char* utf8) {
    return platform::Utf8ToCp932(utf8);
}

// The printer's papers: two long names alike in their first 64 bytes, one
// whose cut at 64 bytes falls inside a double-byte character, the custom
// size, and two papers of one code.
const std::vector<platform::PaperInfo>& Papers() {
    static const std::string alike = std::string(62, 'P') + Sjis("用");
    static const std::vector<platform::PaperInfo> papers = {
        {"A4", 9},
        {"B5", 13},
        {alike + "1", 300},
        {alike + "2", 301},
        {std::string(63, 'Q') + Sjis("用"), 302},
        {Sjis("ユーザ定義"), 256},
        {Sjis("ポスター"), 257},
        {Sjis("封筒"), 257},
    };
    return papers;
}

// Its sources, two of them alike in their first 24 bytes.
const std::vector<platform::SourceInfo>& Sources() {
    static const std::vector<platform::SourceInfo> sources = {
        {"Optional Paper Cassette 1 (500 sheets)", 256},
        {"Optional Paper Cassette 2 (500 sheets)", 257},
        {Sjis("自動選択"), 7},
        {Sjis("上段トレイ"), 1},
    };
    return sources;
}

constexpr int kMaxCopies = 99;
constexpr platform::PaperExtent kMinExtent{900, 1400};  // width, length
constexpr platform::PaperExtent kMaxExtent{3000, 4300};

// The Windows-driver, DOS-driver, paper-layout and preview pages as the
// dialog makes them, against one printer with a few faces, papers and
// sources.
class PageValuesTest : public ::testing::Test {
protected:
    PageValuesTest() {
        platform::SetPrinters(&printers);
        printers.printers = {{kPrinter, "Maker Model", "usb://P", ""}};
        std::vector<platform::PrinterFont> fonts;
        for (const char* face : kFaces) {
            fonts.push_back({Sjis(face), platform::FontKind::TrueType});
        }
        platform::ListedPrinterDetails& details = printers.details[kPrinter];
        details.fonts = fonts;
        details.capabilities.papers = Papers();
        details.capabilities.sources = Sources();
        details.capabilities.maxCopies = kMaxCopies;
        details.capabilities.minExtent = kMinExtent;
        details.capabilities.maxExtent = kMaxExtent;
        DialogPrinterName() = kPrinter;
    }
    ~PageValuesTest() override {
        pages.clear();
        platform::SetPrinters(nullptr);
        DialogPrinterName().clear();
    }

    ui::PageWidget& Page(PageKind kind) {
        for (std::size_t i = 0; i < std::size(kPages); ++i) {
            if (kPages[i]->kind == kind) {
                return *pages[i];
            }
        }
        std::abort();
    }

    // The dialog opened on `block`: each page's state loaded from it, the
    // page made and filled. Without a block, the pages show their defaults.
    void Open(PrintParameterBlock* block) {
        pages.clear();
        std::string printer = kPrinter;
        for (const PageOperations* ops : kPages) {
            ops->applyDefaults();
            if (block) {
                ops->load(printer, *block);
            }
            pages.push_back(ui::MakePage(*ops));
            ASSERT_EQ(ops->fill(*pages.back(), printer), kPageOk);
        }
    }

    // The register button: every page read, and only when all pass, stored
    // in the dialog's order. The first failure as (result, focus).
    std::pair<int, int> Register(PrintParameterBlock& block) {
        for (std::size_t i = 0; i < std::size(kPages); ++i) {
            int focus = 0;
            if (const int r = kPages[i]->read(*pages[i], kPrinter, focus); r != kPageOk) {
                return {r, focus};
            }
        }
        for (const PageOperations* ops : kPages) {
            ops->store(block);
        }
        return {kPageOk, 0};
    }

    static constexpr const PageOperations* kPages[] = {
        &kWinPageOperations, &kDosPageOperations, &kPaperPageOperations, &kPreviewPageOperations};
    platform::ListedPrinterSystem printers;
    std::vector<std::unique_ptr<ui::PageWidget>> pages;
};

std::string Hex(std::string_view bytes) {
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    return out;
}

std::string Dump(const PrintParameterBlock& block) {
    std::string out;
    for (std::size_t at = 0; at < ppb::kKnownEnd; at += 32) {
        char head[8];
        std::snprintf(head, sizeof head, "%4zu: ", at);
        out += head + Hex(block.Bytes(at, std::min<std::size_t>(32, ppb::kKnownEnd - at))) + "\n";
    }
    return out;
}

std::string Describe(const std::optional<platform::PrinterSettings>& s) {
    if (!s) {
        return "current settings: none\n";
    }
    char text[160];
    std::snprintf(text, sizeof text,
                  "current settings: paper %d, orientation %d, copies %d, "
                  "source %d, %d by %d\n",
                  s->paperSize, s->orientation, s->copies, s->defaultSource, s->paperLength,
                  s->paperWidth);
    return text;
}

// A block of random bytes, with the numbers the pages check at a commit
// kept to values they pass (each with the empty field, -1, among them), so
// that an unedited commit goes through. Texts end at a random length in
// their field, with random bytes before and after the terminator. The
// paper fields mix the printer's codes and names with codes it does not
// list and random values; -1 leaves a value to the printer.
class RandomBlocks {
public:
    explicit RandomBlocks(unsigned seed) : m_rng(seed) {}

    PrintParameterBlock Next() {
        PrintParameterBlock b;
        for (std::size_t i = 0; i < b.size(); ++i) {
            b.data()[i] = static_cast<unsigned char>(Between(0, 255));
        }
        const int16_t modes[] = {3, 5, 6, 0, static_cast<int16_t>(Between(-32768, 32767))};
        b.Set(ppb::Mode, Pick(modes));
        const int16_t type = Between(0, 3) == 3 ? static_cast<int16_t>(Between(-32768, 32767))
                                                : static_cast<int16_t>(Between(0, 2));
        b.Set(ppb::CharType, type);
        // Pica has pitch 4; the DOS page takes 0 to 4, the line feed 0 to 40.
        b.Set(ppb::CharPitchNum, type == 0 ? int16_t{4} : Number(4));
        b.Set(ppb::FormHeightNum, Number(40));
        b.Set(ppb::CharHeightNum, Number(32767));
        b.Set(ppb::CharWidthNum, Number(32767));
        for (BlockNumber<int16_t> den :
             {ppb::CharHeightDen, ppb::CharPitchDen, ppb::FormHeightDen}) {
            const int16_t dens[] = {-1,   1,   10,   100,
                                    1000, 120, 160,  180,
                                    360,  720, 1440, static_cast<int16_t>(Between(-32768, 32767))};
            b.Set(den, Pick(dens));
        }
        for (BlockText font :
             {ppb::FontName0, ppb::FontName1, ppb::FontName2, ppb::FontName3, ppb::BoldName}) {
            if (Between(0, 1) == 0) {
                PutBlockText(b, font, Sjis(kFaces[Between(0, std::size(kFaces) - 1)]));
            } else {
                EndText(b, font, font.size);  // now and then with no terminator at all
            }
        }
        EndText(b, ppb::TevixFile, kTevixFileMax);
        b.Set(ppb::PageLayout, Between(-2, 4));
        b.Set(ppb::ZoomKind, Between(-2, 6));
        b.Set(ppb::ZoomPercent, Number(32767));
        b.Set(ppb::StartPageNo, Number(32767));
        b.Set(ppb::PageFit, Between(-2, 4));
        const int16_t divisions[] = {-1, 0, 32767, static_cast<int16_t>(Between(0, 32767)),
                                     static_cast<int16_t>(Between(-32768, -2))};
        b.Set(ppb::DivisionSize, Pick(divisions));
        EndText(b, ppb::OutputFolder, kOutputFolderMax);
        PaperFields(b);
        return b;
    }

    // The printer's current settings for the next block: each of them
    // within what a Register accepts, or none to be had.
    std::optional<platform::PrinterSettings> Settings() {
        const std::optional<platform::PrinterSettings> settings[] = {
            platform::PrinterSettings{9, 1, 1, 7, 2970, 2100},
            platform::PrinterSettings{256, 2, 3, 257, 2000, 1000},  // a custom size
            platform::PrinterSettings{256, 1, 1, 0, 0, 0},          // ... of no size
            platform::PrinterSettings{257, 2, kMaxCopies, 1, 0, 0},
            platform::PrinterSettings{70, 1, 5, 99, 2970, 2100},  // a paper and source unlisted
            std::nullopt,
        };
        return Pick(settings);
    }

private:
    void PaperFields(PrintParameterBlock& b) {
        const int16_t papers[] = {-1, 0, 9, 13, 256, 257, 300, 301, 302, 70, Int16()};
        b.Set(ppb::PaperSize, Pick(papers));
        const int16_t byName[] = {0, 0, 1, 1, Int16()};
        b.Set(ppb::PaperSizeName, Pick(byName));
        const int16_t userDef[] = {0, 0, 0, 1, Int16()};
        b.Set(ppb::UserDef, Pick(userDef));
        // A name the printer lists, whole or cut at its 64-byte slot, the
        // list's first item, or random bytes.
        const std::string listed = Papers()[Between(0, Papers().size() - 1)].name;
        switch (Between(0, 3)) {
            case 0:
                PutBlockText(b, ppb::PaperName, listed);
                break;
            case 1:
                PutBlockText(b, ppb::PaperName, platform::Cp932Cut(listed, kPaperNameSlot));
                break;
            case 2:
                PutBlockText(b, ppb::PaperName, Sjis(kCurrentPaperItem));
                break;
            default:
                EndText(b, ppb::PaperName, ppb::PaperName.size);
                break;
        }

        // A user size is read whenever the paper shown is the custom size
        // or the user-size box is ticked, and a size other than 0 by 0 must
        // lie within the printer's extents. So the two come unset, both
        // within the extents, or both what the page shows as nothing; one
        // size alone only where the block gives no user size at all.
        int16_t length = -1;
        int16_t width = -1;
        switch (Between(0, 4)) {
            case 0:
                break;
            case 1:
                length = static_cast<int16_t>(Between(kMinExtent.length, kMaxExtent.length));
                width = static_cast<int16_t>(Between(kMinExtent.width, kMaxExtent.width));
                break;
            case 2: {
                const int16_t nothing[] = {0, -2, -32768,
                                           static_cast<int16_t>(Between(-32768, -2))};
                length = Pick(nothing);
                width = Pick(nothing);
                break;
            }
            case 3:
                length = static_cast<int16_t>(kMaxExtent.length);
                width = static_cast<int16_t>(kMinExtent.width);
                break;
            default:
                if (b.Get(ppb::PaperSize) != 256 && b.Get(ppb::UserDef) == 0) {
                    length = Between(0, 1) == 0 ? Int16() : int16_t{0};
                    width = length == 0 ? Int16() : int16_t{0};
                }
                break;
        }
        b.Set(ppb::UserLength, length);
        b.Set(ppb::UserWidth, width);

        const int16_t orientations[] = {-1, 0, 1, 2, Int16()};
        b.Set(ppb::Orientation, Pick(orientations));
        const int16_t bins[] = {-1, 0, 7, 1, 256, 257, 99, Int16()};
        b.Set(ppb::Bin, Pick(bins));
        const int16_t copies[] = {-1,         0,
                                  1,          static_cast<int16_t>(Between(1, kMaxCopies)),
                                  kMaxCopies, static_cast<int16_t>(Between(-32768, -2))};
        b.Set(ppb::Copy, Pick(copies));
        // A top margin of 0 or more gives the margins; each member is taken
        // by its low 16 bits.
        for (std::size_t i = 0; i < 4; ++i) {
            const int32_t margins[] = {
                -1, 0, Between(0, 9999), 32767, Between(0, INT_MAX), Between(INT_MIN, -2)};
            b.Set(ppb::Margin, i, Pick(margins));
        }
    }

    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    int16_t Int16() { return static_cast<int16_t>(Between(-32768, 32767)); }
    template <class T, std::size_t N>
    T Pick(const T (&values)[N]) {
        return values[Between(0, N - 1)];
    }
    // -1 (an empty field), 0 to `high`, or its ends.
    int16_t Number(int high) {
        const int16_t values[] = {-1, 0, static_cast<int16_t>(high),
                                  static_cast<int16_t>(Between(0, high))};
        return Pick(values);
    }
    // A terminator after at most `maxLength` non-zero bytes; none when
    // `maxLength` is the field's size and the draw takes all of it.
    void EndText(PrintParameterBlock& b, BlockText f, std::size_t maxLength) {
        const std::size_t length = Between(0, static_cast<int>(maxLength));
        unsigned char* p = b.data() + f.offset;
        for (std::size_t i = 0; i < length; ++i) {
            p[i] = static_cast<unsigned char>(Between(1, 255));
        }
        if (length < f.size) {
            p[length] = 0;
        }
    }

    std::mt19937 m_rng;
};

int32_t Yes(int32_t v) {
    return v != 0 ? 1 : 0;
}

// 0 is stored as -1, the printer's current setting or no size.
int16_t Unset(int16_t v) {
    return v == 0 ? int16_t{-1} : v;
}

// The paper fields of `b` registered without an edit, by the paper page's
// rules, on a printer whose current settings are `current`.
void RegisterPaper(const PrintParameterBlock& b,
                   const std::optional<platform::PrinterSettings>& current,
                   PrintParameterBlock& e) {
    const std::vector<platform::PaperInfo>& papers = Papers();
    const std::string placeholder = Sjis(kCurrentPaperItem);
    // The load: the block's values; a user size only where the block gives
    // one; then what it leaves to the printer (-1) from the current
    // settings, the paper's code only when it is not chosen by name.
    int16_t paper = b.Get(ppb::PaperSize);
    const int16_t byName = b.Get(ppb::PaperSizeName);
    const int16_t userDef = b.Get(ppb::UserDef);
    int16_t length = b.Get(ppb::UserLength);
    int16_t width = b.Get(ppb::UserWidth);
    if (!(paper == 256 || userDef != 0 || (length != 0 && width != 0))) {
        length = 0;
        width = 0;
    }
    int16_t orientation = b.Get(ppb::Orientation);
    int16_t copy = b.Get(ppb::Copy);
    int16_t bin = b.Get(ppb::Bin);
    if (current) {
        paper = paper == -1 && byName == 0 ? current->paperSize : paper;
        orientation = orientation == -1 ? current->orientation : orientation;
        copy = copy == -1 ? current->copies : copy;
        bin = bin == -1 ? current->defaultSource : bin;
        if (paper == 256) {
            length = length == -1 ? current->paperLength : length;
            width = width == -1 ? current->paperWidth : width;
        }
    }

    // The paper shown: one chosen by name is the paper whose name, cut to
    // the slot, is the block's; of several, the one of the block's code,
    // then the one named exactly so, then the first. Else the first paper
    // of the code. Else the placeholder, or no selection for a name the
    // printer does not list.
    const std::string blockName = platform::Cp932Cut(b.Text(ppb::PaperName), kPaperNameSlot);
    int shown = -1;
    if (byName == 1) {
        int exact = -1;
        int first = -1;
        for (std::size_t i = 0; i < papers.size() && shown < 0; ++i) {
            if (platform::Cp932Cut(papers[i].name, kPaperNameSlot) != blockName) {
                continue;
            }
            if (papers[i].code == paper) {
                shown = static_cast<int>(i);
            }
            exact = exact < 0 && papers[i].name == blockName ? static_cast<int>(i) : exact;
            first = first < 0 ? static_cast<int>(i) : first;
        }
        shown = shown >= 0 ? shown : exact >= 0 ? exact : first;
    } else {
        const auto it = std::find_if(papers.begin(), papers.end(),
                                     [&](const platform::PaperInfo& p) { return p.code == paper; });
        shown = it == papers.end() ? -1 : static_cast<int>(it - papers.begin());
    }
    const bool placeholderShown = shown < 0 && (byName != 1 || blockName == placeholder);

    // The read: the boxes ticked by any value but 0; without the user-size
    // box, the code of the paper shown (0 for the placeholder). The
    // placeholder names no paper. A user size shows a negative size as
    // nothing, which reads as 0.
    const bool chosenByName = byName != 0 && !placeholderShown;
    const std::string name = shown >= 0 ? papers[shown].name : blockName;
    const int16_t code = userDef == 0 && shown >= 0 ? papers[shown].code : int16_t{0};
    const bool userSize = code == 256 || userDef != 0;
    length = userSize ? std::max<int16_t>(length, 0) : int16_t{0};
    width = userSize ? std::max<int16_t>(width, 0) : int16_t{0};
    // A source or copies the page cannot show read as the printer's own;
    // an orientation outside the three buttons ticks none and stays.
    const bool listedBin =
        std::any_of(Sources().begin(), Sources().end(),
                    [&](const platform::SourceInfo& s) { return s.code == bin; });
    bin = listedBin ? bin : int16_t{0};
    copy = std::max<int16_t>(copy, 0);

    // The store: a paper chosen by name as its name cut to the slot, with
    // its terminator only, and no code; otherwise no name at all.
    e.Set(ppb::PaperSizeName, static_cast<int16_t>(chosenByName ? 1 : 0));
    if (chosenByName) {
        PutBlockText(e, ppb::PaperName, platform::Cp932Cut(name, kPaperNameSlot));
    } else {
        std::fill_n(e.data() + ppb::PaperName.offset, ppb::PaperName.size, 0);
    }
    e.Set(ppb::PaperSize, chosenByName ? int16_t{-1} : Unset(code));
    e.Set(ppb::UserDef, static_cast<int16_t>(Yes(userDef)));
    e.Set(ppb::UserLength, Unset(length));
    e.Set(ppb::UserWidth, Unset(width));
    e.Set(ppb::Orientation, Unset(orientation));
    e.Set(ppb::Bin, Unset(bin));
    e.Set(ppb::Copy, Unset(copy));
    // Margins are given by a top of 0 or more, each by its low 16 bits; a
    // negative one shows as nothing and reads as 0.
    const bool margins = b.Get(ppb::Margin, ppb::kMarginTop) >= 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto low = static_cast<int16_t>(b.Get(ppb::Margin, i));
        e.Set(ppb::Margin, i, margins ? std::max<int32_t>(low, 0) : -1);
    }
}

// What registering `b` without an edit makes of it, by the pages' rules.
PrintParameterBlock Registered(const PrintParameterBlock& b,
                               const std::optional<platform::PrinterSettings>& current) {
    PrintParameterBlock e = b;
    RegisterPaper(b, current, e);
    // Check boxes store 1 for any value that ticks them.
    for (BlockNumber<int32_t> f : {ppb::EscCommand, ppb::BackPrint, ppb::Message, ppb::DeleteFlat,
                                   ppb::ExitEsc, ppb::TextPrint, ppb::TextPreview}) {
        e.Set(f, Yes(b.Get(f)));
    }
    e.Set(ppb::PrintDialog, static_cast<int16_t>(Yes(b.Get(ppb::PrintDialog))));
    for (BlockNumber<uint8_t> f :
         {ppb::Preview, ppb::NoPrint, ppb::NoDialog, ppb::Thumbnail, ppb::MenuBar, ppb::ToolBar,
          ppb::StatusBar, ppb::Flat, ppb::PageSize, ppb::AutoDirection}) {
        e.Set(f, static_cast<uint8_t>(Yes(b.Get(f))));
    }
    // Any mode but millimetre and inch is the DOS-compatible unit.
    const int16_t mode = b.Get(ppb::Mode);
    const int unit = mode == 3 ? 0 : mode == 5 ? 1 : 2;
    e.Set(ppb::Mode, unit == 0 ? int16_t{3} : unit == 1 ? int16_t{5} : int16_t{6});
    e.Set(ppb::UnitScale, unit == 0 ? int16_t{100} : unit == 1 ? int16_t{1000} : int16_t{1440});
    e.Set(ppb::CharOrigin, static_cast<int16_t>(b.Get(ppb::CharOrigin) == 0 ? 0 : 1));
    // An empty number field (-1) is registered as 0.
    for (BlockNumber<int16_t> f :
         {ppb::CharHeightNum, ppb::CharWidthNum, ppb::CharPitchNum, ppb::FormHeightNum}) {
        if (b.Get(f) == -1) {
            e.Set(f, 0);
        }
    }
    // The division size shows any size below 0 as an empty edit.
    e.Set(ppb::DivisionSize, std::max<int16_t>(b.Get(ppb::DivisionSize), 0));
    for (BlockNumber<int32_t> f : {ppb::ZoomPercent, ppb::StartPageNo}) {
        if (b.Get(f) == -1) {
            e.Set(f, 0);
        }
    }
    // A denominator the unit's list lacks registers as the list's fallback.
    const std::vector<int16_t> lists[] = {
        {1, 10, 100}, {1, 10, 100, 1000}, {120, 160, 180, 360, 720, 1440}};
    const int16_t fallback[] = {10, 100, 1440};
    for (BlockNumber<int16_t> f : {ppb::CharHeightDen, ppb::CharPitchDen, ppb::FormHeightDen}) {
        const int16_t v = b.Get(f);
        const auto& list = lists[unit];
        if (v != -1 && std::find(list.begin(), list.end(), v) == list.end()) {
            e.Set(f, fallback[unit]);
        }
    }
    // A face the printer lacks shows the placeholder, which stands for the
    // printer's current font: an empty name.
    for (BlockText f :
         {ppb::FontName0, ppb::FontName1, ppb::FontName2, ppb::FontName3, ppb::BoldName}) {
        const std::string name = b.Text(f);
        bool offered = false;
        for (const char* face : kFaces) {
            offered = offered || (name.size() < f.size && name == Sjis(face));
        }
        if (!offered) {
            PutBlockText(e, f, "");
        }
    }
    // A list index the list lacks registers as no selection.
    const std::pair<BlockNumber<int32_t>, int32_t> lists32[] = {
        {ppb::PageLayout, 2}, {ppb::ZoomKind, 4}, {ppb::PageFit, 2}};
    for (const auto& [f, last] : lists32) {
        if (b.Get(f) < 0 || b.Get(f) > last) {
            e.Set(f, -1);
        }
    }
    return e;
}

TEST_F(PageValuesTest, AnUneditedRegisterGivesBackTheBlockAsThePagesRulesHaveIt) {
    RandomBlocks random(20240611);
    // Every byte value in each command character, and in random texts.
    for (int round = 0; round < 256; ++round) {
        PrintParameterBlock block = random.Next();
        block.Set(ppb::EscapeChar, static_cast<uint8_t>(round));
        block.Set(ppb::FsChar, static_cast<uint8_t>(255 - round));
        const std::optional<platform::PrinterSettings> current = random.Settings();
        printers.details[kPrinter].settings = current;
        const PrintParameterBlock before = block;
        const std::string given = Dump(before) + Describe(current);
        Open(&block);
        ASSERT_EQ(Register(block), std::make_pair(kPageOk, 0)) << given;

        const PrintParameterBlock expected = Registered(before, current);
        for (const ppb::Extent& f : ppb::kLayout) {
            ASSERT_EQ(Hex(block.Bytes(f.offset, f.size)), Hex(expected.Bytes(f.offset, f.size)))
                << "the field at " << f.offset << " of the block\n"
                << given;
        }
        ASSERT_EQ(Hex(block.Bytes(ppb::kKnownEnd, block.size() - ppb::kKnownEnd)),
                  Hex(before.Bytes(ppb::kKnownEnd, block.size() - ppb::kKnownEnd)));
    }
}

TEST_F(PageValuesTest, TypedTextIsTakenOnlyWhenCodePage932HoldsItAsItStands) {
    struct Case {
        PageKind page;
        int id;
        const char* typed;  // UTF-8
        int result;         // of the register
        BlockText field{};  // where a taken text goes
        const char* stored = "";
    };
    const BlockText kEsc{ppb::EscapeChar.offset, 1};
    const Case cases[] = {
        // No code at all, or a code that reads back as another character
        // (U+301C, the wave dash, as U+FF5E): the field is refused.
        {kDosPage, kDosTevixFile, "/data/café€.dat", kPageNotNumber},
        {kDosPage, kDosTevixFile, "/data/한.dat", kPageNotNumber},
        {kDosPage, kDosTevixFile, "/data/a\u301Cb.dat", kPageNotNumber},
        {kPreviewPage, kOutputFolderEdit, "/tmp/café/out", kPageNotNumber},
        {kPreviewPage, kOutputFolderEdit, "/tmp/\u301C", kPageNotNumber},
        {kDosPage, kDosEscapeChar, "é", kPageNotNumber},
        {kDosPage, kDosFsChar, "€", kPageNotNumber},
        {kWinPage, kWinEscapeChar, "한", kPageNotNumber},
        {kWinPage, kWinFsChar, "\u301C", kPageNotNumber},
        {kDosPage, kDosCodeText, "é", kPageNotNumber},
        {kDosPage, kDosCodeText, "f04€", kPageNotNumber},
        // What code page 932 holds is stored as its bytes.
        {kDosPage, kDosTevixFile, "/data/外字～.dat", kPageOk, ppb::TevixFile, "/data/外字～.dat"},
        {kPreviewPage, kOutputFolderEdit, "/tmp/出力/ｶﾅ", kPageOk, ppb::OutputFolder,
         "/tmp/出力/ｶﾅ"},
        // The DOS page's command characters are the ones that remain.
        {kDosPage, kDosEscapeChar, "ｱ", kPageOk, kEsc, "ｱ"},
        {kDosPage, kDosCodeText, "Ｆ０４０", kPageOutOfRange},  // held, but no hex digits
    };
    PrintParameterBlock block;
    block.Set(ppb::CharPitchNum, 4);    // pica's pitch
    block.Set(ppb::TevixCode, 0x1234);  // a given code: 611 is enabled
    block.Set(ppb::EscapeChar, 0x81);
    PutBlockText(block, ppb::TevixFile, "/data/gaiji.dat");
    PutBlockText(block, ppb::OutputFolder, "/tmp/out");
    // The pages' own rules, once, so that only the typed text differs.
    Open(&block);
    ASSERT_EQ(Register(block).first, kPageOk);

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " into " + std::to_string(c.id));
        PrintParameterBlock edited = block;
        Open(&edited);
        ui::PageWidget& page = Page(c.page);
        page.show();
        QApplication::setActiveWindow(&page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        Click(page.Control(c.id));
        ASSERT_TRUE(page.Control(c.id)->hasFocus());
        Press(&page, Qt::Key_A, Qt::ControlModifier);
        Press(&page, Qt::Key_Delete);
        TypeText(QString::fromUtf8(c.typed));
        page.hide();

        const auto [result, focus] = Register(edited);
        EXPECT_EQ(result, c.result);
        if (result != kPageOk) {
            EXPECT_EQ(focus, c.id);
            EXPECT_EQ(Hex(edited.Bytes(0, edited.size())), Hex(block.Bytes(0, block.size())));
            continue;
        }
        const std::string stored = Sjis(c.stored);
        EXPECT_EQ(Hex(edited.Bytes(c.field.offset, stored.size())), Hex(stored));
    }
}

TEST_F(PageValuesTest, UpDownsStepFromTheNumberTheirEditShows) {
    struct Case {
        PageKind page;
        int edit;
        int upDown;
        const char* shown;
        const char* afterUp;
    };
    const Case cases[] = {
        {kWinPage, kWinHeightNum, kWinHeightSpin, "18", "19"},
        {kWinPage, kWinWidthNum, kWinWidthSpin, "9", "10"},
        {kWinPage, kWinFormNum, kWinFormSpin, "20", "21"},
        {kDosPage, kDosFormHeight, kDosSpinForm, "20", "21"},
        {kDosPage, kDosPitch, kDosSpinPitch, "4", "4"},  // held at the top of 0..4
    };
    Open(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        ui::PageWidget& page = Page(c.page);
        auto* edit = qobject_cast<QLineEdit*>(page.Control(c.edit));
        ASSERT_EQ(page.Text(c.edit), c.shown);
        // A stray character, as pasted: the edit holds no number now.
        edit->end(false);
        edit->insert("x");
        qobject_cast<ui::UpDownArrows*>(page.Control(c.upDown))->UpButton()->click();
        EXPECT_EQ(page.Text(c.edit), c.afterUp);
    }
}

}  // namespace
