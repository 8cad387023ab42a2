// A style section read by the four pages and stored into the block, through
// SETSTYLE_UPRM as a host calls it, with the log switch on. A dialog that is
// asked for is answered "cancelled" at once without a window.
//
// Input: the section's name, the type, paper and dialog letters, each ended
// by a zero byte, then the style file's text.
//
// Properties: the block goes back only when the call succeeds, and then
// unchanged but for the fields of the pages the style selects, with every
// text field of those pages still ended inside its width; applying the
// same style again to the block it gave changes nothing more; the dialog
// runs only when the dialog letter asks for it; a failed call reports one
// error as one log line, never a box.
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <vector>

#include "platform/PrinterSystem.h"
#include "plugin/PluginState.h"
#include "plugin/pages/PageProtocol.h"
#include "plugin/pages/ParameterDialog.h"
#include "plugin/styles/StyleProcedures.h"
#include "tests/fuzz/PluginFuzzSupport.h"

namespace {

using kit_fuzz::g_library;

struct Extent {
    std::size_t offset;
    std::size_t size;
};
template <typename T>
Extent Of(BlockNumber<T> f) {
    return {f.offset, f.size};
}
Extent Of(BlockText f) {
    return {f.offset, f.size};
}
template <typename T>
Extent Of(BlockArray<T> f) {
    return {f.offset, f.Size()};
}

// The fields each page stores, by PageKind.
std::vector<Extent> PageFields(lanvex::PageKind kind) {
    switch (kind) {
        case lanvex::kWinPage:
            return {Of(ppb::EscCommand),    Of(ppb::BackPrint),     Of(ppb::PrintDialog),
                    Of(ppb::Message),       Of(ppb::Mode),          Of(ppb::UnitScale),
                    Of(ppb::CharType),      Of(ppb::CharOrigin),    Of(ppb::CharHeightNum),
                    Of(ppb::CharHeightDen), Of(ppb::CharWidthNum),  Of(ppb::CharPitchNum),
                    Of(ppb::CharPitchDen),  Of(ppb::FormHeightNum), Of(ppb::FormHeightDen),
                    Of(ppb::FontName0),     Of(ppb::FontName1),     Of(ppb::FontName2),
                    Of(ppb::FontName3),     Of(ppb::BoldName),      Of(ppb::EscapeChar),
                    Of(ppb::FsChar)};
        case lanvex::kDosPage:
            return {Of(ppb::EscCommand), Of(ppb::BackPrint),    Of(ppb::Message),
                    Of(ppb::CharType),   Of(ppb::CharPitchNum), Of(ppb::FormHeightNum),
                    Of(ppb::EscapeChar), Of(ppb::FsChar),       Of(ppb::TevixFile),
                    Of(ppb::TevixCode)};
        case lanvex::kPaperPage:
            return {Of(ppb::Margin),      Of(ppb::PaperSizeName), Of(ppb::PaperName),
                    Of(ppb::UserDef),     Of(ppb::PaperSize),     Of(ppb::Bin),
                    Of(ppb::Orientation), Of(ppb::Copy),          Of(ppb::UserLength),
                    Of(ppb::UserWidth)};
        case lanvex::kPreviewPage:
            return {Of(ppb::Preview),      Of(ppb::NoPrint),     Of(ppb::NoDialog),
                    Of(ppb::Thumbnail),    Of(ppb::MenuBar),     Of(ppb::ToolBar),
                    Of(ppb::StatusBar),    Of(ppb::Flat),        Of(ppb::PageLayout),
                    Of(ppb::ZoomKind),     Of(ppb::ZoomPercent), Of(ppb::StartPageNo),
                    Of(ppb::PageFit),      Of(ppb::PageSize),    Of(ppb::AutoDirection),
                    Of(ppb::DivisionSize), Of(ppb::DeleteFlat),  Of(ppb::ExitEsc),
                    Of(ppb::TextPrint),    Of(ppb::TextPreview), Of(ppb::OutputFolder)};
        default:
            return {};
    }
}

// The text fields each page stores.
std::vector<BlockText> PageTexts(lanvex::PageKind kind) {
    switch (kind) {
        case lanvex::kWinPage:
            return {ppb::FontName0, ppb::FontName1, ppb::FontName2, ppb::FontName3, ppb::BoldName};
        case lanvex::kDosPage:
            return {ppb::TevixFile};
        case lanvex::kPaperPage:
            return {ppb::PaperName};
        case lanvex::kPreviewPage:
            return {ppb::OutputFolder};
        default:
            return {};
    }
}

constexpr lanvex::PageKind kPages[] = {lanvex::kWinPage, lanvex::kDosPage, lanvex::kPaperPage,
                                       lanvex::kPreviewPage};

// `block` with the fields of the selected pages set to zero.
PrintParameterBlock WithoutPageFields(PrintParameterBlock block,
                                      const lanvex::PageFlagArray& flags) {
    for (lanvex::PageKind kind : kPages) {
        if (flags[kind]) {
            for (const Extent& e : PageFields(kind)) {
                std::memset(block.data() + e.offset, 0, e.size);
            }
        }
    }
    return block;
}

// The library's first block: zero fields with their texts ended, a pattern
// in every reserved byte, a version that passes and the log switch on.
PrintParameterBlock FirstBlock() {
    PrintParameterBlock b;
    for (std::size_t i = ppb::kKnownEnd; i < PrintParameterBlock::kSize; ++i) {
        b.data()[i] = static_cast<unsigned char>(0x5A ^ i);
    }
    for (const auto& r :
         {ppb::Reserved0, ppb::Reserved233, ppb::Reserved242, ppb::Reserved252, ppb::Reserved523,
          ppb::Reserved1075, ppb::Reserved1090, ppb::Reserved1368, ppb::Reserved1412}) {
        for (std::size_t i = r.offset; i < r.offset + r.size; ++i) {
            b.data()[i] = static_cast<unsigned char>(0x5A ^ i);
        }
    }
    b.SetText(ppb::AuxVersion, " 3.20(32)");
    b.Set(ppb::LogOut, 1);
    b.Set(ppb::Mode, 6);
    b.Set(ppb::UnitScale, 1440);
    for (std::size_t i = 0; i < ppb::Margin.count; ++i) {
        b.Set(ppb::Margin, i, -1);
    }
    for (const auto& f : {ppb::PaperSize, ppb::Orientation, ppb::Bin, ppb::Copy}) {
        b.Set(f, -1);
    }
    return b;
}

// One printer, the default, with papers, sources and current settings.
constexpr char kPrinters[] =
    "printer=Printer\n"
    "driver=Generic\n"
    "port=ipp://localhost/printers/Printer\n"
    "paper=9,A4\n"
    "paper=13,B5 (JIS)\n"
    "paper=256,ユーザー定義サイズ\n"
    "source=7,自動選択\n"
    "source=4,手差し\n"
    "copies=99\n"
    "min-extent=127x127\n"
    "max-extent=2970x4200\n"
    "current=9,1,1,7,2970,2100\n"
    "default=Printer\n";

int g_dialogs = 0;
int CancelledDialog(PrintParameterBlock&, std::string_view) {
    ++g_dialogs;
    return lanvex::kDialogCancelled;
}

struct StyleProcess {
    StyleProcess() {
        lanvex::SetParameterDialogRunner(&CancelledDialog);
        printers = platform::ParsePrinterDescription(kPrinters);
        platform::SetPrinters(&printers);
    }
    kit_fuzz::PluginProcess plugin;
    platform::ListedPrinterSystem printers;
};

// One call; checks what every call must keep. Returns its result.
int32_t Apply(const std::string& path, const std::string& section, const std::string& type,
              const std::string& paper, const std::string& dialog,
              const kit_fuzz::PluginProcess& process) {
    const std::string logBefore = kit_fuzz::ReadAll(lanvex::LogFileName());
    const int setAlls = g_library.setAlls;
    const int dialogs = g_dialogs;
    const int32_t result = lanvex::SETSTYLE_UPRM(path.c_str(), section.c_str(), type.c_str(),
                                                 paper.c_str(), dialog.c_str(), "-1");
    FUZZ_CHECK(result == 0 || result == 1);
    FUZZ_CHECK(g_library.setAlls == setAlls + result);
    const char d = dialog.empty() ? '\0' : dialog[0];
    FUZZ_CHECK(g_dialogs == dialogs || d == 'Y' || d == 'y');
    FUZZ_CHECK(process.boxes.shown.empty());
    const std::string added = kit_fuzz::LogAddedSince(logBefore);
    FUZZ_CHECK(result == 1 ? added.empty() : kit_fuzz::OneLogLine(added));
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static StyleProcess style;
    kit_fuzz::PluginProcess& process = style.plugin;
    process.Reset(FirstBlock());

    kit_fuzz::FuzzInput input(data, size);
    const std::string section = input.Piece();
    const std::string type = input.Piece();
    const std::string paper = input.Piece();
    const std::string dialog = input.Piece();
    const std::string text = input.Rest();
    const std::string path = (process.scratch.path() / "style.ini").string();
    std::ofstream(path, std::ios::binary) << text;

    if (Apply(path, section, type, paper, dialog, process) != 1) {
        return 0;
    }
    // The pages the style selects; the letters only choose the dialog's.
    lanvex::PageFlagArray flags{};
    lanvex::ReadStyleSection(flags, path, section);
    const PrintParameterBlock& out = g_library.handedOut;
    const PrintParameterBlock once = g_library.handedBack;
    FUZZ_CHECK(std::memcmp(WithoutPageFields(out, flags).data(),
                           WithoutPageFields(once, flags).data(), PrintParameterBlock::kSize) == 0);
    for (lanvex::PageKind kind : kPages) {
        if (flags[kind]) {
            for (const BlockText& t : PageTexts(kind)) {
                FUZZ_CHECK(std::memchr(once.data() + t.offset, 0, t.size) != nullptr);
            }
        }
    }

    // The same style again, on the block it gave.
    FUZZ_CHECK(Apply(path, section, type, paper, dialog, process) == 1);
    FUZZ_CHECK(std::memcmp(g_library.handedBack.data(), once.data(), PrintParameterBlock::kSize) ==
               0);
    return 0;
}
