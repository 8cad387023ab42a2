/*
 * Checks the view commands that move the marker through the character store and those that change
 * the store, together with their undo. The fixture's document holds the patterns and registration
 * flags, and the view holds the marker, the edit matrix and the pending undo. Tests set marker and
 * matrix directly, run a command, then compare matrix, undo state and often a snapshot of the
 * whole store. An unregistered character may keep its old bytes, so flags and patterns are
 * compared separately. The last test puts two views on one document, where a store change in one
 * affects the undo of the other.
 */
#include <cstring>
#include <vector>

#include "tests/editor/ViewFixture.h"

namespace {

using editor::CTevixView;
using editor::kCharCount;
using editor::kPatternBytes;
using kit_test::IrregularMatrix;
using kit_test::MatrixOf;
using Bytes = std::vector<std::uint8_t>;

constexpr char kNoUnregistered[] = "未登録外字が見つかりませんでした";

// A deep copy of patterns and flags. The defaulted comparison covers both, so a stray change to
// the bytes of an unregistered character counts as a difference too.
struct Store {
    std::vector<Bytes> patterns;
    Bytes flags;
    bool operator==(const Store&) const = default;
};

Store Snapshot(const editor::CTevixDoc& doc) {
    Store s;
    for (int n = 0; n < kCharCount; ++n) {
        s.patterns.emplace_back(doc.Pattern(n), doc.Pattern(n) + kPatternBytes);
    }
    s.flags.assign(doc.m_pRegistered.get(), doc.m_pRegistered.get() + kCharCount);
    return s;
}

Bytes PatternBytes(const editor::CTevixDoc& doc, int n) {
    return Bytes(doc.Pattern(n), doc.Pattern(n) + kPatternBytes);
}

class MarkerStore : public kit_test::ViewTest {
protected:
    // Every character has its own pattern; every third one is unregistered
    // but keeps stale bytes, as after an erase.
    void FillStore() {
        for (int n = 0; n < kCharCount; ++n) {
            for (int i = 0; i < kPatternBytes; ++i) {
                // Neighbouring characters differ by 31, modulo 256, in each byte, so moving the
                // store by one character is visible.
                doc.Pattern(n)[i] = static_cast<std::uint8_t>(n * 31 + i * 7 + 1);
            }
            doc.m_pRegistered[n] = n % 3 == 0 ? 0 : 1;
        }
    }
    // Pages count from 1 and cells from 0, so the character index is (page - 1) * 94 + cell. Page
    // 2, cell 10 is character 104.
    void MarkerTo(int page, int cell) {
        view->m_nPage = page;
        view->m_nIndex = cell;
    }
};

// Code moves carry over between pages: cell 93 is followed by cell 0 of the next page. A page move
// lands on cell 0, except at the first or last page, where the cell is kept because nothing moves.
TEST_F(MarkerStore, MarkerMovesStopAtTheEnds) {
    struct Move {
        int page, cell;
        void (CTevixView::*op)();
        int toPage, toCell;
    };
    const Move moves[] = {
        {25, 93, &CTevixView::NextCode, 25, 93}, {1, 0, &CTevixView::PrevCode, 1, 0},
        {3, 93, &CTevixView::NextCode, 4, 0},    {4, 0, &CTevixView::PrevCode, 3, 93},
        {3, 5, &CTevixView::NextCode, 3, 6},     {3, 5, &CTevixView::PrevCode, 3, 4},
        {25, 40, &CTevixView::NextPage, 25, 40}, {1, 40, &CTevixView::PrevPage, 1, 40},
        {3, 40, &CTevixView::NextPage, 4, 0},    {3, 40, &CTevixView::PrevPage, 2, 0},
        {7, 40, &CTevixView::FirstCode, 1, 0},   {7, 40, &CTevixView::LastCode, 25, 93},
    };
    for (const Move& m : moves) {
        MarkerTo(m.page, m.cell);
        (view.get()->*m.op)();
        EXPECT_EQ(view->m_nPage, m.toPage) << m.page << "/" << m.cell;
        EXPECT_EQ(view->m_nIndex, m.toCell) << m.page << "/" << m.cell;
    }
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(MarkerStore, UnregisteredSearchesFindTheNextOrReport) {
    std::memset(doc.m_pRegistered.get(), 1, kCharCount);
    // The only unregistered character, so both searches have a single possible target: 94 + 6, on
    // page 2, cell 6.
    doc.m_pRegistered[100] = 0;
    MarkerTo(1, 0);
    view->NextUnregistered();
    EXPECT_EQ(view->MarkerIndex(), 100);
    view->NextUnregistered();  // every later character is registered
    EXPECT_EQ(view->MarkerIndex(), 100);
    EXPECT_EQ(box.LastText(), kNoUnregistered);

    MarkerTo(25, 93);
    view->PrevUnregistered();
    EXPECT_EQ(view->MarkerIndex(), 100);
    box.shown.clear();
    view->PrevUnregistered();
    EXPECT_EQ(box.LastText(), kNoUnregistered);

    // The marker's own cell is not searched. Although character 2349 is now unregistered, a
    // forward search from it reports that nothing was found.
    doc.m_pRegistered[2349] = 0;
    MarkerTo(25, 93);
    box.shown.clear();
    view->NextUnregistered();  // nothing lies after the last character
    EXPECT_EQ(box.LastText(), kNoUnregistered);
    EXPECT_EQ(view->MarkerIndex(), 2349);
}

TEST_F(MarkerStore, WriteRegistersOnlyADrawnMatrix) {
    FillStore();
    MarkerTo(2, 10);
    const int n = view->MarkerIndex();
    view->m_matrix = MatrixOf({{8, 1}});
    view->WriteToMarker();
    EXPECT_EQ(doc.m_pRegistered[n], 1);
    // Parentheses give a buffer of zero bytes of full pattern length; braces would make a vector
    // with one element.
    Bytes expected(kPatternBytes);
    // A row takes three bytes and the leftmost dot is the high bit, so dot (8, 1) is in byte 1 * 3
    // + 8 / 8 = 4, as 0x80.
    expected[4] = 0x80;
    EXPECT_EQ(PatternBytes(doc, n), expected);
    EXPECT_EQ(view->m_nUndoState, editor::kUndoStore);

    // Writing a blank matrix unregisters the character and also zeroes its bytes, unlike an erase
    // of the store, which leaves them.
    view->ClearMatrix();
    view->WriteToMarker();
    EXPECT_EQ(doc.m_pRegistered[n], 0);
    EXPECT_EQ(PatternBytes(doc, n), Bytes(kPatternBytes));
}

TEST_F(MarkerStore, InsertAndDeleteThenUndoRestoreTheWholeStore) {
    FillStore();
    const Store before = Snapshot(doc);
    // Both ends, a middle cell and the last but one. Index 1000 becomes page 11, cell 60, since 10
    // * 94 + 60 = 1000.
    for (int n : {0, 1000, 2348, 2349}) {
        for (bool insert : {true, false}) {
            MarkerTo(n / 94 + 1, n % 94);
            insert ? view->InsertNullCharacter() : view->DeleteCharacter();
            Store changed = Snapshot(doc);
            if (insert) {
                EXPECT_EQ(changed.flags[n], 0);
                // The last character has no successor, so index n + 1 would lie past the end of
                // the store.
                if (n < 2349) {
                    EXPECT_EQ(changed.patterns[n + 1], before.patterns[n]);
                    EXPECT_EQ(changed.flags[n + 1], before.flags[n]);
                }
            } else {
                EXPECT_EQ(changed.flags[2349], 0);
                if (n < 2349) {
                    EXPECT_EQ(changed.patterns[n], before.patterns[n + 1]);
                }
            }
            // Cleared here because the command before it may have set the mark; only then does the
            // check below show that Undo sets it.
            doc.SetModifiedFlag(false);
            view->Undo();
            // Fatal on failure, since the next round compares against the same snapshot and needs
            // an intact store.
            ASSERT_EQ(Snapshot(doc), before) << (insert ? "insert at " : "delete at ") << n;
            EXPECT_TRUE(doc.IsModified()) << "an undo that changes the store marks it modified";
        }
    }
    // An insert at the last cell only unregisters the last character.
    MarkerTo(25, 93);
    view->InsertNullCharacter();
    Store expected = before;
    expected.flags[2349] = 0;
    EXPECT_EQ(Snapshot(doc), expected);
}

TEST_F(MarkerStore, ExchangeAndUndoBringBackMatrixPatternAndFlags) {
    FillStore();
    MarkerTo(1, 1);  // registered
    const Store before = Snapshot(doc);
    const auto drawn = IrregularMatrix(2);
    view->m_matrix = drawn;
    view->ExchangeWithMarker();
    editor::EditMatrix loaded;
    // Taken from the snapshot, because the store already holds the drawn matrix at this point.
    editor::LoadPatternToMatrix(loaded, before.patterns[1].data());
    EXPECT_EQ(view->m_matrix, loaded);
    Bytes packed(kPatternBytes);
    editor::PackMatrix(drawn, packed.data());
    EXPECT_EQ(PatternBytes(doc, 1), packed);
    EXPECT_EQ(view->m_nUndoState, editor::kUndoBoth);

    view->Undo();
    EXPECT_EQ(view->m_matrix, drawn);
    EXPECT_EQ(Snapshot(doc), before);

    // A blank matrix exchanged with an unregistered character: flag 0 and
    // the character's old bytes stay; the matrix comes back cleared.
    MarkerTo(1, 3);
    view->ClearMatrix();
    view->ExchangeWithMarker();
    EXPECT_EQ(Snapshot(doc), before);
    EXPECT_EQ(view->m_matrix, editor::EditMatrix{});
}

TEST_F(MarkerStore, ReadAndCombineUseTheStoredBytes) {
    FillStore();
    MarkerTo(1, 3);  // unregistered, stale bytes
    view->m_matrix = IrregularMatrix(4);
    view->ReadFromMarker();
    EXPECT_EQ(view->m_matrix, editor::EditMatrix{});
    EXPECT_EQ(view->m_nUndoState, editor::kUndoMatrix);

    editor::EditMatrix stale;
    editor::LoadPatternToMatrix(stale, doc.Pattern(3));
    // The matrix is blank here, so OR yields exactly the stored bytes. It ignores the flag,
    // whereas the read above gave a blank matrix for the same character.
    view->OrWithMarker();
    EXPECT_EQ(view->m_matrix, stale);
    // The matrix now equals the stored pattern, so XOR cancels each dot.
    view->XorWithMarker();
    EXPECT_EQ(view->m_matrix, editor::EditMatrix{});

    MarkerTo(1, 4);  // registered
    view->m_matrix = IrregularMatrix(4);
    view->ReadFromMarker();
    editor::EditMatrix stored;
    editor::LoadPatternToMatrix(stored, doc.Pattern(4));
    EXPECT_EQ(view->m_matrix, stored);

    // A fresh store is all zeros: AND clears the matrix.
    editor::CTevixDoc fresh;
    ASSERT_TRUE(fresh.OnNewDocument());
    CTevixView freshView(fresh);
    ASSERT_TRUE(freshView.InitLayout());
    freshView.m_nIndex = 4;
    freshView.m_matrix = IrregularMatrix(4);
    freshView.AndWithMarker();
    EXPECT_EQ(freshView.m_matrix, editor::EditMatrix{});
}

TEST_F(MarkerStore, EraseAllAsksAndNoLeavesTheUndoAsItWas) {
    FillStore();
    const Store before = Snapshot(doc);
    view->m_matrix = IrregularMatrix(6);
    // Gives the refused erase something to destroy: the scroll's undo must outlast the No.
    view->ScrollLeft();  // a pending matrix undo
    const auto scrolled = view->m_matrix;

    box.answers = {platform::MsgAnswer::No};
    EXPECT_FALSE(view->EraseAllCharacters());
    EXPECT_EQ(box.shown.back().text, "全ての外字データを消去します");
    EXPECT_EQ(box.shown.back().icon, platform::MsgIcon::Question);
    EXPECT_EQ(box.shown.back().buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(Snapshot(doc), before);
    EXPECT_EQ(view->m_nUndoState, editor::kUndoMatrix);

    EXPECT_TRUE(view->EraseAllCharacters());
    EXPECT_EQ(doc.LastRegistered(), -1);
    // Erasing clears the flags alone; the pattern bytes stay in the store.
    EXPECT_EQ(Snapshot(doc).patterns, before.patterns);
    view->Undo();
    EXPECT_EQ(Snapshot(doc), before);
    EXPECT_EQ(view->m_matrix, scrolled) << "the store undo replaced the matrix undo";
}

TEST_F(MarkerStore, MatrixOperationAfterWriteLeavesOnlyTheMatrixToUndo) {
    MarkerTo(1, 0);
    view->m_matrix = IrregularMatrix(8);
    view->WriteToMarker();
    const Store written = Snapshot(doc);
    // The scroll takes over the single undo slot, so the write can no longer be undone and Undo
    // brings back the matrix alone.
    view->ScrollDown();
    EXPECT_EQ(view->m_nUndoState, editor::kUndoMatrix);
    view->Undo();
    EXPECT_EQ(view->m_matrix, IrregularMatrix(8));
    EXPECT_EQ(Snapshot(doc), written);
    EXPECT_EQ(view->m_nUndoState, editor::kUndoNothing);
}

TEST_F(MarkerStore, AStoreChangeInOneViewDropsTheStoreUndoOfTheOthers) {
    CTevixView other(doc);
    ASSERT_TRUE(other.InitLayout());
    FillStore();

    // This view exchanges with character 1, the other writes character 1.
    MarkerTo(1, 1);
    view->m_matrix = IrregularMatrix(1);
    // Leaves an undo for both matrix and store. The other view's write then invalidates the store
    // half, since restoring it would overwrite that write.
    view->ExchangeWithMarker();
    const auto afterExchange = view->m_matrix;
    other.m_nIndex = 1;
    other.m_matrix = IrregularMatrix(2);
    other.WriteToMarker();
    const Store afterOther = Snapshot(doc);

    EXPECT_EQ(view->m_nUndoState, editor::kUndoMatrix) << "only the matrix undo is left";
    view->Undo();
    EXPECT_EQ(view->m_matrix, IrregularMatrix(1));
    EXPECT_NE(view->m_matrix, afterExchange);
    EXPECT_EQ(Snapshot(doc), afterOther) << "the other view's write survives";

    // The other view's own undo still works, and drops nothing of its own.
    view->m_nIndex = 50;
    view->InsertNullCharacter();
    // The other view had only a store undo from its write, so dropping that leaves it nothing,
    // while the view that made the change keeps its own.
    EXPECT_EQ(other.m_nUndoState, editor::kUndoNothing);
    EXPECT_EQ(view->m_nUndoState, editor::kUndoStore);
}

}  // namespace
