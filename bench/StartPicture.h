#pragma once

#include "model/Color.h"
#include "model/Hypercube.h"
#include "model/PropertyTable.h"
#include "view/SceneRenderer.h"
#include "view/nxSCoord3D.h"

#include <QPoint>
#include <QSize>
#include <vector>

// The model as a new work window first shows it (Cubes layout, default
// colours and fonts, built-in property table), for a picture of the given size.
struct StartPicture {
    explicit StartPicture(QSize size);

    QSize size;
    PropertyTable table;
    CodonArray codons;
    nxSCoord3D camera;
    SceneStyle style;
    SceneOptions options; // All view, one-bit neighbours on
};

// One straight line of the plain model.
struct ModelSegment {
    QPoint from;
    QPoint to;
    Rgb color;
};

// The cube outlines and the lines between cubes in the order the renderer
// draws them, end points projected by the same camera. Segments with an end
// that cannot be projected are left out, as the renderer leaves them out.
std::vector<ModelSegment> modelSegments(const StartPicture& picture);
