#pragma once

#include "model/Hypercube.h"

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <vector>

class GeneticCode;
class PropertyTable;

// What a work window hands the bit-order window: its alignment, its live
// codon hypercube, its genetic code and its noise threshold. The letters are not copied: the
// sequences refer to the work window's letter store, which `letters` keeps
// alive for as long as the bit-order window holds them.
struct BitOrderInput {
    int positionCount = 0;                 // columns m: the length of the shortest line
    QStringList lineNames;                 // n names, in alignment order
    std::vector<QByteArray> lineSequences; // n lines of at least m letters each
    std::shared_ptr<const void> letters;   // what the sequences' bytes live in
    const CodonArray* codons = nullptr;    // the work window's hypercube, read live
    const PropertyTable* table = nullptr;  // the property table (codon rows, amino letters)
    const GeneticCode* code = nullptr;     // how the codons read; the standard code when none
    float noiseThreshold = 0.0f;           // percentage 0..100
};
