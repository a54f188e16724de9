/*
 * Draws text by blending a colour through stored grey coverage, so that a repeated label needs no
 * painter. ShapedFont::text looks a text up and, when it is new, lays it out, renders its glyphs
 * once per sub-pixel place and merges them into one TextInk. The first inks of a font are compared
 * with what QPainter draws, and one difference sends the whole font back to the painter. A text
 * without ink still carries its QStaticText. blendTextInk puts an ink on a pixel buffer through
 * blendRun, a pointer to the routine chosen for the processor.
 */
#include "view/TextInk.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace {

// Each 8-bit channel of x times a / 255, rounded.
inline quint32 byteMul(quint32 x, quint32 a) {
    constexpr quint64 mask = 0x00ff00ff00ff00ffull;
    // The four channels are spread over the 16-bit lanes of one 64-bit number, so a single
    // multiplication serves them all; 255 * 255 still fits a lane.
    quint64 t = ((quint64(x) | (quint64(x) << 24)) & mask) * a;
    // Adding t / 256 and 128 before the shift gives the rounded division by 255. For 200 * 128 =
    // 25600 it is (25600 + 100 + 128) >> 8 = 100.
    t = ((t + ((t >> 8) & mask) + 0x0080008000800080ull) >> 8) & mask;
    return quint32(t) | quint32(t >> 24);
}

// The colour mixed into the pixel by the coverage. Full coverage gives the
// colour and none leaves the pixel, so no coverage needs a case of its own.
inline void blendPixel(quint32& d, quint32 color, quint32 cov) {
    // The colour must be opaque: then the top byte of s equals the coverage, and the pixel keeps
    // the rest. Colour 200 over 100 at coverage 128 gives 100 + 50 = 150.
    const quint32 s = byteMul(color, cov);
    d = s + byteMul(d, 255 - (s >> 24));
}

// A run of pixels with their coverages, as blendPixel does each of them.
void blendRunPlain(quint32* d, const quint8* cov, int n, quint32 color) {
    for (int i = 0; i < n; ++i)
        if (cov[i])
            blendPixel(d[i], color, cov[i]);
}

#if defined(__SSE2__)
// Four pixels at a time, a channel in each 16-bit lane: the same products
// and roundings, and no channel sum passes 255.
void blendRunSse2(quint32* d, const quint8* cov, int n, quint32 color) {
    const __m128i zero = _mm_setzero_si128();
    // Two copies of the colour's four channels, one for each pixel in a half register.
    const __m128i c16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(color)), zero);
    const __m128i k255 = _mm_set1_epi16(255);
    const __m128i k80 = _mm_set1_epi16(0x80);
    // The rounding of byteMul. The largest sum, 65025 + 254 + 128, stays within an unsigned 16-bit
    // lane.
    auto div255 = [&](__m128i t) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), k80), 8);
    };
    // Takes 255 - a straight from the coverage, which matches blendPixel only because the colour
    // is opaque.
    auto mix = [&](__m128i px, __m128i a) {
        return _mm_add_epi16(div255(_mm_mullo_epi16(c16, a)),
                             div255(_mm_mullo_epi16(px, _mm_sub_epi16(k255, a))));
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        int four;
        // Copied because the coverage bytes have no alignment; as one number, four empty pixels
        // are skipped with one test.
        std::memcpy(&four, cov + i, 4);
        if (four == 0)
            continue;
        // Each coverage byte four times, once for each channel of its pixel.
        __m128i a = _mm_cvtsi32_si128(four);
        a = _mm_unpacklo_epi8(a, a);
        a = _mm_unpacklo_epi16(a, a);
        __m128i* p = reinterpret_cast<__m128i*>(d + i);
        const __m128i px = _mm_loadu_si128(p);
        const __m128i lo = mix(_mm_unpacklo_epi8(px, zero), _mm_unpacklo_epi8(a, zero));
        const __m128i hi = mix(_mm_unpackhi_epi8(px, zero), _mm_unpackhi_epi8(a, zero));
        _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
    }
    // The last pixels, fewer than four, go one by one, so nothing past the run is read or written.
    blendRunPlain(d + i, cov + i, n - i, color);
}
#endif

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Tells runOf and blendPaths that the AVX2 routine exists in this build.
#define TESSARON_AVX2_BLEND 1
// The target attribute lets this function use AVX2 while the rest of the file is built for older
// processors, so it may run only where the processor has been found to support it.
__attribute__((target("avx2"))) inline __m256i div255Avx2(__m256i t) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(0x80)), 8);
}

