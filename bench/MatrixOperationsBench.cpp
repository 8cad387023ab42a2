// Every operation on the whole editing matrix, and the store operations that
// move every character.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>

#include "editor/commands/CommandIds.h"
#include "editor/doc/TevixDoc.h"
#include "editor/view/TevixView.h"

namespace {

using editor::CTevixView;

// One row of the table: the name the benchmark is listed under and the call to time. Each run goes
// through the std::function, so every figure carries the same small cost of an indirect call.
struct Operation {
    const char* name;
    std::function<void(CTevixView&)> run;
};

// Sets the cells whose x and y leave the same remainder by 5, since 7x + 3y is a multiple of 5
// just then: (0, 0), (1, 1) and (0, 5) are set, (0, 1) is not. That gives 116 of the 576 cells as
// diagonal stripes, so the matrix starts neither blank nor full.
void Fill(CTevixView& view) {
    for (int x = 0; x < 24; ++x) {
        for (int y = 0; y < 24; ++y) {
            view.m_matrix(x, y) = static_cast<std::uint8_t>((x * 7 + y * 3) % 5 == 0);
        }
    }
}

// The anchor at (23, 23) and the point (0, 0) are opposite corners, so the tool covers all 24 by
// 24 cells. The anchor is set on each run, within the timed call.
void Area(CTevixView& view, editor::CommandId tool) {
    view.m_ptAnchor = {23, 23};
    view.ApplyAreaOperation(0, 0, tool);
}

// The registered benchmarks keep pointers to these elements, so the table must last as long as the
// program and stay above kRegistered, which walks it during static initialisation.
const Operation kOperations[] = {
    {"ClearMatrix", [](CTevixView& v) { v.ClearMatrix(); }},
    {"SaveUndo", [](CTevixView& v) { v.SaveUndo(); }},
    {"SwapUndo", [](CTevixView& v) { v.SwapUndo(); }},
    {"InsertDot", [](CTevixView& v) { v.InsertDot(0, 12); }},
    {"DeleteDot", [](CTevixView& v) { v.DeleteDot(0, 12); }},
    {"InsertRow", [](CTevixView& v) { v.InsertRow(0); }},
    {"DeleteRow", [](CTevixView& v) { v.DeleteRow(0); }},
    {"CopyRow", [](CTevixView& v) { v.CopyRow(0); }},
    {"InsertColumn", [](CTevixView& v) { v.InsertColumn(0); }},
    {"DeleteColumn", [](CTevixView& v) { v.DeleteColumn(0); }},
    {"CopyColumn", [](CTevixView& v) { v.CopyColumn(0); }},
    {"ScrollLeft", [](CTevixView& v) { v.ScrollLeft(); }},
    {"ScrollRight", [](CTevixView& v) { v.ScrollRight(); }},
    {"ScrollUp", [](CTevixView& v) { v.ScrollUp(); }},
    {"ScrollDown", [](CTevixView& v) { v.ScrollDown(); }},
    {"InvertAll", [](CTevixView& v) { v.InvertAll(); }},
    {"FlipVertical", [](CTevixView& v) { v.FlipVertical(); }},
    {"FlipHorizontal", [](CTevixView& v) { v.FlipHorizontal(); }},
    {"RotateLeft", [](CTevixView& v) { v.RotateLeft(); }},
    {"RotateRight", [](CTevixView& v) { v.RotateRight(); }},
    {"AreaClear", [](CTevixView& v) { Area(v, editor::ID_AREA_CLEAR); }},
    {"AreaFill", [](CTevixView& v) { Area(v, editor::ID_AREA_FILL); }},
    {"AreaInvert", [](CTevixView& v) { Area(v, editor::ID_AREA_INVERT); }},
    {"AreaHatch", [](CTevixView& v) { Area(v, editor::ID_AREA_HATCH); }},
    {"AreaMirrorLR", [](CTevixView& v) { Area(v, editor::ID_AREA_MIRROR_LR); }},
    {"AreaMirrorTB", [](CTevixView& v) { Area(v, editor::ID_AREA_MIRROR_TB); }},
    {"MatrixHasDots", [](CTevixView& v) { benchmark::DoNotOptimize(v.MatrixHasDots()); }},
    {"PackMatrix",
     [](CTevixView& v) {
         // A local buffer nobody reads; DoNotOptimize below counts as a use of it, so the packing
         // cannot be dropped.
         std::uint8_t pattern[editor::kPatternBytes];
         v.PackMatrix(pattern);
         benchmark::DoNotOptimize(pattern);
     }},
    {"LoadPatternToMatrix",
     [](CTevixView& v) { v.LoadPatternToMatrix(v.GetDocument()->Pattern(5)); }},
    {"WriteToMarker", [](CTevixView& v) { v.WriteToMarker(); }},
    {"ReadFromMarker", [](CTevixView& v) { v.ReadFromMarker(); }},
    {"ExchangeWithMarker", [](CTevixView& v) { v.ExchangeWithMarker(); }},
    {"XorWithMarker", [](CTevixView& v) { v.XorWithMarker(); }},
    {"InsertNullCharacter", [](CTevixView& v) { v.InsertNullCharacter(); }},
    {"DeleteCharacter", [](CTevixView& v) { v.DeleteCharacter(); }},
};

// Document and view are made once, outside the timed loop, and are not reset between iterations:
// each run works on what the one before left, not on the pattern from Fill.
void RunOperation(benchmark::State& state, const Operation* op) {
    editor::CTevixDoc doc;
    doc.OnNewDocument();
    CTevixView view(doc);
    view.InitLayout();
    Fill(view);
    for (auto _ : state) {
        op->run(view);
        // Makes the compiler treat memory as read here, so the writes of one run are not merged
        // with those of the next.
        benchmark::ClobberMemory();
    }
}

// Exists for its initialiser, which registers the table before main runs. The loop variable must
// stay a reference: &op is then the address of the table's element, where a copy would be gone by
// the time the benchmark runs.
[[maybe_unused]] const bool kRegistered = [] {
    for (const Operation& op : kOperations) {
        benchmark::RegisterBenchmark(op.name, RunOperation, &op);
    }
    return true;
}();

}  // namespace
