// What the view's commands do for the user, by kind, and walks of the
// command, accelerator, menu and toolbar tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "editor/commands/CommandState.h"
#include "editor/commands/Resources.h"
#include "editor/commands/ViewCommands.h"
#include "editor/view/TevixView.h"
#include "platform/fakes/FakeViewWindow.h"
#include "tests/editor/ViewFixture.h"

namespace editor {
namespace {

using kit_test::IrregularMatrix;
using kit_test::MatrixOf;

// What a command leaves for the user to see in its window.
enum class Seen {
    Nothing,  // no repaint
    Matrix,   // the matrix area repainted over what it showed
    View,     // the whole window cleared and repainted
};

std::vector<std::uint8_t> PatternOf(const CTevixDoc& doc, int n) {
    return {doc.Pattern(n), doc.Pattern(n) + kPatternBytes};
}

std::vector<std::uint8_t> Packed(const EditMatrix& m) {
    std::vector<std::uint8_t> p(kPatternBytes);
    PackMatrix(m, p.data());
    return p;
}

// One document window: a document with a registered character under the
// marker and the next one, and a view whose matrix holds a picture. The
// view's commands mark this document and repaint this window, as the view's
// widget carries them out.
class ViewCommandTest : public kit_test::ViewTest, public CommandEffects {
protected:
    void SetUp() override { Fresh(); }

    // Starts again from the state above, in a new view and window.
    void Fresh() {
        kit_test::ViewTest::SetUp();
        window = platform::fakes::FakeViewWindow();
        clipboard.picture.reset();
        view->AttachWindow(&window);
        for (int n : {0, 1}) {
            const std::vector<std::uint8_t> p = Packed(IrregularMatrix(10 + n));
            std::copy(p.begin(), p.end(), doc.Pattern(n));
            doc.m_pRegistered[n] = 1;
        }
        view->m_matrix = IrregularMatrix(1);
        doc.SetModifiedFlag(false);
        window.Validate();
    }

    void SetModifiedFlag() override { doc.SetModifiedFlag(true); }
    void InvalidateMatrix() override { view->InvalidateMatrix(); }
    void InvalidateView() override { window.InvalidateAll(true); }

    // The shell's state for the enabling of commands while this window is
    // active.
    CommandState State() {
        return {.activeView = true,
                .undoState = view->m_nUndoState,
                .clipboardHasPicture = clipboard.HasPicture()};
    }

    Seen Repainted() const {
        if (window.invalid.IsEmpty()) {
            return Seen::Nothing;
        }
        if (window.erasePending && window.invalid == window.client) {
            return Seen::View;
        }
        if (!window.erasePending &&
            window.invalid == view->MatrixRegion().Intersect(window.client)) {
            return Seen::Matrix;
        }
        ADD_FAILURE() << "an unexpected repaint";
        return Seen::Nothing;
    }

