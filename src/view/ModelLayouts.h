#pragma once

#include "model/Point3D.h"

#include <array>
#include <cstddef>

// The three layouts of the hypercube: vertex positions and the view bars
// that go with each.
namespace ModelLayouts {

enum Kind { Cubes = 0, Minimal = 1, Hypercube = 2 };

// Positions of the 64 vertices in the layout.
std::array<Point3D, 64> positions(Kind kind);

// Scroll-bar positions the layout sets, in the order they are set.
struct ViewBars {
    int teta;
    int fi;
    int observador;
    int moverArrAba;
};
ViewBars viewBars(Kind kind);

} // namespace ModelLayouts