__attribute__((target("avx2"))) inline __m256i mixAvx2(__m256i c16, __m256i px, __m256i a) {
    return _mm256_add_epi16(
        div255Avx2(_mm256_mullo_epi16(c16, a)),
        div255Avx2(_mm256_mullo_epi16(px, _mm256_sub_epi16(_mm256_set1_epi16(255), a))));
}

// Eight pixels at a time where the processor has AVX2: the same arithmetic.
__attribute__((target("avx2"))) void blendRunAvx2(quint32* d, const quint8* cov, int n,
                                                  quint32 color) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(color)), zero);
    // Coverage bytes 0-3 spread over the low half's pixels, 4-7 over the high half's.
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, //
                                            4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        long long eight;
        std::memcpy(&eight, cov + i, 8);
        if (eight == 0)
            continue;
        // The byte shuffle works inside each 128-bit half, so all eight coverage bytes are first
        // copied into both halves.
        const __m256i a = _mm256_shuffle_epi8(_mm256_set1_epi64x(eight), spread);
        __m256i* p = reinterpret_cast<__m256i*>(d + i);
        const __m256i px = _mm256_loadu_si256(p);
        // Unpacking and packing also stay inside each half, so the pixels come back in their
        // original order.
        const __m256i lo =
            mixAvx2(c16, _mm256_unpacklo_epi8(px, zero), _mm256_unpacklo_epi8(a, zero));
        const __m256i hi =
            mixAvx2(c16, _mm256_unpackhi_epi8(px, zero), _mm256_unpackhi_epi8(a, zero));
        _mm256_storeu_si256(p, _mm256_packus_epi16(lo, hi));
    }
#if defined(__SSE2__)
    // Up to seven pixels remain; the SSE2 routine takes four of them if it can and leaves the
    // others to the plain one.
    blendRunSse2(d + i, cov + i, n - i, color);
#else
    blendRunPlain(d + i, cov + i, n - i, color);
#endif
}
#endif

using BlendRun = void (*)(quint32*, const quint8*, int, quint32);

// A path that this build lacks falls through to the plain routine.
BlendRun runOf(BlendPath path) {
    switch (path) {
#if defined(__SSE2__)
    case BlendPath::Sse2:
        return blendRunSse2;
#endif
#ifdef TESSARON_AVX2_BLEND
    case BlendPath::Avx2:
        return blendRunAvx2;
#endif
    default:
        return blendRunPlain;
    }
}

// Shared by every blend in the program. blendPaths lists the widest path last and always holds the
// plain one, so back() has something to return.
BlendRun blendRun = runOf(blendPaths().back());

// Reaching either of these two limits empties both caches at once.
constexpr int MaxTexts = 4096;
constexpr int MaxGlyphs = 8192;
constexpr int MaxInkedHeight = 96; // pixels from top to bottom of a line
// Checked texts after which a font is trusted to blend as the painter does.
constexpr int ProofTexts = 64;

// A pixel's colour depends on its x and y alone, not on the image size. CheckPatterns::cut relies
// on this: the corner of a large pattern equals a small pattern.
void fillPattern(QImage& img) {
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = 0xff000000u | quint32(((x * 37 + y * 11) & 255) << 16) |
                      quint32(((x * 5 + y * 53) & 255) << 8) | quint32((x * x + y * 7) & 255);
    }
}

// A position in 1/64 pixel: whole part and sixty-fourths; false when the
// position is not on the 1/64 grid.
bool split(qreal v, int* whole, int* frac) {
    // The tolerance absorbs floating-point error only, and the upper bound keeps the whole part
    // within an int.
    const qreal scaled = v * 64;
    const qreal r = std::round(scaled);
    if (std::abs(scaled - r) > 1e-6 || std::abs(r) > 1e9)
        return false;
    const qint64 q = qint64(r);
    // Rounds down for negative values too, so the fraction is always 0 to 63. For -0.25, q is -16,
    // the whole part -1 and the fraction 48.
    const qint64 w = q >= 0 ? q / 64 : -((-q + 63) / 64);
    *whole = int(w);
    *frac = int(q - w * 64);
    return true;
}

} // namespace

QImage checkPattern(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    fillPattern(img);
    return img;
}

