/*
 * Turns one alignment column into an ordered list of letters and markers. FindSequence counts the
 * column's letters, keeps those that passes() lets through, moves the most frequent one to the
 * front and groups the others by a lookup in AminoNeighbourTable. Nothing is kept between calls,
 * and the grid is only read.
 */
#include "bitorder/NeighbourSequence.h"

#include "bitorder/AminoNeighbourTable.h"
#include "bitorder/BitOrderAnalysis.h"

#include <array>

namespace NeighbourSequence {

namespace {

// How many lines carry each letter in the column.
std::array<int, 256> countColumn(const BitOrderAnalysis& grid, int column) {
    // Indexed by the unsigned byte value, so a letter above 127 cannot give a negative index.
    std::array<int, 256> counts{};
    for (int line = 0; line < grid.lineCount(); ++line)
        ++counts[static_cast<unsigned char>(grid.letterOfLine(line, column))];
    return counts;
}

} // namespace

// Products are compared, so no share is rounded: 3 of 12 lines at threshold 25 gives 300 >= 300
// and passes, 2 of 12 gives 200 and fails. A single line passes only at a threshold of 0 or below.
bool passes(int count, int lines, float threshold) {
    if (lines < 2) count = 0;
    return double(count) * 100.0 >= double(threshold) * double(lines);
}

float LetterFrequency(const BitOrderAnalysis& grid, QChar letter, int column) {
    const int n = grid.lineCount();
    if (n < 2 || letter == QLatin1Char('-') || letter.unicode() > 255) return 0.0f;
    int count = 0;
    for (int line = 0; line < n; ++line)
        if (static_cast<unsigned char>(grid.letterOfLine(line, column)) == letter.unicode())
            ++count;
    return float(count) / float(n);
}

QStringList FindSequence(const BitOrderAnalysis& grid, int column, float threshold) {
    QStringList out;
    if (column < 1 || column > grid.columnCount()) return out;
    const int n = grid.lineCount();
    const std::array<int, 256> counts = countColumn(grid, column);
    int passing = 0;
    std::array<bool, 256> keep{};
    // The count > 0 test matters at threshold 0, where passes() would also accept letters the
    // column lacks.
    for (int b = 1; b < 256; ++b)
        if (b != '-' && counts[size_t(b)] > 0 && passes(counts[size_t(b)], n, threshold)) {
            keep[size_t(b)] = true;
            ++passing;
        }
    if (passing == 0) return out;

    // The passing letters in the order they first appear down the grid as it stands.
    QString collected;
    std::array<int, 256> share{}; // the count a frequency stands for; 0 with one line
    for (int row = 0; row < n && collected.size() < passing; ++row) {
        const auto b = static_cast<unsigned char>(grid.letterAt(row, column));
        if (!keep[b]) continue;
        keep[b] = false;
        collected.append(QChar(char16_t(b)));
        share[b] = n < 2 ? 0 : counts[b];
    }

    // The most representative letter: the first with the highest frequency.
    qsizetype best = 0;
    // Strictly greater, so a tie keeps the letter higher up the grid. The swap sends the former
    // first letter to the winner's place: A, G, V with counts 2, 3, 4 become V, G, A.
    for (qsizetype i = 1; i < collected.size(); ++i)
        if (share[collected[i].unicode()] > share[collected[best].unicode()]) best = i;
    if (best != 0) std::swap(collected[0], collected[best]);

    const QChar first = collected[0];
    out << QString(first);
    std::vector<bool> used(size_t(collected.size()), false);
    QString oneBit, twoBits;
    // Without a table row both markers are still written and the other letters all land behind
    // [+]. A letter found in both sets appears only behind [1], because used marks it there.
    const bool hasRow = AminoNeighbourTable::neighbours(grid.geneticCode(), first, &oneBit, &twoBits);
    for (int j = 1; j <= 2; ++j) {
        out << (j == 1 ? QStringLiteral("[1]") : QStringLiteral("[2]"));
        if (!hasRow) continue;
        const QString& set = j == 1 ? oneBit : twoBits;
        for (qsizetype i = 1; i < collected.size(); ++i)
            if (!used[size_t(i)] && set.contains(collected[i])) {
                out << QString(collected[i]);
                used[size_t(i)] = true;
            }
    }
    out << QStringLiteral("[+]");
    for (qsizetype i = 1; i < collected.size(); ++i)
        if (!used[size_t(i)]) out << QString(collected[i]);
    return out;
}

} // namespace NeighbourSequence
