/*
 * Computes per-column statistics and whole-alignment codon usage from the counts a CodonTally
 * holds. A CodonReading first fixes, for each of the 64 codon symbols, an amino acid, its class
 * and a six-bit label; measure() and rows() then index those arrays by symbol. Pair statistics are
 * derived from counts alone, without comparing lines with each other. Amino-acid alignments (kind
 * 2) take a shorter path that does not touch the reading.
 */
#include "alignment/ColumnProfile.h"

#include "model/GeneticCode.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

// strchr() also finds the string's closing zero, so a null letter is tested for separately and
// joins the unknown letters in the last class.
int aminoClassOf(QChar letter) {
    const char* at = std::strchr(CodonTally::AminoLetters, letter.toLatin1());
    return at && letter.unicode() != 0 ? int(at - CodonTally::AminoLetters)
                                       : CodonTally::AminoSymbols - 1;
}

void readAminos(CodonReading& r, const GeneticCode& code) {
    for (int s = 0; s < 64; ++s) {
        const QChar a = code.letter(CodonTally::codonText(s));
        r.amino[size_t(s)] = a;
        r.aminoClass[size_t(s)] = quint8(aminoClassOf(a));
    }
}

// The label of each vertex: row r of the table stands beside label r - 1.
std::array<quint8, 64> vertexLabels() {
    std::array<quint8, 64> out{};
    for (int r = 0; r < 64; ++r) out[size_t(Hypercube::RowToVertex[r])] = quint8(r);
    return out;
}

// The built-in arrangement: A = 00, G = 01, U = 10, C = 11, first base first.
quint8 builtInLabel(int symbol) {
    static const quint8 bits[4] = {2, 3, 0, 1}; // U C A G
    // AUG is symbol 35, with digits 2, 0 and 3; their bits 00, 10 and 01 make the label 001001,
    // which is 9.
    return quint8((bits[(symbol >> 4) & 3] << 4) | (bits[(symbol >> 2) & 3] << 2) |
                  bits[symbol & 3]);
}

double entropyOf(std::span<const CodonTally::Entry> entries, int n) {
    if (n <= 0) return 0;
    double sum = 0; // of c log2 c
    for (const CodonTally::Entry& e : entries) sum += double(e.count) * std::log2(double(e.count));
    // This equals the usual -sum(p log2 p) with p = c / n, but takes one pass over raw counts.
    // Counts 3 and 1 give 2 - 4.755 / 4, about 0.811 bits. Each count must be at least 1, as 0 *
    // log2(0) is not a number.
    const double h = std::log2(double(n)) - sum / n;
    return h > 0 ? h : 0; // one symbol: exactly 0, not a rounding below it
}

qint64 pairsOf(qint64 n) {
    return n * (n - 1) / 2;
}

} // namespace

CodonReading CodonReading::of(const GeneticCode& code) {
    CodonReading r;
    readAminos(r, code);
    for (int s = 0; s < 64; ++s) r.label[size_t(s)] = builtInLabel(s);
    return r;
}

CodonReading CodonReading::of(const GeneticCode& code, const CodonArray& codons) {
    CodonReading r = of(code);
    static const std::array<quint8, 64> labels = vertexLabels();
    // The first vertex of a name counts, as the model finds codons.
    std::array<bool, 64> named{};
    for (int v = 0; v < 64; ++v) {
        const int s = CodonTally::codonSymbol(codons[size_t(v)].name());
        // A vertex whose name is no codon is skipped, and a repeated name does not overwrite the
        // label its first vertex gave.
        if (s >= 0 && !named[size_t(s)]) {
            named[size_t(s)] = true;
            r.label[size_t(s)] = labels[size_t(v)];
        }
    }
    return r;
}

