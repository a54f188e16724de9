#pragma once

#include "model/Color.h"
#include "view/TextInk.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

// A font as the model drawing uses it: face, pixel height and style in the
// QFont, plus the colour the text is written in.
struct ModelFont {
    QFont font;
    Rgb color = 0xff000000u;

    friend bool operator==(const ModelFont& a, const ModelFont& b) {
        return a.color == b.color && a.font == b.font;
    }
};

// An Arial font of the given character height in pixels.
ModelFont makeModelFont(const QString& family, int pixelHeight, bool bold, bool italic, Rgb color);

// The raster surface the model is drawn on: a pen (colour, width, position),
// a brush (colour, solid or clear), a font, rectangle fill, text out, text
// measuring and single-pixel access over one QImage. Pixels are written
// straight into the image's memory; text goes through a QPainter on the same
// image, opened on the first text and closed before the image is handed out.
class Canvas {
public:
    enum class BrushStyle { Solid, Clear };

    explicit Canvas(QSize size);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    QSize size() const { return {m_width, m_height}; }

    // The picture as last drawn. Drawing later on does not change a copy of it.
    const QImage& image();

    // Pen.
    Rgb penColor() const { return m_penColor; }
    void setPenColor(Rgb c) { m_penColor = c; }
    int penWidth() const { return m_penWidth; }
    void setPenWidth(int w) { m_penWidth = w; }
    QPoint penPos() const { return m_penPos; }
    void MoveTo(int x, int y) { m_penPos = QPoint(x, y); }

    // Brush.
    Rgb brushColor() const { return m_brushColor; }
    void setBrushColor(Rgb c) { m_brushColor = c; }
    BrushStyle brushStyle() const { return m_brushStyle; }
    void setBrushStyle(BrushStyle s) { m_brushStyle = s; }

    // Font (the one last set is used for text and for measuring).
    const ModelFont& font() const { return m_font; }
    void setFont(const ModelFont& f);

    // Fills with the brush colour.
    void FillRect(const QRect& r);
    void fillAll();

    // Writes text with its top-left corner at (x, y); with a solid brush the
    // text's cell is filled with the brush colour first.
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text);
    int TextHeight(const QString& text);

    // Single pixels; points outside the surface are ignored.
    Rgb pixel(int x, int y) const;
    void setPixel(int x, int y, Rgb c) {
        ensureUnique();
        if (unsigned(x) < unsigned(m_width) && unsigned(y) < unsigned(m_height))
            m_bits[size_t(y) * size_t(m_stride) + size_t(x)] = c;
    }

    // Direct access for the line drawer: call once before a run of writes.
    struct Pixels {
        quint32* bits;
        int stride;
        int width;
        int height;
        void set(int x, int y, Rgb c) const {
            if (unsigned(x) < unsigned(width) && unsigned(y) < unsigned(height))
                bits[size_t(y) * size_t(stride) + size_t(x)] = c;
        }
    };
    Pixels pixels();

    // Closes the text painter; the next text opens it again.
    void endText();

    // Text is shaped once per text and font and drawn from the shaped form
    // afterwards (blended straight into the pixels where the font allows),
    // to the same pixels; off, every text is shaped and drawn by the painter
    // as it comes.
    void setTextCaching(bool on) { m_textCaching = on; }
    bool textCaching() const { return m_textCaching; }
    // Takes over the kept texts of another canvas (the picture before a
    // resize), so a new canvas does not shape and ink its labels afresh.
    void keepTextsOf(Canvas& other);

private:
    void ensureUnique();
    QPainter& painter();
    const QFontMetrics& metrics();

    int m_width = 0;
    int m_height = 0;
    QImage m_image;
    quint32* m_bits = nullptr;
    int m_stride = 0;

    Rgb m_penColor = 0xff000000u;
    int m_penWidth = 1;
    QPoint m_penPos;
    Rgb m_brushColor = 0xffffffffu;
    BrushStyle m_brushStyle = BrushStyle::Solid;
    ModelFont m_font;

    std::unique_ptr<QPainter> m_painter;
    bool m_painterFontSet = false;
    std::optional<QFontMetrics> m_metrics;

    // Shaped texts, per font; the fonts a window uses are few.
    ShapedFont* shapedFont();
    bool m_textCaching = true;
    std::vector<std::unique_ptr<ShapedFont>> m_shaped;
    int m_shapedFont = -1; // the entry of the current font, -1 not looked up yet
};
