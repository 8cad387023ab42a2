#include "plugin/pages/PaperPage.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/CodePage.h"
#include "platform/PrinterSystem.h"
#include "plugin/NameTables.h"
#include "plugin/pages/FieldOperations.h"
#include "plugin/pages/HelpTables.h"
#include "plugin/pages/PrinterEntries.h"

namespace lanvex {
namespace {

// Rows of PaperStyleKeys, by name.
enum PaperKeyRow : std::size_t {
    kRowPaperSize,
    kRowPaperSizeName,
    kRowOrientation,
    kRowBin,
    kRowCopy,
    kRowUserSize,
    kRowUserDef,
    kRowMargin,
    kPaperKeyRows,
};
static_assert(std::size(PaperStyleKeys) == kPaperKeyRows);

constexpr int kMarginEdits[] = {kMarginTopEdit, kMarginLeftEdit, kMarginBottomEdit,
                                kMarginRightEdit};

std::string CurrentPaperItem() {
    return platform::Utf8ToCp932(kCurrentPaperItem);
}

std::string CurrentBinItem() {
    return platform::Utf8ToCp932(kCurrentBinItem);
}

// A driver's name as its slot holds it: whole when it fits, else cut to the
// slot on a character boundary. Matching, showing and storing all use this
// one form, so a name that fills its slot is still found again.
std::string SlotName(const std::string& name, std::size_t slot) {
    return platform::Cp932Cut(name, slot);
}

// A code from a name table, or else the text's leading number.
int16_t NameOrNumber(const std::string& text, NameCodeTable table) {
    int16_t code = 0;
    if (FindNameCode(text, table, code) < 0) {
        code = LeadingNumber(text);
    }
    return code;
}

// The state's margins in the order of the edits 712 to 715.
int16_t* MarginFields(PaperPageState& s, std::size_t i) {
    int16_t* fields[] = {&s.MarginTop, &s.MarginLeft, &s.MarginBottom, &s.MarginRight};
    return fields[i];
}

// "TOPXLEFTXBOTTOMXRIGHT". After the first separator each later one is
// looked for from the second character of what is left, so an empty piece
// right after a separator reads as 0 rather than ending the list; nothing
// is looked for past the end of the text.
void ConvertMargin(PaperPageState& s, std::string_view text) {
    s.MarginOn = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        *MarginFields(s, i) = -1;
    }
    std::size_t x = text.find('X');
    if (x == std::string_view::npos) {
        return;
    }
    s.MarginOn = 1;
    s.MarginTop = LeadingNumber(text.substr(0, x));
    std::string_view rest = text.substr(x + 1);
    // find() from 1 on a rest of 0 or 1 characters finds nothing.
    x = rest.find('X', 1);
    if (x == std::string_view::npos) {
        return;
    }
    s.MarginLeft = LeadingNumber(rest.substr(0, x));
    rest = rest.substr(x + 1);
    x = rest.find('X', 1);
    if (x == std::string_view::npos) {
        return;
    }
    s.MarginBottom = LeadingNumber(rest.substr(0, x));
    s.MarginRight = LeadingNumber(rest.substr(x + 1));
}

// "LENGTHXWIDTH"; a lower-case x does not separate.
void ConvertUserSize(PaperPageState& s, std::string_view text) {
    const std::size_t x = text.find('X');
    if (x == std::string_view::npos) {
        s.UserLength = 0;
        s.UserWidth = 0;
        return;
    }
    s.UserLength = LeadingNumber(text.substr(0, x));
    s.UserWidth = LeadingNumber(text.substr(x + 1));
}

// A number above 0 in decimal, anything else as an empty edit.
void ShowPositive(PageControls& page, int id, int16_t value) {
    page.SetText(id, value > 0 ? std::to_string(value) : std::string());
}

// A number of 0 or more in decimal, a negative one as an empty edit.
void ShowNonNegative(PageControls& page, int id, int16_t value) {
    page.SetText(id, value >= 0 ? std::to_string(value) : std::string());
}

void EnableSizeEdits(PageControls& page, bool enabled) {
    page.Enable(kLengthEdit, enabled);
    page.Enable(kWidthEdit, enabled);
}

void EnableMarginEdits(PageControls& page, bool enabled) {
    for (int id : kMarginEdits) {
        page.Enable(id, enabled);
    }
}

// The printer's largest number of copies; 0 or a failed query counts as 1.
int MaxCopies(const std::optional<platform::PrinterCapabilities>& caps) {
    if (!caps || !caps->maxCopies || *caps->maxCopies <= 0) {
        return 1;
    }
    // An up-down and the copies field both hold 16-bit numbers.
    return std::min(*caps->maxCopies, int{INT16_MAX});
}

// The printer's sources; a failed query is a printer without any.
std::vector<platform::SourceInfo> Sources(
    const std::optional<platform::PrinterCapabilities>& caps) {
    return caps && caps->sources ? *caps->sources : std::vector<platform::SourceInfo>{};
}

// Runs a page operation that builds lists of the printer's names; running
// out of memory for them is the page result -2, not an exception.
template <typename F>
int WithLists(F&& operation) {
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        return kPageNoMemory;
    }
}

