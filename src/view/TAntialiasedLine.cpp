/*
 * Draws a line as a walk along its longer axis that writes two pixels per step, their shades taken
 * from a table running from the pen colour to the brush colour. LineTo gets that table from
 * rampFor, which rebuilds it only when either colour changes, and then hands the segment to
 * thinLine. A segment too long in x or y is first cut to a rectangle slightly larger than the
 * surface. The pen position moves to the requested end even when nothing was drawn, so a chain of
 * lines stays joined.
 */
#include "view/TAntialiasedLine.h"

#include "view/Canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>

// Each channel runs linearly between the two colours. From 200 to 100, entry 128 is 200 + (-100 *
// 128) / 255 = 200 - 50 = 150.
std::array<Rgb, 256> TAntialiasedLine::ramp(Rgb pen, Rgb brush) {
    std::array<Rgb, 256> r{};
    const int r0 = int((pen >> 16) & 0xff), g0 = int((pen >> 8) & 0xff), b0 = int(pen & 0xff);
    const int r1 = int((brush >> 16) & 0xff), g1 = int((brush >> 8) & 0xff),
              b1 = int(brush & 0xff);
    r[0] = makeRgb(r0, g0, b0);
    r[255] = makeRgb(r1, g1, b1);
    for (int i = 1; i < 255; ++i) // integer division truncates toward zero
        r[size_t(i)] = makeRgb(r0 + (r1 - r0) * i / 255, g0 + (g1 - g0) * i / 255,
                               b0 + (b1 - b0) * i / 255);
    return r;
}

namespace {

// Cuts the segment to the rectangle [lo, hi]² (Liang-Barsky). Only used for
// lines too long for the 16-bit accumulator, which lie mostly off the picture.
bool clip(double& x0, double& y0, double& x1, double& y1, double lo, double hiX, double hiY) {
    // The part of the segment still kept runs from t0 to t1, as fractions of its length.
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - lo, hiX - x0, y0 - lo, hiY - y0};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the segment lies wholly on one side of it, so only its start
        // needs the test.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
        } else {
            const double t = q[i] / p[i];
            // A negative p means the segment comes in across this edge and can only raise t0; a
            // positive one goes out and can only lower t1. From x = -10 to 90 with lo = -2, t is
            // -8 / -100 = 0.08, which gives x = -2.
            if (p[i] < 0) {
                if (t > t1)
                    return false;
                if (t > t0)
                    t0 = t;
            } else {
                if (t < t0)
                    return false;
                if (t < t1)
                    t1 = t;
            }
        }
    }
    // Both new ends are computed from the old start, so x0 and y0 are overwritten last.
    const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = nx0;
    y0 = ny0;
    return true;
}

