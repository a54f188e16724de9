#pragma once

#include "model/Color.h"
#include "view/Canvas.h"

#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QPainter;
class TAntialiasedLine;

// What the scene draws on: a pen (colour, width, position) that draws lines,
// a brush that is solid or clear, a font, the background fill, text out and
// text measuring. The scene code knows nothing else about where it draws, so
// the screen picture and a vector figure come from the same drawing.
class ModelSurface {
public:
    using BrushStyle = Canvas::BrushStyle;

    virtual ~ModelSurface() = default;

    virtual QSize size() const = 0;

    virtual void setPenColor(Rgb c) = 0;
    virtual void setPenWidth(int w) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // A one-pixel line from the pen position to (x, y); the pen moves there.
    virtual void LineTo(int x, int y) = 0;

    virtual void setBrushStyle(BrushStyle s) = 0;
    // Clears the whole surface with the brush colour.
    virtual void fillAll() = 0;
    // Fills a rectangle (cut to the surface) with the colour; the brush stays as it is.
    virtual void FillRect(const QRect& r, Rgb color) = 0;
    // A filled disc of the radius around the point: rows of pixels on the
    // raster surface, a circle in a figure.
    virtual void FillDisc(QPoint centre, int radius, Rgb color);

    virtual void setFont(const ModelFont& f) = 0;
    // Text with its top-left corner at (x, y), in the current font.
    virtual void TextOut(int x, int y, const QString& text) = 0;
    virtual int TextWidth(const QString& text) = 0;
    virtual int TextHeight(const QString& text) = 0;
};

// The raster surface: the canvas with the program's own anti-aliased lines.
class CanvasSurface final : public ModelSurface {
public:
    CanvasSurface(Canvas& canvas, TAntialiasedLine& lines) : m_canvas(canvas), m_lines(lines) {}

    Canvas& canvas() { return m_canvas; }

    QSize size() const override { return m_canvas.size(); }
    void setPenColor(Rgb c) override { m_canvas.setPenColor(c); }
    void setPenWidth(int w) override { m_canvas.setPenWidth(w); }
    void MoveTo(int x, int y) override { m_canvas.MoveTo(x, y); }
    void LineTo(int x, int y) override;
    void setBrushStyle(BrushStyle s) override { m_canvas.setBrushStyle(s); }
    void fillAll() override { m_canvas.fillAll(); }
    void FillRect(const QRect& r, Rgb color) override;
    void setFont(const ModelFont& f) override { m_canvas.setFont(f); }
    void TextOut(int x, int y, const QString& text) override { m_canvas.TextOut(x, y, text); }
    int TextWidth(const QString& text) override { return m_canvas.TextWidth(text); }
    int TextHeight(const QString& text) override { return m_canvas.TextHeight(text); }

private:
    Canvas& m_canvas;
    TAntialiasedLine& m_lines;
};

// A vector surface over a QPainter (an SVG generator, a PDF writer): every
// line a vector line and every label real text in its font and colour, at the
// places the raster surface puts them. Pixel (x, y) of the picture is the
// unit square from (x, y), so lines run through the middle of their pixels.
// Text is measured and placed with the same font metrics as on the canvas.
class PainterSurface final : public ModelSurface {
public:
    // The painter must be active on a device of the given size in pixels.
    PainterSurface(QPainter& painter, QSize size);

    QSize size() const override { return m_size; }
    void setPenColor(Rgb c) override { m_penColor = c; }
    // Every line is one pixel wide, as on the canvas.
    void setPenWidth(int) override {}
    void MoveTo(int x, int y) override { m_penPos = QPoint(x, y); }
    void LineTo(int x, int y) override;
    void setBrushStyle(BrushStyle s) override { m_brushStyle = s; }
    void fillAll() override;
    void FillRect(const QRect& r, Rgb color) override;
    void FillDisc(QPoint centre, int radius, Rgb color) override;
    void setFont(const ModelFont& f) override;
    void TextOut(int x, int y, const QString& text) override;
    int TextWidth(const QString& text) override;
    int TextHeight(const QString& text) override;

private:
    QPainter& m_painter;
    QSize m_size;
    Rgb m_penColor = 0xff000000u;
    QPoint m_penPos;
    Rgb m_brushColor = 0xffffffffu;
    BrushStyle m_brushStyle = BrushStyle::Solid;
    ModelFont m_font;
    std::optional<QFontMetrics> m_metrics;
};