QImage CheckPatterns::cut(int width, int height) {
    if (m_whole.width() < width || m_whole.height() < height)
        // Room for the texts to come, which are mostly as large.
        m_whole = checkPattern(std::max(2 * width, m_whole.width()), std::max(2 * height, m_whole.height()));
    // A deep copy, so the caller can paint on it and leave the kept pattern intact.
    return m_whole.copy(0, 0, width, height);
}

bool sameColours(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != QImage::Format_RGB32 || b.format() != QImage::Format_RGB32)
        return a == b;
    // The top byte of an RGB32 pixel carries no colour and is ignored. Differences are gathered
    // over a row and tested once at its end.
    const int w = a.width();
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const quint32*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const quint32*>(b.constScanLine(y));
        quint32 differ = 0;
        for (int x = 0; x < w; ++x) differ |= p[x] ^ q[x];
        if (differ & 0x00ffffffu)
            return false;
    }
    return true;
}

// The order matters: from the plain routine to the widest, since the start-up choice takes the
// last entry.
std::vector<BlendPath> blendPaths() {
    std::vector<BlendPath> paths{BlendPath::Plain};
#if defined(__SSE2__)
    paths.push_back(BlendPath::Sse2);
#endif
#ifdef TESSARON_AVX2_BLEND
    __builtin_cpu_init(); // this may run before the constructors that would call it
    if (__builtin_cpu_supports("avx2"))
        paths.push_back(BlendPath::Avx2);
#endif
    return paths;
}

// Pass only a path that blendPaths() returned; the AVX2 routine cannot run on a processor without
// it.
void useBlendPath(BlendPath path) { blendRun = runOf(path); }

// The first pass finds the box around the glyphs, the second copies their coverage into it. The
// result holds no pointer to the glyphs, so they may be dropped afterwards.
TextInk TextInk::merge(const std::vector<Placed>& glyphs) {
    TextInk ink;
    int left = 0, top = 0, right = 0, bottom = 0; // the box, right and bottom past its end
    bool any = false;
    for (const Placed& p : glyphs) {
        const GlyphInk& g = *p.glyph;
        const int l = p.dx + g.left, t = p.dy + g.top;
        if (!any) {
            left = l, top = t, right = l + g.width, bottom = t + g.height;
            any = true;
        } else {
            left = std::min(left, l), top = std::min(top, t);
            right = std::max(right, l + g.width), bottom = std::max(bottom, t + g.height);
        }
    }
    if (!any)
        return ink;
    ink.left = left;
    ink.top = top;
    ink.width = right - left;
    ink.height = bottom - top;
    ink.coverage.assign(size_t(ink.width) * size_t(ink.height), 0);
    for (const Placed& p : glyphs) {
        const GlyphInk& g = *p.glyph;
        const int ox = p.dx + g.left - left, oy = p.dy + g.top - top;
        for (int j = 0; j < g.height; ++j)
            for (int i = 0; i < g.width; ++i) {
                const quint8 c = g.coverage[size_t(j) * size_t(g.width) + size_t(i)];
                if (!c)
                    continue;
                // The first glyph on a pixel goes into the box and later ones are kept aside, to
                // be blended one after another as if each glyph were painted in turn. Two
                // coverages of 128 with colour 255 over 0 give 128 and then 192, which no plain
                // sum of the coverages would.
                quint8& box = ink.coverage[size_t(oy + j) * size_t(ink.width) + size_t(ox + i)];
                if (box)
                    ink.overlaps.push_back({ox + i, oy + j, c});
                else
                    box = c;
            }
    }
    return ink;
}

// The stride counts pixels, not bytes. x and baseline are the text's pen point, and whatever falls
// outside width by height is cut off.
void blendTextInk(const TextInk& ink, quint32* bits, int stride, int width, int height, int x,
                  int baseline, Rgb color) {
    const quint32 c = color | 0xff000000u;
    const int ox = x + ink.left;
    const int oy = baseline + ink.top;
    // The columns and rows of the ink that lie on the surface. With ox = -3, an ink 10 wide and a
    // surface 5 wide, columns 3 to 7 are drawn.
    const int i0 = std::max(0, -ox), i1 = std::min(ink.width, width - ox);
    const int j0 = std::max(0, -oy), j1 = std::min(ink.height, height - oy);
    if (i1 > i0)
        for (int j = j0; j < j1; ++j)
            blendRun(bits + size_t(oy + j) * size_t(stride) + (ox + i0),
                     ink.coverage.data() + size_t(j) * size_t(ink.width) + i0, i1 - i0, c);
    // After the rows, because an overlap is blended over what the box has already put on its
    // pixel.
    for (const TextInk::Over& o : ink.overlaps) {
        const int px = ox + o.x, py = oy + o.y;
        // A negative coordinate turns into a huge unsigned number, so one comparison checks both
        // ends.
        if (unsigned(px) < unsigned(width) && unsigned(py) < unsigned(height))
            blendPixel(bits[size_t(py) * size_t(stride) + size_t(px)], c, o.coverage);
    }
}

