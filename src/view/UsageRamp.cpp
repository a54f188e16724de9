/*
 * Turns a share from 0 to 1 into a colour by interpolating in a table, and paints the vertex marks
 * and the legend with it. The legend takes its ramp columns and its ring from the same two
 * functions as the marks, so its colours agree with theirs. The surface holds pen, font and brush
 * as state, so each is set before the lines, measurements or texts that depend on it.
 */
#include "view/UsageRamp.h"

#include "view/ModelSurface.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Sixteen colours at even steps of the ramp; between them it runs straight.
constexpr std::array<std::array<int, 3>, 16> Stops = {{
    {68, 1, 84},
    {72, 26, 108},
    {71, 47, 125},
    {65, 68, 135},
    {57, 86, 140},
    {49, 104, 142},
    {42, 120, 142},
    {35, 136, 142},
    {31, 152, 139},
    {34, 168, 132},
    {53, 183, 121},
    {84, 197, 104},
    {122, 209, 81},
    {165, 219, 54},
    {210, 226, 27},
    {253, 231, 37},
}};

constexpr Rgb TextColor = makeRgb(60, 60, 60);

} // namespace

namespace UsageRamp {

// At t = 0.5 the place in the table is 7.5, so i is 7 and f is 0.5. Halfway between {35, 136, 142}
// and {31, 152, 139} lies (33, 144, 141), the last rounded from 140.5.
Rgb color(double t) {
    if (!(t > 0)) t = 0; // NaN too
    t = std::min(t, 1.0) * double(Stops.size() - 1);
    // The last interval starts at stop 14. Without this cut, t = 1 would give i = 15 and read a
    // stop past the table; with it f is 1 and the last stop comes out exactly.
    const int i = std::min(int(t), int(Stops.size()) - 2);
    const double f = t - i;
    int c[3];
    for (int k = 0; k < 3; ++k)
        c[k] = int(std::lround(Stops[size_t(i)][size_t(k)] * (1 - f) +
                               Stops[size_t(i) + 1][size_t(k)] * f));
    return makeRgb(c[0], c[1], c[2]);
}

void drawMark(ModelSurface& s, QPoint centre, double share) {
    // The rim: a polygon of 24 one-pixel lines, drawn alike on every surface.
    auto rim = [&](int radius, Rgb color) {
        s.setPenColor(color);
        s.setPenWidth(1);
        constexpr int Sides = 24;
        auto at = [&](int k) {
            const double a = 2 * M_PI * k / Sides;
            return QPoint(centre.x() + int(std::lround(radius * std::cos(a))),
                          centre.y() + int(std::lround(radius * std::sin(a))));
        };
        const QPoint first = at(0);
        s.MoveTo(first.x(), first.y());
        // k runs up to Sides itself, so the last line comes back to the first point and closes the
        // polygon.
        for (int k = 1; k <= Sides; ++k) {
            const QPoint p = at(k);
            s.LineTo(p.x(), p.y());
        }
    };
    if (share < 0) {
        rim(MarkRadius - 1, UnusedColor);
        return;
    }
    // The disc goes first so that its fill cannot cover the rim.
    s.FillDisc(centre, MarkRadius, color(share));
    rim(MarkRadius, RimColor);
}

} // namespace UsageRamp

UsageLegend::UsageLegend(QString caption, QString low, QString high, QString unused)
    : m_caption(std::move(caption)), m_low(std::move(low)), m_high(std::move(high)),
      m_unused(std::move(unused)) {}

ModelFont UsageLegend::captionFont() {
    return makeModelFont(QStringLiteral("Arial"), 13, true, false, TextColor);
}

ModelFont UsageLegend::textFont() {
    return makeModelFont(QStringLiteral("Arial"), 12, false, false, TextColor);
}

QRect UsageLegend::draw(ModelSurface& s, QPoint at) const {
    const int x = at.x(), y = at.y();
    s.setBrushStyle(ModelSurface::BrushStyle::Clear);
    s.setFont(captionFont());
    const int captionHeight = s.TextHeight(m_caption);
    int width = std::max(RampWidth, s.TextWidth(m_caption));
    s.TextOut(x, y, m_caption);

    // The ramp, one column of pixels a step, in a thin frame.
    const int rampTop = y + captionHeight + 3;
    // Dividing by RampWidth - 1 gives column 0 the value 0 and column 159 the value 1, so both
    // ends of the ramp are shown.
    for (int i = 0; i < RampWidth; ++i)
        s.FillRect(QRect(x + i, rampTop, 1, RampHeight),
                   UsageRamp::color(double(i) / (RampWidth - 1)));
    s.setPenColor(UsageRamp::RimColor);
    s.setPenWidth(1);
    // The frame runs one pixel outside the ramp on all four sides and covers none of its columns.
    s.MoveTo(x - 1, rampTop - 1);
    s.LineTo(x + RampWidth, rampTop - 1);
    s.LineTo(x + RampWidth, rampTop + RampHeight);
    s.LineTo(x - 1, rampTop + RampHeight);
    s.LineTo(x - 1, rampTop - 1);

    // The font is changed before the heights and widths below are measured, since they must belong
    // to the text font.
    s.setFont(textFont());
    const int textTop = rampTop + RampHeight + 2;
    const int textHeight = s.TextHeight(m_low);
    s.TextOut(x, textTop, m_low);
    s.TextOut(x + RampWidth - s.TextWidth(m_high), textTop, m_high);

    int bottom = textTop + textHeight;
    // Without an unused text the legend ends below the two counts. With one, the ring's row adds
    // 17 pixels: a gap of 4, twice the radius of 6, and 1.
    if (!m_unused.isEmpty()) {
        const int ringY = bottom + 4 + UsageRamp::MarkRadius;
        UsageRamp::drawMark(s, QPoint(x + UsageRamp::MarkRadius, ringY), -1);
        const int tx = x + 2 * UsageRamp::MarkRadius + 6;
        s.TextOut(tx, ringY - textHeight / 2, m_unused);
        width = std::max(width, tx - x + s.TextWidth(m_unused));
        bottom = ringY + UsageRamp::MarkRadius + 1;
    }
    s.setBrushStyle(ModelSurface::BrushStyle::Solid);
    return QRect(x, y, width, bottom - y);
}