// The margin update: MarginOn follows the check box, the edits follow it.
void UpdateMargins(PageControls& page) {
    PaperPageState& s = PaperPage();
    s.MarginOn = page.Checked(kMarginCheck) ? 1 : 0;
    EnableMarginEdits(page, s.MarginOn == 1);
}

int Fill(PageControls& page, const std::string& printer) {
    PaperPageState& s = PaperPage();
    page.ClearItems(kPaperList);
    page.ClearItems(kBinList);
    // The printer must have a "devices" entry with a driver and a port, and
    // must answer at all.
    if (DeviceEntryFields(printer).size() < 2) {
        return kPageSystemFailure;
    }
    const std::optional<platform::PrinterCapabilities> caps =
        platform::Printers().Capabilities(printer);
    if (!caps || !caps->papers) {
        return kPageSystemFailure;
    }
    std::vector<platform::PaperInfo> papers = *caps->papers;
    for (platform::PaperInfo& p : papers) {
        p.name = SlotName(p.name, kPaperNameSlot);
    }
    page.AddItem(kPaperList, CurrentPaperItem());
    for (const platform::PaperInfo& p : papers) {
        page.AddItem(kPaperList, p.name);
    }

    if (s.PaperSizeName == 1) {
        if (const int r = FindPaperCode(page, printer, std::string_view(s.PaperName)); r < 0) {
            return r;
        }
    } else {
        s.PaperName = CurrentPaperItem();
    }

    page.SetText(kLengthEdit, "");
    page.SetText(kWidthEdit, "");
    // The paper to show: the one chosen by name when it is listed, so that
    // another paper with the same code (drivers give one code to all their
    // own sizes) cannot take its place; otherwise the first of its code.
    auto shown = papers.end();
    if (s.PaperSizeName == 1) {
        shown = std::find_if(papers.begin(), papers.end(), [&](const platform::PaperInfo& p) {
            return p.name == s.PaperName && p.code == s.PaperSize;
        });
    }
    if (shown == papers.end()) {
        shown = std::find_if(papers.begin(), papers.end(),
                             [&](const platform::PaperInfo& p) { return p.code == s.PaperSize; });
    }
    bool sizeEdits = false;
    if (shown != papers.end()) {
        s.PaperName = shown->name;
        if (shown->code == 256) {
            if (SetUserSizeRanges(page, printer) < 0) {
                return kPageSystemFailure;
            }
            ShowPositive(page, kLengthEdit, s.UserLength);
            ShowPositive(page, kWidthEdit, s.UserWidth);
            sizeEdits = true;
        }
    }
    EnableSizeEdits(page, sizeEdits);

    page.SetChecked(kPaperByNameCheck, s.PaperSizeName != 0);
    page.SetChecked(kUserDefCheck, s.UserDef != 0);
    page.Enable(kUserDefCheck, s.PaperSizeName == 0);
    // Any value but 0 ticks the user-size box, and the read takes a ticked
    // box as a user size; the page must then look like one too, or the
    // paper the user sees chosen would be dropped at the Register.
    if (s.UserDef != 0) {
        ShowNonNegative(page, kLengthEdit, s.UserLength);
        ShowNonNegative(page, kWidthEdit, s.UserWidth);
        EnableSizeEdits(page, true);
        page.Enable(kPaperList, false);
        page.Enable(kPaperByNameCheck, false);
    }

    // A printer without sources (or whose sources cannot be had) shows only
    // the printer's own choice.
    std::vector<platform::SourceInfo> sources = Sources(caps);
    for (platform::SourceInfo& b : sources) {
        b.name = SlotName(b.name, kBinNameSlot);
    }
    page.AddItem(kBinList, CurrentBinItem());
    for (const platform::SourceInfo& b : sources) {
        page.AddItem(kBinList, b.name);
    }
    s.BinName = CurrentBinItem();
    for (const platform::SourceInfo& b : sources) {
        if (b.code == s.Bin) {
            s.BinName = b.name;
            break;
        }
    }

    page.SetRange(kCopiesUpDown, 0, MaxCopies(caps));

    if (s.Orientation >= 0 && s.Orientation <= 2) {
        CheckRadioButton(page, kOrientCurrent, kOrientLandscape, kOrientCurrent + s.Orientation);
    } else {
        for (int id = kOrientCurrent; id <= kOrientLandscape; ++id) {
            page.SetChecked(id, false);
        }
    }
    ShowPositive(page, kCopiesEdit, s.Copy);

    SelectComboText(page, kPaperList, s.PaperName);
    SelectComboText(page, kBinList, s.BinName);

    page.SetChecked(kMarginCheck, s.MarginOn == 1);
    for (std::size_t i = 0; i < 4; ++i) {
        if (s.MarginOn == 1) {
            ShowNonNegative(page, kMarginEdits[i], *MarginFields(s, i));
        } else {
            page.SetText(kMarginEdits[i], "");
        }
    }
    EnableMarginEdits(page, s.MarginOn == 1);
    return kPageOk;
}

