// The Windows-driver page: the part of the print parameter block that the
// Windows print driver uses (four options, the unit, the character origin
// and type, height, width, pitch and line feed as fractions, five font names
// and the two extended command characters). Its values live in one page
// state for the life of the library; the style procedures move them between
// defaults, block and style without a window, the parameter dialog shows and
// edits them through the page's controls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/PrintParameterBlock.h"
#include "platform/PrinterSystem.h"
#include "plugin/pages/PageControls.h"
#include "plugin/pages/PageProtocol.h"
#include "plugin/pages/PageTemplate.h"
#include "plugin/styles/StyleKeys.h"

namespace lanvex {

// Texts are code page 932. Sizes are fractions numerator/denominator of the
// unit; the width shares the height's denominator. -1 is "not given" for a
// numerator and "none chosen" for a denominator.
struct WinPageState {
    int32_t EscCommand = 0;
    int32_t BackPrint = 0;
    int32_t Message = 0;
    int32_t PrintDialog = 0;
    int16_t Unit = 0;        // 0 millimetre, 1 inch, 2 DOS-compatible
    int16_t CharOrigin = 0;  // 0 upper left, 1 lower left
    int16_t CharType = 0;    // 0 pica, 1 half-width, 2 reduced
    int16_t CharHeightNum = 0;
    int16_t CharHeightDen = 0;
    int16_t CharWidthNum = 0;
    int16_t CharPitchNum = 0;
    int16_t CharPitchDen = 0;
    int16_t FormHeightNum = 0;
    int16_t FormHeightDen = 0;
    std::string FontName0;  // at most kFontNameMax bytes each
    std::string BoldName;
    std::string FontName1;
    std::string FontName2;
    std::string FontName3;
    std::string EscapeChar;  // one single-byte character, or empty
    std::string FsChar;
    // 0: the next refill of the denominator lists selects the unit's
    // default denominators; 1: it leaves the selection to its caller.
    int32_t KeepDenominators = 0;
};

// What the page's buffers hold of a face name (the block holds one byte
// less: its field keeps room for the terminator).
inline constexpr std::size_t kFontNameMax = 32;

// The one page state.
WinPageState& WinPage();

// The page's style keys, in reading order.
inline constexpr StyleKeyEntry WinStyleKeys[] = {
    {"EscCommand", "Y", "共通コマンド実行", 2},
    {"BackPrint", "Y", "バックグランド印刷", 2},
    {"PrintDialog", "N", "ダイアログ印刷", 2},
    {"Message", "Y", "メッセージ表示", 2},
    {"Mode", "D", "単位種別", 2},
    {"CharOrigin", "D", "文字原点", 2},
    {"CharType", "P", "文字種類", 2},
    {"CharHeight", "18/120", "文字高", 11},
    {"CharWidth", "9/120", "文字幅", 11},
    {"CharPitch", "4/160", "文字間隔", 11},
    {"FormHeight", "20/120", "改行幅", 11},
    {"FontName0", "ＭＳ 明朝", "標準フォント", 33},
    {"BoldName", "", "強調フォント", 33},
    {"FontName1", "", "拡張フォント１", 33},
    {"FontName2", "", "拡張フォント２", 33},
    {"FontName3", "", "拡張フォント３", 33},
    {"EscapeChar", "", "拡張ＥＳＣコード", 2},
    {"FsChar", "", "拡張ＦＳコード", 2},
    {"SmallText", "", "半角文字", 2},
};

// Every field but KeepDenominators to its default.
void ApplyWinPageDefaults();

// The page's keys of `section` in the style file `path` into the state.
void ReadWinStyleKeys(const std::string& path, const std::string& section);

// Block to state and back; each touches only the page's own block fields.
void LoadWinPage(const PrintParameterBlock& block);
void StoreWinPage(PrintParameterBlock& block);

// Sets the controls up once, when the page is created.
void CreateWinPage(PageControls& page);

// State to controls, with the fonts of `printer`: 0, or -1 when its fonts
// cannot be listed.
int FillWinPage(PageControls& page, const std::string& printer);

// Controls to state, with validation: 0, -3 or -4 with `focus` on the
// control that holds the wrong value.
int ReadWinPage(PageControls& page, int& focus);

// A notification of control `id`; true when the page handled it.
bool WinPageCommand(PageControls& page, int id, Notification what);

// Refills the five font lists with the faces of `printer` and selects the
// state's names: 0, or -1 (lists untouched) when the printer has no entry
// with a driver and a port or its fonts cannot be asked.
int FillFontLists(PageControls& page, const std::string& printer);

// Adds one face of the enumeration to the five lists (raster faces, and
// faces whose names the block's font fields cannot hold whole, are left
// out); always 1, go on.
int FontEnumProc(PageControls& page, const platform::PrinterFont& font);

// Selects `name` in a font list, or the list's placeholder when the name is
// empty or the list lacks it; always 1.
int SelectFontName(PageControls& page, int listId, std::string_view name, bool bold);

// The denominator lists.
int DenominatorIndex(int16_t value, int16_t unit);
void SelectDenominator(PageControls& page, int listId, int16_t value, int16_t unit);
int GetDenominatorSelection(const PageControls& page, int listId, int16_t& out);
void FillDenominatorLists(PageControls& page, int16_t unit);

// The placeholder items of the font lists (code page 932): the printer's
// current font, and for the emphasis list the standard font in bold.
const std::string& CurrentFontPlaceholder();
const std::string& BoldFontPlaceholder();

// Controls of the page.
enum WinPageControl : int {
    kWinEscCommand = 500,
    kWinMessage = 501,
    kWinMillimetre = 502,
    kWinInch = 503,
    kWinDosUnit = 504,
    kWinUpperLeft = 505,
    kWinLowerLeft = 506,
    kWinPica = 507,
    kWinHalfWidth = 508,
    kWinReduced = 509,
    kWinHeightDen = 510,
    kWinHeightNum = 511,
    kWinWidthDen = 512,
    kWinWidthNum = 513,
    kWinPitchDen = 514,
    kWinPitchNum = 515,
    kWinFormDen = 516,
    kWinFormNum = 517,
    kWinFont0 = 518,
    kWinBoldFont = 519,
    kWinFont1 = 520,
    kWinFont2 = 521,
    kWinFont3 = 522,
    kWinEscapeChar = 523,
    kWinFsChar = 524,
    kWinBackPrint = 525,
    kWinPrintDialog = 526,
    kWinHeightSpin = 527,
    kWinWidthSpin = 528,
    kWinPitchSpin = 529,
    kWinFormSpin = 530,
};

// The page template "QXKVWIN".
extern const PageTemplate kWinPageTemplate;

// The page's operations for the dialog and the style procedures.
extern const PageOperations kWinPageOperations;

}  // namespace lanvex
