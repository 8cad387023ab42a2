#include "plugin/pages/PreviewPage.h"

#include <optional>
#include <span>
#include <vector>

#include "platform/CodePage.h"
#include "platform/FolderBrowser.h"
#include "platform/MessageBox.h"
#include "plugin/pages/BlockText.h"
#include "plugin/pages/FieldOperations.h"
#include "plugin/pages/HelpTables.h"

namespace lanvex {
namespace {

// Rows of PreviewStyleKeys, by name.
enum PreviewKeyRow : std::size_t {
    kRowNoPreview,
    kRowNoPrint,
    kRowNoDialog,
    kRowThumbnail,
    kRowNoMenuBar,
    kRowNoToolBar,
    kRowNoStatusBar,
    kRowFlat,
    kRowPageLayout,
    kRowZoom,
    kRowStartPageNo,
    kRowPageFit,
    kRowPageSize,
    kRowAutoDirection,
    kRowDeleteFlat,
    kRowExitEsc,
    kRowTextPrint,
    kRowTextPreview,
    kRowOutputFolder,
    kRowDivisionSize,
    kPreviewKeyRows,
};
static_assert(std::size(PreviewStyleKeys) == kPreviewKeyRows);

// The zoom key names a kind by its first letter, in lower case only.
struct ZoomLetter {
    char letter;
    int16_t kind;
};
constexpr ZoomLetter kZoomLetters[] = {{'i', 1}, {'p', 2}, {'w', 3}, {'a', 4}};

// The eight options in the order of their check boxes 951 to 958.
int32_t PreviewPageState::*const kOptions[] = {
    &PreviewPageState::NoPreview,   &PreviewPageState::NoPrint,   &PreviewPageState::NoDialog,
    &PreviewPageState::Thumbnail,   &PreviewPageState::NoMenuBar, &PreviewPageState::NoToolBar,
    &PreviewPageState::NoStatusBar, &PreviewPageState::Flat,
};

// The longest text the checks on losing the focus look at.
constexpr std::size_t kCheckedTextMax = 254;

// On unless the text starts with an upper-case N; a lower-case n turns the
// option on, as these keys have always read.
bool NotUpperN(std::string_view text) {
    return text.empty() || text.front() != 'N';
}

int32_t Flag(bool on) {
    return on ? 1 : 0;
}

// 1 for a zero byte and 0 otherwise: the block holds four options in the
// opposite sense.
uint8_t Inverse(int32_t value) {
    return value == 0 ? 1 : 0;
}

void ConvertZoom(PreviewPageState& s, std::string_view text) {
    const char first = text.empty() ? '\0' : text.front();
    for (const ZoomLetter& z : kZoomLetters) {
        if (z.letter == first) {
            s.ZoomKind = z.kind;
            s.ZoomPercent = 100;
            return;
        }
    }
    s.ZoomKind = 0;
    s.ZoomPercent = LeadingNumber(text);
}

void AddItems(PageControls& page, int id, std::span<const char* const> items) {
    for (const char* item : items) {
        page.AddItem(id, platform::Utf8ToCp932(item));
    }
}

// The edit's leading number, read as the check on losing the focus reads it.
int16_t CheckedNumber(const PageControls& page, int id) {
    return LeadingNumber(platform::Cp932Cut(page.Text(id), kCheckedTextMax));
}

// True while the box of a check is up. The box takes the focus from the
// edit the user has just moved into; that edit is checked when the user
// leaves it, so one move never shows two boxes.
bool g_checkBoxShown = false;

void InputError(const char* text) {
    g_checkBoxShown = true;
    platform::Messages().Show(kInputErrorTitle, text, platform::MsgIcon::None,
                              platform::MsgButtons::Ok);
    g_checkBoxShown = false;
}

// Checks of 962 and 960 when they lose the focus: a value out of range is
// answered by a box and the state's value, which the last fill or read put
// there. They do not hold the focus back.
void CheckOnLeaving(PageControls& page, int id) {
    if (g_checkBoxShown) {
        return;
    }
    const PreviewPageState& s = PreviewPage();
    if (id == kZoomPercentEdit) {
        const int16_t v = CheckedNumber(page, id);
        if (v < 10 || v > 500) {
            InputError(kZoomRangeText);
            WriteNumberField(page, id, s.ZoomPercent);
        }
    } else if (id == kStartPageEdit) {
        if (CheckedNumber(page, id) < 1) {
            InputError(kStartPageText);
            WriteNumberField(page, id, s.StartPageNo);
        }
    }
}

// A folder from the browser in code page 932, or nothing when the block
// cannot hold it: a name CP932 cannot write would come back as another
// folder, and a longer one cut would name another folder.
std::optional<std::string> FolderForBlock(const std::string& utf8) {
    std::string cp932 = platform::Utf8ToCp932(utf8);
    if (platform::Cp932ToUtf8(cp932) != utf8 || cp932.size() > kOutputFolderMax) {
        return std::nullopt;
    }
    return cp932;
}

// The folder browser of button 974. It opens on the folder typed in 973;
// a cancel, or a folder the block cannot hold, leaves the edit as it was.
void BrowseOutputFolder(PageControls& page) {
    PreviewPageState& s = PreviewPage();
    const std::string typed = page.Text(kOutputFolderEdit);
    if (typed.size() <= kOutputFolderMax && page.TextHeld(kOutputFolderEdit)) {
        s.OutputFolder = typed;
    }
    const std::optional<std::string> chosen =
        platform::Folders().ChooseFolder(kFolderBrowserTitle, platform::Cp932ToUtf8(typed));
    if (!chosen) {
        return;
    }
    if (std::optional<std::string> folder = FolderForBlock(*chosen)) {
        s.OutputFolder = std::move(*folder);
        page.SetText(kOutputFolderEdit, s.OutputFolder);
    }
}

}  // namespace

PreviewPageState& PreviewPage() {
    static PreviewPageState state;
    return state;
}

void ApplyPreviewPageDefaults() {
    PreviewPageState& s = PreviewPage();
    for (int32_t PreviewPageState::*option : kOptions) {
        s.*option = 0;
    }
    s.PageLayout = 0;
    s.ZoomKind = 1;
    s.ZoomPercent = 100;
    s.StartPageNo = 1;
    s.PageFit = 0;
    s.PageSize = 1;
    s.AutoDirection = 0;
    s.DivisionSize = 100;
    s.DeleteFlat = 0;
    s.ExitEsc = 0;
    s.TextPrint = 0;
    s.TextPreview = 0;
    s.OutputFolder.clear();
}

void ReadPreviewStyleKeys(const std::string& path, const std::string& section) {
    std::vector<bool> cut;
    const std::vector<std::string> v = ReadStyleKeys(path, section, PreviewStyleKeys, &cut);
    PreviewPageState& s = PreviewPage();
    for (std::size_t i = 0; i < std::size(kOptions); ++i) {
        s.*kOptions[i] = Flag(StyleYes(v[kRowNoPreview + i]));
    }
    // The key counts pages from 1, the list from 0.
    s.PageLayout = static_cast<int16_t>(LeadingNumber(v[kRowPageLayout]) - 1);
    ConvertZoom(s, v[kRowZoom]);
    s.StartPageNo = LeadingNumber(v[kRowStartPageNo]);
    s.PageFit = LeadingNumber(v[kRowPageFit]);
    s.PageSize = Flag(StyleYes(v[kRowPageSize]));
    // With the paper chosen automatically the orientation is too; the
    // key's default ("無効") does not begin with N, so without the key the
    // orientation is chosen automatically either way.
    s.AutoDirection = s.PageSize == 1 ? 1 : Flag(StyleYes(v[kRowAutoDirection]));
    s.DivisionSize = LeadingNumber(v[kRowDivisionSize]);
    s.DeleteFlat = Flag(StyleYes(v[kRowDeleteFlat]));
    s.ExitEsc = Flag(NotUpperN(v[kRowExitEsc]));
    s.TextPrint = Flag(NotUpperN(v[kRowTextPrint]));
    s.TextPreview = Flag(NotUpperN(v[kRowTextPreview]));
    // A folder longer than the block holds is not taken: cut, it would name
    // another folder. As on the DOS page, the block keeps its own, which the
    // state holds since the load.
    if (!cut[kRowOutputFolder]) {
        s.OutputFolder = v[kRowOutputFolder];
    }
}

void LoadPreviewPage(const PrintParameterBlock& block) {
    PreviewPageState& s = PreviewPage();
    s.NoPreview = Inverse(block.Get(ppb::Preview));
    s.NoPrint = block.Get(ppb::NoPrint);
    s.NoDialog = block.Get(ppb::NoDialog);
    s.Thumbnail = block.Get(ppb::Thumbnail);
    s.NoMenuBar = Inverse(block.Get(ppb::MenuBar));
    s.NoToolBar = Inverse(block.Get(ppb::ToolBar));
    s.NoStatusBar = Inverse(block.Get(ppb::StatusBar));
    s.Flat = block.Get(ppb::Flat);
    s.PageLayout = static_cast<int16_t>(block.Get(ppb::PageLayout));
    s.ZoomKind = static_cast<int16_t>(block.Get(ppb::ZoomKind));
    s.ZoomPercent = static_cast<int16_t>(block.Get(ppb::ZoomPercent));
    s.StartPageNo = static_cast<int16_t>(block.Get(ppb::StartPageNo));
    s.PageFit = static_cast<int16_t>(block.Get(ppb::PageFit));
    s.PageSize = block.Get(ppb::PageSize);
    s.AutoDirection = block.Get(ppb::AutoDirection);
    s.DivisionSize = block.Get(ppb::DivisionSize);
    s.DeleteFlat = block.Get(ppb::DeleteFlat);
    s.ExitEsc = block.Get(ppb::ExitEsc);
    s.TextPrint = block.Get(ppb::TextPrint);
    s.TextPreview = block.Get(ppb::TextPreview);
    // Whole, whatever its bytes, so that a folder left alone goes back as it
    // came, a last byte that starts no character included; only a field
    // without a terminator is longer than the state holds.
    std::string folder = block.Text(ppb::OutputFolder);
    s.OutputFolder = folder.size() <= kOutputFolderMax
                         ? std::move(folder)
                         : platform::Cp932Cut(folder, kOutputFolderMax);
}

void StorePreviewPage(PrintParameterBlock& block) {
    const PreviewPageState& s = PreviewPage();
    block.Set(ppb::Preview, Inverse(s.NoPreview));
    block.Set(ppb::NoPrint, static_cast<uint8_t>(s.NoPrint));
    block.Set(ppb::NoDialog, static_cast<uint8_t>(s.NoDialog));
    block.Set(ppb::Thumbnail, static_cast<uint8_t>(s.Thumbnail));
    block.Set(ppb::MenuBar, Inverse(s.NoMenuBar));
    block.Set(ppb::ToolBar, Inverse(s.NoToolBar));
    block.Set(ppb::StatusBar, Inverse(s.NoStatusBar));
    block.Set(ppb::Flat, static_cast<uint8_t>(s.Flat));
    block.Set(ppb::PageLayout, s.PageLayout);
    block.Set(ppb::ZoomKind, s.ZoomKind);
    block.Set(ppb::ZoomPercent, s.ZoomPercent);
    block.Set(ppb::StartPageNo, s.StartPageNo);
    block.Set(ppb::PageFit, s.PageFit);
    block.Set(ppb::PageSize, static_cast<uint8_t>(s.PageSize));
    block.Set(ppb::AutoDirection, static_cast<uint8_t>(s.AutoDirection));
    block.Set(ppb::DivisionSize, s.DivisionSize);
    block.Set(ppb::DeleteFlat, s.DeleteFlat);
    block.Set(ppb::ExitEsc, s.ExitEsc);
    block.Set(ppb::TextPrint, s.TextPrint);
    block.Set(ppb::TextPreview, s.TextPreview);
    // The folder and its terminator only. A folder the field cannot hold is
    // never cut into another one's name: the block keeps its own.
    static_assert(kOutputFolderMax + 1 == ppb::OutputFolder.size);
    PutBlockText(block, ppb::OutputFolder, s.OutputFolder);
}

void CreatePreviewPage(PageControls& page) {
    AddItems(page, kPageLayoutList, kPageLayoutItems);
    AddItems(page, kZoomList, kZoomItems);
    AddItems(page, kPageFitList, kPageFitItems);
    for (int id : {kDivisionSizeEdit, kDivisionSizeLabel, kDivisionSizeUnit}) {
        page.Show(id, false);
    }
}

int FillPreviewPage(PageControls& page) {
    const PreviewPageState& s = PreviewPage();
    for (std::size_t i = 0; i < std::size(kOptions); ++i) {
        page.SetChecked(kNoPreviewCheck + static_cast<int>(i), s.*kOptions[i] != 0);
    }
    page.Select(kPageLayoutList, s.PageLayout);
    page.Select(kZoomList, s.ZoomKind);
    WriteNumberField(page, kZoomPercentEdit, s.ZoomPercent);
    WriteNumberField(page, kStartPageEdit, s.StartPageNo);
    page.Select(kPageFitList, s.PageFit);
    page.SetChecked(kPageSizeCheck, s.PageSize != 0);
    page.SetChecked(kAutoDirectionCheck, s.AutoDirection != 0);
    // The edit is hidden, so a value it would refuse could never be put
    // right: any size below 0 shows as -1 does, empty, and reads as 0.
    WriteNumberField(page, kDivisionSizeEdit, s.DivisionSize < 0 ? int16_t{-1} : s.DivisionSize);
    page.SetChecked(kDeleteFlatCheck, s.DeleteFlat != 0);
    page.Enable(kZoomPercentEdit, s.ZoomKind == 0);
    page.Enable(kPageFitList, s.PageSize == 0);
    page.Enable(kAutoDirectionCheck, s.PageSize == 0);
    page.SetChecked(kExitEscCheck, s.ExitEsc != 0);
    page.SetChecked(kTextPrintCheck, s.TextPrint != 0);
    page.SetChecked(kTextPreviewCheck, s.TextPreview != 0);
    page.SetText(kOutputFolderEdit, s.OutputFolder);
    page.Enable(kTextPreviewCheck, s.TextPrint == 1);
    return kPageOk;
}

int ReadPreviewPage(PageControls& page, int& focus) {
    PreviewPageState& s = PreviewPage();
    for (std::size_t i = 0; i < std::size(kOptions); ++i) {
        s.*kOptions[i] = Flag(page.Checked(kNoPreviewCheck + static_cast<int>(i)));
    }
    s.PageLayout = static_cast<int16_t>(page.Selection(kPageLayoutList));
    s.ZoomKind = static_cast<int16_t>(page.Selection(kZoomList));
    focus = kZoomPercentEdit;
    if (!ReadNumberField(page, kZoomPercentEdit, s.ZoomPercent)) {
        return kPageNotNumber;
    }
    focus = kStartPageEdit;
    if (!ReadNumberField(page, kStartPageEdit, s.StartPageNo)) {
        return kPageNotNumber;
    }
    s.PageFit = static_cast<int16_t>(page.Selection(kPageFitList));
    s.PageSize = Flag(page.Checked(kPageSizeCheck));
    s.AutoDirection = Flag(page.Checked(kAutoDirectionCheck));
    focus = kDivisionSizeEdit;
    if (!ReadNumberField(page, kDivisionSizeEdit, s.DivisionSize)) {
        return kPageNotNumber;
    }
    s.DeleteFlat = Flag(page.Checked(kDeleteFlatCheck));
    s.ExitEsc = Flag(page.Checked(kExitEscCheck));
    s.TextPrint = Flag(page.Checked(kTextPrintCheck));
    s.TextPreview = Flag(page.Checked(kTextPreviewCheck));
    // A folder longer than the block holds is refused, not cut into the
    // name of another folder; the state keeps its folder. So is one typed
    // with a character code page 932 cannot hold.
    focus = kOutputFolderEdit;
    if (!page.TextHeld(kOutputFolderEdit)) {
        return kPageNotNumber;
    }
    const std::string folder = page.Text(kOutputFolderEdit);
    if (folder.size() > kOutputFolderMax) {
        return kPageOutOfRange;
    }
    s.OutputFolder = folder;
    return kPageOk;
}

bool PreviewPageCommand(PageControls& page, int id, Notification what) {
    if (what == Notification::KillFocus) {
        CheckOnLeaving(page, id);
    }
    PreviewPageState& s = PreviewPage();
    switch (id) {
        case kZoomList:
            page.Enable(kZoomPercentEdit, page.Selection(kZoomList) == 0);
            return true;
        case kPageSizeCheck: {
            const bool automatic = page.Checked(kPageSizeCheck);
            page.Enable(kAutoDirectionCheck, !automatic);
            page.Enable(kPageFitList, !automatic);
            s.PageSize = Flag(automatic);
            return true;
        }
        case kTextPrintCheck: {
            const bool on = page.Checked(kTextPrintCheck);
            page.Enable(kTextPreviewCheck, on);
            if (!on) {
                page.SetChecked(kTextPreviewCheck, false);
            }
            return true;
        }
        case kOutputFolderBrowse:
            BrowseOutputFolder(page);
            return true;
        default:
            // The edits 960 and 962 included: their checks above do not count
            // as handling the notification.
            return false;
    }
}

const PageOperations kPreviewPageOperations = {
    kPreviewPage,
    "ReportsVeltro",
    "QXFLAT",
    kPreviewPageTemplate,
    kPreviewPageHelp,
    ApplyPreviewPageDefaults,
    ReadPreviewStyleKeys,
    [](std::string&, PrintParameterBlock& block) { LoadPreviewPage(block); },
    StorePreviewPage,
    CreatePreviewPage,
    [](PageControls& page, const std::string&) { return FillPreviewPage(page); },
    [](PageControls& page, const std::string&, int& focus) { return ReadPreviewPage(page, focus); },
    PreviewPageCommand,
};

}  // namespace lanvex
