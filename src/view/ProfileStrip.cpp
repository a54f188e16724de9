/*
 * Lays out and draws a strip of bars, one value per alignment column, along the bottom of a
 * picture. The static functions work out which columns are in view after zooming or moving, and an
 * object then ties one such view to a band of pixels. plot() is the base of the geometry:
 * columnSpan, columnAt, placeOf and draw start from it, so hit testing and drawing share one
 * rectangle. The object holds just the band and the view; values and texts arrive with each draw.
 */
#include "view/ProfileStrip.h"

#include "view/ModelSurface.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Rgb TextColor = makeRgb(60, 60, 60);
constexpr Rgb RuleColor = makeRgb(190, 190, 190);
constexpr int Margin = 6;
constexpr int ScaleWidth = 40; // room for the scale's numbers left of the plot

// Zero, negative and NaN values give no bar, and a positive value gets at least one pixel so that
// it stays visible. With scaleMax 4 and 100 pixels, 1 gives 25 and 0.001 gives 1. The plot height
// must be at least 1 for the clamp.
int barHeight(double value, double scaleMax, int plotHeight) {
    if (!(value > 0) || !(scaleMax > 0)) return 0;
    return std::clamp(int(std::lround(value / scaleMax * plotHeight)), 1, plotHeight);
}

} // namespace

// Example: zoom({0, 100}, 100, 50, 0.5, 1) shows 80 columns; 40 of them go before the anchor, so
// the view is {10, 80} and column 50 is still in the middle.
ProfileStrip::View ProfileStrip::zoom(View v, int columns, int anchor, double place, int steps) {
    if (columns <= 0) return {0, 0};
    if (v.count <= 0 || v.first < 0 || v.first + v.count > columns) v = whole(columns);
    const int fewest = std::min(FewestColumns, columns);
    const double factor = std::pow(0.8, steps);
    // Clamped while still a double, because many negative steps can make the product too large for
    // an int.
    const double wanted = std::clamp(v.count * factor, 0.0, double(columns));
    const int count = std::clamp(int(std::lround(wanted)), fewest, columns);
    anchor = std::clamp(anchor, v.first, v.first + v.count - 1);
    place = std::clamp(place, 0.0, 1.0);
    const int before = std::min(count - 1, int(std::floor(place * count)));
    const int first = std::clamp(anchor - before, 0, columns - count);
    return {first, count};
}

double ProfileStrip::placeOf(QPoint at) const {
    const QRect p = plot();
    return p.width() > 0 ? std::clamp(double(at.x() - p.left()) / p.width(), 0.0, 1.0) : 0.5;
}

// View {10, 20} asked for column 35 becomes {16, 20}, with the column at the right edge; a column
// already in view changes nothing.
ProfileStrip::View ProfileStrip::follow(View v, int columns, int column) {
    if (v.count <= 0 || v.count > columns) return whole(columns);
    if (column < v.first)
        v.first = std::max(0, column);
    else if (column >= v.first + v.count)
        v.first = std::min(columns - v.count, column - v.count + 1);
    return v;
}

int ProfileStrip::heightFor(QSize picture) {
    // A fifth of the height, within limits: 400 gives 80, 1000 gives 120, and 100 gives 50 because
    // half the picture caps the minimum.
    return std::clamp(picture.height() / 5, std::min(64, picture.height() / 2), 120);
}

ModelFont ProfileStrip::captionFont() {
    return makeModelFont(QStringLiteral("Arial"), 12, true, false, TextColor);
}

ModelFont ProfileStrip::textFont() {
    return makeModelFont(QStringLiteral("Arial"), 11, false, false, TextColor);
}

QRect ProfileStrip::plot() const {
    const int top = m_band.top() + 22;
    const int bottom = m_band.bottom() - 16;
    // Both corners lie inside the rectangle, so even a very low band leaves a plot one pixel high.
    return QRect(QPoint(m_band.left() + Margin + ScaleWidth, top),
                 QPoint(m_band.right() - Margin, std::max(top, bottom)));
}

std::pair<int, int> ProfileStrip::columnSpan(int column) const {
    const QRect p = plot();
    if (m_view.count <= 0) return {p.left(), p.left()};
    // The right edge uses the same formula as the next column's left edge, so neighbours meet
    // without gaps; 3 columns on 100 pixels start at 0, 33 and 66.
    const auto x = [&](int c) {
        return p.left() + int(qint64(c - m_view.first) * p.width() / m_view.count);
    };
    const int left = x(column), right = std::max(x(column + 1), left + 1);
    return {left, right};
}

int ProfileStrip::columnAt(QPoint at) const {
    const QRect p = plot();
    if (m_view.count <= 0 || at.x() < p.left() || at.x() > p.right() || at.y() < m_band.top() ||
        at.y() > m_band.bottom())
        return -1;
    const int c = m_view.first + int(qint64(at.x() - p.left()) * m_view.count / p.width());
    return std::clamp(c, m_view.first, m_view.first + m_view.count - 1);
}

