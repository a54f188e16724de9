#include "view/ModelFit.h"

#include <algorithm>
#include <climits>

namespace ModelFit {

namespace {

// The box the labelled vertices cover with the shifts at 0.
struct Box {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    bool empty() const { return left > right; }
};

// The shift that centres [lo, hi] in [0, size], kept to the bar; how far the
// box then reaches past the margin on either side.
int centre(int lo, int hi, int size, int margin, Range shift, int* overflow) {
    const int s = std::clamp((size - lo - hi) / 2, shift.min, shift.max);
    *overflow = std::max(0, margin - (lo + s)) + std::max(0, hi + s - (size - margin));
    return s;
}

} // namespace

namespace {

Bars fitWithMargin(const nxSCoord3D& camera, const CodonArray& codons,
                   const std::array<QSize, 64>& labels, QSize picture, int margin, Range zoom,
                   Range shiftX, Range shiftY) {
    const int w = picture.width(), h = picture.height();
    nxSCoord3D trial = camera;
    Bars best;
    long long bestOverflow = LLONG_MAX;
    // The truncation of the projection can move a point by one pixel once
    // shifted, so one pixel more than the margin is kept free.
    const int keep = margin + 1;
    for (int p = zoom.max; p >= zoom.min; --p) {
        const int focal = w + 8 * p;
        if (focal <= 0)
            continue;
        trial.SetObserver(2 * w, focal);
        trial.SetOrigin({double(w / 2), double(h / 2), double(w / 2)});
        Box box;
        for (size_t v = 0; v < 64; ++v) {
            const std::optional<QPoint> at = trial.Project(codons[v].GetPosition());
            if (!at)
                continue;
            box.left = std::min(box.left, at->x());
            box.top = std::min(box.top, at->y());
            box.right = std::max(box.right, at->x() + labels[v].width());
            box.bottom = std::max(box.bottom, at->y() + labels[v].height());
        }
        if (box.empty())
            continue;
        int overX = 0, overY = 0;
        const int sx = centre(box.left, box.right, w, keep, shiftX, &overX);
        const int sy = centre(box.top, box.bottom, h, keep, shiftY, &overY);
        const long long overflow = (long long)overX + overY;
        if (overflow == 0)
            return {p, sx, sy, margin, true};
        // Nothing fits yet: remember the zoom that shows the most.
        if (overflow < bestOverflow) {
            bestOverflow = overflow;
            best = {p, sx, sy, margin, false};
        }
    }
    return best;
}

} // namespace

Bars fit(const nxSCoord3D& camera, const CodonArray& codons, const std::array<QSize, 64>& labels,
         QSize picture, int margin, Range zoom, Range shiftX, Range shiftY) {
    for (int m = std::max(0, margin);; m /= 2) {
        const Bars b = fitWithMargin(camera, codons, labels, picture, m, zoom, shiftX, shiftY);
        if (b.fits || m == 0)
            return b;
    }
}

} // namespace ModelFit
