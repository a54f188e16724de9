#pragma once

#include "model/Color.h"
#include "view/Canvas.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <span>
#include <vector>

class ModelSurface;

// The profile strip under the model: one value per column of the alignment
// (or of the part the wheel has zoomed to) as a bar, the current column
// marked. It draws through the scene's surface, so every picture, figure and
// print that carries the model carries the strip.
class ProfileStrip {
public:
    // The columns shown: from `first`, `count` of them.
    struct View {
        int first = 0;
        int count = 0;
        bool operator==(const View&) const = default;
    };
    // The whole alignment.
    static View whole(int columns) { return {0, columns}; }
    // Wheel steps over column `anchor` (positive: nearer), which stands at
    // `place` (0 left to 1 right) of the plot and stays there. At least a
    // few columns stay in view.
    static View zoom(View v, int columns, int anchor, double place, int steps);
    // Where a point stands across the plot, 0 to 1.
    double placeOf(QPoint p) const;
    // The view moved as little as it takes to show the column.
    static View follow(View v, int columns, int column);
    static constexpr int FewestColumns = 12;

    // The band the strip takes at the bottom of a picture of that size.
    static int heightFor(QSize picture);
    static QRect bandOf(QSize picture) {
        const int h = heightFor(picture);
        return QRect(0, picture.height() - h, picture.width(), h);
    }

    // What one drawing shows.
    struct Content {
        QString caption;               // "Entropy of the codons (bits)"
        std::span<const float> values; // one per column
        // A second value per column stacked on the first (pairs), or empty.
        std::span<const float> stacked;
        double scaleMax = 1;    // the top of the plot
        int currentColumn = -1; // marked; -1 none
        QString currentText;    // "position 4: 2.32"
        // The positions of the first and last column shown, as written below the plot.
        QString firstText, lastText;
        QString notice;       // instead of bars ("Counting codons ... 40 %", or why none)
        double progress = -1; // 0 to 1 with the notice: a bar of that length
    };

    explicit ProfileStrip(QRect band, View view) : m_band(band), m_view(view) {}

    QRect band() const { return m_band; }
    View view() const { return m_view; }
    // Where the bars stand (left of it the scale, above the caption, below the positions).
    QRect plot() const;
    // The column under a point of the plot or just below or above it; -1 elsewhere.
    int columnAt(QPoint p) const;
    // The pixels of the plot a column takes, [left, right).
    std::pair<int, int> columnSpan(int column) const;

    void draw(ModelSurface& s, const Content& c) const;

    static ModelFont captionFont();
    static ModelFont textFont();
    static constexpr Rgb BarColor = makeRgb(49, 104, 142);
    static constexpr Rgb StackedColor = makeRgb(230, 120, 40);
    static constexpr Rgb MarkerColor = makeRgb(200, 30, 30);
    static constexpr Rgb PlotBackground = makeRgb(244, 244, 244);

private:
    QRect m_band;
    View m_view;
};
