#include "StartPicture.h"

#include "view/ModelLayouts.h"

#include <array>
#include <optional>

StartPicture::StartPicture(QSize s)
    : size(s), table(PropertyTable::builtIn()), camera(s.width(), s.height()),
      style(SceneStyle::defaults()) {
    const std::array<Point3D, 64> p = ModelLayouts::positions(ModelLayouts::Cubes);
    for (size_t v = 0; v < 64; ++v) codons[v].SetPosition(p[v]);
    Hypercube::LinkNeighbours(codons);
    Hypercube::AssignCodonNames(codons, table);

    // What the scroll bars of the Cubes layout give the camera: the angles
    // step 6/400 per bar unit, the observer follows the zoom bar and the
    // origin the up/down bar.
    const ModelLayouts::ViewBars bars = ModelLayouts::viewBars(ModelLayouts::Cubes);
    const int w = s.width(), h = s.height();
    const double step = 6.0 / 400;
    camera.SetAngles(step * bars.teta, step * bars.fi);
    camera.SetObserver(2 * w, w + 8 * bars.observador);
    camera.SetOrigin({double(w / 2), double(h / 2 + bars.moverArrAba), double(w / 2)});
}

std::vector<ModelSegment> modelSegments(const StartPicture& m) {
    std::array<std::optional<QPoint>, 64> pt;
    for (size_t v = 0; v < 64; ++v) pt[v] = m.camera.Project(m.codons[v].GetPosition());

    std::vector<ModelSegment> out;
    out.reserve(216);
    auto add = [&](int a, int b, Rgb color) {
        if (pt[size_t(a)] && pt[size_t(b)]) out.push_back({*pt[size_t(a)], *pt[size_t(b)], color});
    };

    // Each cube: the ring 0-1-2-3-0, the step to corner 4, the ring
    // 4-5-6-7-4, the closing line back to corner 0 and three uprights.
    for (int c = 0; c < 8; ++c) {
        const int b = 8 * c;
        const std::array<int, 10> ring = {b,     b + 1, b + 2, b + 3, b,
                                          b + 4, b + 5, b + 6, b + 7, b + 4};
        for (size_t k = 0; k < 9; ++k) add(ring[k], ring[k + 1], m.style.ColorCubos);
        add(ring[9], ring[0], m.style.ColorCubos);
        for (size_t k = 1; k <= 3; ++k) add(ring[k], ring[k + 5], m.style.ColorCubos);
    }

    auto neighbour = [&](int v, int slot) {
        return Hypercube::indexOf(m.codons, m.codons[size_t(v)].GetNeighbour(slot));
    };
    for (int cube : {0, 1, 6, 7})
        for (int corner = 0; corner < 8; ++corner)
            for (int slot = 3; slot <= 5; ++slot)
                add(8 * cube + corner, neighbour(8 * cube + corner, slot), m.style.ColorEjes);
    for (int cube : {3, 4})
        for (int corner = 0; corner < 8; ++corner)
            add(8 * cube + corner, neighbour(8 * cube + corner, 3), m.style.ColorEjes);
    return out;
}
