#include "editor/commands/CommandState.h"

#include "editor/commands/ViewCommands.h"

namespace editor {
namespace {

// A stand-in with every worker of the view, used only to ask the table which
// ids the view handles.
struct AnyView {
    int m_nWidth = 0;
    int m_nHeight = 0;
    void OnPrintPatterns() {}
    void Undo() {}
    bool CopyAreaToClipboard(int, int, int, int) { return true; }
    bool PasteAreaFromClipboard(int, int, int, int) { return false; }
    void SaveUndo() {}
    void ClearMatrix() {}
    void NextDisplayCode() {}
    void BeginDotTool(CommandId) {}
    void BeginAreaTool(CommandId) {}
    void InvertAll() {}
    void FlipVertical() {}
    void FlipHorizontal() {}
    void RotateLeft() {}
    void RotateRight() {}
    void ScrollUp() {}
    void ScrollDown() {}
    void ScrollLeft() {}
    void ScrollRight() {}
    void AndWithMarker() {}
    void OrWithMarker() {}
    void XorWithMarker() {}
    void ExchangeWithMarker() {}
    void WriteToMarker() {}
    void ReadFromMarker() {}
    void NextCode() {}
    void PrevCode() {}
    void NextUnregistered() {}
    void PrevUnregistered() {}
    void FirstCode() {}
    void LastCode() {}
    void NextPage() {}
    void PrevPage() {}
    void CodeJump() {}
    void PageJump() {}
    void InsertNullCharacter() {}
    void DeleteCharacter() {}
    void EraseAllCharacters() {}
};

}  // namespace

bool IsViewCommand(CommandId id) {
    return FindViewCommand<AnyView>(id) != nullptr;
}

bool IsCommandEnabled(CommandId id, const CommandState& state) {
    if (IsViewCommand(id)) {
        if (!state.activeView) {
            return false;
        }
        switch (id) {
            case ID_EDIT_UNDO:
                return state.undoState != 0;
            case ID_EDIT_PASTE:
            case ID_AREA_PASTE:
                return state.clipboardHasPicture;
            default:
                return true;
        }
    }
    switch (id) {
        case ID_FILE_NEW:
        case ID_FILE_OPEN:
        case ID_APP_ABOUT:
        case ID_APP_EXIT:
        case ID_HELP_INDEX:
        case ID_VIEW_TOOLBAR:
        case ID_VIEW_STATUS_BAR:
            return true;
        // The document's commands and the window commands need a document
        // window.
        case ID_FILE_CLOSE:
        case ID_FILE_SAVE:
        case ID_FILE_SAVE_AS:
        case ID_WINDOW_NEW:
        case ID_WINDOW_ARRANGE:
        case ID_WINDOW_CASCADE:
        case ID_WINDOW_TILE_HORZ:
            return state.activeView;
        default:
            break;
    }
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST) {
        return id - ID_FILE_MRU_FILE1 < state.recentFiles;
    }
    // No handler anywhere (ID_MACHINE_CHANGE among them).
    return false;
}

}  // namespace editor
