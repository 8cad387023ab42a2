#include "plugin/pages/DosPage.h"

#include <cstdio>

#include "platform/CodePage.h"
#include "plugin/pages/BlockText.h"
#include "plugin/pages/BrowseForFile.h"
#include "plugin/pages/FieldOperations.h"
#include "plugin/pages/HelpTables.h"

namespace lanvex {
namespace {

// The block's codes of the first three kinds.
constexpr uint16_t kCodeNone = 0;
constexpr uint16_t kCodeMultiple = 0xFFFF;
constexpr uint16_t kCodeLast = 1;

// The longest code text the edit gives: four digits and one more, which
// the read ignores.
constexpr std::size_t kCodeFieldMax = 5;

constexpr int16_t kMaxPitch = 4;
constexpr int16_t kMaxFormHeight = 40;

constexpr FileFilter kTevixFileFilters[] = {
    {"外字ﾌｧｲﾙ(*.dat)", "*.dat"},
    {"*.*", "*.*"},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// True when the first four characters of `text` are hexadecimal digits.
bool StartsWithFourHexDigits(const std::string& text) {
    if (text.size() < 4) {
        return false;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (HexDigit(text[i]) < 0) {
            return false;
        }
    }
    return true;
}

// The kind a style's code text stands for.
int16_t KindOfCodeText(const std::string& text) {
    if (text.empty()) {
        return kDefCodeNone;
    }
    if (text == "@") {
        return kDefCodeMultiple;
    }
    if (text == "?") {
        return kDefCodeLast;
    }
    return kDefCodeGiven;
}

}  // namespace

DosPageState& DosPage() {
    static DosPageState state;
    return state;
}

void ApplyDosPageDefaults() {
    DosPageState& s = DosPage();
    s.EscCommand = 1;
    s.BackPrint = 1;
    s.Message = 1;
    s.CharType = 0;
    s.CharPitchNum = 4;
    s.FormHeightNum = 20;
    s.EscapeChar.clear();
    s.FsChar.clear();
    s.TevixFile.clear();
    s.DefCodeKind = kDefCodeNone;
    s.DefCodeText.clear();
}

void ReadDosStyleKeys(const std::string& path, const std::string& section) {
    enum Row {
        kEscCommand,
        kBackPrint,
        kMessage,
        kCharType,
        kCharPitch,
        kFormHeight,
        kEscapeChar,
        kFsChar,
        kTevixFile,
        kTevixCode,
        kRows
    };
    static_assert(std::size(DosStyleKeys) == kRows);
    const std::vector<std::string> v = ReadStyleKeys(path, section, DosStyleKeys);
    DosPageState& s = DosPage();
    s.EscCommand = StyleYes(v[kEscCommand]);
    s.BackPrint = StyleYes(v[kBackPrint]);
    s.Message = StyleYes(v[kMessage]);
    // The key holds up to 10 bytes and the page 7. A text that long is no
    // four-digit code however it is cut, and a cut never makes "@" or "?",
    // so the code the store makes of it (none: the block keeps its own) is
    // the same as for the whole text.
    s.DefCodeText = platform::Cp932Cut(v[kTevixCode], kDefCodeTextMax);
    s.CharType = StyleFirstUpper(v[kCharType]) == 'H' ? 1 : 0;
    s.CharPitchNum = LeadingNumber(v[kCharPitch]);
    s.FormHeightNum = LeadingNumber(v[kFormHeight]);
    s.EscapeChar = v[kEscapeChar];
    s.FsChar = v[kFsChar];
    s.TevixFile = v[kTevixFile];
    s.DefCodeKind = KindOfCodeText(v[kTevixCode]);
}

void LoadDosPage(const PrintParameterBlock& block) {
    DosPageState& s = DosPage();
    s.EscCommand = block.Get(ppb::EscCommand);
    s.BackPrint = block.Get(ppb::BackPrint);
    s.Message = block.Get(ppb::Message);
    s.CharType = block.Get(ppb::CharType);
    s.CharPitchNum = block.Get(ppb::CharPitchNum);
    s.FormHeightNum = block.Get(ppb::FormHeightNum);
    s.EscapeChar = CharFromByte(block.Get(ppb::EscapeChar));
    s.FsChar = CharFromByte(block.Get(ppb::FsChar));
    s.TevixFile = block.Text(ppb::TevixFile);
    const uint16_t code = block.Get(ppb::TevixCode);
    switch (code) {
        case kCodeNone:
            s.DefCodeKind = kDefCodeNone;
            break;
        case kCodeMultiple:
            s.DefCodeKind = kDefCodeMultiple;
            break;
        case kCodeLast:
            s.DefCodeKind = kDefCodeLast;
            break;
        default: {
            // The text of the other kinds stays as it was, so a click on
            // "given" can bring back the code last seen.
            char text[8];
            std::snprintf(text, sizeof text, "%02x%02x", code >> 8, code & 0xFF);
            s.DefCodeKind = kDefCodeGiven;
            s.DefCodeText = text;
            break;
        }
    }
}

void StoreDosPage(PrintParameterBlock& block) {
    const DosPageState& s = DosPage();
    block.Set(ppb::EscCommand, s.EscCommand);
    block.Set(ppb::BackPrint, s.BackPrint);
    block.Set(ppb::Message, s.Message);
    block.Set(ppb::CharType, s.CharType);
    block.Set(ppb::CharPitchNum, s.CharPitchNum);
    block.Set(ppb::FormHeightNum, s.FormHeightNum);
    block.Set(ppb::EscapeChar, ByteFromChar(s.EscapeChar));
    block.Set(ppb::FsChar, ByteFromChar(s.FsChar));
    // A path too long for the field is not cut: a cut path names another
    // file. The block keeps the path it had.
    PutBlockText(block, ppb::TevixFile, s.TevixFile);
    switch (s.DefCodeKind) {
        case kDefCodeNone:
            block.Set(ppb::TevixCode, kCodeNone);
            break;
        case kDefCodeMultiple:
            block.Set(ppb::TevixCode, kCodeMultiple);
            break;
        case kDefCodeLast:
            block.Set(ppb::TevixCode, kCodeLast);
            break;
        case kDefCodeGiven:
            // Only exactly four digits name a code; anything else (a style's
            // "F04", "@@") would make one nobody gave, so the block keeps its
            // own.
            if (s.DefCodeText.size() == 4 && StartsWithFourHexDigits(s.DefCodeText)) {
                const std::string& t = s.DefCodeText;
                const int high = HexDigit(t[0]) * 16 + HexDigit(t[1]);
                const int low = HexDigit(t[2]) * 16 + HexDigit(t[3]);
                block.Set(ppb::TevixCode, static_cast<uint16_t>(high * 256 + low));
            }
            break;
        default:
            break;
    }
}

void CreateDosPage(PageControls& page) {
    page.SetRange(kDosSpinPitch, 0, kMaxPitch);
    page.SetRange(kDosSpinForm, 0, kMaxFormHeight);
}

int FillDosPage(PageControls& page) {
    const DosPageState& s = DosPage();
    page.SetChecked(kDosEscCommand, s.EscCommand != 0);
    page.SetChecked(kDosBackPrint, s.BackPrint != 0);
    page.SetChecked(kDosMessage, s.Message != 0);
    // Reduced (2) has no button here: neither is marked.
    CheckRadioButton(page, kDosPica, kDosHalfWidth, kDosPica + s.CharType);
    WriteNumberField(page, kDosPitch, s.CharPitchNum);
    WriteNumberField(page, kDosFormHeight, s.FormHeightNum);
    WriteTextField(page, kDosEscapeChar, s.EscapeChar);
    WriteTextField(page, kDosFsChar, s.FsChar);
    WriteTextField(page, kDosTevixFile, s.TevixFile);
    CheckRadioButton(page, kDosCodeNone, kDosCodeGiven, kDosCodeNone + s.DefCodeKind);
    const bool given = s.DefCodeKind == kDefCodeGiven;
    WriteTextField(page, kDosCodeText, given ? s.DefCodeText : std::string());
    page.Enable(kDosCodeText, given);
    return kPageOk;
}

int ReadDosPage(PageControls& page, int& focus) {
    DosPageState& s = DosPage();
    s.EscCommand = page.Checked(kDosEscCommand);
    s.BackPrint = page.Checked(kDosBackPrint);
    s.Message = page.Checked(kDosMessage);
    if (page.Checked(kDosPica)) {
        s.CharType = 0;
    } else if (page.Checked(kDosHalfWidth)) {
        s.CharType = 1;
    }
    focus = kDosPitch;
    if (!ReadNumberField(page, kDosPitch, s.CharPitchNum)) {
        return kPageNotNumber;
    }
    if (s.CharPitchNum > kMaxPitch || (s.CharType == 0 && s.CharPitchNum != 4)) {
        return kPageOutOfRange;
    }
    focus = kDosFormHeight;
    if (!ReadNumberField(page, kDosFormHeight, s.FormHeightNum)) {
        return kPageNotNumber;
    }
    if (s.FormHeightNum > kMaxFormHeight) {
        return kPageOutOfRange;
    }
    if (const int id =
            FirstTextNotHeld(page, {kDosEscapeChar, kDosFsChar, kDosTevixFile, kDosCodeText});
        id >= 0) {
        focus = id;
        return kPageNotNumber;
    }
    s.EscapeChar = ReadCharField(page, kDosEscapeChar);
    s.FsChar = ReadCharField(page, kDosFsChar);
    // A typed path the block cannot hold whole is refused, not cut.
    std::string path = page.Text(kDosTevixFile);
    if (path.size() > kTevixFileMax) {
        focus = kDosTevixFile;
        return kPageOutOfRange;
    }
    s.TevixFile = std::move(path);
    s.DefCodeText = ReadTextField(page, kDosCodeText, kCodeFieldMax);
    focus = kDosCodeText;
    if (s.DefCodeKind == kDefCodeGiven) {
        if (!StartsWithFourHexDigits(s.DefCodeText)) {
            return kPageOutOfRange;
        }
        // What follows the four digits is not part of the code.
        s.DefCodeText.resize(4);
    }
    return kPageOk;
}

bool DosPageCommand(PageControls& page, int id, Notification) {
    DosPageState& s = DosPage();
    switch (id) {
        case kDosPica:
        case kDosHalfWidth:
            s.CharType = static_cast<int16_t>(id - kDosPica);
            CheckRadioButton(page, kDosPica, kDosHalfWidth, id);
            if (id == kDosPica) {
                s.CharPitchNum = 4;
                WriteNumberField(page, kDosPitch, s.CharPitchNum);
            }
            return true;
        case kDosBrowse: {
            std::string path = ReadTextField(page, kDosTevixFile, kTevixFileMax);
            // A chosen path the block cannot hold whole is not taken.
            if (BrowseForFile(path, "*.dat", kTevixFileFilters, false) == 1 &&
                path.size() <= kTevixFileMax) {
                s.TevixFile = path;
                WriteTextField(page, kDosTevixFile, path);
            }
            return true;
        }
        case kDosCodeNone:
        case kDosCodeMultiple:
        case kDosCodeLast:
        case kDosCodeGiven: {
            s.DefCodeKind = static_cast<int16_t>(id - kDosCodeNone);
            CheckRadioButton(page, kDosCodeNone, kDosCodeGiven, id);
            const bool given = s.DefCodeKind == kDefCodeGiven;
            WriteTextField(page, kDosCodeText,
                           given && s.DefCodeText.size() == 4 ? s.DefCodeText : std::string());
            page.Enable(kDosCodeText, given);
            // Reported as not handled, as the page always has: nothing else
            // acts on these buttons.
            return false;
        }
        default:
            // The check boxes and the edits are read at the commit. Cancel
            // is the dialog's: the page keeps nothing of its own to release.
            return false;
    }
}

namespace {

constexpr ControlTemplate kDosPageControls[] = {
    {-1, ControlKind::GroupFrame, "", 4, 2, 336, 228},
    {500, ControlKind::CheckBox, "共通コマンド実行(&C)", 18, 18, 88, 10},
    {525, ControlKind::CheckBox, "バックグランド印刷(&B)", 112, 18, 94, 9},
    {501, ControlKind::CheckBox, "メッセージ表示(&!)", 214, 18, 82, 9},
    {-1, ControlKind::GroupFrame, "文字種類", 18, 36, 109, 24},
    {600, ControlKind::RadioButton, "パイカ(&P)", 24, 46, 48, 8, kGroupStart},
    {601, ControlKind::RadioButton, "半角(&A) ", 76, 46, 45, 8},
    {-1, ControlKind::GroupFrame, "サイズ", 18, 66, 94, 45},
    {-1, ControlKind::Label, "文字間隔(&S)", 24, 78, 44, 8},
    {602, ControlKind::Edit, "", 72, 75, 20, 12, kDigitsOnly},
    // The up-down controls sit over the right end of their edit, which
    // gives way to them.
    {529, ControlKind::UpDown, "", 82, 75, 10, 12, kStyleNone, 602, 0, 4},
    {-1, ControlKind::Label, "改行幅(&L)", 24, 93, 40, 8},
    {603, ControlKind::Edit, "", 72, 93, 24, 12, kDigitsOnly},
    {530, ControlKind::UpDown, "", 86, 93, 10, 12, kStyleNone, 603, 0, 40},
    {-1, ControlKind::GroupFrame, "拡張コード", 129, 66, 100, 46},
    {-1, ControlKind::Label, "拡張ＥＳＣコード(&E)", 135, 78, 77, 8},
    {523, ControlKind::Edit, "", 215, 76, 10, 12},
    {-1, ControlKind::Label, "拡張ＦＳコード(&F)", 135, 95, 77, 8},
    {524, ControlKind::Edit, "", 215, 93, 10, 12},
    {-1, ControlKind::GroupFrame, "対象外字ファイル(&G)", 15, 120, 291, 39},
    {604, ControlKind::Edit, "", 21, 135, 222, 14, kAutoHScroll},
    {606, ControlKind::PushButton, "参照(&R)", 249, 132, 50, 18},
    {-1, ControlKind::GroupFrame, "外字定義コード", 15, 165, 291, 33},
    {607, ControlKind::RadioButton, "なし(&Z)", 51, 180, 42, 10, kGroupStart},
    {608, ControlKind::RadioButton, "複数(&M)", 101, 180, 42, 10},
    {609, ControlKind::RadioButton, "最終(&L)", 151, 180, 42, 10},
    {610, ControlKind::RadioButton, "指定(&I)", 202, 180, 40, 10},
    {611, ControlKind::Edit, "", 247, 177, 21, 14},
};

void LoadDosPageOperation(std::string&, PrintParameterBlock& block) {
    LoadDosPage(block);
}

int FillDosPageOperation(PageControls& page, const std::string&) {
    return FillDosPage(page);
}

int ReadDosPageOperation(PageControls& page, const std::string&, int& focus) {
    return ReadDosPage(page, focus);
}

}  // namespace

constexpr PageTemplate kDosPageTemplate{kPageWidth, kPageHeight, kDosPageControls};

constexpr PageOperations kDosPageOperations{
    kDosPage,          "DOS互換版(KVDRV32)",  "QXKVDRV",
    kDosPageTemplate,  kDosPageHelp,          &ApplyDosPageDefaults,
    &ReadDosStyleKeys, &LoadDosPageOperation, &StoreDosPage,
    &CreateDosPage,    &FillDosPageOperation, &ReadDosPageOperation,
    &DosPageCommand,
};

}  // namespace lanvex
