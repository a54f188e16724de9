#pragma once

#include <QChar>
#include <QLatin1StringView>

// The fixed amino-acid neighbour table of the sequence search: for each
// amino-acid letter (and "t", the terminator) the letters some codon of it
// reaches by changing one bit, and by changing two bits, of its Gray-code
// label under the built-in arrangement. The texts are used as sets.
//
// This is the one place the table lives; the search reads it through find().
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

} // namespace AminoNeighbourTable