int Read(PageControls& page, const std::string& printer, int& focus) {
    PaperPageState& s = PaperPage();
    focus = kPaperList;
    s.PaperSize = 0;
    s.PaperSizeName = page.Checked(kPaperByNameCheck) ? 1 : 0;
    s.UserDef = page.Checked(kUserDefCheck) ? 1 : 0;
    if (s.UserDef == 0) {
        if (const int r = FindPaperCode(page, printer); r < 0) {
            return r;
        }
    }

    s.BinName = ReadTextField(page, kBinList, kBinNameSlot);
    focus = kBinList;
    const std::optional<platform::PrinterCapabilities> caps =
        platform::Printers().Capabilities(printer);
    s.Bin = 0;
    // The placeholder is no source's name and reads as 0.
    for (const platform::SourceInfo& b : Sources(caps)) {
        if (SlotName(b.name, kBinNameSlot) == s.BinName) {
            s.Bin = b.code;
            break;
        }
    }

    focus = kCopiesEdit;
    if (!ReadNumberField(page, kCopiesEdit, s.Copy)) {
        return kPageNotNumber;
    }
    if (s.Copy > MaxCopies(caps)) {
        return kPageOutOfRange;
    }

    for (int id = kOrientCurrent; id <= kOrientLandscape; ++id) {
        if (page.Checked(id)) {
            s.Orientation = static_cast<int16_t>(id - kOrientCurrent);
            break;
        }
    }

    if (s.PaperSize == 256 || s.UserDef == 1) {
        focus = kLengthEdit;
        if (!caps || !caps->minExtent || !caps->maxExtent) {
            return kPageSystemFailure;
        }
        if (!ReadNumberField(page, kLengthEdit, s.UserLength)) {
            return kPageNotNumber;
        }
        focus = kWidthEdit;
        if (!ReadNumberField(page, kWidthEdit, s.UserWidth)) {
            return kPageNotNumber;
        }
        // 0 by 0 leaves the size to the printer and needs no range test;
        // the margins below are read all the same.
        if (s.UserLength != 0 || s.UserWidth != 0) {
            const platform::PaperExtent& low = *caps->minExtent;
            const platform::PaperExtent& high = *caps->maxExtent;
            focus = kLengthEdit;
            if (s.UserLength > high.length || s.UserLength < low.length) {
                return kPageOutOfRange;
            }
            focus = kWidthEdit;
            if (s.UserWidth > high.width || s.UserWidth < low.width) {
                return kPageOutOfRange;
            }
        }
    } else {
        s.UserLength = 0;
        s.UserWidth = 0;
    }

    // MarginOn comes from the state, which the check box keeps up to date.
    if (s.MarginOn == 1) {
        for (std::size_t i = 0; i < 4; ++i) {
            focus = kMarginEdits[i];
            if (!ReadNumberField(page, kMarginEdits[i], *MarginFields(s, i))) {
                return kPageNotNumber;
            }
        }
    }
    return kPageOk;
}

