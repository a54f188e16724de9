#include "view/Canvas.h"

#include "alignment/HugePages.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

ModelFont makeModelFont(const QString& family, int pixelHeight, bool bold, bool italic, Rgb color) {
    QFont f(family);
    f.setPixelSize(std::max(1, pixelHeight));
    f.setBold(bold);
    f.setItalic(italic);
    return {f, color};
}

namespace {

// The pixels of a picture that fills whole 2 MB pages lie on such pages:
// they are mapped and cleared 2 MB at a time on the first fill, not 4 KB at
// a time. Smaller (and absurdly large) pictures are Qt's own.
QImage newPixels(int width, int height) {
    constexpr size_t Huge = size_t(2) << 20;
    const size_t stride = size_t(width) * 4;
    const size_t bytes = stride * size_t(height);
    if (bytes < Huge || bytes > (size_t(1) << 30))
        return QImage(width, height, QImage::Format_RGB32);
    const size_t room = (bytes + Huge - 1) / Huge * Huge;
    void* data = std::aligned_alloc(Huge, room);
    if (!data)
        return QImage(width, height, QImage::Format_RGB32);
    adviseHugePages(static_cast<char*>(data), qsizetype(room));
    // The pixels are freed with the last picture that shares them.
    return QImage(static_cast<uchar*>(data), width, height, qsizetype(stride), QImage::Format_RGB32,
                  [](void* pixels) { std::free(pixels); }, data);
}

} // namespace

Canvas::Canvas(QSize size)
    : m_width(std::max(0, size.width())), m_height(std::max(0, size.height())),
      m_image(newPixels(std::max(1, m_width), std::max(1, m_height))) {
    m_font = makeModelFont(QStringLiteral("Arial"), 13, false, false, 0xff000000u);
    m_image.fill(m_brushColor);
    m_bits = reinterpret_cast<quint32*>(m_image.bits());
    m_stride = int(m_image.bytesPerLine() / 4);
}

Canvas::~Canvas() { endText(); }

const QImage& Canvas::image() {
    endText();
    return m_image;
}

void Canvas::ensureUnique() {
    if (!m_image.isDetached()) {
        endText();
        m_bits = reinterpret_cast<quint32*>(m_image.bits());
    }
}

Canvas::Pixels Canvas::pixels() {
    ensureUnique();
    return {m_bits, m_stride, m_width, m_height};
}

void Canvas::setFont(const ModelFont& f) {
    if (f == m_font)
        return;
    m_font = f;
    m_painterFontSet = false;
    m_metrics.reset();
    m_shapedFont = -1;
}

void Canvas::FillRect(const QRect& r) {
    ensureUnique();
    const QRect c = r.intersected(QRect(0, 0, m_width, m_height));
    for (int y = c.top(); y <= c.bottom(); ++y) {
        quint32* line = m_bits + size_t(y) * size_t(m_stride);
        std::fill(line + c.left(), line + c.right() + 1, m_brushColor);
    }
}

void Canvas::fillAll() {
    ensureUnique();
    m_image.fill(m_brushColor);
}

QPainter& Canvas::painter() {
    ensureUnique();
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painterFontSet = false;
    }
    if (!m_painterFontSet) {
        m_painter->setFont(m_font.font);
        m_painter->setPen(QColor::fromRgb(m_font.color));
        m_painterFontSet = true;
    }
    return *m_painter;
}

const QFontMetrics& Canvas::metrics() {
    if (!m_metrics)
        m_metrics.emplace(m_font.font);
    return *m_metrics;
}

void Canvas::endText() {
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

namespace {

// Texts that are drawn as one plain run: no control characters, nothing that
// reads right to left, so the shaped form is exactly what drawText makes.
bool plainRun(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() >= 0x0590)
            return false;
    return true;
}

constexpr int MaxShapedFonts = 8;

} // namespace

void Canvas::keepTextsOf(Canvas& other) {
    if (&other == this)
        return;
    m_shaped = std::move(other.m_shaped);
    other.m_shaped.clear();
    other.m_shapedFont = -1;
    m_shapedFont = -1;
}

ShapedFont* Canvas::shapedFont() {
    if (m_shapedFont < 0) {
        auto it = std::find_if(m_shaped.begin(), m_shaped.end(),
                               [&](const auto& s) { return s->font() == m_font.font; });
        if (it == m_shaped.end()) {
            if (int(m_shaped.size()) >= MaxShapedFonts)
                m_shaped.erase(m_shaped.begin());
            m_shaped.push_back(std::make_unique<ShapedFont>(m_font.font));
            it = m_shaped.end() - 1;
        }
        m_shapedFont = int(it - m_shaped.begin());
    }
    return m_shaped[size_t(m_shapedFont)].get();
}

void Canvas::TextOut(int x, int y, const QString& text) {
    if (m_width == 0 || m_height == 0)
        return;
    const QFontMetrics& fm = metrics();
    if (m_brushStyle == BrushStyle::Solid)
        FillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()));
    const int baseline = y + fm.ascent();
    // Decorations are drawn by the painter with the text, not kept.
    const QFont& f = m_font.font;
    if (!m_textCaching || !plainRun(text) || f.underline() || f.overline() || f.strikeOut()) {
        painter().drawText(x, baseline, text);
        return;
    }
    ShapedFont& font = *shapedFont();
    const ShapedFont::Text& shaped = font.text(text, m_font.color);
    if (shaped.ink) {
        ensureUnique();
        blendTextInk(*shaped.ink, m_bits, m_stride, m_width, m_height, x, baseline, m_font.color);
    } else {
        // A shaped text hangs from its top; placed so that its baseline is
        // the whole pixel row drawText writes on.
        painter().drawStaticText(QPointF(x, baseline - font.ascent()), shaped.shaped);
    }
}

int Canvas::TextWidth(const QString& text) { return metrics().horizontalAdvance(text); }

int Canvas::TextHeight(const QString&) { return metrics().height(); }

Rgb Canvas::pixel(int x, int y) const {
    if (unsigned(x) >= unsigned(m_width) || unsigned(y) >= unsigned(m_height))
        return 0;
    return m_image.constScanLine(y) ? reinterpret_cast<const quint32*>(m_image.constScanLine(y))[x]
                                    : 0;
}
