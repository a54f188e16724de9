#pragma once

#include "model/nxCodon.h"

#include <QString>
#include <array>

class PropertyTable;

// The 64 vertices of a work window's hypercube; index = 8 * cube + corner.
using CodonArray = std::array<nxCodon, 64>;

namespace Hypercube {

// Link slot k (0..2) of vertex v of corner c joins v + InCubeOffsets[c][k].
extern const int InCubeOffsets[8][3];
// Link slot k + 3 (k = 0..2) of vertex v of cube b joins v + CrossCubeOffsets[b][k].
extern const int CrossCubeOffsets[8][3];
// Property-table row r (1..64) names vertex RowToVertex[r - 1].
extern const int RowToVertex[64];

// Sets all six links of every vertex from the two offset tables.
void LinkNeighbours(CodonArray& codons);

// Names the vertices from column 0 of rows 1..64 of the table, as they stand.
void AssignCodonNames(CodonArray& codons, const PropertyTable& table);

// The Gray-code label ("000000".."111111") of the row that names vertex v.
QString labelOfVertex(int v);

// First vertex, in vertex order, whose name equals the text exactly; -1 if none.
int findVertex(const CodonArray& codons, QStringView name);

// Index of a vertex inside the array (the pointer must point into it).
inline int indexOf(const CodonArray& codons, const nxCodon* c) {
    return static_cast<int>(c - codons.data());
}

} // namespace Hypercube
