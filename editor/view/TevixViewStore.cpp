// Store operations of the view: exchanging and combining the matrix with the
// character under the marker, inserting, deleting and erasing characters, and
// the one-level undo shared with the matrix operations.
#include <cstring>

#include "editor/EditorMessage.h"
#include "editor/view/TevixView.h"

namespace editor {
namespace {

constexpr char kEraseAllQuestion[] = "全ての外字データを消去します";

void CopyPattern(std::uint8_t* to, const std::uint8_t* from) {
    std::memcpy(to, from, kPatternBytes);
}

enum class Combine { And, Or, Xor };

// Replaces the store undo record: the flags, the given pattern, the marker and
// the kind. The caller sets the state.
void SaveStoreRecord(CTevixView& view, const std::uint8_t* pattern, int kind) {
    CTevixDoc& doc = *view.m_pDocument;
    CopyPattern(view.m_pSavedPattern.get(), pattern);
    std::memcpy(view.m_pSavedFlags.get(), doc.m_pRegistered.get(), kCharCount);
    view.m_nUndoPage = view.m_nPage;
    view.m_nUndoIndex = view.m_nIndex;
    view.m_nUndoKind = kind;
}

void CombineWithMarker(CTevixView& view, Combine how) {
    view.SaveUndo();
    // An unregistered character's bytes are used as they stand: they may
    // still hold an earlier pattern.
    const std::uint8_t* p = view.m_pDocument->Pattern(view.MarkerIndex());
    for (int x = 0; x < kDotSize; ++x) {
        for (int y = 0; y < kDotSize; ++y) {
            auto bit = static_cast<std::uint8_t>(CTevixView::GetPatternBit(p, x, y));
            std::uint8_t& dot = view.m_matrix(x, y);
            switch (how) {
                case Combine::And:
                    dot &= bit;
                    break;
                case Combine::Or:
                    dot |= bit;
                    break;
                case Combine::Xor:
                    dot ^= bit;
                    break;
            }
        }
    }
}

}  // namespace

void CTevixView::WriteToMarker() {
    CTevixDoc& doc = *m_pDocument;
    const int n = MarkerIndex();
    SaveStoreRecord(*this, doc.Pattern(n), kUndoKindWrite);
    m_nUndoState = kUndoStore;
    // A blank matrix is stored too, and leaves the character unregistered.
    doc.m_pRegistered[n] = MatrixHasDots() ? 1 : 0;
    PackMatrix(doc.Pattern(n));
    doc.StoreChangedBy(this);
}

void CTevixView::ReadFromMarker() {
    const CTevixDoc& doc = *m_pDocument;
    const int n = MarkerIndex();
    SaveUndo();
    if (doc.IsRegistered(n)) {
        LoadPatternToMatrix(doc.Pattern(n));
    } else {
        ClearMatrix();
    }
}

void CTevixView::ExchangeWithMarker() {
    CTevixDoc& doc = *m_pDocument;
    const int n = MarkerIndex();
    SaveStoreRecord(*this, doc.Pattern(n), kUndoKindExchange);
    SaveUndo();
    m_nUndoState = kUndoBoth;
    if (MatrixHasDots()) {
        PackMatrix(doc.Pattern(n));
        doc.m_pRegistered[n] = 1;
    } else {
        doc.m_pRegistered[n] = 0;
    }
    if (m_pSavedFlags[n] == 1) {
        LoadPatternToMatrix(m_pSavedPattern.get());
    } else {
        ClearMatrix();
    }
    doc.StoreChangedBy(this);
}

void CTevixView::AndWithMarker() {
    CombineWithMarker(*this, Combine::And);
}

void CTevixView::OrWithMarker() {
    CombineWithMarker(*this, Combine::Or);
}

void CTevixView::XorWithMarker() {
    CombineWithMarker(*this, Combine::Xor);
}

void CTevixView::InsertNullCharacter() {
    CTevixDoc& doc = *m_pDocument;
    const int n = MarkerIndex();
    // The last character is pushed out; the record keeps it for Undo.
    SaveStoreRecord(*this, doc.Pattern(kCharCount - 1), kUndoKindInsert);
    m_nUndoState = kUndoStore;
    for (int i = kCharCount - 2; i >= n; --i) {
        CopyPattern(doc.Pattern(i + 1), doc.Pattern(i));
        doc.m_pRegistered[i + 1] = doc.m_pRegistered[i];
    }
    doc.m_pRegistered[n] = 0;
    doc.StoreChangedBy(this);
}

void CTevixView::DeleteCharacter() {
    CTevixDoc& doc = *m_pDocument;
    const int n = MarkerIndex();
    SaveStoreRecord(*this, doc.Pattern(n), kUndoKindDelete);
    m_nUndoState = kUndoStore;
    for (int i = n; i <= kCharCount - 2; ++i) {
        CopyPattern(doc.Pattern(i), doc.Pattern(i + 1));
        doc.m_pRegistered[i] = doc.m_pRegistered[i + 1];
    }
    doc.m_pRegistered[kCharCount - 1] = 0;
    doc.StoreChangedBy(this);
}

bool CTevixView::EraseAllCharacters() {
    // Asked before the undo record is touched, so that No leaves the pending
    // undo as it was.
    if (AskEditorQuestion(kEraseAllQuestion) != platform::MsgAnswer::Yes) {
        return false;
    }
    CTevixDoc& doc = *m_pDocument;
    // Only the flags are saved and cleared; the patterns stay.
    std::memcpy(m_pSavedFlags.get(), doc.m_pRegistered.get(), kCharCount);
    m_nUndoKind = kUndoKindEraseAll;
    m_nUndoState = kUndoStore;
    std::memset(doc.m_pRegistered.get(), 0, kCharCount);
    doc.StoreChangedBy(this);
    return true;
}

void CTevixView::Undo() {
    const int state = m_nUndoState;
    if (state == kUndoMatrix || state == kUndoBoth) {
        SwapUndo();
    }
    if (state == kUndoStore || state == kUndoBoth) {
        CTevixDoc& doc = *m_pDocument;
        const int n = (m_nUndoPage - 1) * kCellsPerPage + m_nUndoIndex;
        switch (m_nUndoKind) {
            case kUndoKindEraseAll:
                break;
            case kUndoKindInsert:
                for (int i = n; i <= kCharCount - 2; ++i) {
                    CopyPattern(doc.Pattern(i), doc.Pattern(i + 1));
                }
                CopyPattern(doc.Pattern(kCharCount - 1), m_pSavedPattern.get());
                break;
            case kUndoKindDelete:
                for (int i = kCharCount - 2; i >= n; --i) {
                    CopyPattern(doc.Pattern(i + 1), doc.Pattern(i));
                }
                CopyPattern(doc.Pattern(n), m_pSavedPattern.get());
                break;
            default:
                CopyPattern(doc.Pattern(n), m_pSavedPattern.get());
                break;
        }
        std::memcpy(doc.m_pRegistered.get(), m_pSavedFlags.get(), kCharCount);
        // The store now differs from what was last saved or shown elsewhere.
        doc.SetModifiedFlag();
        doc.StoreChangedBy(this);
    }
    m_nUndoState = kUndoNothing;
}

void CTevixView::DropStoreUndo() {
    if (m_nUndoState == kUndoStore) {
        m_nUndoState = kUndoNothing;
    } else if (m_nUndoState == kUndoBoth) {
        m_nUndoState = kUndoMatrix;
    }
}

}  // namespace editor
