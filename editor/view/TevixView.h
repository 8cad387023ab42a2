// The editor's view: everything a document window edits outside the store.
// One class, split across files by concern; each section below names the
// file that implements it. The Qt widget owns a view and forwards events and
// paints to it; nothing here depends on Qt.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "editor/doc/TevixDoc.h"
#include "editor/view/CodeSystems.h"
#include "editor/view/EditMatrix.h"
#include "platform/Canvas.h"
#include "platform/ViewWindow.h"

namespace editor {

struct ViewPoint {
    int x = 0;
    int y = 0;
};

// The key-state bit of a mouse message that says the left button is down.
inline constexpr unsigned kMouseLeftButton = 0x0001;

// Undo states: what Undo takes back.
inline constexpr int kUndoNothing = 0;
inline constexpr int kUndoMatrix = 1;
inline constexpr int kUndoStore = 2;
inline constexpr int kUndoBoth = 3;

// Kinds of the store undo record: the last store operation.
inline constexpr int kUndoKindEraseAll = 37;
inline constexpr int kUndoKindInsert = 38;
inline constexpr int kUndoKindDelete = 39;
inline constexpr int kUndoKindWrite = 53;
inline constexpr int kUndoKindExchange = 55;

class CTevixView {
public:
    // Registers with `doc` for the view's lifetime; the document outlives it.
    explicit CTevixView(CTevixDoc& doc);
    ~CTevixView();
    CTevixView(const CTevixView&) = delete;
    CTevixView& operator=(const CTevixView&) = delete;

    CTevixDoc* GetDocument() const { return m_pDocument; }

    // ==== Construction and layout (TevixView.cpp) ============================
    // Sets the code-area layout, allocates the store undo blocks, puts the
    // marker on page 1, cell 0, selects SJIS and builds the code tables.
    // False (after its message) when an allocation fails.
    bool InitLayout();

    // ==== Editing matrix (TevixViewMatrix.cpp) ===============================
    // Whole-matrix operations act on the active w by h dots; every byte
    // outside stays 0. The ones marked * save undo first.
    void ClearMatrix();
    void SaveUndo();
    void SwapUndo();
    void InsertDot(int dx, int dy);  // *
    void DeleteDot(int dx, int dy);  // *
    void InsertRow(int dy);          // *
    void DeleteRow(int dy);          // *
    void CopyRow(int dy);            // *
    void InsertColumn(int dx);       // *
    void DeleteColumn(int dx);       // *
    void CopyColumn(int dx);         // *
    void ScrollLeft();               // *
    void ScrollRight();              // *
    void ScrollUp();                 // *
    void ScrollDown();               // *
    void InvertAll();                // *
    void FlipVertical();             // *
    void FlipHorizontal();           // *
    void RotateLeft();               // *
    void RotateRight();              // *
    // The rectangle from m_ptAnchor to (bx, by), corners included, by the
    // area tool's command id; the caller saved undo at the mouse press.
    void ApplyAreaOperation(int bx, int by, std::uint16_t tool);
    bool MatrixHasDots() const;

    // Between a GlyphPattern and the matrix (dots 0..23 only).
    static int GetPatternBit(const std::uint8_t* pattern, int x, int y) {
        return editor::GetPatternBit(pattern, x, y);
    }
    void PackMatrix(std::uint8_t* pattern) const { editor::PackMatrix(m_matrix, pattern); }
    void LoadPatternToMatrix(const std::uint8_t* pattern) {
        editor::LoadPatternToMatrix(m_matrix, pattern);
    }

    // ==== Clipboard exchange (TevixViewClipboard.cpp) ========================
    // Copies width by height dots from (x, y) as a monochrome picture. False
    // (after its message) when the clipboard could not take it; the
    // clipboard then keeps what it held.
    bool CopyAreaToClipboard(int x, int y, int width, int height);
    // Stretches the clipboard's picture onto the width by height dots at
    // (x, y). Returns width, or 0 (after its message) with no dot changed.
    int PasteAreaFromClipboard(int x, int y, int width, int height);

    // ==== Code systems (TevixViewCodes.cpp) ==================================
    void BuildCodeTables();
    // The code text of character index n in the view's display system.
    std::string CodeText(int n) const;