namespace ColumnProfile {

ColumnMeasures measure(const CodonTally& tally, int column, const CodonReading& reading) {
    ColumnMeasures m;
    m.position = tally.positionOf(column);
    const std::span<const CodonTally::Entry> entries = tally.column(column);
    for (const CodonTally::Entry& e : entries) {
        m.counted += int(e.count);
        // Entries come in first-line order: a later one must be larger to win.
        if (int(e.count) > m.topCount) {
            m.topCount = int(e.count);
            m.top = e.symbol;
        }
    }
    m.distinct = int(entries.size());
    m.entropy = entropyOf(entries, m.counted);
    // Amino-acid symbols must not index the reading, whose arrays are by codon; the codon-only
    // fields keep their zeros.
    if (tally.kind() == 2) return m;

    std::array<qint64, CodonTally::AminoSymbols> perAmino{};
    qint64 sameCodon = 0;         // pairs of lines with the same codon
    std::array<qint64, 6> ones{}; // lines whose codon's label has bit b set
    for (const CodonTally::Entry& e : entries) {
        perAmino[reading.aminoClass[e.symbol]] += e.count;
        sameCodon += pairsOf(e.count);
        const unsigned label = reading.label[e.symbol];
        for (int b = 0; b < 6; ++b)
            if (label & (1u << b)) ones[size_t(b)] += e.count;
    }
    qint64 sameAmino = 0;
    for (qint64 n : perAmino)
        if (n > 0) {
            ++m.aminos;
            sameAmino += pairsOf(n);
        }
    const qint64 all = m.pairs();
    // Pairs with the same codon also share the amino acid, so they are taken out here. With UUU,
    // UUU, UUC and AUG under the standard code there are 6 pairs: 1 has the same codon and 3 the
    // same amino acid, giving 2 synonymous and 3 nonsynonymous.
    m.synonymous = sameAmino - sameCodon;
    m.nonsynonymous = all - sameAmino;
    if (all > 0) {
        // Each pair differs in a bit exactly when one of the two has it set.
        qint64 differing = 0;
        // With k lines having the bit and the rest not, k * (counted - k) pairs differ in it: 1
        // line of 4 gives 3 of the 6 pairs. Summed over the six bits, this is the total of all
        // pairwise distances.
        for (qint64 k : ones) differing += k * (m.counted - k);
        m.meanDistance = double(differing) / double(all);
    }
    return m;
}

std::vector<ColumnMeasures> measureAll(const CodonTally& tally, const CodonReading& reading) {
    std::vector<ColumnMeasures> out(size_t(tally.columnCount()));
    for (int c = 0; c < tally.columnCount(); ++c) out[size_t(c)] = measure(tally, c, reading);
    return out;
}

QString measureName(Measure m) {
    switch (m) {
    case Measure::Entropy:
        return QStringLiteral("entropy");
    case Measure::Distinct:
        return QStringLiteral("distinct");
    case Measure::Distance:
        return QStringLiteral("distance");
    case Measure::Pairs:
        return QStringLiteral("pairs");
    }
    return {};
}

int measureFromName(const QString& name) {
    // The loop takes Pairs as the last enumerator; a measure added after it would not be found by
    // name.
    for (int m = 0; m <= int(Measure::Pairs); ++m)
        if (name.compare(measureName(Measure(m)), Qt::CaseInsensitive) == 0) return m;
    return -1;
}

bool codonMeasure(Measure m) {
    return m == Measure::Distance || m == Measure::Pairs;
}

double value(const ColumnMeasures& c, Measure m, double* other) {
    if (other) *other = 0;
    switch (m) {
    case Measure::Entropy:
        return c.entropy;
    case Measure::Distinct:
        return c.distinct;
    case Measure::Distance:
        return c.meanDistance;
    case Measure::Pairs: {
        const qint64 all = c.pairs();
        // Fewer than two counted lines make no pair, and both shares stay 0. Otherwise the shares
        // may add up to less than 1, the remainder being pairs with the same codon.
        if (all == 0) return 0;
        if (other) *other = double(c.nonsynonymous) / double(all);
        return double(c.synonymous) / double(all);
    }
    }
    return 0;
}

} // namespace ColumnProfile

namespace CodonUsage {

std::vector<UsageRow> rows(const CodonTally& tally, const CodonReading& reading) {
    const qint64 total = tally.totalUsage();
    std::vector<UsageRow> out;
    // Letters have no synonymous codons to compare, so fraction and rscu are left at 0 here.
    if (tally.kind() == 2) {
        for (int s = 0; s < CodonTally::AminoSymbols; ++s) {
            UsageRow r;
            r.symbol = s;
            r.amino = QChar(CodonTally::AminoLetters[s]);
            r.count = tally.usage(s);
            r.perThousand = total > 0 ? 1000.0 * double(r.count) / double(total) : 0;
            out.push_back(r);
        }
        return out;
    }
    // The totals per amino acid must be complete before any row is made, since each row divides by
    // them. Codons that never occur still count in codonsOfAmino.
    std::array<qint64, CodonTally::AminoSymbols> perAmino{};
    std::array<int, CodonTally::AminoSymbols> codonsOfAmino{};
    for (int s = 0; s < 64; ++s) {
        perAmino[reading.aminoClass[size_t(s)]] += tally.usage(s);
        ++codonsOfAmino[reading.aminoClass[size_t(s)]];
    }
    for (int s = 0; s < 64; ++s) {
        UsageRow r;
        r.symbol = s;
        r.amino = reading.amino[size_t(s)];
        r.count = tally.usage(s);
        r.perThousand = total > 0 ? 1000.0 * double(r.count) / double(total) : 0;
        const int a = reading.aminoClass[size_t(s)];
        if (perAmino[size_t(a)] > 0) {
            r.fraction = double(r.count) / double(perAmino[size_t(a)]);
            // For an amino acid with two codons counted 30 and 10, the first gets a fraction of
            // 0.75 and an rscu of 30 * 2 / 40 = 1.5; even use would give 1.
            r.rscu = double(r.count) * codonsOfAmino[size_t(a)] / double(perAmino[size_t(a)]);
        }
        out.push_back(r);
    }
    return out;
}

} // namespace CodonUsage