ShapedFont::ShapedFont(const QFont& font) : m_font(font) {
    const QFontMetrics fm(font);
    // Both ascents are needed: layouts place the baseline by the fractional one, while inks are
    // drawn from a whole pixel row.
    m_ascentF = QFontMetricsF(font).ascent();
    m_ascent = fm.ascent();
    m_pad = fm.height() + 4;
    m_rawFont = QRawFont::fromFont(font);
    // Decorations and letter spacing are not glyph coverage; leave them to
    // the painter, and very large letters too (few labels, large scratch).
    m_inkFailed = font.underline() || font.overline() || font.strikeOut() ||
                  font.letterSpacing() != 0 || font.wordSpacing() != 0 ||
                  fm.height() > MaxInkedHeight;
    if (!m_inkFailed) {
        // Room for a glyph up to twice the line height plus a margin on each side; glyph() refuses
        // one that reaches the border.
        const int side = 2 * m_pad + 2 * fm.height();
        m_glyphScratch = QImage(side, side, QImage::Format_RGB32);
    }
}

// The reference points into the cache and must be used before the next call, which may clear it.
// The colour serves only the comparison with the painter, as an ink holds coverage alone.
const ShapedFont::Text& ShapedFont::text(const QString& text, Rgb color) {
    auto found = m_texts.find(text);
    if (found != m_texts.end())
        return *found;
    if (m_texts.size() >= MaxTexts || m_glyphs.size() >= MaxGlyphs) {
        // Labels with frequencies change from step to step.
        m_texts.clear();
        // Done here, before makeInk starts, because makeInk gathers plain pointers to cached
        // glyphs that must last until they are merged. Cached inks do not need the glyphs.
        m_glyphs.clear();
    }
    Text t;
    t.shaped = QStaticText(text);
    t.shaped.setTextFormat(Qt::PlainText);
    t.shaped.prepare(QTransform(), m_font);
    if (!m_inkFailed) {
        t.ink = makeInk(text);
        // A text without ink does not count as a check. Once enough have matched, new texts skip
        // the double drawing.
        if (t.ink && m_proven < ProofTexts) {
            if (sameAsPainter(text, t, color)) {
                ++m_proven;
            } else {
                // Nothing turns the ink on again for this font. Inks already cached are dropped as
                // well, so its labels do not mix the two ways of drawing.
                m_inkFailed = true;
                t.ink.reset();
                for (Text& other : m_texts) other.ink.reset();
            }
        }
    }
    return *m_texts.insert(text, std::move(t));
}

// No value means that the painter must draw the text; an empty TextInk means that there is nothing
// to draw.
std::optional<TextInk> ShapedFont::makeInk(const QString& text) {
    QTextLayout layout(text, m_font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return std::nullopt;
    }
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty())
        return TextInk(); // nothing to draw
    // Glyphs from a fallback font or with decorations: the painter draws them.
    if (runs.size() != 1 || runs[0].overline() || runs[0].underline() || runs[0].strikeOut() ||
        runs[0].isRightToLeft() || !(runs[0].rawFont() == m_rawFont))
        return std::nullopt;
    const QGlyphRun& run = runs[0];
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (indexes.size() != positions.size())
        return std::nullopt;
    std::vector<TextInk::Placed> placed;
    for (qsizetype k = 0; k < indexes.size(); ++k) {
        // The glyph's place relative to the text's baseline point.
        int ix = 0, fx = 0, iy = 0, fy = 0;
        // The layout measures from the top of the line, so taking off the ascent leaves the
        // distance from the baseline. An x of 7.25 becomes pixel 7 and fraction 16.
        if (!split(positions[k].x(), &ix, &fx) || !split(positions[k].y() - m_ascentF, &iy, &fy))
            return std::nullopt;
        bool ok = true;
        const GlyphInk* g = glyph(indexes[k], fx, fy, &ok);
        if (!ok)
            return std::nullopt;
        // No glyph with ok still true is a blank one, such as a space: it has no ink, but the text
        // stays valid.
        if (g)
            placed.push_back({g, ix, iy});
    }
    return TextInk::merge(placed);
}

