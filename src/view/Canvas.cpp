#include "view/Canvas.h"

#include <QPainter>

ModelFont makeModelFont(const QString& family, int pixelHeight, bool bold, bool italic, Rgb color) {
    QFont f(family);
    f.setPixelSize(std::max(1, pixelHeight));
    f.setBold(bold);
    f.setItalic(italic);
    return {f, color};
}

Canvas::Canvas(QSize size)
    : m_width(std::max(0, size.width())), m_height(std::max(0, size.height())),
      m_image(std::max(1, m_width), std::max(1, m_height), QImage::Format_RGB32) {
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

void Canvas::TextOut(int x, int y, const QString& text) {
    if (m_width == 0 || m_height == 0)
        return;
    const QFontMetrics& fm = metrics();
    if (m_brushStyle == BrushStyle::Solid)
        FillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()));
    painter().drawText(x, y + fm.ascent(), text);
}

int Canvas::TextWidth(const QString& text) { return metrics().horizontalAdvance(text); }

int Canvas::TextHeight(const QString&) { return metrics().height(); }

Rgb Canvas::pixel(int x, int y) const {
    if (unsigned(x) >= unsigned(m_width) || unsigned(y) >= unsigned(m_height))
        return 0;
    return m_image.constScanLine(y) ? reinterpret_cast<const quint32*>(m_image.constScanLine(y))[x]
                                    : 0;
}