    // ==== Marker moves (TevixViewMarker.cpp) =================================
    int MarkerIndex() const { return (m_nPage - 1) * kCellsPerPage + m_nIndex; }
    void NextCode();
    void PrevCode();
    void NextUnregistered();
    void PrevUnregistered();
    void FirstCode();
    void LastCode();
    void NextPage();
    void PrevPage();
    // Reached by no command; kept with the marker for the code table's keys.
    void PrevDisplayCode();
    void ToggleTargetMachine();
    void MarkerColumnLeft();
    void MarkerColumnRight();
    void MarkerUp();
    void MarkerDown();
    void MarkerRowStart();
    void MarkerRowEnd();
    void MarkerColumnTop();
    void MarkerColumnBottom();

    // ==== Code and page jumps (TevixViewJump.cpp) ============================
    // Each runs its dialog and moves the marker after OK.
    void CodeJump();
    void PageJump();

    // ==== Store operations and undo (TevixViewStore.cpp) =====================
    // Each changes the store or the matrix only; the command handler marks
    // the document modified and repaints.
    void WriteToMarker();
    void ReadFromMarker();
    void ExchangeWithMarker();
    void AndWithMarker();
    void OrWithMarker();
    void XorWithMarker();
    void InsertNullCharacter();
    void DeleteCharacter();
    // Asks first; true when the user answered Yes and the flags were cleared.
    bool EraseAllCharacters();
    // Takes back the last matrix or store change. A store change marks the
    // document modified.
    void Undo();
    // Another view changed the store: the saved store copy is stale.
    void DropStoreUndo();

    // ==== Mouse editing (TevixViewMouse.cpp) ==================================
    // The widget forwards the left button's press, double click, release and
    // every move, with the key state (kMouseLeftButton) and client pixels.
    void OnLButtonDown(unsigned flags, ViewPoint point);
    void OnLButtonDblClk(unsigned, ViewPoint) {}  // the second press edits nothing
    void OnLButtonUp(unsigned flags, ViewPoint point);
    void OnMouseMove(unsigned flags, ViewPoint point);
    // Arm a dot, row or column tool (32789..32796) or an area tool
    // (32771..32778) for the next press on the matrix.
    void BeginDotTool(std::uint16_t id);
    void BeginAreaTool(std::uint16_t id);
    // The dot under a client point, rounded down: left of or above the matrix
    // gives a negative column or row.
    ViewPoint DotFromPoint(ViewPoint point) const;
    enum class MouseMessage { ButtonDown, Move };
    void EditAtPoint(unsigned flags, ViewPoint point, MouseMessage message);
    void ApplyDotTool(int dx, int dy, std::uint16_t tool);
    void FinishAreaTool();
    // Asks for the repaint of m_ptCurrent alone, or of the whole matrix.
    void RepaintDot(bool all);

    // ==== Drawing (TevixViewDraw.cpp) =========================================
    // The window the view paints in (not owned; none: repaint requests,
    // capture and cursor go nowhere).
    void AttachWindow(platform::ViewWindow* window) { m_pWindow = window; }
    // The view became (or stopped being) the active one.
    void OnActivateView(bool activate);
    // The paint of the view's persistent picture: matrix, then code area,
    // with the view's font selected. The rubber band is not part
    // of the picture: DrawOverlay puts it over a copy on its way to the screen.
    void OnDraw(platform::Canvas& dc);
    void DrawOverlay(platform::Canvas& dc) const;
    void DrawMatrix(platform::Canvas& dc);
    void DrawDots(platform::Canvas& dc, int left, int top, int columns, int rows, int pitch,
                  int gap);
    // Repaints the whole matrix area without erasing it.
    void InvalidateMatrix();
    platform::Rect MatrixRegion() const;
    static platform::FontSpec ViewFont();

    // ==== Code area display (TevixViewCodeArea.cpp) ===========================
    void DrawCodeArea(platform::Canvas& dc);
    void DrawCodeTable(platform::Canvas& dc);
    void DrawThumbnails(platform::Canvas& dc, int first, int last);
    void DrawMarker(platform::Canvas& dc);
    void DrawMarkerPanel(platform::Canvas& dc);
    void DrawPageNumber(platform::Canvas& dc);
    void ClearTextBox(platform::Canvas& dc, int left, int top, int kind);
    void PutText(platform::Canvas& dc, int x, int y, const char* text);
    // Moves the marker to the code-table cell under a client point; the
    // caller repaints the whole view.
    void SelectCodeAtPoint(int x, int y);
    // SJIS -> JIS -> kuten -> SJIS.
    void NextDisplayCode();
    // The top-left corner of cell a (0..93) of the code table.
    ViewPoint CellOrigin(int a) const;

