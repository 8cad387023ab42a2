// Painting a view into its picture with the real canvas: the whole view (the
// matrix and a code table of 94 registered characters) and the one-dot
// repaint of a mouse edit.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <memory>

#include "editor/doc/TevixDoc.h"
#include "editor/view/TevixView.h"
#include "platform/qt/QtCanvas.h"

namespace {

using editor::CTevixDoc;
using editor::CTevixView;

// Qt allows one application object per process, so every fixture shares this one, made on the
// first call. Qt keeps referring to argc and argv, hence they are static too.
QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "bench_view_paint";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

struct Fixture {
    Fixture() {
        App();
        doc.OnNewDocument();
        // Each pattern gets different bytes, cut to eight bits: character 20 starts at 260, stored
        // as 4.
        for (int n = 0; n < editor::kCellsPerPage; ++n) {
            for (int i = 0; i < editor::kPatternBytes; ++i) {
                doc.Pattern(n)[i] = static_cast<std::uint8_t>(n * 13 + i * 7);
            }
            doc.m_pRegistered[n] = 1;
        }
        view = std::make_unique<CTevixView>(doc);
        view->InitLayout();
        // Sets a cell when x or y is a multiple of 3, 320 of the 576.
        for (int x = 0; x < 24; ++x) {
            for (int y = 0; y < 24; ++y) {
                view->m_matrix(x, y) = static_cast<std::uint8_t>((x * y) % 3 == 0);
            }
        }
        image = QImage(776, 456, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    CTevixDoc doc;
    std::unique_ptr<CTevixView> view;
    QImage image;
};

void BM_PaintWholeView(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        platform::qt::QtCanvas canvas(f.image);
        // Set before each draw, so every iteration starts from the same flag.
        f.view->m_bActivated = 1;
        f.view->OnDraw(canvas);
    }
}
BENCHMARK(BM_PaintWholeView)->Unit(benchmark::kMicrosecond);

void BM_PaintOneDot(benchmark::State& state) {
    Fixture f;
    {
        platform::qt::QtCanvas canvas(f.image);
        f.view->OnDraw(canvas);
    }
    int i = 0;
    for (auto _ : state) {
        // Walks along x first: step 25 is (1, 1), and step 576 is back at (0, 0), flipping that
        // dot again.
        const int x = i % 24;
        const int y = (i / 24) % 24;
        ++i;
        f.view->m_matrix(x, y) ^= 1;
        f.view->m_ptCurrent = {x, y};
        f.view->m_bFullRedraw = 0;
        platform::qt::QtCanvas canvas(f.image, f.view->MatrixRegion());
        f.view->OnDraw(canvas);
    }
}
BENCHMARK(BM_PaintOneDot)->Unit(benchmark::kMicrosecond);

}  // namespace
