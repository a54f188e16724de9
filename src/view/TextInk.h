#pragma once

#include "model/Color.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QStaticText>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// The coverage of one glyph at one sub-pixel place, as the text rasteriser
// makes it, with its top-left corner relative to the glyph's pen point.
struct GlyphInk {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<quint8> coverage; // width * height, row by row
};

// A text's ink: the coverage of all its glyphs together in one box, with its
// top-left corner relative to the text's baseline point. Where a later glyph
// inks a pixel an earlier one inked too (touching or slanted letters), the
// box keeps the earlier coverage and the later ones follow in drawing order,
// so that the pixel is blended as often as the painter blends it.
struct TextInk {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<quint8> coverage; // width * height, row by row
    struct Over {
        int x; // in the box
        int y;
        quint8 coverage;
    };
    std::vector<Over> overlaps;

    struct Placed {
        const GlyphInk* glyph;
        int dx; // the glyph's whole-pixel offset from the text's baseline point
        int dy;
    };
    // The ink of glyphs drawn in the given order.
    static TextInk merge(const std::vector<Placed>& glyphs);
};

// Blends the ink in the colour into 32-bit pixels (cut to the surface) the
// way the painter blends grey anti-aliased glyphs: each glyph in turn, full
// coverage sets the colour, partial coverage mixes it in.
void blendTextInk(const TextInk& ink, quint32* bits, int stride, int width, int height, int x,
                  int baseline, Rgb color);

// The fixed pattern of colours a text's ink is checked on, width x height:
// each pixel's colour follows from its place alone.
QImage checkPattern(int width, int height);
// The same pattern, cut from a larger one kept from the checks before; it is
// filled anew only when the size asked for does not fit in it.
class CheckPatterns {
public:
    QImage cut(int width, int height);

private:
    QImage m_whole;
};

// Whether two RGB32 pictures of the same size show the same colours, as
// QImage's own comparison says (the unused alpha byte is not compared), in
// whole rows at a time.
bool sameColours(const QImage& a, const QImage& b);

// The ways of blending a run of pixels, all to the same pixels: one pixel
// at a time, four with SSE2, eight with AVX2. The fastest the processor has
// is used unless another is asked for.
enum class BlendPath { Plain, Sse2, Avx2 };
// Those this processor has, slowest first.
std::vector<BlendPath> blendPaths();
void useBlendPath(BlendPath path);

// The texts of one font, shaped once. A text also gets its ink when the
// glyphs can be blended straight into the pixels: every glyph is rendered
// once per sub-pixel place it stands at, and a text is blended from those
// coverages. New texts are checked against the painter's own drawing until
// the font has shown that both give the same pixels; one difference and the
// font's texts are drawn by the painter from then on.
class ShapedFont {
public:
    explicit ShapedFont(const QFont& font);

    const QFont& font() const { return m_font; }
    // Where a shaped text puts its baseline below its top.
    qreal ascent() const { return m_ascentF; }

    struct Text {
        QStaticText shaped;
        std::optional<TextInk> ink; // none: the painter draws the shaped text
    };
    // The text, shaped and, where it can be, inked; the colour is the one the
    // first drawing is checked in.
    const Text& text(const QString& text, Rgb color);

    // Whether the font still blends its own inks (no check has failed).
    bool inking() const { return !m_inkFailed; }

private:
    std::optional<TextInk> makeInk(const QString& text);
    const GlyphInk* glyph(quint32 index, int fx, int fy, bool* ok);
    bool sameAsPainter(const QString& text, const Text& t, Rgb color);

    QFont m_font;
    QRawFont m_rawFont;
    qreal m_ascentF = 0;
    int m_ascent = 0;
    int m_pad = 0;
    QHash<QString, Text> m_texts;
    QHash<quint64, std::shared_ptr<const GlyphInk>> m_glyphs;
    QImage m_glyphScratch;
    CheckPatterns m_patterns;
    int m_proven = 0;
    bool m_inkFailed = false;
};
