// The code-jump and page-jump dialogs' exchanges, and the jumps they make.
//
// Input: a byte for the display code and target machine (its value modulo
// 6: code = v % 3, machine = v / 3 + 1), a byte each for the marker's page
// and cell, then the SJIS, JIS, kuten and page entries, each ended by a
// zero byte.
//
// Properties: an exchange refuses exactly the entries that are too long or
// not a page, names the first such control and then keeps the dialog's
// values; a page taken shows again as the text that gives it (a round
// trip); a code jump lands on an entry whose key is the value typed, shown
// as a code text that jumps to the same value, or reports a code that no
// entry has and leaves the marker; a page jump lands on cell 0 of the new
// page or leaves the marker where it was.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "editor/dialogs/JumpDialogs.h"
#include "editor/doc/TevixDoc.h"
#include "editor/view/CodeJump.h"
#include "editor/view/TevixView.h"
#include "platform/fakes/FakeMessageBox.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using editor::CCodeDlg;
using editor::CPageDlg;
using editor::CTevixView;

// Plays the user: types the entries and presses OK. A refused entry keeps
// a real dialog open; this user then cancels.
class Runner final : public editor::JumpDialogRunner {
public:
    std::string sjis, jis, kuten, page;
    int expectedMode = 0;
    int expectedPage = 0;
    bool codeTaken = false;
    bool pageTaken = false;

    bool RunCodeDialog(CCodeDlg& dlg) override {
        FUZZ_CHECK(dlg.m_nMode == expectedMode);
        const CCodeDlg before = Copy(dlg);
        const editor::ExchangeResult r = dlg.SaveEntries(sjis, jis, kuten);
        // Exchange order: JIS, kuten, SJIS.
        const std::optional<int> tooLong =
            jis.size() > CCodeDlg::kMaxJis       ? CCodeDlg::IDC_JIS
            : kuten.size() > CCodeDlg::kMaxKuten ? CCodeDlg::IDC_KUTEN
            : sjis.size() > CCodeDlg::kMaxSjis   ? std::optional<int>(CCodeDlg::IDC_SJIS)
                                                 : std::nullopt;
        FUZZ_CHECK(r.has_value() == tooLong.has_value());
        if (r) {
            FUZZ_CHECK(r->controlId == *tooLong && !r->message.empty());
            FUZZ_CHECK(dlg.m_strSjis == before.m_strSjis && dlg.m_strJis == before.m_strJis &&
                       dlg.m_strKuten == before.m_strKuten);
            return false;
        }
        FUZZ_CHECK(dlg.m_strSjis == sjis && dlg.m_strJis == jis && dlg.m_strKuten == kuten);
        codeTaken = true;
        return true;
    }

    bool RunPageDialog(CPageDlg& dlg) override {
        FUZZ_CHECK(dlg.m_nPage == expectedPage && dlg.PageText() == std::to_string(expectedPage));
        const editor::ExchangeResult r = dlg.SaveEntries(page);
        if (r) {
            FUZZ_CHECK(r->controlId == CPageDlg::IDC_PAGE && !r->message.empty());
            FUZZ_CHECK(dlg.m_nPage == expectedPage);
            return false;
        }
        FUZZ_CHECK(dlg.m_nPage >= CPageDlg::kFirstPage && dlg.m_nPage <= CPageDlg::kLastPage);
        // The page shows as a text that gives it again.
        CPageDlg again;
        FUZZ_CHECK(!again.SaveEntries(dlg.PageText()) && again.m_nPage == dlg.m_nPage);
        pageTaken = true;
        return true;
    }

private:
    static CCodeDlg Copy(const CCodeDlg& dlg) {
        CCodeDlg c;
        c.m_nMode = dlg.m_nMode;
        c.m_strSjis = dlg.m_strSjis;
        c.m_strJis = dlg.m_strJis;
        c.m_strKuten = dlg.m_strKuten;
        return c;
    }
};