int FindCode(PageControls& page, const std::string& printer, std::optional<std::string_view> name) {
    PaperPageState& s = PaperPage();
    s.PaperName = name ? platform::Cp932Cut(*name, kPaperNameSlot)
                       : ReadTextField(page, kPaperList, kPaperNameSlot);
    const std::optional<platform::PrinterCapabilities> caps =
        platform::Printers().Capabilities(printer);
    if (!caps || !caps->papers) {
        return kPageSystemFailure;
    }
    s.PaperSize = 0;
    for (const platform::PaperInfo& p : *caps->papers) {
        if (SlotName(p.name, kPaperNameSlot) == s.PaperName) {
            s.PaperSize = p.code;
            break;
        }
    }
    return kPageOk;
}

}  // namespace

PaperPageState& PaperPage() {
    static PaperPageState state;
    return state;
}

void ApplyPaperPageDefaults() {
    PaperPageState& s = PaperPage();
    s.PaperSize = 0;
    s.PaperSizeName = 0;
    s.UserDef = 0;
    s.UserLength = 0;
    s.UserWidth = 0;
    s.Orientation = 0;
    s.Bin = 0;
    s.Copy = 0;
    s.MarginOn = 0;
    s.MarginTop = -1;
    s.MarginLeft = -1;
    s.MarginBottom = -1;
    s.MarginRight = -1;
}

void ReadPaperStyleKeys(const std::string& path, const std::string& section) {
    const std::vector<std::string> v = ReadStyleKeys(path, section, PaperStyleKeys);
    PaperPageState& s = PaperPage();
    // The paper and source keys are read into the names the page shows, so
    // a style can choose a paper by the driver's name.
    s.PaperName = v[kRowPaperSize];
    s.BinName = v[kRowBin];

    s.PaperSize = NameOrNumber(v[kRowPaperSize], PaperNames);
    s.PaperSizeName = StyleUpperY(v[kRowPaperSizeName]) ? 1 : 0;
    s.UserDef = StyleUpperY(v[kRowUserDef]) ? 1 : 0;
    s.Bin = NameOrNumber(v[kRowBin], BinNames);
    int16_t orientation = 0;
    FindNameCode(v[kRowOrientation], OrientationNames, orientation);
    s.Orientation = orientation;
    s.Copy = LeadingNumber(v[kRowCopy]);
    ConvertUserSize(s, v[kRowUserSize]);
    ConvertMargin(s, v[kRowMargin]);
}

