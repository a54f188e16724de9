/*
 * Builds the tables in memory as bytes: a header is written first, then row() joins the fields of
 * each line with tabs through the add() overload for their type. Both functions choose their
 * layout by tally.kind(), where 2 means amino acids.
 */
#include "alignment/ProfileExport.h"

#include "alignment/CodonTally.h"
#include "alignment/ColumnProfile.h"

namespace {

void add(QByteArray& out, qint64 n) {
    out += QByteArray::number(n);
}
void add(QByteArray& out, double v) {
    // Fixed notation, so 0.5 becomes 0.500000 and small values never get an exponent.
    out += QByteArray::number(v, 'f', 6);
}
void add(QByteArray& out, const QString& s) {
    out += s.toLatin1();
}

// The fold runs left to right and puts a tab before each field but the first, so no line ends in a
// tab.
template <typename First, typename... Rest>
void row(QByteArray& out, const First& first, const Rest&... rest) {
    add(out, first);
    ((out += '\t', add(out, rest)), ...);
    out += '\n';
}

} // namespace

namespace ProfileExport {

QByteArray usageTable(const CodonTally& tally, const CodonReading& reading) {
    QByteArray out;
    const std::vector<UsageRow> rows = CodonUsage::rows(tally, reading);
    if (tally.kind() == 2) {
        out += "amino\tcount\tper_thousand\n";
        for (const UsageRow& r : rows) row(out, QString(r.amino), r.count, r.perThousand);
        return out;
    }
    out += "codon\tamino\tcount\tper_thousand\tfraction\trscu\n";
    for (const UsageRow& r : rows)
        row(out, CodonTally::codonText(r.symbol), QString(r.amino), r.count, r.perThousand,
            r.fraction, r.rscu);
    return out;
}

QByteArray columnTable(const CodonTally& tally, const CodonReading& reading) {
    QByteArray out;
    const bool amino = tally.kind() == 2;
    out += amino ? "position\tletters\tdistinct\ttop\ttop_count\tentropy\n"
                 : "position\tcodons\tdistinct\ttop_codon\ttop_count\tentropy\taminos\t"
                   "mean_distance\tsynonymous\tnonsynonymous\n";
    // Only an estimate of the bytes per row, to save regrowing; longer rows still fit.
    out.reserve(out.size() + qsizetype(tally.columnCount()) * (amino ? 32 : 64));
    for (int c = 0; c < tally.columnCount(); ++c) {
        const ColumnMeasures m = ColumnProfile::measure(tally, c, reading);
        // A negative top means there is no symbol to name, so symbolText() isn't asked.
        const QString top = m.top < 0 ? QStringLiteral("-") : tally.symbolText(m.top);
        // The fields must match the header chosen above in number and order: six for amino acids,
        // ten for codons. The casts to qint64 pick the whole-number add(); a plain int would be
        // ambiguous between it and the double one.
        if (amino)
            row(out, qint64(m.position), qint64(m.counted), qint64(m.distinct), top,
                qint64(m.topCount), m.entropy);
        else
            row(out, qint64(m.position), qint64(m.counted), qint64(m.distinct), top,
                qint64(m.topCount), m.entropy, qint64(m.aminos), m.meanDistance, m.synonymous,
                m.nonsynonymous);
    }
    return out;
}

} // namespace ProfileExport
