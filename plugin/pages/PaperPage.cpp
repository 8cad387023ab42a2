#include "plugin/pages/PaperPage.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/CodePage.h"
#include "platform/PrinterSystem.h"
#include "plugin/NameTables.h"
#include "plugin/pages/BlockText.h"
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

// A driver's name as the block's slot holds it: whole when it fits, else
// cut to the slot on a character boundary. Only the block gets this form;
// the page shows, selects and reads every name whole.
std::string SlotName(std::string_view name, std::size_t slot) {
    return platform::Cp932Cut(name, slot);
}

// The paper a name from the block chooses, as an index into `papers`, or -1.
// The block holds a name cut to its slot, so every paper whose name cuts to
// it is a candidate: two long names that differ only past the slot both
// are. The one whose code the block holds wins, then one named exactly so,
// then the first.
int PaperOfBlockName(const std::vector<platform::PaperInfo>& papers, std::string_view name,
                     int16_t code) {
    int first = -1;
    int exact = -1;
    for (std::size_t i = 0; i < papers.size(); ++i) {
        const platform::PaperInfo& p = papers[i];
        if (SlotName(p.name, kPaperNameSlot) != name) {
            continue;
        }
        if (p.code == code) {
            return static_cast<int>(i);
        }
        if (exact < 0 && p.name == name) {
            exact = static_cast<int>(i);
        }
        if (first < 0) {
            first = static_cast<int>(i);
        }
    }
    return exact >= 0 ? exact : first;
}

// The code of the list item the user sees chosen: each item carries its
// code, so two items whose names begin alike still give their own. The
// first item, the printer's own choice, and no selection give 0.
int16_t ChosenCode(const PageControls& page, int list) {
    const int index = page.Selection(list);
    return index > 0 ? static_cast<int16_t>(page.ItemData(list, index)) : 0;
}

// Adds the printer's names to a list after its first item, each with its code.
void AddNamedItems(PageControls& page, int list, const std::vector<platform::PaperInfo>& items) {
    for (const platform::PaperInfo& item : items) {
        page.SetItemData(list, page.AddItem(list, item.name), item.code);
    }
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
    const std::vector<platform::PaperInfo>& papers = *caps->papers;
    page.AddItem(kPaperList, CurrentPaperItem());
    AddNamedItems(page, kPaperList, papers);

    // The paper to show, as an index into `papers`: the one chosen by name
    // when it is listed, so that another paper with the same code (drivers
    // give one code to all their own sizes) cannot take its place;
    // otherwise the first of its code.
    int shown = -1;
    if (s.PaperSizeName == 1) {
        shown = PaperOfBlockName(papers, s.PaperName, s.PaperSize);
        s.PaperSize = shown >= 0 ? papers[shown].code : 0;
    } else {
        s.PaperName = CurrentPaperItem();
    }
    if (shown < 0) {
        const auto it =
            std::find_if(papers.begin(), papers.end(),
                         [&](const platform::PaperInfo& p) { return p.code == s.PaperSize; });
        shown = it == papers.end() ? -1 : static_cast<int>(it - papers.begin());
    }

    page.SetText(kLengthEdit, "");
    page.SetText(kWidthEdit, "");
    bool sizeEdits = false;
    if (shown >= 0) {
        s.PaperName = papers[shown].name;
        if (papers[shown].code == 256) {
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
    // Otherwise a paper can be chosen again, whatever an earlier fill (a
    // user-size style before the Default button) left disabled.
    const bool userSize = s.UserDef != 0;
    if (userSize) {
        ShowNonNegative(page, kLengthEdit, s.UserLength);
        ShowNonNegative(page, kWidthEdit, s.UserWidth);
        EnableSizeEdits(page, true);
    }
    page.Enable(kPaperList, !userSize);
    page.Enable(kPaperByNameCheck, !userSize);

    // A printer without sources (or whose sources cannot be had) shows only
    // the printer's own choice.
    const std::vector<platform::SourceInfo> sources = Sources(caps);
    page.AddItem(kBinList, CurrentBinItem());
    AddNamedItems(page, kBinList, sources);
    const auto bin = std::find_if(sources.begin(), sources.end(),
                                  [&](const platform::SourceInfo& b) { return b.code == s.Bin; });
    const int binShown = bin == sources.end() ? -1 : static_cast<int>(bin - sources.begin());
    s.BinName = binShown >= 0 ? bin->name : CurrentBinItem();

    page.SetRange(kCopiesUpDown, 0, MaxCopies(caps));

    if (s.Orientation >= 0 && s.Orientation <= 2) {
        CheckRadioButton(page, kOrientCurrent, kOrientLandscape, kOrientCurrent + s.Orientation);
    } else {
        for (int id = kOrientCurrent; id <= kOrientLandscape; ++id) {
            page.SetChecked(id, false);
        }
    }
    ShowPositive(page, kCopiesEdit, s.Copy);

    // The printer's own items are selected by position, never by text: two
    // names may be the same. Without one the paper list shows the
    // placeholder, or nothing for a name this printer does not list.
    if (shown >= 0) {
        page.Select(kPaperList, shown + 1);
    } else {
        SelectComboText(page, kPaperList, s.PaperName);
    }
    page.Select(kBinList, binShown + 1);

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
    // The placeholder names no paper: it stands for the printer's current
    // size, so nothing is chosen by name, whatever 720 says.
    if (page.Selection(kPaperList) == 0) {
        s.PaperSizeName = 0;
    }

    s.BinName = page.Text(kBinList);
    focus = kBinList;
    const std::optional<platform::PrinterCapabilities> caps =
        platform::Printers().Capabilities(printer);
    // The placeholder is no source and reads as 0.
    s.Bin = ChosenCode(page, kBinList);

    focus = kCopiesEdit;
    if (!ReadNumberField(page, kCopiesEdit, s.Copy)) {
        return kPageNotNumber;
    }
    // A printer that cannot be asked at all (its service failed) is that
    // failure, not a limit of one copy that would blame the user's number.
    // A printer that only states no limit still takes one copy.
    if (!caps) {
        return kPageSystemFailure;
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
    // The code the block holds decides between papers its name fits.
    const int16_t blockCode = s.PaperSize;
    const int index = page.Selection(kPaperList);
    if (name) {
        s.PaperName = std::string(*name);
    } else if (index >= 0) {
        s.PaperName = page.ItemText(kPaperList, index);
    }
    // Without a selection the name stays as it came: a paper chosen by a
    // name this printer does not list is not lost to an empty one.
    const std::optional<platform::PrinterCapabilities> caps =
        platform::Printers().Capabilities(printer);
    if (!caps || !caps->papers) {
        return kPageSystemFailure;
    }
    if (!name) {
        s.PaperSize = ChosenCode(page, kPaperList);
        return kPageOk;
    }
    const std::vector<platform::PaperInfo>& papers = *caps->papers;
    const int found = PaperOfBlockName(papers, s.PaperName, blockCode);
    s.PaperSize = found >= 0 ? papers[found].code : 0;
    if (found >= 0) {
        s.PaperName = papers[found].name;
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
        // The name cut to a driver's slot, with its terminator only; the
        // page itself keeps the name whole.
        static_assert(kPaperNameSlot < ppb::PaperName.size);
        PutBlockText(block, ppb::PaperName, SlotName(s.PaperName, kPaperNameSlot));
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