void thinLine(const Canvas::Pixels& px, const std::array<Rgb, 256>& ramp, int x0, int y0, int x1,
              int y1) {
    // From here on y never decreases and only x needs a signed step. It also makes a line give the
    // same pixels whichever end it starts from.
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    px.set(x0, y0, ramp[0]);
    const int dx = x1 - x0;
    const int step = dx >= 0 ? 1 : -1;
    const int a = std::abs(dx);
    const int dy = y1 - y0;
    // Horizontal, vertical and diagonal lines pass exactly through pixels. The general loop would
    // write a neighbour in the full brush colour beside each of their pixels. A single point ends
    // here too, which keeps zero out of the divisions below.
    if (dy == 0) {
        for (int k = 0; k <= a; ++k) px.set(x0 + k * step, y0, ramp[0]);
        return;
    }
    if (a == 0) {
        for (int k = 0; k <= dy; ++k) px.set(x0, y0 + k, ramp[0]);
        return;
    }
    if (a == dy) {
        for (int k = 0; k <= dy; ++k) px.set(x0 + k * step, y0 + k, ramp[0]);
        return;
    }
    quint32 acc = 0; // 16-bit accumulator
    // A line whose pixels (with the second pixel of each step) all lie on
    // the surface is written without a check per pixel.
    const int left = std::min(x0, x1) - 1, right = std::max(x0, x1) + 1;
    if (left >= 0 && right < px.width && y0 >= 0 && y1 + 1 < px.height) {
        quint32* p = px.bits + size_t(y0) * size_t(px.stride) + x0;
        const ptrdiff_t row = px.stride;
        if (dy > a) {
            // The sideways movement per row in 1/65536 pixel; a carry out of the low 16 bits moves
            // one column. With a = 3 and dy = 4 it is 49152: the first row gets ramp[192] and
            // ramp[63], and the second carries, leaving 32768 and so ramp[128] and ramp[127].
            const quint32 inc = quint32((qint64(a) << 16) / dy);
            // One step short of the end, because the last pixel is written after the loop in the
            // pure pen colour, like the first.
            for (int k = 0; k < dy - 1; ++k) {
                const quint32 sum = acc + inc;
                if (sum > 0xffff)
                    p += step;
                acc = sum & 0xffff;
                p += row;
                const int w = int(acc >> 8);
                p[0] = ramp[size_t(w)];
                p[step] = ramp[size_t(255 - w)];
            }
        } else {
            const quint32 inc = quint32((qint64(dy) << 16) / a);
            for (int k = 0; k < a - 1; ++k) {
                const quint32 sum = acc + inc;
                if (sum > 0xffff)
                    p += row;
                acc = sum & 0xffff;
                p += step;
                const int w = int(acc >> 8);
                p[0] = ramp[size_t(w)];
                p[row] = ramp[size_t(255 - w)];
            }
        }
        px.set(x1, y1, ramp[0]);
        return;
    }
    // The same walk through px.set, for lines that may leave the surface; both versions must give
    // equal pixels.
    if (dy > a) {
        const quint32 inc = quint32((qint64(a) << 16) / dy);
        for (int k = 0; k < dy - 1; ++k) {
            const quint32 sum = acc + inc;
            if (sum > 0xffff)
                x0 += step;
            acc = sum & 0xffff;
            ++y0;
            const int w = int(acc >> 8);
            px.set(x0, y0, ramp[size_t(w)]);
            px.set(x0 + step, y0, ramp[size_t(255 - w)]);
        }
    } else {
        const quint32 inc = quint32((qint64(dy) << 16) / a);
        for (int k = 0; k < a - 1; ++k) {
            const quint32 sum = acc + inc;
            if (sum > 0xffff)
                ++y0;
            acc = sum & 0xffff;
            x0 += step;
            const int w = int(acc >> 8);
            px.set(x0, y0, ramp[size_t(w)]);
            px.set(x0, y0 + 1, ramp[size_t(255 - w)]);
        }
    }
    px.set(x1, y1, ramp[0]);
}

} // namespace

const std::array<Rgb, 256>& TAntialiasedLine::rampFor(Rgb pen, Rgb brush) {
    // The flag is needed because pen 0 with brush 0 would match the initial fields and return a
    // table that was never filled.
    if (!m_rampValid || pen != m_rampPen || brush != m_rampBrush) {
        m_ramp = ramp(pen, brush);
        m_rampPen = pen;
        m_rampBrush = brush;
        m_rampValid = true;
    }
    return m_ramp;
}

void TAntialiasedLine::LineTo(Canvas& surface, int x, int y) {
    const std::array<Rgb, 256>& r = rampFor(surface.penColor(), surface.brushColor());
    const QPoint from = surface.penPos();
    // Pens wider than one pixel are never used; they draw the thin line too.
    const Canvas::Pixels px = surface.pixels();
    constexpr qint64 maxExtent = 32767;
    // The differences are taken in 64 bits, so ends far apart cannot overflow an int.
    if (std::llabs(qint64(x) - from.x()) <= maxExtent &&
        std::llabs(qint64(y) - from.y()) <= maxExtent) {
        thinLine(px, r, from.x(), from.y(), x, y);
    } else {
        double x0 = from.x(), y0 = from.y(), x1 = x, y1 = y;
        // The two-pixel margin keeps the cut ends, which thinLine draws in the full pen colour,
        // off the picture.
        if (clip(x0, y0, x1, y1, -2.0, px.width + 2.0, px.height + 2.0))
            thinLine(px, r, int(x0), int(y0), int(x1), int(y1));
    }
    surface.MoveTo(x, y);
}
