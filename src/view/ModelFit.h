#pragma once

#include "model/Hypercube.h"
#include "view/nxSCoord3D.h"

#include <QSize>
#include <array>

// Where the zoom and shift bars must stand for the whole model to show: every
// projected vertex and the box of its label inside the picture with a margin,
// at the largest zoom that allows it. The camera's angles and projection stay.
namespace ModelFit {

struct Range {
    int min;
    int max;
};

struct Bars {
    int zoom = 0;
    int shiftX = 0;
    int shiftY = 0;
    int margin = 0;    // the margin kept
    bool fits = false; // false: nothing fits, these bars show the most
};

// The camera is taken as it stands (angles, projection, eye distance); the
// zoom gives the focal length W + 8 * zoom, and the shifts move the origin
// from the middle of the picture, as the bars' handlers do. When the zoom bar
// cannot make the model small enough for the margin, the margin is halved
// until it fits, down to none.
Bars fit(const nxSCoord3D& camera, const CodonArray& codons, const std::array<QSize, 64>& labels,
         QSize picture, int margin, Range zoom, Range shiftX, Range shiftY);

} // namespace ModelFit
