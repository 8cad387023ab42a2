#include "platform/qt/QtCanvas.h"

#include <QFontMetrics>
#include <QString>
#include <mutex>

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
    m_qfont.reset();
    m_metrics.reset();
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
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        const Rect c = ClipBox();
        m_painter->setClipRect(QRect(c.left, c.top, c.right - c.left, c.bottom - c.top));
        m_painter->setPen(Qt::black);
    }
    if (!m_qfont) {
        m_qfont = MakeQFont(Font());
        m_painter->setFont(*m_qfont);
        m_metrics.emplace(*m_qfont);
    }
    bool ascii = true;
    for (char ch : cp932) {
        ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
    }
    const QString text =
        ascii ? QString::fromLatin1(cp932.data(), static_cast<qsizetype>(cp932.size()))
              : QString::fromStdString(Cp932ToUtf8(cp932));
    // The cell is opaque: text replaces whatever stood behind it.
    m_painter->fillRect(x, y, m_metrics->horizontalAdvance(text), m_metrics->height(), Qt::white);
    m_painter->drawText(x, y + m_metrics->ascent(), text);
}

}  // namespace platform::qt
