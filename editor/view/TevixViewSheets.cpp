// The print command and the five sheets. A sheet is plain code page 932
// text; each external character in it is its two-byte code, which the
// driver prints from the pattern file named in the parameter block.
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/app/TevixApp.h"
#include "editor/dialogs/TevixPrintDlg.h"
#include "editor/view/PrintJob.h"
#include "editor/view/TevixView.h"
#include "platform/CodePage.h"

namespace editor {
namespace {

// The sheets' fixed pieces, as the driver receives them.
struct SheetTexts {
    std::string dotSet = platform::Utf8ToCp932("●");
    std::string dotClear = platform::Utf8ToCp932("・");
    std::string gaiji = platform::Utf8ToCp932("外字");
    std::string page = platform::Utf8ToCp932("ﾍﾟ-ｼﾞ");
    // Heading labels by display code: SJIS, JIS, kuten; four bytes each.
    std::string labels[3] = {"SJIS", "JIS ", platform::Utf8ToCp932("句点")};
};

const SheetTexts& Texts() {
    static const SheetTexts texts;
    return texts;
}

constexpr int kLinesPerColumn = 47;  // a page's 94 cells in two columns
const std::string kMargin(12, ' ');  // left margin of the code lists
const std::string kTopFeed(5, '\n');

}  // namespace

void CTevixView::OnPrintPatterns() {
    CTevixApp* app = AfxGetTevixApp();
    if (!app) {
        return;
    }
    CTevixPrintDlg dlg;
    dlg.m_nMode = 0;
    dlg.m_nPrinterType = app->m_nPrinterType;
    if (dlg.DoModal() != IDOK) {
        return;
    }
    app->m_strPrinter = dlg.m_strPrinter;
    app->m_nPrinterType = dlg.m_nPrinterType;
    PrintPatterns(dlg.m_nMode);
}

void CTevixView::PrintPatterns(int mode) {
    int written = 0;
    if (mode == 1) {
        written = WriteSingleTempFile();
    } else if (mode >= 2) {
        written = WriteFullTempFile();
    }
    // A print whose pattern file is missing or stale would print the wrong
    // characters: it stops here, after the message.
    if (written == 0 && OpenPrintDriver(mode) >= 0) {
        switch (mode) {
            case 0:
                PrintEnlarged();
                break;
            case 1:
                PrintTestCharacter();
                break;
            case 2:
                PrintMarkerCharacter();
                break;
            case 3:
                PrintPage();
                break;
            case 4:
                PrintAllPages();
                break;
            default:
                break;
        }
    }
    ClosePrintDriver(mode);
}

void CTevixView::PrintEnlarged() {
    const SheetTexts& t = Texts();
    SendPrintText(kTopFeed.c_str());
    for (int y = 0; y < kDotSize; ++y) {
        std::string line(10, ' ');
        for (int x = 0; x < kDotSize; ++x) {
            line += m_matrix(x, y) != 0 ? t.dotSet : t.dotClear;
        }
        line += '\n';
        SendPrintText(line.c_str());
    }
    SendPrintText("\f");
}

void CTevixView::PrintTestCharacter() {
    SendPrintText(kTopFeed.c_str());
    SendPrintText("          \xF0\x40\n");
    SendPrintText("\f");
}

void CTevixView::PrintHeader(int page, int twoColumns) {
    const SheetTexts& t = Texts();
    const std::string& label = t.labels[m_nDispCode >= 0 && m_nDispCode < 3 ? m_nDispCode : 0];
    const std::string heading = label + "    " + t.gaiji + "    ";
    std::string title = kMargin + heading;
    if (twoColumns == 1) {
        title += ' ' + heading;
    }
    title += "    (" + t.page + ": ";
    if (page >= 0 && page < 10) {
        title += ' ';
    }
    title += std::to_string(page) + ")\n";
    SendPrintText(kTopFeed.c_str());
    SendPrintText(title.c_str());

    std::string rule = kMargin + std::string(22, '-');
    if (twoColumns == 1) {
        rule += ' ' + std::string(22, '-');
    }
    rule += std::string(15, '-') + '\n';
    SendPrintText(rule.c_str());
}

void CTevixView::FormatPrintCell(std::uint16_t index, char* out) const {
    // The code text is at most five characters; the cell is 15 bytes.
    std::string text = CodeText(index).substr(0, 9);
    std::string cell = text + "     ";
    cell.resize(9, ' ');
    if (index <= m_nLastCode && index < m_codeTable.size()) {
        cell += static_cast<char>(m_codeTable[index] >> 8);
        cell += static_cast<char>(m_codeTable[index] & 0xFF);
    } else {
        cell += "  ";  // no such character: nothing outside the table is read
    }
    cell += "    ";
    std::memcpy(out, cell.c_str(), cell.size() + 1);
}

void CTevixView::PrintCodeLine(std::uint16_t first, std::uint16_t second, int twoCells) {
    char cell[16];
    std::string line = kMargin;
    FormatPrintCell(first, cell);
    line += cell;
    if (twoCells == 1) {
        FormatPrintCell(second, cell);
        line += "  ";
        line += cell;
    }
    line += '\n';
    SendPrintText(line.c_str());
}

void CTevixView::PrintMarkerCharacter() {
    PrintHeader(m_nPage, 2);
    PrintCodeLine(static_cast<std::uint16_t>(MarkerIndex()), 0, 2);
    SendPrintText("\f");
}

void CTevixView::PrintPage() {
    PrintPageSheet(m_nPage);
}

void CTevixView::PrintAllPages() {
    for (int page = 1; page <= kPageCount; ++page) {
        PrintPageSheet(page);
        if (g_bPrintAborted) {
            break;
        }
    }
}

// One page's code list: the heading, then two columns of 47 codes, then a
// form feed, which is sent even after a refused byte, as the sheet ends.
void CTevixView::PrintPageSheet(int page) {
    PrintHeader(page, 1);
    const int base = (page - 1) * kCellsPerPage;
    for (int i = 0; i < kLinesPerColumn; ++i) {
        PrintCodeLine(static_cast<std::uint16_t>(base + i),
                      static_cast<std::uint16_t>(base + i + kLinesPerColumn), 1);
        if (g_bPrintAborted) {
            break;
        }
    }
    SendPrintText("\f");
}

}  // namespace editor
