#pragma once

#include "alignment/CodonTally.h"
#include "model/Hypercube.h"

#include <QString>
#include <array>
#include <vector>

class GeneticCode;

// What a work window reads a codon as: its amino acid under the window's
// genetic code and the Gray-code label of the vertex it stands at under the
// window's arrangement.
struct CodonReading {
    // Per codon symbol (CodonTally's order): the amino-acid letter ('t' for a
    // stop; a stop only by context reads as its amino acid) and its class
    // 0..20 (the same for codons of the same amino acid).
    std::array<QChar, 64> amino{};
    std::array<quint8, 64> aminoClass{};
    // The six-bit label of the codon's vertex; a codon no vertex is named
    // after keeps the label the built-in arrangement gives it.
    std::array<quint8, 64> label{};

    // Under the code, with the labels of the vertices as the window has named them.
    static CodonReading of(const GeneticCode& code, const CodonArray& codons);
    // Under the code and the built-in arrangement.
    static CodonReading of(const GeneticCode& code);

    bool operator==(const CodonReading&) const = default;
};

// The numbers of one column of a codon alignment, or of an amino-acid one.
struct ColumnMeasures {
    int position = 0;
    int counted = 0;  // lines with a whole codon (a letter) there
    int distinct = 0; // distinct codons (letters)
    int top = -1;     // the most frequent symbol, the first in line order among equals; -1 none
    int topCount = 0;
    double entropy = 0; // bits, of the symbols' frequencies
    // Codon alignments only, under the reading:
    int aminos = 0;           // distinct amino acids
    double meanDistance = 0;  // mean differing label bits over pairs of counted codons
    qint64 synonymous = 0;    // pairs of lines with different codons of one amino acid
    qint64 nonsynonymous = 0; // pairs of lines whose amino acids differ
    qint64 pairs() const { return qint64(counted) * (counted - 1) / 2; }
};

namespace ColumnProfile {

// One column's numbers; the reading is not used for amino-acid alignments.
ColumnMeasures measure(const CodonTally& tally, int column, const CodonReading& reading);
// Every column's.
std::vector<ColumnMeasures> measureAll(const CodonTally& tally, const CodonReading& reading);

// What the profile strip can plot per column.
enum class Measure { Entropy, Distinct, Distance, Pairs };
// "entropy", "distinct", "distance", "pairs"; and back (-1 for another text).
QString measureName(Measure m);
int measureFromName(const QString& name);
// Whether the measure needs codons (an amino-acid alignment has no distance or pairs).
bool codonMeasure(Measure m);

// The value plotted for a column: entropy, distinct, mean distance, or for
// pairs the share of the column's pairs that are synonymous (the second
// value, `other`, the share that are not).
double value(const ColumnMeasures& c, Measure m, double* other = nullptr);

} // namespace ColumnProfile

// The codon usage of a whole alignment under a reading: per codon its count,
// per thousand counted codons, its share among the codons of its amino acid
// and its relative synonymous codon usage; in an amino-acid alignment per
// letter its count and per thousand.
struct UsageRow {
    int symbol = 0;
    QChar amino;
    qint64 count = 0;
    double perThousand = 0;
    double fraction = 0; // count / the counts of the codons of its amino acid; 0 when those are 0
    double rscu = 0;     // count x (codons of the amino acid) / those counts; 0 when they are 0
};

namespace CodonUsage {

// 64 rows in symbol order for codons, 21 for amino-acid letters.
std::vector<UsageRow> rows(const CodonTally& tally, const CodonReading& reading);

} // namespace CodonUsage
