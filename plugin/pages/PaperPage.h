// The paper-layout page: paper size (by code or by the driver's paper
// name), a user-defined size, orientation, paper source, copies and the four
// margins, all lengths in 0.1 mm. Unlike the other pages it works against a
// printer: its papers, sources, copies limit and custom size limits come
// from the printer's capabilities, asked afresh by every operation, and the
// block's unset values are completed from the printer's current settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/PrintParameterBlock.h"
#include "plugin/pages/PageControls.h"
#include "plugin/pages/PageProtocol.h"
#include "plugin/pages/PageTemplate.h"
#include "plugin/styles/StyleKeys.h"

namespace lanvex {

// A driver lists each paper name in a slot of 64 bytes and each source
// name in one of 24; the print service's names may be longer. The page
// holds, shows and selects every name whole and chooses by code, so names
// that begin alike stay apart. Only the paper name written to the block is
// cut to its slot, on a character boundary.
inline constexpr std::size_t kPaperNameSlot = 64;

// Zero until the defaults are first applied. In the state, 0 and -1 both
// mean "the printer's current setting" for PaperSize, Bin, Orientation and
// Copy, and "no size" for UserLength and UserWidth: defaults and style keys
// give 0, the block gives -1.
struct PaperPageState {
    int16_t PaperSize = 0;      // 256 a user size, 0 the printer's current paper
    int32_t PaperSizeName = 0;  // 1: the paper is chosen by PaperName
    std::string PaperName;      // CP932, whole; the block gets it cut to kPaperNameSlot
    int32_t UserDef = 0;
    int16_t UserLength = 0;
    int16_t UserWidth = 0;
    int16_t Orientation = 0;  // 1 portrait, 2 landscape
    int16_t Bin = 0;
    std::string BinName;  // CP932, whole
    int16_t Copy = 0;
    int32_t MarginOn = 0;
    int16_t MarginTop = 0;
    int16_t MarginLeft = 0;
    int16_t MarginBottom = 0;
    int16_t MarginRight = 0;
};

// The library's one paper page state.
PaperPageState& PaperPage();

// The page's style keys in reading order. PaperSize reads into PaperName
// and Bin into BinName; the captions are blank-filled to 20 bytes.
inline constexpr StyleKeyEntry PaperStyleKeys[] = {
    {"PaperSize", "", "用紙サイズ          ", 64},
    {"PaperSizeName", "", "用紙サイズ名称      ", 2},
    {"Orientation", "", "用紙の向き          ", 18},
    {"Bin", "", "給紙方法            ", 24},
    {"Copy", "", "部数                ", 18},
    {"UserSize", "", "ユーザサイズ        ", 18},
    {"UserDef", "", "ユーザサイズ設定    ", 18},
    {"Margin", "", "マージン            ", 24},
};

// The first items of the paper and source lists: the printer's own choice.
inline constexpr const char* kCurrentPaperItem = "(ﾌﾟﾘﾝﾀのｶﾚﾝﾄｻｲｽﾞ)";
inline constexpr const char* kCurrentBinItem = "(ﾌﾟﾘﾝﾀのｶﾚﾝﾄ方法)";

// Control ids of the page.
enum PaperPageId : int {
    kPaperList = 700,
    kOrientCurrent = 701,
    kOrientPortrait = 702,
    kOrientLandscape = 703,
    kBinList = 704,
    kCopiesEdit = 705,
    kCopiesUpDown = 706,
    kLengthEdit = 707,
    kWidthEdit = 708,
    kLengthUpDown = 709,
    kWidthUpDown = 710,
    kMarginCheck = 711,
    kMarginTopEdit = 712,
    kMarginLeftEdit = 713,
    kMarginBottomEdit = 714,
    kMarginRightEdit = 715,
    kMarginTopUpDown = 716,
    kMarginLeftUpDown = 717,
    kMarginBottomUpDown = 718,
    kMarginRightUpDown = 719,
    kPaperByNameCheck = 720,
    kUserDefCheck = 721,
};

// The template "QXDEV", in tab order. Each up-down follows its buddy edit
// and carries the rectangle of that edit, on whose right edge it sits.
inline constexpr ControlTemplate kPaperPageControls[] = {
    {-1, ControlKind::GroupFrame, "", 4, 2, 336, 226},
    {kPaperByNameCheck, ControlKind::CheckBox, "用紙名称設定(&N)", 14, 18, 76, 10},
    {-1, ControlKind::Label, "用紙サイズ(&Z)", 90, 19, 56, 8},
    {kPaperList, ControlKind::DropDownList, "", 150, 14, 153, 81},
    {-1, ControlKind::Label, "用紙長(&H)", 140, 41, 42, 10},
    {kLengthEdit, ControlKind::Edit, "", 182, 39, 32, 14, kDigitsOnly},
    {kLengthUpDown, ControlKind::UpDown, "", 182, 39, 32, 14, kStyleNone, kLengthEdit, 1, 5000},
    {-1, ControlKind::Label, "用紙幅(&W)", 225, 41, 38, 10},
    {kWidthEdit, ControlKind::Edit, "", 267, 39, 32, 14, kDigitsOnly},
    {kWidthUpDown, ControlKind::UpDown, "", 267, 39, 32, 14, kStyleNone, kWidthEdit, 1, 5000},
    {-1, ControlKind::GroupFrame, "用紙の向き", 34, 67, 257, 44},
    {-1, ControlKind::Icon, "QXPRN5", 47, 81, 20, 20},
    {kOrientCurrent, ControlKind::RadioButton, "ﾌﾟﾘﾝﾀのｶﾚﾝﾄ(&D)", 75, 85, 68, 10, kGroupStart},
    {-1, ControlKind::Bitmap, "QXPORT", 149, 81, 16, 21},
    {kOrientPortrait, ControlKind::RadioButton, "縦(&P)", 175, 85, 35, 12},
    {-1, ControlKind::Bitmap, "QXLAND", 219, 83, 21, 16},
    {kOrientLandscape, ControlKind::RadioButton, "横(&L)", 249, 86, 36, 12},
    {-1, ControlKind::Label, "給紙方法(&S)", 35, 120, 47, 8},
    {kBinList, ControlKind::DropDownList, "", 86, 120, 125, 81},
    {-1, ControlKind::Label, "部数(&C)", 223, 123, 31, 8},
    {kCopiesEdit, ControlKind::Edit, "", 260, 122, 26, 12, kDigitsOnly},
    // 1 to 1 until a fill sets 0 to the printer's largest number of copies.
    {kCopiesUpDown, ControlKind::UpDown, "", 260, 122, 26, 12, kStyleNone, kCopiesEdit, 1, 1},
    {kMarginCheck, ControlKind::CheckBox, "マージン設定(&M)", 15, 140, 83, 10},
    {-1, ControlKind::GroupFrame, "マージン（単位 0.1mm）", 100, 140, 190, 61},
    {-1, ControlKind::Label, "上(&T)", 105, 158, 21, 8},
    {kMarginTopEdit, ControlKind::Edit, "", 135, 156, 40, 14, kDigitsOnly},
    {kMarginTopUpDown, ControlKind::UpDown, "", 135, 156, 40, 14, kStyleNone, kMarginTopEdit, 0,
     9999},
    {-1, ControlKind::Label, "左(&L)", 200, 158, 21, 8},
    {kMarginLeftEdit, ControlKind::Edit, "", 235, 156, 40, 14, kDigitsOnly},
    {kMarginLeftUpDown, ControlKind::UpDown, "", 235, 156, 40, 14, kStyleNone, kMarginLeftEdit, 0,
     9999},
    {-1, ControlKind::Label, "下(&B)", 105, 182, 21, 8},
    {kMarginBottomEdit, ControlKind::Edit, "", 135, 180, 40, 14, kDigitsOnly},
    {kMarginBottomUpDown, ControlKind::UpDown, "", 135, 180, 40, 14, kStyleNone, kMarginBottomEdit,
     0, 9999},
    {-1, ControlKind::Label, "右(&R)", 200, 181, 21, 8},
    {kMarginRightEdit, ControlKind::Edit, "", 235, 179, 40, 14, kDigitsOnly},
    {kMarginRightUpDown, ControlKind::UpDown, "", 235, 179, 40, 14, kStyleNone, kMarginRightEdit, 0,
     9999},
    // Never shown: only a click sent by a program reaches it.
    {kUserDefCheck, ControlKind::CheckBox, "ユーザ定義サイズ設定(&U)", 15, 40, 108, 10, kHidden},
};

inline constexpr PageTemplate kPaperPageTemplate{kPageWidth, kPageHeight, kPaperPageControls};

// State := the page's defaults. PaperName and BinName are left alone.
void ApplyPaperPageDefaults();

// Reads the page's keys of `section` in the style file `path` and converts
// them into the state.
void ReadPaperStyleKeys(const std::string& path, const std::string& section);

// Block to state, then completes the values the block leaves to the
// printer (-1) from the printer's current settings. An empty `printer`
// receives the default printer's name; without one, or when the printer
// cannot be asked, the state keeps the block's values.
void LoadPaperPage(std::string& printer, const PrintParameterBlock& block);

// State to block. In the state, 0 becomes -1 on the way, and PaperSize -1
// when the paper is chosen by name.
void StorePaperPage(PrintParameterBlock& block);

// Sets up the controls when the page is created.
void CreatePaperPage(PageControls& page);

// State to controls, with the printer's lists: 0, -1 or -2.
int FillPaperPage(PageControls& page, const std::string& printer);

// Controls to state, checked against the printer: a page result; `focus`
// names the control to focus.
int ReadPaperPage(PageControls& page, const std::string& printer, int& focus);

// With `name` (one the block holds, cut to its slot): PaperSize := the code
// of the printer's paper of that name, 0 when it lists none; where several
// names begin with it, the one whose code PaperSize holds. Without a name:
// the paper list's chosen item gives its whole name and its code (0 for the
// printer's own choice; no selection keeps PaperName). 0, -1 (the printer's
// papers cannot be had) or -2.
int FindPaperCode(PageControls& page, const std::string& printer,
                  std::optional<std::string_view> name = std::nullopt);

// The ranges of the length and width up-downs from the printer's custom
// size limits: 0, or -1 when the limits cannot be had.
int SetUserSizeRanges(PageControls& page, const std::string& printer);

// A notification of one of the page's controls; true when the page handled it.
bool PaperPageCommand(PageControls& page, int id, Notification what);

extern const PageOperations kPaperPageOperations;

}  // namespace lanvex
