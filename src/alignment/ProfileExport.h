#pragma once

#include <QByteArray>

class CodonTally;
struct CodonReading;

// The numbers behind the usage view and the column profile as tab-separated
// tables with a header line, LF line ends, for scripts: whole numbers as they
// are, the others with six decimals and a point, whatever the locale.
namespace ProfileExport {

// Codon alignments: "codon amino count per_thousand fraction rscu", 64 rows
// in UCAG order (UUU, UUC, UUA, UUG, UCU, ...); amino-acid alignments:
// "amino count per_thousand", one row per letter (ACDEFGHIKLMNPQRSTVWY, t).
QByteArray usageTable(const CodonTally& tally, const CodonReading& reading);

// Codon alignments: "position codons distinct top_codon top_count entropy
// aminos mean_distance synonymous nonsynonymous", one row per codon column;
// amino-acid alignments: "position letters distinct top top_count entropy".
// A column with nothing counted has "-" as its top.
QByteArray columnTable(const CodonTally& tally, const CodonReading& reading);

} // namespace ProfileExport