void LoadPaperPage(std::string& printer, const PrintParameterBlock& block) {
    PaperPageState& s = PaperPage();
    s.PaperSize = block.Get(ppb::PaperSize);
    s.PaperSizeName = block.Get(ppb::PaperSizeName);
    s.PaperName = platform::Cp932Cut(block.Text(ppb::PaperName), kPaperNameSlot);
    s.UserDef = block.Get(ppb::UserDef);
    s.Bin = block.Get(ppb::Bin);
    s.Orientation = block.Get(ppb::Orientation);
    s.Copy = block.Get(ppb::Copy);
    if (block.Get(ppb::Margin, ppb::kMarginTop) >= 0) {
        s.MarginOn = 1;
        s.MarginTop = static_cast<int16_t>(block.Get(ppb::Margin, ppb::kMarginTop));
        s.MarginLeft = static_cast<int16_t>(block.Get(ppb::Margin, ppb::kMarginLeft));
        s.MarginBottom = static_cast<int16_t>(block.Get(ppb::Margin, ppb::kMarginBottom));
        s.MarginRight = static_cast<int16_t>(block.Get(ppb::Margin, ppb::kMarginRight));
    }
    const int16_t length = block.Get(ppb::UserLength);
    const int16_t width = block.Get(ppb::UserWidth);
    if (s.PaperSize == 256 || s.UserDef != 0 || (length != 0 && width != 0)) {
        s.UserLength = length;
        s.UserWidth = width;
    }

    if (printer.empty()) {
        const std::vector<std::string> device = DefaultDeviceFields();
        if (device.empty()) {
            return;
        }
        printer = device.front();
    }
    const std::optional<platform::PrinterSettings> current =
        platform::Printers().CurrentSettings(printer);
    if (!current) {
        return;
    }
    // Only what the block leaves to the printer; a paper chosen by name
    // keeps PaperSize -1.
    if (s.PaperSize == -1 && s.PaperSizeName == 0) {
        s.PaperSize = current->paperSize;
    }
    if (s.Orientation == -1) {
        s.Orientation = current->orientation;
    }
    if (s.Copy == -1) {
        s.Copy = current->copies;
    }
    if (s.Bin == -1) {
        s.Bin = current->defaultSource;
    }
    if (s.PaperSize == 256) {
        if (s.UserLength == -1) {
            s.UserLength = current->paperLength;
        }
        if (s.UserWidth == -1) {
            s.UserWidth = current->paperWidth;
        }
    }
}

void StorePaperPage(PrintParameterBlock& block) {
    PaperPageState& s = PaperPage();
    for (int16_t* f :
         {&s.PaperSize, &s.Bin, &s.Orientation, &s.Copy, &s.UserLength, &s.UserWidth}) {
        if (*f == 0) {
            *f = -1;
        }
    }
    if (s.MarginOn == 0) {
        for (std::size_t i = 0; i < 4; ++i) {
            *MarginFields(s, i) = -1;
        }
    }
    block.Set(ppb::Margin, ppb::kMarginTop, s.MarginTop);
    block.Set(ppb::Margin, ppb::kMarginLeft, s.MarginLeft);
    block.Set(ppb::Margin, ppb::kMarginBottom, s.MarginBottom);
    block.Set(ppb::Margin, ppb::kMarginRight, s.MarginRight);

    if (s.PaperSizeName == 1) {
        block.Set(ppb::PaperSizeName, 1);
        // The name and its terminator only; the name is never longer than a
        // driver's slot, far inside the field.
        static_assert(kPaperNameSlot < ppb::PaperName.size);
        std::memcpy(block.data() + ppb::PaperName.offset, s.PaperName.c_str(),
                    s.PaperName.size() + 1);
        s.PaperSize = -1;
    } else {
        block.Set(ppb::PaperSizeName, 0);
        std::memset(block.data() + ppb::PaperName.offset, 0, ppb::PaperName.size);
    }
    block.Set(ppb::UserDef, s.UserDef != 0 ? 1 : 0);
    block.Set(ppb::PaperSize, s.PaperSize);
    block.Set(ppb::Bin, s.Bin);
    block.Set(ppb::Orientation, s.Orientation);
    block.Set(ppb::Copy, s.Copy);
    block.Set(ppb::UserLength, s.UserLength);
    block.Set(ppb::UserWidth, s.UserWidth);
}