void ProfileStrip::draw(ModelSurface& s, const Content& c) const {
    const QRect p = plot();
    s.FillRect(m_band, makeRgb(255, 255, 255));
    s.FillRect(QRect(m_band.left(), m_band.top(), m_band.width(), 1), RuleColor);
    s.FillRect(p, PlotBackground);
    // Clear keeps text from painting a box behind itself; both exits set Solid again.
    s.setBrushStyle(ModelSurface::BrushStyle::Clear);

    s.setFont(captionFont());
    s.TextOut(m_band.left() + Margin, m_band.top() + 4, c.caption);
    if (!c.currentText.isEmpty())
        s.TextOut(m_band.right() - Margin - s.TextWidth(c.currentText), m_band.top() + 4,
                  c.currentText);

    s.setFont(textFont());
    const int textHeight = s.TextHeight(QStringLiteral("0"));
    if (!c.notice.isEmpty() || c.values.empty()) {
        const int y = p.top() + (p.height() - textHeight) / 2;
        if (c.progress >= 0) {
            const int w = std::min(200, p.width() / 2);
            const QRect bar(p.left() + (p.width() - w) / 2, y + textHeight + 4, w, 6);
            s.FillRect(bar, RuleColor);
            s.FillRect(QRect(bar.left(), bar.top(),
                             int(bar.width() * std::clamp(c.progress, 0.0, 1.0)), bar.height()),
                       BarColor);
        }
        s.TextOut(p.left() + (p.width() - s.TextWidth(c.notice)) / 2, y, c.notice);
        s.setBrushStyle(ModelSurface::BrushStyle::Solid);
        return;
    }

    // The scale: its top and 0.
    const QString top = QString::number(c.scaleMax, 'g', 3);
    s.TextOut(p.left() - 4 - s.TextWidth(top), p.top() - 2, top);
    s.TextOut(p.left() - 4 - s.TextWidth(QStringLiteral("0")), p.bottom() - textHeight + 2,
              QStringLiteral("0"));
    // The positions of the first and last column shown.
    s.TextOut(p.left(), p.bottom() + 2, c.firstText);
    s.TextOut(p.right() + 1 - s.TextWidth(c.lastText), p.bottom() + 2, c.lastText);

    // The bars: each pixel of the plot shows the largest value of its
    // columns; a column wider than three pixels keeps a gap to the next.
    const int n = int(c.values.size());
    const int first = std::clamp(m_view.first, 0, std::max(0, n - 1));
    const int count = std::clamp(m_view.count, 0, n - first);
    const int h = p.height();
    const bool stacked = c.stacked.size() == c.values.size();
    auto bar = [&](int left, int right, double a, double b) {
        const int ha = barHeight(a, c.scaleMax, h);
        if (ha > 0) s.FillRect(QRect(left, p.bottom() + 1 - ha, right - left, ha), BarColor);
        if (stacked) {
            // The stacked part is the rounded total less the lower bar: with values 1 and 1, scale
            // 3 and 100 pixels, 33 and 34 make 67.
            const int hb = std::min(barHeight(a + b, c.scaleMax, h) - ha, h - ha);
            if (hb > 0)
                s.FillRect(QRect(left, p.bottom() + 1 - ha - hb, right - left, hb), StackedColor);
        }
    };
    if (count <= p.width()) {
        for (int col = first; col < first + count; ++col) {
            auto [left, right] = columnSpan(col);
            if (right - left > 3) --right;
            bar(left, right, c.values[size_t(col)], stacked ? c.stacked[size_t(col)] : 0.0);
        }
    } else {
        // More columns than pixels: 250 columns on 100 pixels give pixel 0 columns 0 and 1, pixel
        // 1 columns 2 to 4.
        for (int x = 0; x < p.width(); ++x) {
            const int from = first + int(qint64(x) * count / p.width());
            const int to = std::max(from + 1, first + int(qint64(x + 1) * count / p.width()));
            double a = 0, b = 0;
            for (int col = from; col < to; ++col) {
                const double v = c.values[size_t(col)];
                const double w = stacked ? double(c.stacked[size_t(col)]) : 0.0;
                // Both parts come from the column with the largest sum, so a bar does not mix two
                // columns.
                if (v + w > a + b) {
                    a = v;
                    b = w;
                }
            }
            bar(p.left() + x, p.left() + x + 1, a, b);
        }
    }

    // The current column: a line over the plot and a small wedge above it.
    if (c.currentColumn >= first && c.currentColumn < first + count) {
        const auto [left, right] = columnSpan(c.currentColumn);
        const int x = (left + right - 1) / 2;
        s.FillRect(QRect(x - 1, p.top(), 2, p.height()), MarkerColor);
        for (int k = 0; k < 4; ++k)
            s.FillRect(QRect(x - 4 + k, p.top() - 5 + k, 8 - 2 * k, 1), MarkerColor);
    }
    s.setBrushStyle(ModelSurface::BrushStyle::Solid);
}
