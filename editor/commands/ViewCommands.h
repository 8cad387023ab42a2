// The view's command table: for each command the view handles, the one
// worker it calls, whether the document is then marked modified (whether or
// not the worker changed anything) and what is repainted. The table is a
// template over the view type so that a test can run every row against a
// recording view; the program uses it with CTevixView.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>

#include "editor/commands/CommandIds.h"

namespace editor {

enum class Repaint : std::uint8_t {
    None,    // nothing
    Matrix,  // the matrix area, without erasing
    View,    // the whole client area, background erased
};

template <class View>
struct ViewCommand {
    CommandId id;
    void (*worker)(View&);  // nullptr: not bound yet
    bool modified;
    Repaint repaint;
};

// What a handler does after its worker: mark the document and repaint.
class CommandEffects {
public:
    virtual ~CommandEffects() = default;
    virtual void SetModifiedFlag() = 0;
    virtual void InvalidateMatrix() = 0;
    virtual void InvalidateView() = 0;
};

namespace view_handlers {

// The worker `F` (a captureless generic lambda) for `View`, or nullptr while
// the view does not have the operation it calls: such a row is a placeholder
// that the table test reports.
template <class View, class F>
constexpr void (*Bind(F))(View&) {
    if constexpr (std::is_invocable_v<F, View&>) {
        return [](View& v) { F{}(v); };
    } else {
        return nullptr;
    }
}

// Copy, clear, cut and paste work on the whole active matrix.
template <class View>
void OnEditCopy(View& v) {
    v.CopyAreaToClipboard(0, 0, v.m_nWidth, v.m_nHeight);
}
template <class View>
void OnEditClear(View& v) {
    v.SaveUndo();
    v.ClearMatrix();
}
template <class View>
void OnEditCut(View& v) {
    // Clearing after a failed copy would lose the drawing with nowhere to
    // paste it back from: the copy reports its failure and the matrix stays.
    if (v.CopyAreaToClipboard(0, 0, v.m_nWidth, v.m_nHeight)) {
        OnEditClear(v);
    }
}
template <class View>
void OnEditPaste(View& v) {
    v.SaveUndo();
    (void)v.PasteAreaFromClipboard(0, 0, v.m_nWidth, v.m_nHeight);
}
template <class View, CommandId kTool>
constexpr void (*BeginDot())(View&) {
    return Bind<View>([](auto& v) -> decltype(v.BeginDotTool(kTool)) { v.BeginDotTool(kTool); });
}
template <class View, CommandId kTool>
constexpr void (*BeginArea())(View&) {
    return Bind<View>([](auto& v) -> decltype(v.BeginAreaTool(kTool)) { v.BeginAreaTool(kTool); });
}

}  // namespace view_handlers

template <class View>
inline constexpr ViewCommand<View> kViewCommands[] = {
    // clang-format off
    {ID_FILE_PRINT,         view_handlers::Bind<View>([](auto& v) -> decltype(v.OnPrintPatterns()) {
                                v.OnPrintPatterns(); }), false, Repaint::None},
    {ID_EDIT_UNDO,          [](View& v) { v.Undo(); },                   false, Repaint::View},
    {ID_EDIT_CUT,           view_handlers::OnEditCut<View>,              true,  Repaint::Matrix},
    {ID_EDIT_COPY,          view_handlers::OnEditCopy<View>,             false, Repaint::None},
    {ID_EDIT_PASTE,         view_handlers::OnEditPaste<View>,            true,  Repaint::Matrix},
    {ID_EDIT_CLEAR_ALL,     view_handlers::OnEditClear<View>,            true,  Repaint::Matrix},
    {ID_DISPLAY_CODE,       view_handlers::Bind<View>([](auto& v) -> decltype(v.NextDisplayCode()) {
                                v.NextDisplayCode(); }), false, Repaint::View},
    {ID_DOT_INSERT,         view_handlers::BeginDot<View, ID_DOT_INSERT>(),  false, Repaint::None},
    {ID_DOT_DELETE,         view_handlers::BeginDot<View, ID_DOT_DELETE>(),  false, Repaint::None},
    {ID_ROW_INSERT,         view_handlers::BeginDot<View, ID_ROW_INSERT>(),  false, Repaint::None},
    {ID_ROW_DELETE,         view_handlers::BeginDot<View, ID_ROW_DELETE>(),  false, Repaint::None},
    {ID_ROW_COPY,           view_handlers::BeginDot<View, ID_ROW_COPY>(),    false, Repaint::None},
    {ID_COLUMN_INSERT,      view_handlers::BeginDot<View, ID_COLUMN_INSERT>(), false, Repaint::None},
    {ID_COLUMN_DELETE,      view_handlers::BeginDot<View, ID_COLUMN_DELETE>(), false, Repaint::None},
    {ID_COLUMN_COPY,        view_handlers::BeginDot<View, ID_COLUMN_COPY>(), false, Repaint::None},
    {ID_INVERT_ALL,         [](View& v) { v.InvertAll(); },              true,  Repaint::Matrix},
    {ID_FLIP_VERTICAL,      [](View& v) { v.FlipVertical(); },           true,  Repaint::Matrix},
    {ID_FLIP_HORIZONTAL,    [](View& v) { v.FlipHorizontal(); },         true,  Repaint::Matrix},
    {ID_ROTATE_LEFT,        [](View& v) { v.RotateLeft(); },             true,  Repaint::Matrix},
    {ID_ROTATE_RIGHT,       [](View& v) { v.RotateRight(); },            true,  Repaint::Matrix},
    {ID_SCROLL_UP,          [](View& v) { v.ScrollUp(); },               true,  Repaint::Matrix},
    {ID_SCROLL_DOWN,        [](View& v) { v.ScrollDown(); },             true,  Repaint::Matrix},
    {ID_SCROLL_LEFT,        [](View& v) { v.ScrollLeft(); },             true,  Repaint::Matrix},
    {ID_SCROLL_RIGHT,       [](View& v) { v.ScrollRight(); },            true,  Repaint::Matrix},
    {ID_AREA_CLEAR,         view_handlers::BeginArea<View, ID_AREA_CLEAR>(),   false, Repaint::None},
    {ID_AREA_FILL,          view_handlers::BeginArea<View, ID_AREA_FILL>(),    false, Repaint::None},
    {ID_AREA_INVERT,        view_handlers::BeginArea<View, ID_AREA_INVERT>(),  false, Repaint::None},
    {ID_AREA_MIRROR_TB,     view_handlers::BeginArea<View, ID_AREA_MIRROR_TB>(), false, Repaint::None},
    {ID_AREA_MIRROR_LR,     view_handlers::BeginArea<View, ID_AREA_MIRROR_LR>(), false, Repaint::None},
    {ID_AREA_COPY,          view_handlers::BeginArea<View, ID_AREA_COPY>(),    false, Repaint::None},
    {ID_AREA_PASTE,         view_handlers::BeginArea<View, ID_AREA_PASTE>(),   false, Repaint::None},
    {ID_AREA_HATCH,         view_handlers::BeginArea<View, ID_AREA_HATCH>(),   false, Repaint::None},
    {ID_MARKER_AND,         [](View& v) { v.AndWithMarker(); },          true,  Repaint::Matrix},
    {ID_MARKER_OR,          [](View& v) { v.OrWithMarker(); },           true,  Repaint::Matrix},
    {ID_MARKER_XOR,         [](View& v) { v.XorWithMarker(); },          true,  Repaint::Matrix},
    {ID_MARKER_EXCHANGE,    [](View& v) { v.ExchangeWithMarker(); },     true,  Repaint::View},
    {ID_MARKER_WRITE,       [](View& v) { v.WriteToMarker(); },          true,  Repaint::View},
    {ID_MARKER_READ,        [](View& v) { v.ReadFromMarker(); },         false, Repaint::Matrix},
    {ID_CODE_NEXT,          [](View& v) { v.NextCode(); },               false, Repaint::View},
    {ID_CODE_PREV,          [](View& v) { v.PrevCode(); },               false, Repaint::View},
    {ID_CODE_NEXT_UNREGISTERED, [](View& v) { v.NextUnregistered(); },   false, Repaint::View},
    {ID_CODE_PREV_UNREGISTERED, [](View& v) { v.PrevUnregistered(); },   false, Repaint::View},
    {ID_CODE_FIRST,         [](View& v) { v.FirstCode(); },              false, Repaint::View},
    {ID_CODE_LAST,          [](View& v) { v.LastCode(); },               false, Repaint::View},
    {ID_PAGE_NEXT,          [](View& v) { v.NextPage(); },               false, Repaint::View},
    {ID_PAGE_PREV,          [](View& v) { v.PrevPage(); },               false, Repaint::View},
    {ID_CODE_JUMP,          [](View& v) { v.CodeJump(); },               false, Repaint::View},
    {ID_PAGE_JUMP,          [](View& v) { v.PageJump(); },               false, Repaint::View},
    {ID_CHAR_INSERT,        [](View& v) { v.InsertNullCharacter(); },    true,  Repaint::View},
    {ID_CHAR_DELETE,        [](View& v) { v.DeleteCharacter(); },        true,  Repaint::View},
    // Marked modified also when the question is answered No.
    {ID_CHAR_DELETE_ALL,    [](View& v) { v.EraseAllCharacters(); },     true,  Repaint::View},
    // clang-format on
};

// The row of command `id`, or nullptr when the view does not handle it
// (ID_MACHINE_CHANGE among them: its key reaches no handler).
template <class View>
const ViewCommand<View>* FindViewCommand(CommandId id) {
    for (const ViewCommand<View>& row : kViewCommands<View>) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

// Runs command `id` on `view`: its worker, then the modified mark, then the
// repaint. Returns false when the view has no handler for it.
template <class View>
bool DispatchViewCommand(View& view, CommandId id, CommandEffects& effects) {
    const ViewCommand<View>* row = FindViewCommand<View>(id);
    if (row == nullptr || row->worker == nullptr) {
        return false;
    }
    row->worker(view);
    if (row->modified) {
        effects.SetModifiedFlag();
    }
    switch (row->repaint) {
        case Repaint::None:
            break;
        case Repaint::Matrix:
            effects.InvalidateMatrix();
            break;
        case Repaint::View:
            effects.InvalidateView();
            break;
    }
    return true;
}

}  // namespace editor