void CreatePaperPage(PageControls& page) {
    page.SetChecked(kMarginCheck, PaperPage().MarginOn == 1);
}

int FillPaperPage(PageControls& page, const std::string& printer) {
    return WithLists([&] { return Fill(page, printer); });
}

int ReadPaperPage(PageControls& page, const std::string& printer, int& focus) {
    return WithLists([&] { return Read(page, printer, focus); });
}

int FindPaperCode(PageControls& page, const std::string& printer,
                  std::optional<std::string_view> name) {
    return WithLists([&] { return FindCode(page, printer, name); });
}

int SetUserSizeRanges(PageControls& page, const std::string& printer) {
    const std::optional<platform::PrinterCapabilities> caps =
        platform::Printers().Capabilities(printer);
    if (!caps || !caps->minExtent || !caps->maxExtent) {
        return kPageSystemFailure;
    }
    // The edits take what the block can hold: an up-down running past it
    // would write a number the read refuses.
    const platform::PaperExtent low = platform::HeldExtent(*caps->minExtent);
    const platform::PaperExtent high = platform::HeldExtent(*caps->maxExtent);
    page.SetRange(kLengthUpDown, low.length, high.length);
    page.SetRange(kWidthUpDown, low.width, high.width);
    return kPageOk;
}

bool PaperPageCommand(PageControls& page, int id, Notification what) {
    PaperPageState& s = PaperPage();
    const std::string& printer = DialogPrinterName();
    switch (id) {
        case kPaperList:
            if (what == Notification::SelEndOk) {
                FindPaperCode(page, printer);
                const bool user = s.PaperSize == 256;
                EnableSizeEdits(page, user);
                if (user) {
                    SetUserSizeRanges(page, printer);
                }
                if (user && s.UserLength > 0 && s.UserWidth > 0) {
                    page.SetText(kLengthEdit, std::to_string(s.UserLength));
                    page.SetText(kWidthEdit, std::to_string(s.UserWidth));
                } else {
                    page.SetText(kLengthEdit, "");
                    page.SetText(kWidthEdit, "");
                }
            }
            UpdateMargins(page);
            return true;
        case kOrientCurrent:
        case kOrientPortrait:
        case kOrientLandscape:
            s.Orientation = static_cast<int16_t>(id - kOrientCurrent);
            CheckRadioButton(page, kOrientCurrent, kOrientLandscape, id);
            return true;
        case kMarginCheck:
            UpdateMargins(page);
            return true;
        case kPaperByNameCheck:
            s.PaperSizeName = page.Checked(kPaperByNameCheck) ? 1 : 0;
            page.Enable(kUserDefCheck, s.PaperSizeName == 0);
            return true;
        case kUserDefCheck:
            s.UserDef = page.Checked(kUserDefCheck) ? 1 : 0;
            if (s.UserDef == 0) {
                FindPaperCode(page, printer);
            }
            EnableSizeEdits(page, s.UserDef == 1 || s.PaperSize == 256);
            page.Enable(kPaperList, s.UserDef == 0);
            page.Enable(kPaperByNameCheck, s.UserDef == 0);
            s.PaperSize = 0;
            return true;
        default:
            return false;
    }
}

const PageOperations kPaperPageOperations = {
    kPaperPage,
    "用紙レイアウト",
    "QXDEV",
    kPaperPageTemplate,
    kPaperPageHelp,
    ApplyPaperPageDefaults,
    ReadPaperStyleKeys,
    [](std::string& printer, PrintParameterBlock& block) { LoadPaperPage(printer, block); },
    StorePaperPage,
    CreatePaperPage,
    FillPaperPage,
    ReadPaperPage,
    PaperPageCommand,
    // Another printer: the block's paper values completed from its current
    // settings, then shown with its lists; what was typed since is lost.
    [](PageControls& page, std::string& printer, PrintParameterBlock& block) {
        LoadPaperPage(printer, block);
        return FillPaperPage(page, printer);
    },
};

}  // namespace lanvex
