#pragma once

#include "model/Color.h"
#include "view/Canvas.h"

#include <QPoint>
#include <QRect>
#include <QString>

class ModelSurface;

// The colour ramp of the usage view: from dark violet through blue and green
// to yellow, its lightness rising evenly (a viridis-like ramp), so a count
// reads the same in grey and for every kind of colour vision.
namespace UsageRamp {

// The colour at t, 0 (low) to 1 (high); t is cut to that range.
Rgb color(double t);

// Where a vertex's mark is drawn: a disc in the ramp's colour with a darker
// rim, or for a codon that is not counted a ring in the rim's grey.
constexpr int MarkRadius = 6;
constexpr Rgb RimColor = makeRgb(70, 70, 70);
constexpr Rgb UnusedColor = makeRgb(150, 150, 150);
// A count's mark (share of the largest count, 0 to 1; below 0 not counted).
void drawMark(ModelSurface& s, QPoint centre, double share);

} // namespace UsageRamp

// The legend of the usage view in a corner of the model: its caption, the
// ramp with the counts at its two ends, and the ring of an unused codon.
class UsageLegend {
public:
    UsageLegend(QString caption, QString low, QString high, QString unused);

    // Draws it with its top-left corner at the point; the rectangle it took.
    QRect draw(ModelSurface& s, QPoint topLeft) const;

    static ModelFont captionFont();
    static ModelFont textFont();
    static constexpr int RampWidth = 160;
    static constexpr int RampHeight = 12;

private:
    QString m_caption, m_low, m_high, m_unused;
};
