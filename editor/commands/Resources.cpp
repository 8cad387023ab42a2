/*
 * Keeps the interface tables as compile-time constants and answers lookups in them by linear
 * search. The command id is the one link between a command's menu row, key, toolbar button and
 * prompt, so a new command has to be entered in each table where it should appear. Tables are
 * handed out as spans and texts as views of string literals, so there is nothing to set up or
 * release; FormatString alone builds new text. A lookup that finds nothing gives 0 or an empty
 * view and reports no error.
 */
#include "editor/commands/Resources.h"

#include <algorithm>

namespace editor {
namespace {

using enum MenuRow;

// Nesting is carried by row order alone: the rows between a Popup and its End belong to that
// popup. Popup, Separator and End rows have id 0, and the text of Separator and End is null, so a
// reader must test the row kind before touching the text. An & marks the next letter as the item's
// mnemonic.
constexpr MenuEntry kMenu128[] = {
    {Popup, 0, "ﾌｧｲﾙ(&F)"},
    {Item, ID_FILE_NEW, "新規作成(&N)\tCtrl+N"},
    {Item, ID_FILE_OPEN, "開く(&O)...\tCtrl+O"},
    {Separator, 0, nullptr},
    {Grayed, ID_FILE_MRU_FILE1, "最新のﾌｧｲﾙ"},
    {Separator, 0, nullptr},
    {Item, ID_APP_EXIT, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"},
    {End, 0, nullptr},
    {Popup, 0, "表示(&V)"},
    {Item, ID_VIEW_TOOLBAR, "ﾂｰﾙ ﾊﾞｰ(&T)"},
    {Item, ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"},
    {End, 0, nullptr},
    {Popup, 0, "ﾍﾙﾌﾟ(&H)"},
    {Item, ID_HELP_INDEX, "ヘルプ表示(&H)\tF1"},
    {Item, ID_APP_ABOUT, "ﾊﾞｰｼﾞｮﾝ情報(Morvane)(&A)..."},
    {End, 0, nullptr},
};

// Here popups nest, so two End rows can follow each other: after the area commands the first
// closes the area submenu and the second the tool menu around it. With one of them missing, the
// table menu that follows would become a submenu of the tool menu. The key text after \t is a
// label that FindAccelerator never reads; changing a shortcut means changing both this text and
// the row in kAccel128.
constexpr MenuEntry kMenu129[] = {
    {Popup, 0, "ﾌｧｲﾙ(&F)"},
    {Item, ID_FILE_NEW, "新規作成(&N)\tCtrl+N"},
    {Item, ID_FILE_OPEN, "開く(&O)...\tCtrl+O"},
    {Item, ID_FILE_CLOSE, "閉じる(&C)"},
    {Item, ID_FILE_SAVE_AS, "保存(&A)..."},
    {Separator, 0, nullptr},
    {Item, ID_FILE_PRINT, "印刷(&P)...\tCtrl+P"},
    {Separator, 0, nullptr},
    {Grayed, ID_FILE_MRU_FILE1, "最新のﾌｧｲﾙ"},
    {Separator, 0, nullptr},
    {Item, ID_APP_EXIT, "終了(&X)"},
    {End, 0, nullptr},

    {Popup, 0, "編集(&E)"},
    {Item, ID_EDIT_UNDO, "元に戻す(&U)\tAlt+Back"},
    {Separator, 0, nullptr},
    {Item, ID_EDIT_CUT, "切り取り(&T)\tShift+Del"},
    {Item, ID_EDIT_COPY, "ｺﾋﾟｰ(&C)\tCtrl+Ins"},
    {Item, ID_EDIT_PASTE, "貼り付け(&P)\tShift+Ins"},
    {Item, ID_EDIT_CLEAR_ALL, "ｸﾘｱ(&D)\tCtrl+Del"},
    {End, 0, nullptr},

    {Popup, 0, "表示(&V)"},
    {Item, ID_DISPLAY_CODE, "表示ｺｰﾄﾞ切替(&C)\tShift+F3"},
    {Separator, 0, nullptr},
    {Item, ID_VIEW_TOOLBAR, "ﾂｰﾙ ﾊﾞｰ(&T)"},
    {Item, ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"},
    {End, 0, nullptr},

    {Popup, 0, "ﾂｰﾙ(&T)"},
    {Item, ID_DOT_INSERT, "ﾄﾞｯﾄ挿入(&N)\tF4"},
    {Item, ID_DOT_DELETE, "ﾄﾞｯﾄ削除(&E)\tF3"},
    {Item, ID_ROW_INSERT, "行挿入(&A)\tCtrl+A"},
    {Item, ID_ROW_DELETE, "行削除(&Y)\tCtrl+Y"},
    {Item, ID_ROW_COPY, "行ｺﾋﾟｰ(&L)\tCtrl+L"},
    {Item, ID_COLUMN_INSERT, "列挿入(&I)\tCtrl+I"},
    {Item, ID_COLUMN_DELETE, "列削除(&D)\tCtrl+D"},
    {Item, ID_COLUMN_COPY, "列ｺﾋﾟｰ(&K)\tCtrl+K"},
    {Separator, 0, nullptr},
    {Popup, 0, "反転・回転(&R)"},
    {Item, ID_INVERT_ALL, "全ﾄﾞｯﾄ反転(&R)\tCtrl+R"},
    {Item, ID_FLIP_VERTICAL, "上下反転(&Y)\tF5"},
    {Item, ID_FLIP_HORIZONTAL, "左右反転(&X)\tF6"},
    {Item, ID_ROTATE_LEFT, "左回転(&L)\tF7"},
    {Item, ID_ROTATE_RIGHT, "右回転(&H)\tF8"},
    {End, 0, nullptr},
    {Popup, 0, "ｽｸﾛｰﾙ(&S)"},
    {Item, ID_SCROLL_UP, "上(&U)\tShift+Ctrl+↑"},
    {Item, ID_SCROLL_DOWN, "下(&D)\tShift+Ctrl+↓"},
    {Item, ID_SCROLL_LEFT, "左(&L)\tShift+Ctrl+←"},
    {Item, ID_SCROLL_RIGHT, "右(&R)\tShift+Ctrl+→"},
    {End, 0, nullptr},
    {Popup, 0, "領域操作(&B)"},
    {Item, ID_AREA_CLEAR, "ｸﾘｱ(&C)"},
    {Item, ID_AREA_FILL, "塗潰し(&S)"},
    {Item, ID_AREA_INVERT, "反転(&R)"},
    {Item, ID_AREA_MIRROR_TB, "上下反転(&T)"},
    {Item, ID_AREA_MIRROR_LR, "左右反転(&L)"},
    {Item, ID_AREA_COPY, "ｺﾋﾟｰ(&O)"},
    {Item, ID_AREA_PASTE, "貼付け(&P)"},
    {End, 0, nullptr},
    {End, 0, nullptr},

    {Popup, 0, "表操作(&L)"},
    {Item, ID_MARKER_AND, "ﾏｰｶ位置と&AND\t*"},
    {Item, ID_MARKER_OR, "ﾏｰｶ位置と&OR\t+"},
    {Item, ID_MARKER_XOR, "ﾏｰｶ位置と&XOR\t-"},
    {Item, ID_MARKER_EXCHANGE, "ﾏｰｶ位置と交換(&W)\tW"},
    {Item, ID_MARKER_WRITE, "ﾏｰｶ位置に書込(&P)\tP"},
    {Item, ID_MARKER_READ, "ﾏｰｶ位置を読込(&G)\tG"},
    {Separator, 0, nullptr},
    {Popup, 0, "ｺｰﾄﾞ変更(&H)"},
    {Item, ID_CODE_NEXT, "次ｺｰﾄﾞ(&N)\tN"},
    {Item, ID_CODE_PREV, "前ｺｰﾄﾞ(&B)\tB"},
    {Item, ID_CODE_NEXT_UNREGISTERED, "次未登録(&U)\tU"},
    {Item, ID_CODE_PREV_UNREGISTERED, "前未登録(&V)\tCtrl+U"},
    {Item, ID_CODE_FIRST, "先頭ｺｰﾄﾞ(&T)\tCtrl+PgUp"},
    {Item, ID_CODE_LAST, "最終ｺｰﾄﾞ(&L)\tCtrl+PgDn"},
    {Item, ID_PAGE_NEXT, "次ﾍﾟｰｼﾞ(&D)\tPgDn"},
    {Item, ID_PAGE_PREV, "前ﾍﾟｰｼﾞ(&R)\tPgUp"},
    {Item, ID_CODE_JUMP, "ｺｰﾄﾞｼﾞｬﾝﾌﾟ(&J)\tJ"},
    {Item, ID_PAGE_JUMP, "ﾍﾟｰｼﾞｼﾞｬﾝﾌﾟ(&P)\tCtrl+J"},
    {End, 0, nullptr},
    {Item, ID_CHAR_INSERT, "外字挿入(&I)\tShift+Ctrl+Ins"},
    {Item, ID_CHAR_DELETE, "外字消去(&D)\tShift+Ctrl+Del"},
    {Item, ID_CHAR_DELETE_ALL, "全外字消去(&A)\tShift+Ctrl+A"},
    {End, 0, nullptr},

    {Popup, 0, "ｳｨﾝﾄﾞｳ(&W)"},
    {Item, ID_WINDOW_NEW, "新しいｳｨﾝﾄﾞｳを開く(&N)"},
    {Item, ID_WINDOW_CASCADE, "重ねて表示(&C)"},
    {Item, ID_WINDOW_TILE_HORZ, "並べて表示(&T)"},
    {Item, ID_WINDOW_ARRANGE, "ｱｲｺﾝの整列(&A)"},
    {End, 0, nullptr},

    {Popup, 0, "ﾍﾙﾌﾟ(&H)"},
    {Item, ID_HELP_INDEX, "ﾍﾙﾌﾟ表示(&H)\tF1"},
    {Item, ID_APP_ABOUT, "ﾊﾞｰｼﾞｮﾝ情報(Morvane) (&A)..."},
    {End, 0, nullptr},
};

// Shortens the letter rows below. The argument must be upper case because the character value
// becomes the key code unchanged: L('P') is 0x50, while L('p') would be 0x70, which is Key::F1.
constexpr Key L(char c) {
    return LetterKey(c);
}
// The modifiers are bits, so this is 2 | 1 = 3. Modifiers are compared for equality, which keeps
// Ctrl+Shift+A (3) apart from Ctrl+A (2).
constexpr std::uint8_t kCtrlShift = kCtrl | kShift;

// A row is either a key row, with character 0, or a character row, with Key::None. The characters
// *, + and - are matched as typed because the key and the Shift state that produce them differ
// between keyboard layouts and the numeric pad. No two rows share the same key and modifiers or
// the same character, so row order does not affect the result; a duplicate would be hidden by the
// earlier row.
constexpr Accelerator kAccel128[] = {
    {L('N'), kCtrl, 0, ID_FILE_NEW},
    {L('O'), kCtrl, 0, ID_FILE_OPEN},
    {L('S'), kCtrl, 0, ID_FILE_SAVE},
    {Key::F1, kNoModifier, 0, ID_HELP_INDEX},
    {L('P'), kCtrl, 0, ID_FILE_PRINT},
    {Key::Back, kAlt, 0, ID_EDIT_UNDO},
    {Key::Delete, kShift, 0, ID_EDIT_CUT},
    {Key::Insert, kCtrl, 0, ID_EDIT_COPY},
    {Key::Insert, kShift, 0, ID_EDIT_PASTE},
    {Key::Delete, kCtrl, 0, ID_EDIT_CLEAR_ALL},
    {Key::F3, kShift, 0, ID_DISPLAY_CODE},
    {Key::F4, kNoModifier, 0, ID_DOT_INSERT},
    {Key::F3, kNoModifier, 0, ID_DOT_DELETE},
    {L('A'), kCtrl, 0, ID_ROW_INSERT},
    {L('Y'), kCtrl, 0, ID_ROW_DELETE},
    {L('L'), kCtrl, 0, ID_ROW_COPY},
    {L('I'), kCtrl, 0, ID_COLUMN_INSERT},
    {L('D'), kCtrl, 0, ID_COLUMN_DELETE},
    {L('K'), kCtrl, 0, ID_COLUMN_COPY},
    {L('R'), kCtrl, 0, ID_INVERT_ALL},
    {Key::F5, kNoModifier, 0, ID_FLIP_VERTICAL},
    {Key::F6, kNoModifier, 0, ID_FLIP_HORIZONTAL},
    {Key::F7, kNoModifier, 0, ID_ROTATE_LEFT},
    {Key::F8, kNoModifier, 0, ID_ROTATE_RIGHT},
    {Key::Up, kCtrlShift, 0, ID_SCROLL_UP},
    {Key::Down, kCtrlShift, 0, ID_SCROLL_DOWN},
    {Key::Left, kCtrlShift, 0, ID_SCROLL_LEFT},
    {Key::Right, kCtrlShift, 0, ID_SCROLL_RIGHT},
    {Key::None, kNoModifier, '*', ID_MARKER_AND},
    {Key::None, kNoModifier, '+', ID_MARKER_OR},
    {Key::None, kNoModifier, '-', ID_MARKER_XOR},
    {L('W'), kNoModifier, 0, ID_MARKER_EXCHANGE},
    {L('P'), kNoModifier, 0, ID_MARKER_WRITE},
    {L('G'), kNoModifier, 0, ID_MARKER_READ},
    {L('N'), kNoModifier, 0, ID_CODE_NEXT},
    {L('B'), kNoModifier, 0, ID_CODE_PREV},
    {L('U'), kNoModifier, 0, ID_CODE_NEXT_UNREGISTERED},
    {L('U'), kCtrl, 0, ID_CODE_PREV_UNREGISTERED},
    {Key::PageUp, kCtrl, 0, ID_CODE_FIRST},
    {Key::PageDown, kCtrl, 0, ID_CODE_LAST},
    {Key::PageDown, kNoModifier, 0, ID_PAGE_NEXT},
    {Key::PageUp, kNoModifier, 0, ID_PAGE_PREV},
    {L('J'), kNoModifier, 0, ID_CODE_JUMP},
    {L('J'), kCtrl, 0, ID_PAGE_JUMP},
    {Key::Insert, kCtrlShift, 0, ID_CHAR_INSERT},
    {Key::Delete, kCtrlShift, 0, ID_CHAR_DELETE},
    {L('A'), kCtrlShift, 0, ID_CHAR_DELETE_ALL},
    {Key::F4, kShift, 0, ID_MACHINE_CHANGE},
};

// Since separators have no image, a button's image index is its position here less the zeros
// before it: ID_EDIT_CUT stands at position 4 but uses image 3. Adding, removing or moving a
// command therefore needs the same change in the image strip, while a separator can move freely.
constexpr CommandId kToolbar128[] = {
    ID_FILE_NEW,
    ID_FILE_OPEN,
    ID_FILE_SAVE_AS,
    0,  //
    ID_EDIT_CUT,
    ID_EDIT_COPY,
    ID_EDIT_PASTE,
    0,  //
    ID_AREA_FILL,
    ID_AREA_CLEAR,
    0,  //
    ID_DOT_INSERT,
    ID_DOT_DELETE,
    ID_COLUMN_INSERT,
    ID_COLUMN_DELETE,
    ID_COLUMN_COPY,  //
    ID_ROW_INSERT,
    ID_ROW_DELETE,
    ID_ROW_COPY,
    0,  //
    ID_INVERT_ALL,
    ID_FLIP_VERTICAL,
    ID_FLIP_HORIZONTAL,
    ID_ROTATE_RIGHT,  //
    ID_ROTATE_LEFT,
    0,  //
    ID_SCROLL_UP,
    ID_SCROLL_DOWN,
    ID_SCROLL_LEFT,
    ID_SCROLL_RIGHT,
    0,  //
    ID_FILE_PRINT,
    ID_APP_ABOUT,
};

// Pairs an id with a UTF-8 literal. Literals last as long as the program, which is why LoadString
// can return a view without copying.
struct StringEntry {
    int id;
    const char* text;
};

// The document string is positional: its empty pieces still need their newline, or the later
// pieces would move to a lower index in DocumentStringPart. The %1 and %2 marks are filled in by
// FormatString, so a translation may reorder them but must keep them.
constexpr StringEntry kStrings[] = {
    {IDS_MAIN_TITLE, "Zeblor 外字エディタ"},
    {IDS_DOCUMENT_STRING, "\nTevix\nTevix\n\n\nTevix.Document\nTevix Document"},
    {IDS_APP_TITLE, "Tevix"},
    {IDS_IDLE_MESSAGE, "ﾍﾙﾌﾟを表示するには [F1] を押してください。"},
    {ID_INDICATOR_KANA, "ｶﾅ"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {IDS_OPEN_FILE, "開く"},
    {IDS_SAVE_FILE, "名前を付けて保存"},
    {IDS_ALL_FILTER, "すべてのファイル (*.*)"},
    {IDP_ASK_TO_SAVE, "%1 への変更を保存しますか?"},
    {IDP_HELP_FAILED, "ヘルプの起動に失敗しました。"},
    {IDP_PARSE_INT_RANGE, "%1 から %2 までの整数を入力してください。"},
    {IDP_PARSE_STRING_SIZE, "%1 文字以内で入力してください。"},
    {IDP_PARSE_UINT, "正の整数を入力してください。"},
};

// One text for all ids from first to last, both ends included. A single command has the same id in
// both fields; the recent-file commands use the range to share one row.
struct PromptEntry {
    CommandId first;
    CommandId last;
    const char* text;
};

// The recent-file row has no newline, so its commands have a status text but an empty tool tip.
// Ranges should not overlap, since CommandPrompt stops at the first row that contains the id.
constexpr PromptEntry kPrompts[] = {
    {ID_FILE_NEW, ID_FILE_NEW, "新規にﾌｧｲﾙを作成\n新規ﾌｧｲﾙ"},
    {ID_FILE_OPEN, ID_FILE_OPEN, "既存のﾌｧｲﾙを開く\n開く"},
    {ID_FILE_CLOSE, ID_FILE_CLOSE, "作業中のﾌｧｲﾙを閉じる\n閉じる"},
    {ID_FILE_SAVE, ID_FILE_SAVE, "作業中のﾌｧｲﾙを保存\n保存"},
    {ID_FILE_SAVE_AS, ID_FILE_SAVE_AS, "作業中のﾌｧｲﾙに名前を付けて保存\n名前をつけて保存"},
    {ID_FILE_PRINT_SETUP, ID_FILE_PRINT_SETUP, "ﾌﾟﾘﾝﾀ/印刷設定の変更\nﾌﾟﾘﾝﾀの設定"},
    {ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, "指定のﾌｧｲﾙを開く"},
    {ID_WINDOW_NEW, ID_WINDOW_NEW, "作業中のｳｨﾝﾄﾞｳを複写して表示\n新規ｳｨﾝﾄﾞｳ"},
    {ID_WINDOW_ARRANGE, ID_WINDOW_ARRANGE, "ｳｨﾝﾄﾞｳの下部にｱｲｺﾝを整列\nｱｲｺﾝの整列"},
    {ID_WINDOW_CASCADE, ID_WINDOW_CASCADE, "ｳｨﾝﾄﾞｳを重ねて表示\n重ねて表示"},
    {ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_HORZ, "ｳｨﾝﾄﾞｳを上下に並べて表示\n上下に並べて表示"},
    {ID_APP_ABOUT, ID_APP_ABOUT, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
    {ID_APP_EXIT, ID_APP_EXIT, "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了"},
    {ID_HELP_INDEX, ID_HELP_INDEX, "現在のﾀｽｸまたはｺﾏﾝﾄﾞのﾍﾙﾌﾟを表示\nﾍﾙﾌﾟ"},
    {ID_VIEW_TOOLBAR, ID_VIEW_TOOLBAR, "ﾂｰﾙ ﾊﾞｰの表示/非表示\nﾂｰﾙ ﾊﾞｰの表示/非表示"},
    {ID_VIEW_STATUS_BAR, ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰの表示/非表示"},

    {ID_AREA_CLEAR, ID_AREA_CLEAR, "ﾏﾄﾘｸｽの範囲を指定し、範囲内のﾃﾞｰﾀを消去\n領域ｸﾘｱ"},
    {ID_AREA_FILL, ID_AREA_FILL, "ﾏﾄﾘｸｽの範囲を指定し、範囲内を塗潰\n領域塗潰し"},
    {ID_AREA_INVERT, ID_AREA_INVERT, "ﾏﾄﾘｸｽの範囲を指定し、範囲内のﾃﾞｰﾀを反転\n領域反転"},
    {ID_AREA_HATCH, ID_AREA_HATCH, "ﾏﾄﾘｸｽの範囲を指定し、範囲内をﾊｯﾁﾌﾞﾗｼで塗潰\n領域ハッチ"},
    {ID_AREA_MIRROR_LR, ID_AREA_MIRROR_LR,
     "ﾏﾄﾘｸｽの範囲を指定し、範囲内のﾃﾞｰﾀを左右反転\n領域左右反転"},
    {ID_AREA_MIRROR_TB, ID_AREA_MIRROR_TB,
     "ﾏﾄﾘｸｽの範囲を指定し、範囲内のﾃﾞｰﾀを上下反転\n領域上下反転"},
    {ID_AREA_COPY, ID_AREA_COPY,
     "ﾏﾄﾘｸｽの範囲を指定し、範囲内のﾃﾞｰﾀをｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\n領域ｺﾋﾟ-"},
    {ID_AREA_PASTE, ID_AREA_PASTE,
     "ﾏﾄﾘｸｽの範囲を指定し、範囲内にｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け\n領域貼り付け"},
    {ID_FLIP_VERTICAL, ID_FLIP_VERTICAL, "ﾏﾄﾘｸｽﾃﾞｰﾀを上下反転\n上下反転"},
    {ID_FLIP_HORIZONTAL, ID_FLIP_HORIZONTAL, "ﾏﾄﾘｸｽﾃﾞｰﾀを左右反転\n左右反転"},
    {ID_ROTATE_LEFT, ID_ROTATE_LEFT, "ﾏﾄﾘｸｽﾃﾞｰﾀを９０度左に回転\n９０度左回転"},
    {ID_ROTATE_RIGHT, ID_ROTATE_RIGHT, "ﾏﾄﾘｸｽﾃﾞｰﾀを９０度右に回転\n９０度右回転"},
    {ID_MARKER_AND, ID_MARKER_AND, "ﾏﾄﾘｸｽﾃﾞｰﾀをﾏｰｶ位置ﾃﾞｰﾀとAND\nﾏｰｶ位置AND"},
    {ID_MARKER_OR, ID_MARKER_OR, "ﾏﾄﾘｸｽﾃﾞｰﾀをﾏｰｶ位置ﾃﾞｰﾀとOR\nﾏｰｶ位置OR"},
    {ID_MARKER_XOR, ID_MARKER_XOR, "ﾏﾄﾘｸｽﾃﾞｰﾀをﾏｰｶ位置ﾃﾞｰﾀとXOR\nﾏｰｶ位置XOR"},
    {ID_MARKER_EXCHANGE, ID_MARKER_EXCHANGE, "ﾏﾄﾘｸｽﾃﾞｰﾀとﾏｰｶ位置ﾃﾞｰﾀと交換\n交換"},
    {ID_MARKER_WRITE, ID_MARKER_WRITE, "ﾏﾄﾘｸｽﾃﾞｰﾀをﾏｰｶ位置ﾃﾞｰﾀに書き込む\n書き込み"},
    {ID_MARKER_READ, ID_MARKER_READ, "ﾏﾄﾘｸｽﾃﾞｰﾀをﾏｰｶ位置ﾃﾞｰﾀから読み込む\n読み込み"},
    {ID_DOT_INSERT, ID_DOT_INSERT, "ﾏﾄﾘｸｽの位置を指定し、１ﾄﾞｯﾄ挿入\nﾄﾞｯﾄ挿入"},
    {ID_DOT_DELETE, ID_DOT_DELETE, "ﾏﾄﾘｸｽの位置を指定し、１ﾄﾞｯﾄ削除\nﾄﾞｯﾄ削除"},
    {ID_ROW_INSERT, ID_ROW_INSERT, "ﾏﾄﾘｸｽの位置を指定し、１行挿入\n行挿入"},
    {ID_ROW_DELETE, ID_ROW_DELETE, "ﾏﾄﾘｸｽの位置を指定し、１行削除\n行削除"},
    {ID_ROW_COPY, ID_ROW_COPY, "ﾏﾄﾘｸｽの位置を指定し、１行ｺﾋﾟｰ\n行ｺﾋﾟｰ"},
    {ID_COLUMN_INSERT, ID_COLUMN_INSERT, "ﾏﾄﾘｸｽの位置を指定し、１列挿入\n列挿入"},
    {ID_COLUMN_DELETE, ID_COLUMN_DELETE, "ﾏﾄﾘｸｽの位置を指定し、１列削除\n列削除"},
    {ID_COLUMN_COPY, ID_COLUMN_COPY, "ﾏﾄﾘｸｽの位置を指定し、１列ｺﾋﾟｰ\n列ｺﾋﾟｰ"},
    {ID_SCROLL_UP, ID_SCROLL_UP, "ﾏﾄﾘｸｽﾃﾞｰﾀを上にｽｸﾛｰﾙ\n上ｽｸﾛｰﾙ"},
    {ID_SCROLL_DOWN, ID_SCROLL_DOWN, "ﾏﾄﾘｸｽﾃﾞｰﾀを下にｽｸﾛｰﾙ\n下ｽｸﾛｰﾙ"},
    {ID_SCROLL_LEFT, ID_SCROLL_LEFT, "ﾏﾄﾘｸｽﾃﾞｰﾀを左にｽｸﾛｰﾙ\n左ｽｸﾛｰﾙ"},
    {ID_SCROLL_RIGHT, ID_SCROLL_RIGHT, "ﾏﾄﾘｸｽﾃﾞｰﾀを右にｽｸﾛｰﾙ\n右ｽｸﾛｰﾙ"},
    {ID_CODE_NEXT, ID_CODE_NEXT, "ﾏｰｶを次のｺｰﾄﾞに移動\n次ｺｰﾄﾞ"},
    {ID_CODE_PREV, ID_CODE_PREV, "ﾏｰｶを前のｺｰﾄﾞに移動\n前ｺｰﾄﾞ"},
    {ID_CODE_NEXT_UNREGISTERED, ID_CODE_NEXT_UNREGISTERED, "ﾏｰｶを直後の未登録外字に移動\n次未登録"},
    {ID_CODE_PREV_UNREGISTERED, ID_CODE_PREV_UNREGISTERED, "ﾏｰｶを直前の未登録外字に移動\n前未登録"},
    {ID_CODE_FIRST, ID_CODE_FIRST, "ﾏｰｶを先頭ｺｰﾄﾞに移動\n先頭ｺｰﾄﾞ"},
    {ID_CODE_LAST, ID_CODE_LAST, "ﾏｰｶを最終ｺｰﾄﾞに移動\n最終ｺｰﾄﾞ"},
    {ID_PAGE_NEXT, ID_PAGE_NEXT, "ﾏｰｶを次ページに移動\n次ページ"},
    {ID_PAGE_PREV, ID_PAGE_PREV, "ﾏｰｶを前ページに移動\n前ページ"},
    {ID_CODE_JUMP, ID_CODE_JUMP, "ｺｰﾄﾞを指定してﾏｰｶを移動\nｺｰﾄﾞｼﾞｬﾝﾌﾟ"},
    {ID_PAGE_JUMP, ID_PAGE_JUMP, "ﾍﾟｰｼﾞを指定してﾏｰｶを移動\nﾍﾟｰｼﾞｼﾞｬﾝﾌﾟ"},
    {ID_CHAR_INSERT, ID_CHAR_INSERT, "ﾏｰｶ位置にヌル外字を挿入\n外字挿入"},
    {ID_CHAR_DELETE, ID_CHAR_DELETE, "ﾏｰｶ位置の外字を消去\n外字消去"},
    {ID_CHAR_DELETE_ALL, ID_CHAR_DELETE_ALL, "すべての外字を消去\n全外字消去"},
    {ID_DISPLAY_CODE, ID_DISPLAY_CODE, "表示コードの切り替え\n表示ｺｰﾄﾞ切替"},
    {ID_INVERT_ALL, ID_INVERT_ALL, "ﾏﾄﾘｸｽﾃﾞｰﾀ全体を反転\n全ドット反転"},
    {ID_MACHINE_CHANGE, ID_MACHINE_CHANGE, "外字コード対象マシンの変更\nマシン変更"},
    {ID_FILE_PRINT, ID_FILE_PRINT, "作業中のﾌｧｲﾙを印刷\n印刷"},
    {ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_PREVIEW, "ﾌﾙｽｸﾘｰﾝで表示\n印刷ﾌﾟﾚﾋﾞｭｰ"},
    {ID_EDIT_CLEAR_ALL, ID_EDIT_CLEAR_ALL, "ﾏﾄﾘｸｽﾃﾞｰﾀ全体をｸﾘｱ\nﾏﾄﾘｸｽｸﾘｱ"},
    {ID_EDIT_COPY, ID_EDIT_COPY, "ﾏﾄﾘｸｽﾃﾞｰﾀ全体をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\nｺﾋﾟ-"},
    {ID_EDIT_CUT, ID_EDIT_CUT, "ﾏﾄﾘｸｽﾃﾞｰﾀ全体を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\n切り取り"},
    {ID_EDIT_PASTE, ID_EDIT_PASTE, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容をﾏﾄﾘｸｽに貼り付け\n貼り付け"},
    {ID_EDIT_UNDO, ID_EDIT_UNDO, "直前に行った動作を元に戻す\n元に戻す"},
};

}  // namespace

// The span takes its length from the array, so rows can be added without updating a count. It
// refers to static data and stays valid for the whole run.
std::span<const MenuEntry> MainFrameMenu() {
    return kMenu128;
}
std::span<const MenuEntry> DocumentMenu() {
    return kMenu129;
}
std::span<const Accelerator> Accelerators() {
    return kAccel128;
}
std::span<const CommandId> ToolbarButtons() {
    return kToolbar128;
}

// Shift plus a key that types * matches no key row, then finds ID_MARKER_AND by its character.
// Plain P gives ID_MARKER_WRITE and Ctrl+P gives ID_FILE_PRINT, both from key rows.
CommandId FindAccelerator(const KeyStroke& stroke) {
    if (stroke.key != Key::None) {
        for (const Accelerator& a : kAccel128) {
            // The character test skips character rows, whose key and modifier fields are only
            // fillers.
            if (a.character == 0 && a.key == stroke.key && a.mods == stroke.mods) {
                return a.id;
            }
        }
    }
    // The modifiers are left out on purpose: Shift may have been needed to type the character. A
    // stroke with character 0 typed nothing usable and ends with no command.
    if (stroke.character != 0) {
        for (const Accelerator& a : kAccel128) {
            if (a.character != 0 && a.character == stroke.character) {
                return a.id;
            }
        }
    }
    return 0;
}

std::string_view LoadString(int id) {
    auto it = std::find_if(std::begin(kStrings), std::end(kStrings),
                           [id](const StringEntry& e) { return e.id == id; });
    // The view for a missing id has a null data pointer, so use its size or emptiness and do not
    // pass data() on as a C string.
    return it == std::end(kStrings) ? std::string_view() : std::string_view(it->text);
}

// Returns both halves still joined by the newline; the two functions below cut them apart.
std::string_view CommandPrompt(CommandId id) {
    for (const PromptEntry& p : kPrompts) {
        if (id >= p.first && id <= p.last) {
            return p.text;
        }
    }
    return {};
}

std::string_view PromptStatusText(CommandId id) {
    std::string_view p = CommandPrompt(id);
    // Without a newline find gives npos, and substr then returns the whole text, which is right
    // for a prompt that has only a status half. An empty prompt stays empty.
    return p.substr(0, p.find('\n'));
}

std::string_view PromptToolTip(CommandId id) {
    std::string_view p = CommandPrompt(id);
    std::size_t nl = p.find('\n');
    // The npos case must be handled first: npos + 1 wraps to 0, so the substr would return the
    // whole status text as the tool tip.
    return nl == std::string_view::npos ? std::string_view() : p.substr(nl + 1);
}

// Works in one pass over the format, so inserted text is not scanned again: a file name containing
// %2 comes out as it is. With arguments 1 and 24, "%1-%2" becomes "1-24". An omitted arg2 is empty
// and makes %2 vanish.
std::string FormatString(std::string_view format, std::string_view arg1, std::string_view arg2) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // The length test comes before the look at the next byte, so a % at the very end is copied
        // literally, as is one before any other character. Only one digit is read: %10 gives arg1
        // followed by 0.
        if (format[i] == '%' && i + 1 < format.size() &&
            (format[i + 1] == '1' || format[i + 1] == '2')) {
            out += format[i + 1] == '1' ? arg1 : arg2;
            // Steps over the digit, which would otherwise be copied after the argument.
            ++i;
        } else {
            // Copying byte by byte keeps UTF-8 intact, because no byte of a multibyte character
            // equals %.
            out += format[i];
        }
    }
    return out;
}

// Drops one piece and its newline per step, then returns what stands before the next newline. The
// string starts with a newline, so index 0 is empty; index 5 drops five pieces and yields the file
// type id.
std::string_view DocumentStringPart(int index) {
    std::string_view s = LoadString(IDS_DOCUMENT_STRING);
    for (int i = 0; i < index; ++i) {
        std::size_t nl = s.find('\n');
        if (nl == std::string_view::npos) {
            // Index 7 or more runs out of newlines and ends here. The result looks the same as a
            // piece that is present but empty.
            return {};
        }
        s.remove_prefix(nl + 1);
    }
    // The last piece has no newline after it, so npos makes substr take the rest.
    return s.substr(0, s.find('\n'));
}

}  // namespace editor