const GlyphInk* ShapedFont::glyph(quint32 index, int fx, int fy, bool* ok) {
    // The fractions are below 64 and take six bits each, so the glyph index above them cannot
    // collide with them.
    const quint64 key = (quint64(index) << 12) | (quint64(fx) << 6) | quint64(fy);
    auto found = m_glyphs.find(key);
    if (found != m_glyphs.end())
        return found->get();
    // White on black: each channel is the glyph's coverage.
    QImage& img = m_glyphScratch;
    // The scratch is reused, so the previous glyph must be wiped first.
    img.fill(0xff000000u);
    {
        // At the same sub-pixel place, its pen point on pixel (pad, pad + ascent).
        QGlyphRun one;
        one.setRawFont(m_rawFont);
        one.setGlyphIndexes({index});
        one.setPositions({QPointF(m_pad + fx / 64.0, m_pad + m_ascent + fy / 64.0)});
        // Ends with this block, so the drawing is complete before the pixels are read.
        QPainter p(&img);
        p.setPen(Qt::white);
        p.drawGlyphRun(QPointF(0, 0), one);
    }
    const int w = img.width(), h = img.height();
    // An inverted box: if no pixel is lit, right stays at -1 and the glyph counts as blank.
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const quint32*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const quint32 px = line[x] & 0xffffffu;
            if (!px)
                continue;
            // Coloured fringes are sub-pixel anti-aliasing: not a grey coverage.
            if ((px & 0xff) != ((px >> 8) & 0xff) || (px & 0xff) != ((px >> 16) & 0xff)) {
                *ok = false;
                return nullptr;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    std::shared_ptr<GlyphInk> g;
    if (right >= 0) {
        if (left == 0 || top == 0 || right == w - 1 || bottom == h - 1) {
            *ok = false; // larger than the scratch: perhaps cut
            return nullptr;
        }
        g = std::make_shared<GlyphInk>();
        // Offsets from the pen point. With a margin of 20 and an ascent of 16, ink starting at
        // column 21 and row 24 gives left 1 and top -12.
        g->left = left - m_pad;
        g->top = top - (m_pad + m_ascent);
        g->width = right - left + 1;
        g->height = bottom - top + 1;
        g->coverage.resize(size_t(g->width) * size_t(g->height));
        for (int y = 0; y < g->height; ++y) {
            const auto* line = reinterpret_cast<const quint32*>(img.constScanLine(top + y));
            for (int x = 0; x < g->width; ++x)
                g->coverage[size_t(y) * size_t(g->width) + size_t(x)] = quint8(line[left + x] & 0xff);
        }
    }
    // Taken before the move, which leaves g empty. The cache owns the glyph from then on.
    const GlyphInk* out = g.get();
    m_glyphs.insert(key, std::move(g)); // a blank glyph is kept as none
    return out;
}

// Needs t.ink to be set. Draws the text both ways at the same place on equal patterns, so that the
// blend meets many background colours and not just one.
bool ShapedFont::sameAsPainter(const QString& text, const Text& t, Rgb color) {
    const QFontMetrics fm(m_font);
    const int w = fm.horizontalAdvance(text) + 2 * m_pad;
    const int h = fm.height() + 2 * m_pad;
    QImage painted = m_patterns.cut(w, h);
    QImage blended = painted.copy();
    {
        QPainter p(&painted);
        p.setFont(m_font);
        p.setPen(QColor::fromRgb(color));
        // Static text is placed by its top edge, so this y brings its baseline onto the whole row
        // that blendTextInk uses below.
        p.drawStaticText(QPointF(m_pad, m_pad + m_ascent - m_ascentF), t.shaped);
    }
    blendTextInk(*t.ink, reinterpret_cast<quint32*>(blended.bits()), int(blended.bytesPerLine() / 4),
                 w, h, m_pad, m_pad + m_ascent, color);
    return sameColours(painted, blended);
}