    platform::fakes::FakeViewWindow window;
};

// What a user sees after representative commands of each kind: the matrix
// edits, the store edits, the read from the store, the moves of the marker
// and of the display code, and the tools that wait for the mouse. Each
// command does its work, marks the document or not, and repaints.
TEST_F(ViewCommandTest, EachKindMarksTheDocumentAndRepaintsAsTheUserSeesIt) {
    struct Before {
        EditMatrix matrix;
        std::vector<std::uint8_t> first, second;
    };
    using Check = bool (*)(const Before&, const CTevixView&, const CTevixDoc&);
    struct Case {
        CommandId id;
        const char* what;
        bool modified;
        Seen seen;
        Check done;
    };
    const Case cases[] = {
        // Matrix edits change the picture on the matrix only.
        {ID_INVERT_ALL, "inverts every dot", true, Seen::Matrix,
         [](const Before& b, const CTevixView& v, const CTevixDoc&) {
             return v.m_matrix(0, 0) != b.matrix(0, 0) && v.m_matrix(5, 7) != b.matrix(5, 7);
         }},
        {ID_FLIP_VERTICAL, "turns the picture upside down", true, Seen::Matrix,
         [](const Before& b, const CTevixView& v, const CTevixDoc&) {
             return v.m_matrix(0, 23) == b.matrix(0, 0) && v.m_matrix(3, 2) == b.matrix(3, 21);
         }},
        {ID_SCROLL_LEFT, "moves the picture left", true, Seen::Matrix,
         [](const Before& b, const CTevixView& v, const CTevixDoc&) {
             return v.m_matrix(4, 9) == b.matrix(5, 9) && v.m_matrix(10, 2) == b.matrix(11, 2);
         }},
        {ID_MARKER_XOR, "combines with the marker's character", true, Seen::Matrix,
         [](const Before& b, const CTevixView& v, const CTevixDoc&) {
             EditMatrix x = b.matrix;
             LoadPatternToMatrix(x, b.first.data());
             for (int i = 0; i < 24 * 24; ++i) {
                 const int dx = i % 24, dy = i / 24;
                 if (v.m_matrix(dx, dy) != (b.matrix(dx, dy) ^ x(dx, dy))) {
                     return false;
                 }
             }
             return true;
         }},
        {ID_EDIT_CLEAR_ALL, "clears the picture", true, Seen::Matrix,
         [](const Before&, const CTevixView& v, const CTevixDoc&) { return !v.MatrixHasDots(); }},
        {ID_EDIT_CUT, "clears the picture", true, Seen::Matrix,
         [](const Before&, const CTevixView& v, const CTevixDoc&) { return !v.MatrixHasDots(); }},
        // Store edits change the characters and the code table.
        {ID_MARKER_WRITE, "stores the picture under the marker", true, Seen::View,
         [](const Before& b, const CTevixView&, const CTevixDoc& d) {
             return PatternOf(d, 0) == Packed(b.matrix);
         }},
        {ID_MARKER_EXCHANGE, "swaps the picture and the marker's character", true, Seen::View,
         [](const Before& b, const CTevixView& v, const CTevixDoc& d) {
             return PatternOf(d, 0) == Packed(b.matrix) && Packed(v.m_matrix) == b.first;
         }},
        {ID_CHAR_INSERT, "inserts an empty character at the marker", true, Seen::View,
         [](const Before& b, const CTevixView&, const CTevixDoc& d) {
             return d.m_pRegistered[0] == 0 && PatternOf(d, 1) == b.first;
         }},
        {ID_CHAR_DELETE, "deletes the marker's character", true, Seen::View,
         [](const Before& b, const CTevixView&, const CTevixDoc& d) {
             return PatternOf(d, 0) == b.second && d.m_pRegistered[1] == 0;
         }},
        // Reading from the store changes the picture, not the document.
        {ID_MARKER_READ, "shows the marker's character", false, Seen::Matrix,
         [](const Before& b, const CTevixView& v, const CTevixDoc&) {
             return Packed(v.m_matrix) == b.first;
         }},
        // Moves change what the code table shows.
        {ID_CODE_NEXT, "moves the marker on", false, Seen::View,
         [](const Before&, const CTevixView& v, const CTevixDoc&) { return v.MarkerIndex() == 1; }},
        {ID_PAGE_NEXT, "shows the next page", false, Seen::View,
         [](const Before&, const CTevixView& v, const CTevixDoc&) {
             return v.m_nPage == 2 && v.m_nIndex == 0;
         }},
        {ID_CODE_LAST, "moves the marker to the last code", false, Seen::View,
         [](const Before&, const CTevixView& v, const CTevixDoc&) {
             return v.MarkerIndex() == kCharCount - 1;
         }},
        {ID_DISPLAY_CODE, "shows JIS codes", false, Seen::View,
         [](const Before&, const CTevixView& v, const CTevixDoc&) {
             return v.CodeText(0) == "7F21";
         }},
        // Tools and copies change nothing that shows until the mouse acts.
        {ID_DOT_INSERT, "waits for a dot", false, Seen::Nothing,
         [](const Before& b, const CTevixView& v, const CTevixDoc&) {
             return v.m_nTool == ID_DOT_INSERT && v.m_matrix == b.matrix;
         }},
        {ID_COLUMN_COPY, "waits for a column", false, Seen::Nothing,
         [](const Before& b, const CTevixView& v, const CTevixDoc&) {
             return v.m_nTool == ID_COLUMN_COPY && v.m_matrix == b.matrix;
         }},
        {ID_AREA_FILL, "waits for an area", false, Seen::Nothing,
         [](const Before& b, const CTevixView& v, const CTevixDoc&) {
             return v.m_nTool == ID_AREA_FILL && v.m_matrix == b.matrix;
         }},
        {ID_EDIT_COPY, "copies", false, Seen::Nothing,
         [](const Before& b, const CTevixView& v, const CTevixDoc&) {
             return v.m_matrix == b.matrix;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        EXPECT_TRUE(IsCommandEnabled(c.id, State())) << c.id;
        EXPECT_FALSE(IsCommandEnabled(c.id, CommandState{})) << "without a document window";
        const Before before{view->m_matrix, PatternOf(doc, 0), PatternOf(doc, 1)};
        ASSERT_TRUE(DispatchViewCommand(*view, c.id, *this)) << c.id;
        EXPECT_TRUE(c.done(before, *view, doc)) << c.id;
        EXPECT_EQ(doc.IsModified(), c.modified) << c.id;
        EXPECT_EQ(Repainted(), c.seen) << c.id;
        // A tool shows that it waits by the cross pointer.
        EXPECT_EQ(window.cursor == platform::Cursor::Cross,
                  c.seen == Seen::Nothing && c.id != ID_EDIT_COPY)
            << c.id;
    }
}

// Undo and paste are enabled only when they have something to take: undo
// after an edit, paste when the clipboard holds a picture. Undo repaints the
// window and leaves the mark of a matrix edit alone; erasing every character
// marks the document even when its question is answered No.
TEST_F(ViewCommandTest, UndoPasteAndEraseAllFollowWhatTheyHaveToWorkOn) {
    for (CommandId id : {ID_EDIT_UNDO, ID_EDIT_PASTE, ID_AREA_PASTE}) {
        EXPECT_FALSE(IsCommandEnabled(id, State())) << id;
    }
    const EditMatrix before = view->m_matrix;
    ASSERT_TRUE(DispatchViewCommand(*view, ID_EDIT_COPY, *this));
    view->m_matrix = MatrixOf({{0, 0}});
    ASSERT_TRUE(DispatchViewCommand(*view, ID_FLIP_HORIZONTAL, *this));
    EXPECT_TRUE(IsCommandEnabled(ID_EDIT_UNDO, State()));
    for (CommandId id : {ID_EDIT_PASTE, ID_AREA_PASTE}) {
        EXPECT_TRUE(IsCommandEnabled(id, State())) << id;
    }

    doc.SetModifiedFlag(false);
    window.Validate();
    ASSERT_TRUE(DispatchViewCommand(*view, ID_EDIT_UNDO, *this));
    EXPECT_EQ(view->m_matrix, MatrixOf({{0, 0}}));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(Repainted(), Seen::View);

    window.Validate();
    ASSERT_TRUE(DispatchViewCommand(*view, ID_EDIT_PASTE, *this));
    EXPECT_EQ(view->m_matrix, before);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Repainted(), Seen::Matrix);

    doc.SetModifiedFlag(false);
    window.Validate();
    box.answers = {platform::MsgAnswer::No};
    ASSERT_TRUE(DispatchViewCommand(*view, ID_CHAR_DELETE_ALL, *this));
    EXPECT_EQ(doc.m_pRegistered[0], 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Repainted(), Seen::View);

    // A key in the table without a handler does nothing.
    window.Validate();
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(IsCommandEnabled(ID_MACHINE_CHANGE, State()));
    EXPECT_FALSE(DispatchViewCommand(*view, ID_MACHINE_CHANGE, *this));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(Repainted(), Seen::Nothing);
}

TEST(ViewCommandTable, EveryRowIsBoundForTheEditorsViewOnce) {
    std::string unbound;
    std::set<CommandId> seen;
    for (const auto& row : kViewCommands<CTevixView>) {
        EXPECT_TRUE(seen.insert(row.id).second) << "duplicate id " << row.id;
        if (row.worker == nullptr) {
            unbound += " " + std::to_string(row.id);
        }
    }
    // A row whose worker the view lacks (a renamed operation, say) would
    // leave its command doing nothing.
    EXPECT_EQ(unbound, "") << "commands whose view operation does not exist";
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
