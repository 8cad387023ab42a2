/*
 * Moves the Windows driver's settings between built-in defaults, a style file, the parameter block
 * and the page's controls. All of these meet in the single state that WinPage() returns, so the
 * state must be filled from one side before it is written to another. For a dialog, CreateWinPage
 * prepares the controls, FillWinPage shows the state, WinPageCommand follows the user's clicks,
 * and ReadWinPage collects the rest at the commit. The denominator lists depend on the state's
 * unit and the font lists on the printer, so a change of either refills them.
 */
#include "plugin/pages/WinPage.h"

#include <array>
#include <cstring>

#include "platform/CodePage.h"
#include "plugin/pages/BlockText.h"
#include "plugin/pages/FieldOperations.h"
#include "plugin/pages/HelpTables.h"
#include "plugin/pages/PrinterEntries.h"

namespace lanvex {
namespace {

// The number of items in each font list, which is also the index of the
// next face.
int g_fontItemCount = 0;

// The font lists in the order the faces go into them, with the state field
// each one shows and whether its placeholder is the emphasis one.
struct FontList {
    int id;
    // A pointer to member, so that one loop can reach five different strings: `s.*list.name` is
    // the field of `s` this list shows.
    std::string WinPageState::*name;
    bool bold;
};
// The five lists receive the same faces in the same order, so one index means the same face in all
// of them. Only item 0, the placeholder, differs for the emphasis list.
constexpr FontList kFontLists[] = {
    {kWinFont0, &WinPageState::FontName0, false}, {kWinBoldFont, &WinPageState::BoldName, true},
    {kWinFont1, &WinPageState::FontName1, false}, {kWinFont2, &WinPageState::FontName2, false},
    {kWinFont3, &WinPageState::FontName3, false},
};

// The denominators a unit offers, in list order, the one a value outside
// them shows, and the defaults a unit click selects.
struct DenominatorList {
    // Rows with fewer than six values are padded with zeros. Searches must stop at `count`: a
    // denominator of 0 in millimetres then matches nothing and falls back to index 1, the value
    // 10.
    std::array<int16_t, 6> values;
    int count;
    int fallbackIndex;
    int16_t heightDefault;
    int16_t pitchDefault;
    int16_t formDefault;
};
constexpr DenominatorList kDenominatorLists[] = {
    {{1, 10, 100}, 3, 1, 10, 10, 10},                        // millimetre
    {{1, 10, 100, 1000}, 4, 2, 100, 100, 100},               // inch
    {{120, 160, 180, 360, 720, 1440}, 6, 5, 120, 160, 120},  // DOS-compatible
};

// Any unit but 0 and 1 uses the DOS-compatible row, so the index stays inside the table even for a
// negative or unknown unit.
const DenominatorList& DenominatorsOf(int16_t unit) {
    return kDenominatorLists[(unit == 0 || unit == 1) ? unit : 2];
}

// The unit and the block's mapping mode with its units per millimetre or
// inch.
constexpr int16_t kModeHiMetric = 3;
constexpr int16_t kModeHiEnglish = 5;
constexpr int16_t kModeTwips = 6;

// The face a font list shows. Its placeholder names no font: it stands for
// the empty name, which the driver reads as the printer's current font (or,
// for the emphasis font, the standard font in bold).
std::string ShownFontName(const PageControls& page, int id) {
    // Item 0 is the placeholder because FillFontLists adds it before any face. Its text must not
    // reach the state, where it would pass for a font name.
    if (page.Selection(id) == 0) {
        return {};
    }
    return ReadTextField(page, id, kFontNameMax);
}

}  // namespace

// Built at the first call with its members' initial zeros, which are not the page's defaults: a
// fresh state has unit 0, millimetre, while ApplyWinPageDefaults sets 2.
WinPageState& WinPage() {
    static WinPageState state;
    return state;
}

// Converted once and kept for the life of the library, so SelectFontName can hold a view of the
// text without copying it.
const std::string& CurrentFontPlaceholder() {
    static const std::string text = platform::Utf8ToCp932("(ﾌﾟﾘﾝﾀのｶﾚﾝﾄﾌｫﾝﾄ)");
    return text;
}

const std::string& BoldFontPlaceholder() {
    static const std::string text = platform::Utf8ToCp932("(標準ﾌｫﾝﾄの強調)");
    return text;
}

// These values repeat the default texts of WinStyleKeys: "18/120" is 18 and 120 here, "4/160" is 4
// and 160, and "D" for the mode is unit 2. Change both places together, or a style without a key
// and a page reset to defaults may no longer agree.
void ApplyWinPageDefaults() {
    WinPageState& s = WinPage();
    s.EscCommand = 1;
    s.BackPrint = 1;
    s.Message = 1;
    s.PrintDialog = 0;
    s.Unit = 2;
    s.CharOrigin = 1;
    s.CharType = 0;
    s.CharHeightNum = 18;
    s.CharHeightDen = 120;
    s.CharWidthNum = 9;
    s.CharPitchNum = 4;
    s.CharPitchDen = 160;
    s.FormHeightNum = 20;
    s.FormHeightDen = 120;
    s.FontName0 = platform::Utf8ToCp932("ＭＳ 明朝");
    s.BoldName.clear();
    s.FontName1.clear();
    s.FontName2.clear();
    s.FontName3.clear();
    s.EscapeChar.clear();
    s.FsChar.clear();
}

void ReadWinStyleKeys(const std::string& path, const std::string& section) {
    // The rows index the texts read for WinStyleKeys and must stand in the same order. The
    // assertion below compares only the number of rows: two keys swapped in one place alone would
    // still compile and put each value in the other's field.
    enum Row {
        kEscCommand,
        kBackPrint,
        kPrintDialog,
        kMessage,
        kMode,
        kCharOrigin,
        kCharType,
        kCharHeight,
        kCharWidth,
        kCharPitch,
        kFormHeight,
        kFontName0,
        kBoldName,
        kFontName1,
        kFontName2,
        kFontName3,
        kEscapeChar,
        kFsChar,
        kSmallText,
        kRows
    };
    static_assert(std::size(WinStyleKeys) == kRows);
    const std::vector<std::string> v = ReadStyleKeys(path, section, WinStyleKeys);
    WinPageState& s = WinPage();
    s.EscCommand = StyleYes(v[kEscCommand]);
    s.BackPrint = StyleYes(v[kBackPrint]);
    s.PrintDialog = StyleYes(v[kPrintDialog]);
    s.Message = StyleYes(v[kMessage]);
    switch (StyleFirstUpper(v[kMode])) {
        case 'M':
            s.Unit = 0;
            break;
        case 'I':
            s.Unit = 1;
            break;
        default:
            s.Unit = 2;
            break;
    }
    // The style brings its own denominators, so the next fill of the lists must not select the
    // unit's defaults.
    s.KeepDenominators = 1;
    switch (StyleFirstUpper(v[kCharType])) {
        case 'H':
            s.CharType = 1;
            break;
        case 'I':
            s.CharType = 2;
            break;
        default:
            s.CharType = 0;
            break;
    }
    // Only a U means upper left. The key's default text "D" and other letters give lower left.
    s.CharOrigin = StyleFirstUpper(v[kCharOrigin]) == 'U' ? 0 : 1;
    ParseFraction(v[kCharHeight], s.CharHeightNum, s.CharHeightDen);
    // A width of "9/60" under a height of "18/120" therefore keeps its 9 and counts as 9/120; the
    // 60 is dropped.
    int16_t widthDen = 0;  // the width shares the height's denominator
    ParseFraction(v[kCharWidth], s.CharWidthNum, widthDen);
    ParseFraction(v[kCharPitch], s.CharPitchNum, s.CharPitchDen);
    ParseFraction(v[kFormHeight], s.FormHeightNum, s.FormHeightDen);
    s.FontName0 = v[kFontName0];
    s.BoldName = v[kBoldName];
    s.FontName1 = v[kFontName1];
    s.FontName2 = v[kFontName2];
    s.FontName3 = v[kFontName3];
    s.EscapeChar = v[kEscapeChar];
    s.FsChar = v[kFsChar];
    // SmallText is read with the others and used by nothing.
}

// Numbers are taken over without a range check, so FillWinPage has to guard the ones it turns into
// control ids. The mode is reduced to the three units: a block with mode 1 loads as unit 2, and
// StoreWinPage then writes mode 6 in its place. UnitScale is not loaded, since the unit determines
// it.
void LoadWinPage(const PrintParameterBlock& block) {
    WinPageState& s = WinPage();
    s.EscCommand = block.Get(ppb::EscCommand);
    s.BackPrint = block.Get(ppb::BackPrint);
    s.PrintDialog = block.Get(ppb::PrintDialog);
    s.Message = block.Get(ppb::Message);
    switch (block.Get(ppb::Mode)) {
        case kModeHiMetric:
            s.Unit = 0;
            break;
        case kModeHiEnglish:
            s.Unit = 1;
            break;
        default:
            s.Unit = 2;
            break;
    }
    s.CharType = block.Get(ppb::CharType);
    s.CharOrigin = block.Get(ppb::CharOrigin);
    s.CharHeightNum = block.Get(ppb::CharHeightNum);
    s.CharHeightDen = block.Get(ppb::CharHeightDen);
    s.CharWidthNum = block.Get(ppb::CharWidthNum);
    s.CharPitchNum = block.Get(ppb::CharPitchNum);
    s.CharPitchDen = block.Get(ppb::CharPitchDen);
    s.FormHeightNum = block.Get(ppb::FormHeightNum);
    s.FormHeightDen = block.Get(ppb::FormHeightDen);
    s.FontName0 = block.Text(ppb::FontName0);
    s.FontName1 = block.Text(ppb::FontName1);
    s.FontName2 = block.Text(ppb::FontName2);
    s.FontName3 = block.Text(ppb::FontName3);
    s.BoldName = block.Text(ppb::BoldName);
    // The block keeps these two characters as numbers, the state as texts, because the edit
    // controls work with text. StoreWinPage makes the opposite conversion.
    s.EscapeChar = CharFromByte(block.Get(ppb::EscapeChar));
    s.FsChar = CharFromByte(block.Get(ppb::FsChar));
    s.KeepDenominators = 1;
}

void StoreWinPage(PrintParameterBlock& block) {
    const WinPageState& s = WinPage();
    block.Set(ppb::EscCommand, s.EscCommand);
    block.Set(ppb::BackPrint, s.BackPrint);
    block.Set(ppb::PrintDialog, static_cast<int16_t>(s.PrintDialog));
    block.Set(ppb::Message, s.Message);
    // Mode and scale must change together, as the scale counts the mode's logical units:
    // hundredths of a millimetre, thousandths of an inch, or twips, 1440 to the inch. At the last
    // scale a height of 18/120 comes to 18 * 1440 / 120 = 216 twips.
    switch (s.Unit) {
        case 0:
            block.Set(ppb::Mode, kModeHiMetric);
            block.Set(ppb::UnitScale, 100);
            break;
        case 1:
            block.Set(ppb::Mode, kModeHiEnglish);
            block.Set(ppb::UnitScale, 1000);
            break;
        default:
            block.Set(ppb::Mode, kModeTwips);
            block.Set(ppb::UnitScale, 1440);
            break;
    }
    block.Set(ppb::CharType, s.CharType);
    block.Set(ppb::CharOrigin, s.CharOrigin);
    block.Set(ppb::CharHeightNum, s.CharHeightNum);
    block.Set(ppb::CharHeightDen, s.CharHeightDen);
    block.Set(ppb::CharWidthNum, s.CharWidthNum);
    block.Set(ppb::CharPitchNum, s.CharPitchNum);
    block.Set(ppb::CharPitchDen, s.CharPitchDen);
    block.Set(ppb::FormHeightNum, s.FormHeightNum);
    block.Set(ppb::FormHeightDen, s.FormHeightDen);
    // A name of 32 bytes (what a style may give) leaves no room for the
    // field's terminator: it goes in cut to 31, on a character boundary.
    PutBlockText(block, ppb::FontName0, platform::Cp932Cut(s.FontName0, ppb::FontName0.size - 1));
    // Sixteen two-byte characters fill 32 bytes. A plain cut at 31 would split the last one, so 15
    // characters, 30 bytes, are stored.
    PutBlockText(block, ppb::FontName1, platform::Cp932Cut(s.FontName1, ppb::FontName1.size - 1));
    PutBlockText(block, ppb::FontName2, platform::Cp932Cut(s.FontName2, ppb::FontName2.size - 1));
    PutBlockText(block, ppb::FontName3, platform::Cp932Cut(s.FontName3, ppb::FontName3.size - 1));
    PutBlockText(block, ppb::BoldName, platform::Cp932Cut(s.BoldName, ppb::BoldName.size - 1));
    block.Set(ppb::EscapeChar, ByteFromChar(s.EscapeChar));
    block.Set(ppb::FsChar, ByteFromChar(s.FsChar));
}

void CreateWinPage(PageControls& page) {
    // A new page starts with empty font lists, so the next index restarts at 0.
    g_fontItemCount = 0;
    for (int id : {kWinHeightSpin, kWinWidthSpin, kWinPitchSpin, kWinFormSpin}) {
        // 32767 is the largest value the state's 16-bit numerators hold. The lower end 0 keeps the
        // arrows from reaching -1, which means "not given".
        page.SetRange(id, 0, 32767);
    }
}

int FillWinPage(PageControls& page, const std::string& printer) {
    const WinPageState& s = WinPage();
    page.SetChecked(kWinEscCommand, s.EscCommand != 0);
    page.SetChecked(kWinBackPrint, s.BackPrint != 0);
    page.SetChecked(kWinPrintDialog, s.PrintDialog != 0);
    page.SetChecked(kWinMessage, s.Message != 0);
    // The checked button's id is computed from the value, so a value out of range would name a
    // control of another group: unit 3 would give 502 + 3 = 505, the upper-left button. Such a
    // value leaves the buttons of its group as they are.
    if (s.Unit >= 0 && s.Unit <= 2) {
        CheckRadioButton(page, kWinMillimetre, kWinDosUnit, kWinMillimetre + s.Unit);
    }
    if (s.CharType >= 0 && s.CharType <= 2) {
        CheckRadioButton(page, kWinPica, kWinReduced, kWinPica + s.CharType);
    }
    if (s.CharOrigin >= 0 && s.CharOrigin <= 1) {
        CheckRadioButton(page, kWinUpperLeft, kWinLowerLeft, kWinUpperLeft + s.CharOrigin);
    }
    // The lists must be filled before a denominator is selected in them. Filling clears them, and
    // it may also select the unit's defaults and write the width's denominator, which the lines
    // below then replace with the stored values.
    FillDenominatorLists(page, s.Unit);
    WriteNumberField(page, kWinHeightNum, s.CharHeightNum);
    SelectDenominator(page, kWinHeightDen, s.CharHeightDen, s.Unit);
    WriteNumberField(page, kWinWidthNum, s.CharWidthNum);
    // The width's denominator is the height's, shown as stored even when
    // the list has no such item.
    WriteNumberField(page, kWinWidthDen, s.CharHeightDen);
    WriteNumberField(page, kWinPitchNum, s.CharPitchNum);
    SelectDenominator(page, kWinPitchDen, s.CharPitchDen, s.Unit);
    WriteNumberField(page, kWinFormNum, s.FormHeightNum);
    SelectDenominator(page, kWinFormDen, s.FormHeightDen, s.Unit);
    WriteTextField(page, kWinEscapeChar, s.EscapeChar);
    WriteTextField(page, kWinFsChar, s.FsChar);
    // The fonts come last, so when they cannot be listed the other controls already show the
    // state.
    return FillFontLists(page, printer) < 0 ? kPageSystemFailure : kPageOk;
}

// Values go straight into the state as they are read, and an error return does not take them back:
// a bad pitch leaves the new options, unit, height and width in place. A caller that needs the old
// values after a failure must keep a copy.
int ReadWinPage(PageControls& page, int& focus) {
    WinPageState& s = WinPage();
    s.EscCommand = page.Checked(kWinEscCommand);
    s.BackPrint = page.Checked(kWinBackPrint);
    s.PrintDialog = page.Checked(kWinPrintDialog);
    s.Message = page.Checked(kWinMessage);
    // The unit has to be known before any denominator is read, because GetDenominatorSelection
    // looks the selected position up in the list of the state's unit.
    for (int id = kWinMillimetre; id <= kWinDosUnit; ++id) {
        if (page.Checked(id)) {
            s.Unit = static_cast<int16_t>(id - kWinMillimetre);
            break;
        }
    }
    s.CharOrigin = page.Checked(kWinUpperLeft) ? 0 : 1;
    // The type is read before the numbers because the pitch check below depends on it: a pitch of
    // 5 passes for half-width but is refused for pica.
    for (int id = kWinPica; id <= kWinReduced; ++id) {
        if (page.Checked(id)) {
            s.CharType = static_cast<int16_t>(id - kWinPica);
            break;
        }
    }
    // `focus` is set ahead of each read, so an error return already names the control at fault.
    // After success it still holds the last number field and means nothing.
    focus = kWinHeightNum;
    if (!ReadNumberField(page, kWinHeightNum, s.CharHeightNum)) {
        return kPageNotNumber;
    }
    GetDenominatorSelection(page, kWinHeightDen, s.CharHeightDen);
    // Only the numerator is read for the width. Its denominator control merely repeats the
    // height's, which was stored just above.
    focus = kWinWidthNum;
    if (!ReadNumberField(page, kWinWidthNum, s.CharWidthNum)) {
        return kPageNotNumber;
    }
    focus = kWinPitchNum;
    if (!ReadNumberField(page, kWinPitchNum, s.CharPitchNum)) {
        return kPageNotNumber;
    }
    // Pica has one pitch, 4; the other types take any.
    if (s.CharType == 0 && s.CharPitchNum != 4) {
        return kPageOutOfRange;
    }
    GetDenominatorSelection(page, kWinPitchDen, s.CharPitchDen);
    focus = kWinFormNum;
    if (!ReadNumberField(page, kWinFormNum, s.FormHeightNum)) {
        return kPageNotNumber;
    }
    GetDenominatorSelection(page, kWinFormDen, s.FormHeightDen);
    // Both characters are checked before either is stored, so a refusal of one leaves the state's
    // old pair intact. A negative id means that both can be held.
    if (const int id = FirstTextNotHeld(page, {kWinEscapeChar, kWinFsChar}); id >= 0) {
        focus = id;
        return kPageNotNumber;
    }
    s.EscapeChar = ReadCharField(page, kWinEscapeChar);
    s.FsChar = ReadCharField(page, kWinFsChar);
    for (const FontList& list : kFontLists) {
        s.*list.name = ShownFontName(page, list.id);
    }
    return kPageOk;
}

// Handles at once the controls whose change affects another control or the state the lists depend
// on. True means that the id belongs here, even if the particular notification calls for no work.
bool WinPageCommand(PageControls& page, int id, Notification what) {
    WinPageState& s = WinPage();
    switch (id) {
        case kWinMillimetre:
        case kWinInch:
        case kWinDosUnit:
            // A new unit offers its own denominators and starts from its
            // defaults; the numerators are the user's and stay.
            s.Unit = static_cast<int16_t>(id - kWinMillimetre);
            CheckRadioButton(page, kWinMillimetre, kWinDosUnit, id);
            // Zero asks the refill for the unit's defaults, and the refill sets it back to 1. From
            // millimetre to inch, a height shown as 18/10 becomes 18/100. Only the controls change
            // here: the state's denominators follow when the lists are read.
            s.KeepDenominators = 0;
            FillDenominatorLists(page, s.Unit);
            return true;
        case kWinUpperLeft:
        case kWinLowerLeft:
            s.CharOrigin = static_cast<int16_t>(id - kWinUpperLeft);
            CheckRadioButton(page, kWinUpperLeft, kWinLowerLeft, id);
            return true;
        case kWinPica:
        case kWinHalfWidth:
        case kWinReduced:
            s.CharType = static_cast<int16_t>(id - kWinPica);
            CheckRadioButton(page, kWinPica, kWinReduced, id);
            // Pica accepts no other pitch than 4, so the field is corrected now instead of being
            // refused at the commit. Leaving pica later does not bring the earlier pitch back.
            if (id == kWinPica) {
                s.CharPitchNum = 4;
                WriteNumberField(page, kWinPitchNum, s.CharPitchNum);
            }
            return true;
        case kWinHeightDen:
            // Acts only when the user has settled on an item. The width's field is rewritten at
            // once, since it has no list of its own to choose from.
            if (what == Notification::SelEndOk) {
                GetDenominatorSelection(page, kWinHeightDen, s.CharHeightDen);
                WriteNumberField(page, kWinWidthDen, s.CharHeightDen);
            }
            return true;
        case kWinFont0:
        case kWinBoldFont:
        case kWinFont1:
        case kWinFont2:
        case kWinFont3:
            // The choice is stored immediately, so that a change of printer, which refills the
            // lists from the state, selects it again.
            if (what == Notification::SelEndOk) {
                for (const FontList& list : kFontLists) {
                    if (list.id == id) {
                        s.*list.name = ShownFontName(page, id);
                    }
                }
            }
            return true;
        default:
            // The check boxes, the edits and the other two lists are read
            // at the commit. Cancel is the dialog's: the page keeps nothing
            // of its own to release.
            return false;
    }
}

int FillFontLists(PageControls& page, const std::string& printer) {
    // The printer must have an entry with both its driver and its port, and
    // its fonts must be there to ask; otherwise the lists stay as they are.
    if (DeviceEntryFields(printer).size() < 2) {
        return -1;
    }
    const std::optional<std::vector<platform::PrinterFont>> fonts =
        platform::Printers().Fonts(printer);
    if (!fonts) {
        return -1;
    }
    // Clearing waits until both checks above have passed; a failure after it would leave the user
    // with empty lists.
    for (const FontList& list : kFontLists) {
        page.ClearItems(list.id);
    }
    g_fontItemCount = 0;
    // The placeholder must be the first item, because ShownFontName takes position 0 for the empty
    // name. Its item data of 0 holds index 0 and kind 0.
    for (const FontList& list : kFontLists) {
        const int index =
            page.AddItem(list.id, list.bold ? BoldFontPlaceholder() : CurrentFontPlaceholder());
        page.SetItemData(list.id, index, 0);
    }
    // The faces start at index 1, behind the placeholder. FontEnumProc counts on from here and
    // relies on this value matching the lists.
    g_fontItemCount = 1;
    for (const platform::PrinterFont& font : *fonts) {
        FontEnumProc(page, font);
    }
    const WinPageState& s = WinPage();
    // Selecting does not alter the state. A face the new printer lacks shows as the placeholder,
    // yet its name stays in the state, so going back to the former printer selects it again unless
    // the page was read or another choice made meanwhile.
    for (const FontList& list : kFontLists) {
        SelectFontName(page, list.id, s.*list.name, list.bold);
    }
    return 0;
}

// Expects all five lists to hold exactly g_fontItemCount items on entry. The faces left out return
// before anything is added or counted, so the indexes run on without gaps.
int FontEnumProc(PageControls& page, const platform::PrinterFont& font) {
    int32_t kind = 0;
    switch (font.kind) {
        case platform::FontKind::Vector:
            kind = 0;
            break;
        case platform::FontKind::TrueType:
            kind = 1;
            break;
        case platform::FontKind::Device:
            kind = 2;
            break;
        case platform::FontKind::Raster:
            // Bitmap faces cannot be scaled to the page's sizes.
            return 1;
    }
    // Nor is a face offered whose name the block cannot hold whole: cut to
    // fit, the name would name another face or none.
    if (font.face.size() > ppb::FontName0.size - 1) {
        return 1;
    }
    for (const FontList& list : kFontLists) {
        page.AddItem(list.id, font.face);
    }
    // Each item knows its own index, so the drawing can find its text, and
    // its kind, for the icon.
    const int32_t value = (kind << 16) | (g_fontItemCount & 0xFFFF);
    for (const FontList& list : kFontLists) {
        page.SetItemData(list.id, g_fontItemCount, value);
    }
    // Counted once per face, not per list, and only after every list has its item data, since the
    // loop above still needs the old index.
    ++g_fontItemCount;
    return 1;
}

int SelectFontName(PageControls& page, int listId, std::string_view name, bool bold) {
    const std::string& placeholder = bold ? BoldFontPlaceholder() : CurrentFontPlaceholder();
    std::string_view candidate = name.empty() ? std::string_view(placeholder) : name;
    // The fallback relies on FillFontLists having put the placeholder in the list. The bold flag
    // must fit the list, or the text looked for is the other placeholder, which the list does not
    // contain.
    if (FindComboText(page, listId, candidate) < 0) {
        candidate = placeholder;
    }
    SelectComboText(page, listId, candidate);
    return 1;
}

// The fallback is a position, not a value: 120 under inches is not in the list and gives index 2,
// which is 100; 100 under the DOS-compatible unit gives index 5, which is 1440. A denominator
// shown this way is also the one read back at the commit.
int DenominatorIndex(int16_t value, int16_t unit) {
    const DenominatorList& list = DenominatorsOf(unit);
    for (int i = 0; i < list.count; ++i) {
        if (list.values[i] == value) {
            return i;
        }
    }
    return list.fallbackIndex;
}

void SelectDenominator(PageControls& page, int listId, int16_t value, int16_t unit) {
    // -1 must bypass the lookup, which would turn "none chosen" into the fallback item. Here it
    // clears the selection instead.
    page.Select(listId, value == -1 ? -1 : DenominatorIndex(value, unit));
}

// The reverse of SelectDenominator: position 3 means 1000 under inches but 360 under the
// DOS-compatible unit, so the state's unit and the lists' contents must agree. No selection gives
// -1 in `out`; the return value does not report it.
int GetDenominatorSelection(const PageControls& page, int listId, int16_t& out) {
    // The lists always hold the current unit's values, so the item's
    // position names its value.
    const DenominatorList& list = DenominatorsOf(WinPage().Unit);
    const int index = page.Selection(listId);
    out = (index >= 0 && index < list.count) ? list.values[index] : int16_t{-1};
    return 1;
}

// The three lists get the same items in the table's order, which lets a table index serve as a
// list position. Clearing them also drops the old selections, so a caller that asked to keep the
// denominators has to select them again.
void FillDenominatorLists(PageControls& page, int16_t unit) {
    for (int id : {kWinFormDen, kWinHeightDen, kWinPitchDen}) {
        page.ClearItems(id);
    }
    const DenominatorList& list = DenominatorsOf(unit);
    for (int i = 0; i < list.count; ++i) {
        const std::string text = std::to_string(list.values[i]);
        for (int id : {kWinHeightDen, kWinFormDen, kWinPitchDen}) {
            page.AddItem(id, text);
        }
    }
    WinPageState& s = WinPage();
    // Only the controls are given the defaults, and the width's field gets the height's. For the
    // DOS-compatible unit that is 120 for height, width and line feed, but 160 for the pitch.
    if (s.KeepDenominators == 0) {
        SelectDenominator(page, kWinHeightDen, list.heightDefault, unit);
        SelectDenominator(page, kWinPitchDen, list.pitchDefault, unit);
        SelectDenominator(page, kWinFormDen, list.formDefault, unit);
        WriteNumberField(page, kWinWidthDen, list.heightDefault);
    }
    // The request for defaults holds for one refill. Left at 0, it would make a later refill
    // select defaults over the user's choice.
    s.KeepDenominators = 1;
}

namespace {

// The ids are written as numbers and must match WinPageControl. Radio buttons of a group need
// consecutive ids in the order of their state values, since the page computes one from the other:
// 502 + unit, 505 + origin, 507 + type. An up-down control names the edit it serves, as 527 does
// 511.
constexpr ControlTemplate kWinPageControls[] = {
    {-1, ControlKind::GroupFrame, "", 4, 2, 336, 226},
    {500, ControlKind::CheckBox, "共通コマンド実行(&C)", 15, 10, 89, 10},
    {525, ControlKind::CheckBox, "バックグランド印刷(&B)", 111, 10, 97, 9},
    {501, ControlKind::CheckBox, "メッセージ表示(&!)", 213, 10, 79, 9},
    {-1, ControlKind::GroupFrame, "単位種別", 8, 28, 162, 24},
    {502, ControlKind::RadioButton, "ミリ(&M)", 16, 38, 36, 8, kGroupStart},
    {503, ControlKind::RadioButton, "インチ(&I)", 60, 38, 48, 8},
    {504, ControlKind::RadioButton, "DOS互換(&D)", 113, 38, 55, 8},
    {-1, ControlKind::GroupFrame, "文字原点", 8, 54, 162, 24},
    {505, ControlKind::RadioButton, "左上(&X)", 18, 64, 40, 8, kGroupStart},
    {506, ControlKind::RadioButton, "左下(&Y)", 62, 64, 46, 10},
    {-1, ControlKind::GroupFrame, "文字種類", 8, 84, 162, 24},
    {507, ControlKind::RadioButton, "パイカ(&P)", 18, 95, 48, 8, kGroupStart},
    {508, ControlKind::RadioButton, "半角(&A)", 70, 95, 44, 8},
    {509, ControlKind::RadioButton, "縮小(&I)", 120, 95, 42, 8},
    {-1, ControlKind::GroupFrame, "サイズ", 176, 26, 138, 82},
    {-1, ControlKind::Label, "文字高(&H)", 182, 41, 36, 8},
    {511, ControlKind::Edit, "", 226, 39, 35, 12, kDigitsOnly},
    // The up-down controls sit over the right end of their edit, which
    // gives way to them.
    {527, ControlKind::UpDown, "", 251, 39, 10, 12, kStyleNone, 511, 0, 32767},
    {-1, ControlKind::Label, "/", 263, 41, 8, 8},
    {510, ControlKind::DropDownList, "", 272, 39, 33, 52},
    {-1, ControlKind::Label, "文字幅(&W)", 184, 60, 40, 8},
    {513, ControlKind::Edit, "", 226, 57, 35, 12, kDigitsOnly},
    {528, ControlKind::UpDown, "", 251, 57, 10, 12, kStyleNone, 513, 0, 32767},
    {-1, ControlKind::Label, "/", 262, 57, 8, 8},
    {512, ControlKind::Edit, "", 272, 55, 22, 14, kDisabled},
    {-1, ControlKind::Label, "文字間隔(&S)", 182, 77, 45, 8},
    {515, ControlKind::Edit, "", 226, 75, 34, 12, kDigitsOnly},
    {529, ControlKind::UpDown, "", 250, 75, 10, 12, kStyleNone, 515, 0, 32767},
    {-1, ControlKind::Label, "/", 261, 77, 8, 8},
    {514, ControlKind::DropDownList, "", 272, 73, 33, 58},
    {-1, ControlKind::Label, "改行幅(&L)", 182, 95, 36, 8},
    {517, ControlKind::Edit, "", 226, 93, 35, 12, kDigitsOnly},
    {530, ControlKind::UpDown, "", 251, 93, 10, 12, kStyleNone, 517, 0, 32767},
    {-1, ControlKind::Label, "/", 263, 95, 8, 8},
    {516, ControlKind::DropDownList, "", 272, 91, 33, 58},
    {-1, ControlKind::GroupFrame, "フォント", 8, 112, 208, 94},
    {-1, ControlKind::Label, "標準フォント(&J)", 12, 128, 60, 8},
    {518, ControlKind::DropDownList, "", 82, 124, 132, 68, kOwnerDrawn},
    {-1, ControlKind::Label, "強調フォント(&K)", 12, 144, 60, 8},
    {519, ControlKind::DropDownList, "", 82, 140, 132, 68, kOwnerDrawn},
    {-1, ControlKind::Label, "拡張フォント１(&O)", 12, 160, 70, 8},
    {520, ControlKind::DropDownList, "", 82, 156, 132, 68, kOwnerDrawn},
    {-1, ControlKind::Label, "拡張フォント２(&Q)", 12, 174, 68, 8},
    {521, ControlKind::DropDownList, "", 82, 172, 132, 68, kOwnerDrawn},
    {-1, ControlKind::Label, "拡張フォント３(&T)", 12, 190, 68, 8},
    {522, ControlKind::DropDownList, "", 82, 188, 132, 68, kOwnerDrawn},
    {-1, ControlKind::GroupFrame, "拡張コード", 220, 112, 94, 46},
    {-1, ControlKind::Label, "拡張ＥＳＣコード(&E)", 223, 126, 77, 8},
    {523, ControlKind::Edit, "", 299, 124, 11, 12},
    {-1, ControlKind::Label, "拡張ＦＳコード(&F)", 223, 142, 77, 8},
    {524, ControlKind::Edit, "", 299, 140, 11, 12},
    {526, ControlKind::CheckBox, "ダイアログ印刷(&Z)", 224, 168, 84, 10},
};

// Fits LoadWinPage to the signature the operations table expects; this page has no use for the
// string.
void LoadWinPageOperation(std::string&, PrintParameterBlock& block) {
    LoadWinPage(block);
}

int ReadWinPageOperation(PageControls& page, const std::string&, int& focus) {
    return ReadWinPage(page, focus);
}

// Another printer in the dialog: its fonts, with the state's faces chosen
// again where it has them.
int WinPrinterChanged(PageControls& page, std::string& printer, PrintParameterBlock&) {
    // A failure returns -1 with the former printer's fonts still in the lists.
    return FillFontLists(page, printer);
}

}  // namespace

// The header's extern declarations give this constant and the next one external linkage. As plain
// constexpr objects they would be local to this source, and other users of the header would not
// link.
constexpr PageTemplate kWinPageTemplate{kPageWidth, kPageHeight, kWinPageControls};

// The entries are matched by position, so their order must stay that of the members of
// PageOperations.
constexpr PageOperations kWinPageOperations{
    kWinPage,        "WINDOWS版(KVWIN32)",  "QXKVWIN",         kWinPageTemplate,
    kWinPageHelp,    &ApplyWinPageDefaults, &ReadWinStyleKeys, &LoadWinPageOperation,
    &StoreWinPage,   &CreateWinPage,        &FillWinPage,      &ReadWinPageOperation,
    &WinPageCommand, &WinPrinterChanged,
};

}  // namespace lanvex
