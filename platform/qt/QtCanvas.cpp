#include "platform/qt/QtCanvas.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/CodePage.h"

namespace platform::qt {
namespace {

QImage& Prepared(QImage& image) {
    if (image.format() != QImage::Format_RGB32) {
        image = image.convertToFormat(QImage::Format_RGB32);
    }
    return image;
}

std::uint32_t* Bits(QImage& image) {
    return reinterpret_cast<std::uint32_t*>(image.bits());
}

int Stride(const QImage& image) {
    return static_cast<int>(image.bytesPerLine() / 4);
}

// Faces named by the system's texts and the fonts installed in their place.
struct StandIn {
    const char* face;
    const char* installed;
};
constexpr StandIn kStandIns[] = {
    {"ＭＳ 明朝", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
};

constexpr std::uint32_t kArgbBlack = 0xFF000000u;
constexpr std::uint32_t kArgbWhite = 0xFFFFFFFFu;

QString ToQString(std::string_view cp932) {
    bool ascii = true;
    for (char ch : cp932) {
        ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
    }
    return ascii ? QString::fromLatin1(cp932.data(), static_cast<qsizetype>(cp932.size()))
                 : QString::fromStdString(Cp932ToUtf8(cp932));
}

}  // namespace

// A font as the views select it paint after paint, made once, with the
// cells of the texts drawn in it.
struct KeptFont {
    // A text as the font draws it: the opaque white cell from the text's
    // corner, and its black glyph pixels as a picture of one bit per pixel
    // placed at `ink` from the same corner. Glyphs may reach out of the cell
    // (a negative bearing, a low descender), so `ink` may too.
    struct Cell {
        int width = 0;
        Rect ink;
        std::vector<std::uint8_t> bits;
        // Glyph pixels that are neither black nor left alone (the font would
        // not draw without smoothing): such a text cannot be copied and is
        // drawn by Qt each time.
        bool copied = true;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    explicit KeptFont(const FontSpec& s)
        : spec(s),
          font(MakeQFont(s)),
          metrics(font),
          ascent(metrics.ascent()),
          height(metrics.height()) {}

    FontSpec spec;
    QFont font;
    QFontMetrics metrics;
    int ascent;
    int height;
    std::unordered_map<std::string, Cell, TextHash, std::equal_to<>> cells;
};

namespace {

// A page of the code table draws about a hundred texts; a few thousand
// cover every page in every display system the user is likely to visit.
// Past that the cells are dropped and made again as they are drawn.
constexpr std::size_t kMaxCells = 4096;

// Paints happen on the GUI thread only, so the kept fonts need no lock. The
// kit asks for a handful of fonts, so none is dropped; they go with the
// application, since fonts outliving it could not be freed.
std::vector<std::unique_ptr<KeptFont>>* g_keptFonts = nullptr;

KeptFont& KeptFontFor(const FontSpec& spec) {
    if (g_keptFonts == nullptr) {
        g_keptFonts = new std::vector<std::unique_ptr<KeptFont>>;
        qAddPostRoutine([] {
            delete g_keptFonts;
            g_keptFonts = nullptr;
        });
    }
    for (const auto& kept : *g_keptFonts) {
        if (kept->spec == spec) {
            return *kept;
        }
    }
    return *g_keptFonts->emplace_back(std::make_unique<KeptFont>(spec));
}

// Draws `text` once the way a paint would (a white cell, then the glyphs at
// the baseline) into a white scratch image with an em of room on every side,
// and reads back the cell and the black pixels.
KeptFont::Cell MakeCell(const KeptFont& kept, const QString& text) {
    KeptFont::Cell cell;
    cell.width = kept.metrics.horizontalAdvance(text);
    const int margin = std::max(kept.height, 1);
    QImage scratch(std::max(cell.width, 0) + 2 * margin, kept.height + 2 * margin,
                   QImage::Format_RGB32);
    scratch.fill(Qt::white);
    {
        QPainter painter(&scratch);
        painter.setFont(kept.font);
        painter.setPen(Qt::black);
        painter.drawText(margin, margin + kept.ascent, text);
    }
    auto pixel = [&scratch](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(scratch.constScanLine(y))[x];
    };
    Rect ink;
    for (int y = 0; y < scratch.height(); ++y) {
        for (int x = 0; x < scratch.width(); ++x) {
            if (pixel(x, y) == kArgbBlack) {
                ink = ink.Union({x, y, x + 1, y + 1});
            } else if (pixel(x, y) != kArgbWhite) {
                cell.copied = false;
            }
        }
    }
    if (ink.IsEmpty()) {
        return cell;
    }
    const int rowBytes = (ink.right - ink.left + 7) / 8;
    cell.bits.assign(static_cast<std::size_t>(rowBytes) * (ink.bottom - ink.top), 0);
    for (int y = ink.top; y < ink.bottom; ++y) {
        for (int x = ink.left; x < ink.right; ++x) {
            if (pixel(x, y) == kArgbBlack) {
                const int i = x - ink.left;
                cell.bits[static_cast<std::size_t>((y - ink.top) * rowBytes + i / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (i % 8));
            }
        }
    }
    cell.ink = {ink.left - margin, ink.top - margin, ink.right - margin, ink.bottom - margin};
    return cell;
}

const KeptFont::Cell& CellFor(KeptFont& kept, std::string_view cp932) {
    if (auto found = kept.cells.find(cp932); found != kept.cells.end()) {
        return found->second;
    }
    if (kept.cells.size() >= kMaxCells) {
        kept.cells.clear();
    }
    return kept.cells.emplace(std::string(cp932), MakeCell(kept, ToQString(cp932))).first->second;
}

}  // namespace

void InstallFontStandIns() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const StandIn& s : kStandIns) {
            QFont::insertSubstitution(QString::fromUtf8(s.face), QString::fromUtf8(s.installed));
        }
    });
}

