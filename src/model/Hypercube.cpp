/*
 * Wires 64 codon vertices into a six-dimensional hypercube and ties them to the rows of the
 * property table. Links come from fixed index offsets, three inside a cube of eight and three
 * between cubes, while names and labels both go through RowToVertex. Linking and naming do not
 * depend on each other.
 */
#include "model/Hypercube.h"

#include "model/PropertyTable.h"

namespace Hypercube {

const int InCubeOffsets[8][3] = {
    {+1, +3, +4}, {-1, +1, +4}, {-1, +1, +4}, {-3, -1, +4},
    {-4, +1, +3}, {-4, -1, +1}, {-4, -1, +1}, {-4, -3, -1},
};

const int CrossCubeOffsets[8][3] = {
    {+8, +16, +32}, {-8, +16, +32}, {+8, -16, +32}, {-8, -16, +32},
    {+8, -32, +16}, {-8, -32, +16}, {+8, -32, -16}, {-8, -32, -16},
};

const int RowToVertex[64] = {
    14, 13, 10, 9,  30, 29, 26, 25, 46, 45, 42, 41, 62, 61, 58, 57,
    15, 12, 11, 8,  31, 28, 27, 24, 47, 44, 43, 40, 63, 60, 59, 56,
    6,  5,  2,  1,  22, 21, 18, 17, 38, 37, 34, 33, 54, 53, 50, 49,
    7,  4,  3,  0,  23, 20, 19, 16, 39, 36, 35, 32, 55, 52, 51, 48,
};

void LinkNeighbours(CodonArray& codons) {
    for (int cube = 0; cube < 8; ++cube) {
        for (int corner = 0; corner < 8; ++corner) {
            const int v = 8 * cube + corner;
            for (int k = 0; k < 3; ++k) {
                // The addresses passed on lie in this same array, so it must stay in place while
                // the links are used. Vertex 0 gets 1, 3 and 4 here and 8, 16 and 32 below.
                codons[size_t(v)].SetNeighbour(k, &codons[size_t(v + InCubeOffsets[corner][k])]);
                codons[size_t(v)].SetNeighbour(k + 3,
                                               &codons[size_t(v + CrossCubeOffsets[cube][k])]);
            }
        }
    }
}

void AssignCodonNames(CodonArray& codons, const PropertyTable& table) {
    for (int r = 1; r <= 64; ++r)
        codons[size_t(RowToVertex[r - 1])].SetName(table.cell(0, r));
}

// Searches RowToVertex backwards: vertex 0 is found at row 52. A v outside 0 to 63 gives an empty
// text.
QString labelOfVertex(int v) {
    for (int r = 1; r <= 64; ++r)
        if (RowToVertex[r - 1] == v)
            return PropertyTable::grayLabel(r);
    return {};
}

int findVertex(const CodonArray& codons, QStringView name) {
    for (int v = 0; v < 64; ++v)
        if (codons[size_t(v)].name() == name)
            return v;
    return -1;
}

} // namespace Hypercube
