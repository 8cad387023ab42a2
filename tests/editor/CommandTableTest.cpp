// Walks the command, accelerator, menu and toolbar tables once each.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/commands/CommandState.h"
#include "editor/commands/Resources.h"
#include "editor/commands/ViewCommands.h"
#include "editor/view/TevixView.h"

namespace editor {
namespace {

// Records every worker call by name.
struct RecordingView {
    int m_nWidth = 24;
    int m_nHeight = 24;
    std::vector<std::string> calls;
    void Rec(std::string s) { calls.push_back(std::move(s)); }

    void OnPrintPatterns() { Rec("OnPrintPatterns"); }
    void Undo() { Rec("Undo"); }
    bool CopyAreaToClipboard(int x, int y, int w, int h) {
        Rec("CopyAreaToClipboard(" + std::to_string(x) + "," + std::to_string(y) + "," +
            std::to_string(w) + "," + std::to_string(h) + ")");
        return true;
    }
    bool PasteAreaFromClipboard(int x, int y, int w, int h) {
        Rec("PasteAreaFromClipboard(" + std::to_string(x) + "," + std::to_string(y) + "," +
            std::to_string(w) + "," + std::to_string(h) + ")");
        return false;
    }
    void SaveUndo() { Rec("SaveUndo"); }
    void ClearMatrix() { Rec("ClearMatrix"); }
    void NextDisplayCode() { Rec("NextDisplayCode"); }
    void BeginDotTool(CommandId id) { Rec("BeginDotTool(" + std::to_string(id) + ")"); }
    void BeginAreaTool(CommandId id) { Rec("BeginAreaTool(" + std::to_string(id) + ")"); }
    void InvertAll() { Rec("InvertAll"); }
    void FlipVertical() { Rec("FlipVertical"); }
    void FlipHorizontal() { Rec("FlipHorizontal"); }
    void RotateLeft() { Rec("RotateLeft"); }
    void RotateRight() { Rec("RotateRight"); }
    void ScrollUp() { Rec("ScrollUp"); }
    void ScrollDown() { Rec("ScrollDown"); }
    void ScrollLeft() { Rec("ScrollLeft"); }
    void ScrollRight() { Rec("ScrollRight"); }
    void AndWithMarker() { Rec("AndWithMarker"); }
    void OrWithMarker() { Rec("OrWithMarker"); }
    void XorWithMarker() { Rec("XorWithMarker"); }
    void ExchangeWithMarker() { Rec("ExchangeWithMarker"); }
    void WriteToMarker() { Rec("WriteToMarker"); }
    void ReadFromMarker() { Rec("ReadFromMarker"); }
    void NextCode() { Rec("NextCode"); }
    void PrevCode() { Rec("PrevCode"); }
    void NextUnregistered() { Rec("NextUnregistered"); }
    void PrevUnregistered() { Rec("PrevUnregistered"); }
    void FirstCode() { Rec("FirstCode"); }
    void LastCode() { Rec("LastCode"); }
    void NextPage() { Rec("NextPage"); }
    void PrevPage() { Rec("PrevPage"); }
    void CodeJump() { Rec("CodeJump"); }
    void PageJump() { Rec("PageJump"); }
    void InsertNullCharacter() { Rec("InsertNullCharacter"); }
    void DeleteCharacter() { Rec("DeleteCharacter"); }
    void EraseAllCharacters() { Rec("EraseAllCharacters"); }
};

struct RecordingEffects : CommandEffects {
    std::vector<std::string> effects;
    void SetModifiedFlag() override { effects.push_back("modified"); }
    void InvalidateMatrix() override { effects.push_back("matrix"); }
    void InvalidateView() override { effects.push_back("view"); }
};

struct Expected {
    CommandId id;
    std::vector<std::string> calls;
    std::vector<std::string> effects;
};

std::string Dot(CommandId id) {
    return "BeginDotTool(" + std::to_string(id) + ")";
}
std::string Area(CommandId id) {
    return "BeginAreaTool(" + std::to_string(id) + ")";
}

const std::vector<Expected>& ExpectedRows() {
    using V = std::vector<std::string>;
    const V mm{"modified", "matrix"}, mv{"modified", "view"}, m{"matrix"}, v{"view"}, none{};
    static const std::vector<Expected> rows = {
        {ID_FILE_PRINT, {"OnPrintPatterns"}, none},
        {ID_EDIT_UNDO, {"Undo"}, v},
        {ID_EDIT_CUT, {"CopyAreaToClipboard(0,0,24,24)", "SaveUndo", "ClearMatrix"}, mm},
        {ID_EDIT_COPY, {"CopyAreaToClipboard(0,0,24,24)"}, none},
        {ID_EDIT_PASTE, {"SaveUndo", "PasteAreaFromClipboard(0,0,24,24)"}, mm},
        {ID_EDIT_CLEAR_ALL, {"SaveUndo", "ClearMatrix"}, mm},
        {ID_DISPLAY_CODE, {"NextDisplayCode"}, v},
        {ID_DOT_INSERT, {Dot(ID_DOT_INSERT)}, none},
        {ID_DOT_DELETE, {Dot(ID_DOT_DELETE)}, none},
        {ID_ROW_INSERT, {Dot(ID_ROW_INSERT)}, none},
        {ID_ROW_DELETE, {Dot(ID_ROW_DELETE)}, none},
        {ID_ROW_COPY, {Dot(ID_ROW_COPY)}, none},
        {ID_COLUMN_INSERT, {Dot(ID_COLUMN_INSERT)}, none},
        {ID_COLUMN_DELETE, {Dot(ID_COLUMN_DELETE)}, none},
        {ID_COLUMN_COPY, {Dot(ID_COLUMN_COPY)}, none},
        {ID_INVERT_ALL, {"InvertAll"}, mm},
        {ID_FLIP_VERTICAL, {"FlipVertical"}, mm},
        {ID_FLIP_HORIZONTAL, {"FlipHorizontal"}, mm},
        {ID_ROTATE_LEFT, {"RotateLeft"}, mm},
        {ID_ROTATE_RIGHT, {"RotateRight"}, mm},
        {ID_SCROLL_UP, {"ScrollUp"}, mm},
        {ID_SCROLL_DOWN, {"ScrollDown"}, mm},
        {ID_SCROLL_LEFT, {"ScrollLeft"}, mm},
        {ID_SCROLL_RIGHT, {"ScrollRight"}, mm},
        {ID_AREA_CLEAR, {Area(ID_AREA_CLEAR)}, none},
        {ID_AREA_FILL, {Area(ID_AREA_FILL)}, none},
        {ID_AREA_INVERT, {Area(ID_AREA_INVERT)}, none},
        {ID_AREA_MIRROR_TB, {Area(ID_AREA_MIRROR_TB)}, none},
        {ID_AREA_MIRROR_LR, {Area(ID_AREA_MIRROR_LR)}, none},
        {ID_AREA_COPY, {Area(ID_AREA_COPY)}, none},
        {ID_AREA_PASTE, {Area(ID_AREA_PASTE)}, none},
        {ID_AREA_HATCH, {Area(ID_AREA_HATCH)}, none},
        {ID_MARKER_AND, {"AndWithMarker"}, mm},
        {ID_MARKER_OR, {"OrWithMarker"}, mm},
        {ID_MARKER_XOR, {"XorWithMarker"}, mm},
        {ID_MARKER_EXCHANGE, {"ExchangeWithMarker"}, mv},
        {ID_MARKER_WRITE, {"WriteToMarker"}, mv},
        {ID_MARKER_READ, {"ReadFromMarker"}, m},
        {ID_CODE_NEXT, {"NextCode"}, v},
        {ID_CODE_PREV, {"PrevCode"}, v},
        {ID_CODE_NEXT_UNREGISTERED, {"NextUnregistered"}, v},
        {ID_CODE_PREV_UNREGISTERED, {"PrevUnregistered"}, v},
        {ID_CODE_FIRST, {"FirstCode"}, v},
        {ID_CODE_LAST, {"LastCode"}, v},
        {ID_PAGE_NEXT, {"NextPage"}, v},
        {ID_PAGE_PREV, {"PrevPage"}, v},
        {ID_CODE_JUMP, {"CodeJump"}, v},
        {ID_PAGE_JUMP, {"PageJump"}, v},
        {ID_CHAR_INSERT, {"InsertNullCharacter"}, mv},
        {ID_CHAR_DELETE, {"DeleteCharacter"}, mv},
        {ID_CHAR_DELETE_ALL, {"EraseAllCharacters"}, mv},
    };
    return rows;
}

TEST(ViewCommandTable, EachRowReachesItsWorkerWithItsMarkAndRepaint) {
    std::set<CommandId> seen;
    for (const auto& row : kViewCommands<RecordingView>) {
        EXPECT_TRUE(seen.insert(row.id).second) << "duplicate id " << row.id;
        EXPECT_NE(row.worker, nullptr) << "command " << row.id << " is not bound to its worker";
    }
    ASSERT_EQ(seen.size(), ExpectedRows().size());
    for (const Expected& e : ExpectedRows()) {
        RecordingView view;
        RecordingEffects fx;
        ASSERT_TRUE(DispatchViewCommand(view, e.id, fx)) << e.id;
        EXPECT_EQ(view.calls, e.calls) << e.id;
        EXPECT_EQ(fx.effects, e.effects) << e.id;
    }
}

TEST(ViewCommandTable, EveryRowIsBoundForTheEditorsView) {
    std::string unbound;
    for (const auto& row : kViewCommands<CTevixView>) {
        if (row.worker == nullptr) {
            unbound += " " + std::to_string(row.id);
        }
    }
    // A row whose worker the view lacks (a renamed operation, say) would
    // leave its command doing nothing.
    EXPECT_EQ(unbound, "") << "commands whose view operation does not exist";
}

TEST(ViewCommandTable, CommandsWithoutHandlerReachNothing) {
    for (CommandId id : {ID_MACHINE_CHANGE, ID_FILE_NEW, ID_FILE_SAVE}) {
        RecordingView view;
        RecordingEffects fx;
        EXPECT_FALSE(DispatchViewCommand(view, id, fx)) << id;
        EXPECT_TRUE(view.calls.empty());
        EXPECT_TRUE(fx.effects.empty());
    }
}

TEST(Accelerators, FortyEightKeysWithUniqueIdsAndKeys) {
    auto table = Accelerators();
    EXPECT_EQ(table.size(), 48u);
    std::set<CommandId> ids;
    std::set<std::tuple<int, int, char>> keys;
    for (const Accelerator& a : table) {
        EXPECT_TRUE(ids.insert(a.id).second) << a.id;
        EXPECT_TRUE(keys.insert({static_cast<int>(a.key), a.mods, a.character}).second) << a.id;
        // Every key reaches a handler, except the one key whose command has none.
        if (a.id != ID_MACHINE_CHANGE) {
            EXPECT_TRUE(IsViewCommand(a.id) || IsCommandEnabled(a.id, {.activeView = true}))
                << a.id;
        }
    }
}

TEST(Accelerators, KeysMatchExactlyCharactersFromAnyKey) {
    struct Case {
        KeyStroke stroke;
        CommandId id;
    };
    const Key P = LetterKey('P');
    const Case cases[] = {
        {{P, kCtrl, 0}, ID_FILE_PRINT},
        {{P, kNoModifier, 'p'}, ID_MARKER_WRITE},
        {{P, kShift, 'P'}, 0},
        {{P, kCtrl | kShift, 0}, 0},
        {{Key::F4, kShift, 0}, ID_MACHINE_CHANGE},
        {{Key::F4, kNoModifier, 0}, ID_DOT_INSERT},
        {{Key::F4, kCtrl, 0}, 0},
        {{Key::Back, kAlt, 0}, ID_EDIT_UNDO},
        {{Key::Insert, kCtrl | kShift, 0}, ID_CHAR_INSERT},
        {{Key::Up, kCtrl | kShift, 0}, ID_SCROLL_UP},
        {{Key::Up, kCtrl, 0}, 0},
        {{LetterKey('A'), kCtrl | kShift, 0}, ID_CHAR_DELETE_ALL},
        // '*' from Shift+8, from the keypad, or from a key of another layout.
        {{static_cast<Key>('8'), kShift, '*'}, ID_MARKER_AND},
        {{Key::None, kNoModifier, '*'}, ID_MARKER_AND},
        {{static_cast<Key>(0x6B), kNoModifier, '+'}, ID_MARKER_OR},
        {{static_cast<Key>(0xBB), kShift, '+'}, ID_MARKER_OR},
        {{static_cast<Key>(0xBD), kNoModifier, '-'}, ID_MARKER_XOR},
        {{Key::None, kNoModifier, '/'}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindAccelerator(c.stroke), c.id)
            << static_cast<int>(c.stroke.key) << " mods " << int(c.stroke.mods);
    }
}

TEST(Menus, BalancedAndEveryItemHasAHandlerAndPrompt) {
    for (auto menu : {MainFrameMenu(), DocumentMenu()}) {
        int depth = 0;
        for (const MenuEntry& e : menu) {
            if (e.row == MenuRow::Popup) {
                ++depth;
            } else if (e.row == MenuRow::End) {
                --depth;
                ASSERT_GE(depth, 0);
            } else if (e.row == MenuRow::Item) {
                ASSERT_GT(depth, 0);
                EXPECT_TRUE(IsCommandEnabled(
                    e.id, {.activeView = true, .undoState = 1, .clipboardHasPicture = true}))
                    << e.id;
                EXPECT_FALSE(CommandPrompt(e.id).empty()) << e.id;
            }
        }
        EXPECT_EQ(depth, 0);
    }
}

TEST(Toolbar, TwentySevenButtonsEachWithATip) {
    int buttons = 0;
    std::set<CommandId> ids;
    for (CommandId id : ToolbarButtons()) {
        if (id == 0) {
            continue;
        }
        ++buttons;
        EXPECT_TRUE(ids.insert(id).second) << id;
        EXPECT_FALSE(PromptToolTip(id).empty()) << id;
    }
    EXPECT_EQ(buttons, 27);
}

TEST(Strings, PromptsSplitAndFormat) {
    EXPECT_EQ(PromptStatusText(ID_EDIT_UNDO), "直前に行った動作を元に戻す");
    EXPECT_EQ(PromptToolTip(ID_EDIT_UNDO), "元に戻す");
    EXPECT_EQ(PromptStatusText(ID_FILE_MRU_FILE1 + 3), "指定のﾌｧｲﾙを開く");
    EXPECT_EQ(PromptToolTip(ID_FILE_MRU_FILE1 + 3), "");
    EXPECT_EQ(FormatString(LoadString(IDP_PARSE_INT_RANGE), "1", "25"),
              "1 から 25 までの整数を入力してください。");
    EXPECT_EQ(DocumentStringPart(0), "");
    EXPECT_EQ(DocumentStringPart(1), "Tevix");
    EXPECT_EQ(DocumentStringPart(5), "Tevix.Document");
    EXPECT_EQ(LoadString(IDS_APP_TITLE), "Tevix");
}

TEST(Enabling, UndoPasteAndDocumentCommandsFollowTheState) {
    const CommandState none{};
    const CommandState fresh{.activeView = true};
    const CommandState undo{.activeView = true, .undoState = 2};
    const CommandState picture{.activeView = true, .clipboardHasPicture = true};
    EXPECT_FALSE(IsCommandEnabled(ID_EDIT_UNDO, fresh));
    EXPECT_TRUE(IsCommandEnabled(ID_EDIT_UNDO, undo));
    for (CommandId id : {ID_EDIT_PASTE, ID_AREA_PASTE}) {
        EXPECT_FALSE(IsCommandEnabled(id, fresh)) << id;
        EXPECT_TRUE(IsCommandEnabled(id, picture)) << id;
    }
    // With no document window the view's keys and Ctrl+S do nothing.
    for (CommandId id : {ID_FILE_SAVE, ID_FILE_PRINT, ID_CODE_NEXT, ID_EDIT_UNDO, ID_WINDOW_NEW}) {
        EXPECT_FALSE(IsCommandEnabled(id, CommandState{.undoState = 1})) << id;
    }
    EXPECT_TRUE(IsCommandEnabled(ID_FILE_NEW, none));
    EXPECT_FALSE(IsCommandEnabled(ID_MACHINE_CHANGE, undo));
    EXPECT_FALSE(IsCommandEnabled(ID_FILE_MRU_FILE1, none));
    EXPECT_TRUE(IsCommandEnabled(ID_FILE_MRU_FILE1 + 1, {.recentFiles = 2}));
    EXPECT_FALSE(IsCommandEnabled(ID_FILE_MRU_FILE1 + 2, {.recentFiles = 2}));
}

}  // namespace
}  // namespace editor