QFont MakeQFont(const FontSpec& spec) {
    InstallFontStandIns();
    QFont font(QString::fromUtf8(spec.face.c_str()));
    if (spec.pixelHeight > 0) {
        font.setPixelSize(spec.pixelHeight);
    }
    font.setWeight(static_cast<QFont::Weight>(spec.weight));
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QtCanvas::QtCanvas(QImage& image) : QtCanvas(image, {0, 0, image.width(), image.height()}) {}

QtCanvas::QtCanvas(QImage& image, const Rect& clip) : QtCanvas(Prepared(image), clip, 0) {}

QtCanvas::QtCanvas(QImage& rgb32, const Rect& clip, int)
    : PixelCanvas(Bits(rgb32), rgb32.width(), rgb32.height(), Stride(rgb32), clip), m_image(rgb32) {
    InstallFontStandIns();
}

QtCanvas::~QtCanvas() {
    if (m_painter) {
        m_painter->end();
    }
}

FontSpec QtCanvas::SelectFont(const FontSpec& font) {
    m_kept = nullptr;
    return PixelCanvas::SelectFont(font);
}

void QtCanvas::Text(int x, int y, std::string_view cp932) {
    if (cp932.empty()) {
        return;
    }
    // Text outside the clip box costs nothing: a one-dot repaint passes over
    // the whole code area this way. No cell is wider than a full em per byte
    // or higher than two ems.
    const int em = Font().pixelHeight > 0 ? Font().pixelHeight : 16;
    const Rect reach{x, y, x + em * static_cast<int>(cp932.size()), y + 2 * em};
    if (reach.Intersect(ClipBox()).IsEmpty()) {
        return;
    }
    if (m_kept == nullptr) {
        m_kept = &KeptFontFor(Font());
    }
    const KeptFont::Cell& cell = CellFor(*m_kept, cp932);
    if (!cell.copied) {
        PaintText(x, y, cp932);
        return;
    }
    // The cell is opaque: text replaces whatever stood behind it.
    FillArgb({x, y, x + cell.width, y + m_kept->height}, kArgbWhite);
    const Rect& ink = cell.ink;
    Bitmap(x + ink.left, y + ink.top, ink.right - ink.left, ink.bottom - ink.top, cell.bits);
}

void QtCanvas::PaintText(int x, int y, std::string_view cp932) {
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        const Rect c = ClipBox();
        m_painter->setClipRect(QRect(c.left, c.top, c.right - c.left, c.bottom - c.top));
        m_painter->setPen(Qt::black);
    }
    m_painter->setFont(m_kept->font);
    const QString text = ToQString(cp932);
    m_painter->fillRect(x, y, m_kept->metrics.horizontalAdvance(text), m_kept->height, Qt::white);
    m_painter->drawText(x, y + m_kept->ascent, text);
}

}  // namespace platform::qt
