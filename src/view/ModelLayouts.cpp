/*
 * Holds the vertex coordinates of three layouts of the 64-vertex model and the four view-bar
 * values that go with them. Each layout spells out its first 16 vertices in a table, and
 * positions() makes the other 48 by shifting copies of that table, so moving one table entry moves
 * its three copies as well. Nothing here keeps state: both functions depend on the kind alone.
 */
#include "view/ModelLayouts.h"
using std::size_t;

namespace ModelLayouts {

namespace {

const Point3D CubesExplicit[16] = {
    {35, -40, -150}, {35, -40, 60},  {55, -30, 70},  {55, -30, -140},
    {15, -30, -150}, {15, -30, 60},  {35, -20, 70},  {35, -20, -140},
    {37, -39, -80},  {37, -39, -10}, {52, -30, 0},   {52, -30, -70},
    {18, -30, -80},  {18, -30, -10}, {37, -21, 0},   {37, -21, -70},
};

const Point3D MinimalExplicit[16] = {
    {60, -40, 70}, {60, -40, 80}, {65, -50, 90}, {65, -50, 60},
    {45, -40, 70}, {45, -40, 80}, {40, -50, 90}, {40, -50, 60},
    {25, 20, 25},  {25, 20, 35},  {30, 10, 45},  {30, 10, 15},
    {10, 20, 25},  {10, 20, 35},  {5, 10, 45},   {5, 10, 15},
};

const Point3D HypercubeExplicit[16] = {
    {65, -65, 50}, {65, -65, 90}, {65, -5, 90},  {65, -5, 50},
    {5, -65, 50},  {5, -65, 90},  {5, -5, 90},   {5, -5, 50},
    {40, -40, 60}, {40, -40, 80}, {40, -20, 80}, {40, -20, 60},
    {20, -40, 60}, {20, -40, 80}, {20, -20, 80}, {20, -20, 60},
};

} // namespace

std::array<Point3D, 64> positions(Kind kind) {
    std::array<Point3D, 64> p{};
    const Point3D* e = kind == Cubes ? CubesExplicit
                       : kind == Minimal ? MinimalExplicit
                                         : HypercubeExplicit;
    for (int v = 0; v < 16; ++v) p[size_t(v)] = e[v];
    switch (kind) {
    case Cubes:
        // Copies the whole 16-vertex table three times: vertex 0 at (35, -40, -150) puts vertex 16
        // at (-85, -40, -150).
        for (int k = 0; k < 16; ++k) {
            p[size_t(k + 16)] = e[k] + Point3D{-120, 0, 0};
            p[size_t(k + 32)] = e[k] + Point3D{40, 100, 100};
            p[size_t(k + 48)] = e[k] + Point3D{-80, 100, 100};
        }
        break;
    case Minimal:
        // The two groups of eight move by different offsets, so the table is split: entry 8 at
        // (25, 20, 25) gives vertex 24 at (-25, 20, 10).
        for (int k = 0; k < 8; ++k) {
            p[size_t(k + 16)] = e[k] + Point3D{-130, 0, -20};
            p[size_t(k + 24)] = e[k + 8] + Point3D{-50, 0, -15};
            p[size_t(k + 32)] = e[k] + Point3D{20, 0, -135};
            p[size_t(k + 40)] = e[k + 8] + Point3D{10, 0, -50};
            p[size_t(k + 48)] = e[k] + Point3D{-110, 0, -155};
            p[size_t(k + 56)] = e[k + 8] + Point3D{-40, 0, -65};
        }
        break;
    case Hypercube:
        for (int k = 0; k < 16; ++k) {
            p[size_t(k + 16)] = e[k] + Point3D{-80, 0, -45};
            p[size_t(k + 32)] = e[k] + Point3D{0, 80, -45};
            p[size_t(k + 48)] = e[k] + Point3D{-80, 80, -100};
        }
        break;
    }
    return p;
}

ViewBars viewBars(Kind kind) {
    switch (kind) {
    case Cubes: return {93, 64, -36, -20};
    case Minimal: return {109, 106, 0, -15};
    case Hypercube: return {40, 94, -8, 38};
    }
    // Reached only by a value outside the enumerators; it gets the Cubes bars.
    return {93, 64, -36, -20};
}

} // namespace ModelLayouts