// The first index of `table` whose key is `value`, or -1.
int KeyAt(int dispCode, std::uint16_t value, std::span<const std::uint16_t> table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (editor::CodeJumpKey(dispCode, table[i]) == value) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

struct Editor {
    Editor() {
        FUZZ_CHECK(doc.OnNewDocument());
        view = std::make_unique<CTevixView>(doc);
        FUZZ_CHECK(view->InitLayout());
    }
    editor::CTevixDoc doc;
    std::unique_ptr<CTevixView> view;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Editor editor;
    CTevixView& view = *editor.view;
    platform::fakes::FakeMessageBox boxes;
    Runner runner;
    editor::JumpDialogRunner* previous = editor::SetJumpDialogRunner(&runner);

    kit_fuzz::FuzzInput input(data, size);
    const int choice = input.Byte() % 6;
    view.m_nDispCode = choice % 3;
    view.m_nMachine = choice / 3 + 1;
    view.m_nPage = input.Byte() % editor::kPageCount + 1;
    view.m_nIndex = input.Byte() % editor::kCellsPerPage;
    runner.sjis = input.Piece();
    runner.jis = input.Piece();
    runner.kuten = input.Piece();
    runner.page = input.Piece();

    // The code jump.
    const int disp = view.m_nDispCode;
    const int page = view.m_nPage;
    const int cell = view.m_nIndex;
    runner.expectedMode = disp;
    view.CodeJump();
    if (!runner.codeTaken) {
        FUZZ_CHECK(view.m_nPage == page && view.m_nIndex == cell && boxes.shown.empty());
    } else {
        const std::string& entry = disp == editor::kDispSjis  ? runner.sjis
                                   : disp == editor::kDispJis ? runner.jis
                                                              : runner.kuten;
        const std::uint16_t value = editor::CodeJumpValue(disp, entry);
        const std::span<const std::uint16_t> main(view.m_codeTable.data(), view.m_nLastCode + 1u);
        const std::span<const std::uint16_t> alt =
            view.m_nMachine == 1
                ? std::span<const std::uint16_t>(view.m_altCodeTable1.data(), view.m_nLastAlt1 + 1u)
                : std::span<const std::uint16_t>(view.m_altCodeTable2.data(),
                                                 view.m_nLastAlt2 + 1u);
        const int inMain = KeyAt(disp, value, main);
        const int inAlt = KeyAt(disp, value, alt);
        if (inMain < 0 && inAlt < 0) {
            FUZZ_CHECK(boxes.shown.size() == 1 && boxes.LastText() == "外字コードが不正です");
            FUZZ_CHECK(view.m_nPage == page && view.m_nIndex == cell);
        } else {
            FUZZ_CHECK(boxes.shown.empty());
            const int landed = view.MarkerIndex();
            FUZZ_CHECK(landed == (inMain >= 0 ? inMain : inAlt));
            if (inMain >= 0) {
                // The code the view shows for it jumps to the same value.
                FUZZ_CHECK(editor::CodeJumpValue(disp, view.CodeText(landed)) == value);
            } else {
                FUZZ_CHECK(view.m_nPage <= 2);
            }
        }
    }

    // The page jump.
    const int pageBefore = view.m_nPage;
    const int cellBefore = view.m_nIndex;
    runner.expectedPage = pageBefore;
    view.PageJump();
    if (runner.pageTaken && view.m_nPage != pageBefore) {
        FUZZ_CHECK(view.m_nIndex == 0);
        CPageDlg typed;
        FUZZ_CHECK(!typed.SaveEntries(runner.page) && typed.m_nPage == view.m_nPage);
    } else {
        FUZZ_CHECK(view.m_nPage == pageBefore && view.m_nIndex == cellBefore);
    }
    FUZZ_CHECK(view.m_nPage >= 1 && view.m_nPage <= editor::kPageCount);
    FUZZ_CHECK(view.m_nIndex >= 0 && view.m_nIndex < editor::kCellsPerPage);

    editor::SetJumpDialogRunner(previous);
    return 0;
}
