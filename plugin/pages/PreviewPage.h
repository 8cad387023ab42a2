// The preview page: whether the print preview is shown, what it may do and
// how it looks, the FLAT file made for it, the spool division size, and
// text-format printing with the folder it writes to. The plug-in only
// carries these settings; the preview itself lies outside it.
#pragma once

#include <cstdint>
#include <string>

#include "common/PrintParameterBlock.h"
#include "plugin/pages/PageControls.h"
#include "plugin/pages/PageProtocol.h"
#include "plugin/pages/PageTemplate.h"
#include "plugin/styles/StyleKeys.h"

namespace lanvex {

// The longest output folder the block holds, in bytes without the terminator.
inline constexpr std::size_t kOutputFolderMax = 260;

// Zero until the defaults are first applied. The first eight options hold
// the sense of their check boxes (1: no preview, a hidden menu bar, ...);
// the block holds the opposite sense for four of them.
struct PreviewPageState {
    int32_t NoPreview = 0;
    int32_t NoPrint = 0;
    int32_t NoDialog = 0;
    int32_t Thumbnail = 0;
    int32_t NoMenuBar = 0;
    int32_t NoToolBar = 0;
    int32_t NoStatusBar = 0;
    int32_t Flat = 0;
    int16_t PageLayout = 0;  // index in list 959
    int16_t ZoomKind = 0;    // index in list 961; 0 uses ZoomPercent
    int16_t ZoomPercent = 0;
    int16_t StartPageNo = 0;
    int16_t PageFit = 0;  // index in list 963
    int32_t PageSize = 0;
    int32_t AutoDirection = 0;
    int16_t DivisionSize = 0;  // MB
    int32_t DeleteFlat = 0;
    int32_t ExitEsc = 0;
    int32_t TextPrint = 0;
    int32_t TextPreview = 0;
    std::string OutputFolder;  // CP932, at most kOutputFolderMax bytes
};

// The library's one preview page state.
PreviewPageState& PreviewPage();

// The page's style keys in reading order; the captions are blank-filled to
// 20 bytes. The text-print key carries two trailing blanks, and the profile
// read is given it with both.
inline constexpr StyleKeyEntry PreviewStyleKeys[] = {
    {"NoPreview", "N", "プレビュー無効      ", 2},
    {"NoPrint", "N", "印刷無効            ", 2},
    {"NoDialog", "N", "印刷ダイアログ非表示", 2},
    {"Thumbnail", "N", "サムネール表示      ", 2},
    {"NoMenuBar", "N", "メニューバー非表示  ", 2},
    {"NoToolBar", "N", "ツールバー非表示    ", 2},
    {"NoStatusBar", "N", "ステータスバー非表示", 2},
    {"Flat", "N", "FLATファイル保存    ", 2},
    {"PageLayout", "1", "ページレイアウト    ", 2},
    {"Zoom", "i", "拡大率              ", 8},
    {"StartPageNo", "1", "起動ページ番号      ", 8},
    {"PageFit", "無効", "サイズ              ", 5},
    {"PageSize", "Y", "用紙自動選択        ", 2},
    {"AutoDirection", "無効", "向きを自動選択      ", 5},
    {"DeleteFlat", "N", "FLATファイル削除    ", 8},
    {"ExitEsc", "N", "Escキー終了         ", 2},
    {"TextPrint  ", "N", "テキスト形式有効    ", 2},
    {"TextPreview", "N", "結果をプレビュー表示", 2},
    {"OutputFolder", "", "出力先フォルダ      ", 261},
    {"DivisionSize", "100", "スプール分割サイズ  ", 8},
};

// Control ids of the page.
enum PreviewPageId : int {
    kNoPreviewCheck = 951,
    kNoPrintCheck = 952,
    kNoDialogCheck = 953,
    kThumbnailCheck = 954,
    kNoMenuBarCheck = 955,
    kNoToolBarCheck = 956,
    kNoStatusBarCheck = 957,
    kFlatCheck = 958,
    kPageLayoutList = 959,
    kStartPageEdit = 960,
    kZoomList = 961,
    kZoomPercentEdit = 962,
    kPageFitList = 963,
    kPageSizeCheck = 964,
    kAutoDirectionCheck = 965,
    kDivisionSizeEdit = 966,
    kDivisionSizeLabel = 967,
    kDivisionSizeUnit = 968,
    kDeleteFlatCheck = 969,
    kExitEscCheck = 970,
    kTextPrintCheck = 971,
    kTextPreviewCheck = 972,
    kOutputFolderEdit = 973,
    kOutputFolderBrowse = 974,
};

// The template "QXFLAT", in tab order.
inline constexpr ControlTemplate kPreviewPageControls[] = {
    {kNoPreviewCheck, ControlKind::CheckBox, "プレビューしない", 8, 10, 85, 10},
    {kNoPrintCheck, ControlKind::CheckBox, "プレビュー表示時、印刷を無効にする", 8, 26, 150, 10},
    {kNoDialogCheck, ControlKind::CheckBox, "印刷ダイアログを表示しないで印刷", 8, 42, 145, 10},
    {kThumbnailCheck, ControlKind::CheckBox, "サムネール表示", 8, 57, 70, 10},
    {-1, ControlKind::Label, "ページレイアウト", 8, 76, 65, 8},
    {kPageLayoutList, ControlKind::DropDownList, "", 77, 72, 117, 55},
    {-1, ControlKind::Label, "拡大率", 8, 93, 30, 8},
    {kZoomList, ControlKind::DropDownList, "", 77, 90, 117, 75},
    {-1, ControlKind::Label, "サイズ", 8, 108, 30, 8},
    {kPageFitList, ControlKind::DropDownList, "", 77, 108, 117, 75},
    {kNoMenuBarCheck, ControlKind::CheckBox, "メニューバー非表示", 203, 10, 84, 10},
    {kNoToolBarCheck, ControlKind::CheckBox, "ツールーバー非表示", 203, 26, 89, 10},
    {kNoStatusBarCheck, ControlKind::CheckBox, "ステータスバー非表示", 203, 42, 94, 10},
    {kFlatCheck, ControlKind::CheckBox, "FLATファイルの保存を有効にする", 203, 57, 133, 10},
    {-1, ControlKind::Label, "起動ページ番号", 203, 76, 57, 8},
    {kStartPageEdit, ControlKind::Edit, "", 267, 74, 27, 14},
    {-1, ControlKind::Label, "倍率", 201, 94, 22, 8},
    {kZoomPercentEdit, ControlKind::Edit, "", 229, 90, 27, 14},
    {-1, ControlKind::Label, "%", 258, 94, 8, 8},
    {kPageSizeCheck, ControlKind::CheckBox, "用紙サイズを自動で選択", 8, 127, 105, 10},
    {kAutoDirectionCheck, ControlKind::CheckBox, "用紙の向きを自動で選択", 203, 127, 105, 10},
    {kExitEscCheck, ControlKind::CheckBox, "Escキーでプレビューを終了する", 8, 144, 129, 10},
    {kDivisionSizeLabel, ControlKind::Label, "スプール分割サイズ", 209, 143, 73, 8, kHidden},
    {kDivisionSizeEdit, ControlKind::Edit, "", 288, 140, 27, 12, kHidden},
    {kDivisionSizeUnit, ControlKind::Label, "MB", 323, 143, 9, 8, kHidden},
    {kDeleteFlatCheck, ControlKind::CheckBox, "プレビュー終了後に作成したFLATファイルを削除する", 8,
     159, 220, 10},
    {kTextPrintCheck, ControlKind::CheckBox, "テキスト形式プリントを有効にする", 8, 179, 144, 9},
    {kTextPreviewCheck, ControlKind::CheckBox, "テキスト形式プリントの結果をプレビューする", 157,
     179, 181, 9},
    {-1, ControlKind::Label, "テキスト形式プリントフラットファイルの出力先", 8, 196, 184, 8},
    {kOutputFolderEdit, ControlKind::Edit, "", 16, 209, 234, 14},
    {kOutputFolderBrowse, ControlKind::PushButton, "参照", 254, 209, 30, 14},
    {-1, ControlKind::GroupFrame, "", 4, 2, 336, 226},
};

inline constexpr PageTemplate kPreviewPageTemplate{kPageWidth, kPageHeight, kPreviewPageControls};

// The items of the three lists, added when the page is created; an item's
// index is the state's value.
inline constexpr const char* kPageLayoutItems[] = {"単一ページ", "連続ページ", "連続２ページ"};
inline constexpr const char* kZoomItems[] = {"倍率指定表示", "基準画面表示", "全体表示",
                                             "描画領域の横幅に合わせる", "全画面表示"};
inline constexpr const char* kPageFitItems[] = {"用紙に合わせる", "大きいページを縮小",
                                                "実際のサイズ"};

// The texts of the page's own boxes and of the folder browser.
inline constexpr const char* kInputErrorTitle = "入力エラー";
inline constexpr const char* kZoomRangeText = "10から500までの間の数を入力してください。";
inline constexpr const char* kStartPageText = "1以上の数を入力してください。";
inline constexpr const char* kFolderBrowserTitle = "出力フォルダのを選択";

// State := the page's defaults.
void ApplyPreviewPageDefaults();

// Reads the page's keys of `section` in the style file `path` and converts
// them into the state.
void ReadPreviewStyleKeys(const std::string& path, const std::string& section);

void LoadPreviewPage(const PrintParameterBlock& block);
void StorePreviewPage(PrintParameterBlock& block);

// Adds the lists' items and hides the spool division controls.
void CreatePreviewPage(PageControls& page);

// State to controls; always 0.
int FillPreviewPage(PageControls& page);

// Controls to state: 0, -3 for an edit that holds no number, or -4 for an
// output folder longer than the block holds; `focus` names the control.
int ReadPreviewPage(PageControls& page, int& focus);

// A notification of one of the page's controls; true when the page handled it.
bool PreviewPageCommand(PageControls& page, int id, Notification what);

extern const PageOperations kPreviewPageOperations;

}  // namespace lanvex
