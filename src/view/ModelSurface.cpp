/*
 * Implements drawing for two surfaces with one interface: CanvasSurface passes calls to a raster
 * canvas and its line drawer, while PainterSurface turns them into vector calls on a QPainter.
 * PainterSurface keeps its own pen position, colours and font, and applies them to the painter
 * when it draws. Its font metrics are built on first use and dropped when the font changes, so
 * measuring and placing text agree.
 */
#include "view/ModelSurface.h"

#include "view/TAntialiasedLine.h"

#include <QPainter>

#include <cmath>

// Draws one row per dy, reaching sqrt(radius * radius - dy * dy) to either side of the centre. For
// radius 2 the rows are 1, 5, 5, 5 and 1 pixels wide, since sqrt(3) rounds to 2.
void ModelSurface::FillDisc(QPoint centre, int radius, Rgb color) {
    for (int dy = -radius; dy <= radius; ++dy) {
        const int half = int(std::lround(std::sqrt(double(radius * radius - dy * dy))));
        FillRect(QRect(centre.x() - half, centre.y() + dy, 2 * half + 1, 1), color);
    }
}

void CanvasSurface::LineTo(int x, int y) { m_lines.LineTo(m_canvas, x, y); }

void CanvasSurface::FillRect(const QRect& r, Rgb color) {
    // The canvas fills with its brush colour, so that colour is swapped and put back for the
    // caller.
    const Rgb brush = m_canvas.brushColor();
    m_canvas.setBrushColor(color);
    m_canvas.FillRect(r);
    m_canvas.setBrushColor(brush);
}

PainterSurface::PainterSurface(QPainter& painter, QSize size) : m_painter(painter), m_size(size) {
    m_font = makeModelFont(QStringLiteral("Arial"), 13, false, false, 0xff000000u);
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

void PainterSurface::LineTo(int x, int y) {
    const QPoint from = m_penPos;
    m_penPos = QPoint(x, y);
    if (from == m_penPos) {
        // A line of no length is its one pixel.
        m_painter.fillRect(QRectF(from, QSizeF(1, 1)), QColor::fromRgb(m_penColor));
        return;
    }
    // Square caps cover both end pixels, as the raster line sets them.
    QPen pen(QColor::fromRgb(m_penColor), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    m_painter.setPen(pen);
    const QPointF half(0.5, 0.5);
    m_painter.drawLine(QPointF(from) + half, QPointF(x, y) + half);
}

void PainterSurface::fillAll() {
    m_painter.fillRect(QRect(QPoint(0, 0), m_size), QColor::fromRgb(m_brushColor));
}

void PainterSurface::FillRect(const QRect& r, Rgb color) {
    const QRect c = r.intersected(QRect(QPoint(0, 0), m_size));
    if (!c.isEmpty())
        m_painter.fillRect(c, QColor::fromRgb(color));
}

void PainterSurface::FillDisc(QPoint centre, int radius, Rgb color) {
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(QColor::fromRgb(color));
    // The disc's pixels are the unit squares around the centre's pixel.
    m_painter.drawEllipse(QPointF(centre) + QPointF(0.5, 0.5), radius + 0.5, radius + 0.5);
    m_painter.setBrush(Qt::NoBrush);
}

void PainterSurface::setFont(const ModelFont& f) {
    if (f == m_font)
        return;
    m_font = f;
    // Metrics of the old font would give wrong widths; the next measuring call builds new ones.
    m_metrics.reset();
}

int PainterSurface::TextWidth(const QString& text) {
    if (!m_metrics)
        m_metrics.emplace(m_font.font);
    return m_metrics->horizontalAdvance(text);
}

int PainterSurface::TextHeight(const QString&) {
    if (!m_metrics)
        m_metrics.emplace(m_font.font);
    return m_metrics->height();
}

void PainterSurface::TextOut(int x, int y, const QString& text) {
    if (!m_metrics)
        m_metrics.emplace(m_font.font);
    if (m_brushStyle == BrushStyle::Solid)
        m_painter.fillRect(QRect(x, y, m_metrics->horizontalAdvance(text), m_metrics->height()),
                           QColor::fromRgb(m_brushColor));
    m_painter.setFont(m_font.font);
    m_painter.setPen(QColor::fromRgb(m_font.color));
    // drawText takes the baseline, so the ascent is added to the top of the text.
    m_painter.drawText(QPointF(x, y + m_metrics->ascent()), text);
}
