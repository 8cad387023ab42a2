// The DOS-driver page: the part of the print parameter block that the
// DOS-compatible print driver uses (three options, the character type, pitch
// and line feed as plain numbers, the two extended command characters, the
// external-character file and its definition code). Eight of its fields are
// the Windows-driver page's too; when a dialog holds both pages, this one is
// stored last.
#pragma once

#include <cstdint>
#include <string>

#include "common/PrintParameterBlock.h"
#include "plugin/pages/PageControls.h"
#include "plugin/pages/PageProtocol.h"
#include "plugin/pages/PageTemplate.h"
#include "plugin/styles/StyleKeys.h"

namespace lanvex {

// Texts are code page 932.
struct DosPageState {
    int32_t EscCommand = 0;
    int32_t BackPrint = 0;
    int32_t Message = 0;
    // 0 pica, 1 half-width; 2 (reduced) only comes from a block and is
    // carried through.
    int16_t CharType = 0;
    int16_t CharPitchNum = 0;   // 0 to 4; 4 for pica
    int16_t FormHeightNum = 0;  // line feed, 0 to 40
    std::string EscapeChar;     // one single-byte character, or empty
    std::string FsChar;
    std::string TevixFile;    // the external-character file, at most kTevixFileHeld bytes
    int16_t DefCodeKind = 0;  // a DefCodeKind value
    std::string DefCodeText;  // the given code in hexadecimal, at most kDefCodeTextMax bytes
};

// What the definition code of the external characters is.
enum DefCodeKind : int16_t {
    kDefCodeNone = 0,      // block code 0
    kDefCodeMultiple = 1,  // 0xFFFF, style text "@"
    kDefCodeLast = 2,      // 1, style text "?"
    kDefCodeGiven = 3,     // the code itself, four hexadecimal digits high byte first
};

// The page's buffers: a path of 260 bytes (what a style can give), of which
// the block takes 259 with its terminator; a code text of 7 bytes.
inline constexpr std::size_t kTevixFileHeld = 260;
inline constexpr std::size_t kTevixFileMax = 259;
inline constexpr std::size_t kDefCodeTextMax = 7;

// The one page state.
DosPageState& DosPage();

// The page's style keys, in reading order.
inline constexpr StyleKeyEntry DosStyleKeys[] = {
    {"EscCommand", "Y", "共通コマンド実行", 2}, {"BackPrint", "Y", "バックグランド印刷", 2},
    {"Message", "Y", "メッセージ表示", 2},      {"CharType", "P", "文字種類", 2},
    {"CharPitch", "4", "文字間隔", 2},          {"FormHeight", "20", "改行幅", 3},
    {"EscapeChar", "", "拡張ＥＳＣコード", 2},  {"FsChar", "", "拡張ＦＳコード", 2},
    {"TevixFile", "", "外字ファイル", 261},     {"TevixCode", "", "外字定義コード", 11},
};

void ApplyDosPageDefaults();

// The page's keys of `section` in the style file `path` into the state.
void ReadDosStyleKeys(const std::string& path, const std::string& section);

// Block to state and back; each touches only the page's own block fields.
void LoadDosPage(const PrintParameterBlock& block);
void StoreDosPage(PrintParameterBlock& block);

// Sets the controls up once, when the page is created.
void CreateDosPage(PageControls& page);

// State to controls; always 0.
int FillDosPage(PageControls& page);

// Controls to state, with validation: 0, -3 or -4 with `focus` on the
// control that holds the wrong value.
int ReadDosPage(PageControls& page, int& focus);

// A notification of control `id`; true when the page handled it.
bool DosPageCommand(PageControls& page, int id, Notification what);

// Controls of the page.
enum DosPageControl : int {
    kDosEscCommand = 500,
    kDosMessage = 501,
    kDosEscapeChar = 523,
    kDosFsChar = 524,
    kDosBackPrint = 525,
    kDosSpinPitch = 529,
    kDosSpinForm = 530,
    kDosPica = 600,
    kDosHalfWidth = 601,
    kDosPitch = 602,
    kDosFormHeight = 603,
    kDosTevixFile = 604,
    kDosBrowse = 606,
    kDosCodeNone = 607,
    kDosCodeMultiple = 608,
    kDosCodeLast = 609,
    kDosCodeGiven = 610,
    kDosCodeText = 611,
};

// The page template "QXKVDRV".
extern const PageTemplate kDosPageTemplate;

// The page's operations for the dialog and the style procedures.
extern const PageOperations kDosPageOperations;

}  // namespace lanvex
