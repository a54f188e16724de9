#pragma once

#include <QChar>
#include <QLatin1StringView>
#include <QString>
#include <vector>

class GeneticCode;

// The fixed amino-acid neighbour table of the sequence search: for each
// amino-acid letter (and "t", the terminator) the letters some codon of it
// reaches by changing one bit, and by changing two bits, of its Gray-code
// label under the built-in arrangement. The texts are used as sets.
//
// This is the one place the table lives; the search reads it, or under
// another genetic code the table computed from that code, through
// neighbours().
namespace AminoNeighbourTable {

struct Row {
    char letter;
    QLatin1StringView oneBit;
    QLatin1StringView twoBits;
};

inline constexpr int RowCount = 21;

// The rows in their stored order.
const Row* rows();

// The first row whose letter is the given one; nullptr when there is none.
const Row* find(QChar letter);

// The same table computed from a genetic code under the built-in arrangement
// (A = 00, G = 01, U = 10, C = 11, first base first): one row for each letter
// the code gives some codon, in the stored table's letter order, its sets in
// that order too. A stop only by context counts as its sense amino acid.
struct ComputedRow {
    QChar letter;
    QString oneBit;
    QString twoBits;
};
std::vector<ComputedRow> computed(const GeneticCode& code);

// The two sets of a letter as the search reads them under a code: the stored
// row under the standard code, the computed one under any other. False when
// the letter has no row.
bool neighbours(const GeneticCode& code, QChar letter, QString* oneBit, QString* twoBits);

} // namespace AminoNeighbourTable
