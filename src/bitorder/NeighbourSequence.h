#pragma once

#include <QChar>
#include <QStringList>

class BitOrderAnalysis;

// The neighbour sequence of a column: its most representative amino acid,
// then, each behind a marker, the column's other letters that are its one-bit
// neighbours, its two-bit neighbours, and the rest, by the fixed neighbour
// table (under another genetic code, the table computed from that code).
// Gaps and letters below the noise threshold are left out.
namespace NeighbourSequence {

// Share of the lines carrying the letter in column c; 0 with fewer than two
// lines or for a gap.
float LetterFrequency(const BitOrderAnalysis& grid, QChar letter, int column);

// Whether a letter carried by `count` of `lines` lines passes the threshold (a
// percentage): exactly, count * 100 >= threshold * lines. With fewer than two
// lines every share counts as 0.
bool passes(int count, int lines, float threshold);

// The entries of column c from grid row 1 down: the letter, "[1]", one-bit
// neighbours, "[2]", two-bit neighbours, "[+]", the others. Empty when no
// letter passes (the column is then left as it was).
QStringList FindSequence(const BitOrderAnalysis& grid, int column, float threshold);

} // namespace NeighbourSequence