    // ==== Printing (TevixViewPrint.cpp, TevixViewSheets.cpp; state in PrintJob.h)
    // The print command: the print dialog, then one print in the chosen mode.
    void OnPrintPatterns();
    // One complete print: temporary file (modes 1..4), driver, sheet, close.
    void PrintPatterns(int mode);
    // 0 when the driver is open; -1 after a failure it has reported.
    int OpenPrintDriver(int mode);
    int InitPrintParameters();
    // 0 all bytes accepted; 1 a byte was refused (the print is aborted);
    // 2 the print was already aborted and nothing was sent.
    int SendPrintText(const char* text);
    int ClosePrintDriver(int mode);
    // 0 when the temporary pattern file is written; -1 after a failure
    // reported to the user, which stops the print.
    int WriteFullTempFile();
    int WriteSingleTempFile();
    // The sheets of modes 0 to 4 and their pieces.
    void PrintEnlarged();
    void PrintTestCharacter();
    void PrintMarkerCharacter();
    void PrintPage();
    void PrintAllPages();
    void PrintPageSheet(int page);
    void PrintHeader(int page, int twoColumns);
    void PrintCodeLine(std::uint16_t first, std::uint16_t second, int twoCells);
    // The 15-byte code-list cell of `index` and a zero; `out` holds 16 bytes.
    void FormatPrintCell(std::uint16_t index, char* out) const;

    // ---- Document ------------------------------------------------------------
    CTevixDoc* m_pDocument;

    // ---- Mouse editing state -------------------------------------------------
    ViewPoint m_ptAnchor;        // first corner of an area, ordered by ApplyAreaOperation
    std::uint16_t m_nTool = 0;   // armed tool's command id; 0: free drawing
    platform::Rect m_rcBand;     // rubber band, client pixels
    platform::Rect m_rcMatrix;   // matrix area, set when an area tool is armed
    std::uint8_t m_byPaint = 0;  // value a free-drawing drag paints
    int m_bBandVisible = 0;
    int m_bAreaArmed = 0;
    int m_bCaptured = 0;
    int m_bToolDone = 0;
    int m_bStrokeOnMatrix = 0;  // the press of this stroke toggled a dot
    platform::Cursor m_hSavedCursor = platform::Cursor::Arrow;

    // ---- Drawing state ---------------------------------------------------------
    int m_bActivated = 1;         // activated since the last paint: paint everything
    int m_bFullRedraw = 1;        // 0: the next paint draws only m_ptCurrent
    ViewPoint m_ptOrigin{10, 5};  // client position of dot (0, 0)
    ViewPoint m_ptCurrent;        // the dot last edited by the mouse
    int m_bRepaintPending = 0;    // a matrix repaint was asked for and not yet painted
    platform::ViewWindow* m_pWindow = nullptr;

    // ---- Editing matrix and its undo copy ------------------------------------
    EditMatrix m_matrix;
    int m_nWidth = 24;
    int m_nHeight = 24;
    EditMatrix m_undoMatrix;
    int m_nUndoWidth = 24;
    int m_nUndoState = kUndoNothing;

    // ---- Code-area layout (set by InitLayout) --------------------------------
    int m_nFontSize = 15;
    int m_nPitch = 9;
    int m_nCharWidth = 0;
    int m_nTextHeight = 0;
    int m_nPanelStep = 0;
    int m_nPanelRow = 0;
    ViewPoint m_ptPanel;
    ViewPoint m_ptTable;
    int m_nColumnWidth = 0;
    int m_nRowHeight = 0;
    int m_nRowsPerColumn = 0;

    // ---- Marker and store undo record -----------------------------------------
    int m_nPage = 1;
    int m_nIndex = 0;
    std::unique_ptr<std::uint8_t[]> m_pSavedPattern;  // 72 bytes
    std::unique_ptr<std::uint8_t[]> m_pSavedFlags;    // 2350 flags
    int m_nUndoPage = 1;
    int m_nUndoIndex = 0;
    int m_nUndoKind = 0;

    // ---- Code systems ---------------------------------------------------------
    int m_nDispCode = kDispSjis;
    int m_nMachine = 1;
    std::uint16_t m_nLastCode = 0;
    std::uint16_t m_nLastAlt1 = 0;
    std::uint16_t m_nLastAlt2 = 0;
    std::array<std::uint16_t, kCodeTableSize> m_codeTable{};
    std::array<std::uint16_t, kAltTableSize> m_altCodeTable1{};
    std::array<std::uint16_t, kAltTableSize> m_altCodeTable2{};
};

}  // namespace editor
