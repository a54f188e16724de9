#pragma once

#include "bitorder/BitOrderInput.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

// The upper grid of the bit-order window as logic: the alignment lines in the
// order the last reorder put them, read through a row permutation (no copy of
// the letters), and the reorder by the one-bit neighbours of the amino acids
// in a column.
class BitOrderAnalysis {
public:
    BitOrderAnalysis();
    BitOrderAnalysis(const BitOrderAnalysis&) = delete; // the input may point into it
    BitOrderAnalysis& operator=(const BitOrderAnalysis&) = delete;

    // Takes new input and rebuilds: lines in alignment order, column 1 selected.
    void setInput(BitOrderInput input);
    // Back to alignment order with column 1 selected (each showing of the window).
    void rebuild();
    const BitOrderInput& input() const { return m_input; }

    int columnCount() const { return m_input.positionCount; }
    int lineCount() const { return int(m_order.size()); }
    // The column by which the lines were last ordered; 1 after a rebuild.
    int selectedColumn() const { return m_selectedColumn; }

    // Grid rows count from 0 here (grid row r is row r - 1); columns from 1.
    int lineAtRow(int row) const { return m_order[size_t(row)]; }
    const QString& nameAtRow(int row) const { return m_input.lineNames[lineAtRow(row)]; }
    // The row that shows the line; -1 when there is no such line.
    int rowOfLine(int line) const;
    // The letter of the line shown in the row, in column c (1..m); 0 when the line has none.
    char letterAt(int row, int column) const { return letterOfLine(lineAtRow(row), column); }
    char letterOfLine(int line, int column) const {
        const QByteArray& s = m_input.lineSequences[size_t(line)];
        return column >= 1 && column <= s.size() ? s[column - 1] : '\0';
    }
    // Letters 1..m of the line shown in the row.
    QByteArrayView lettersAtRow(int row) const;

    // The amino-acid letters other than the given one that a codon of it
    // reaches over one edge of the live hypercube, in the order met.
    QString OneBitNeighbourLetters(QChar letter) const;

    // Groups the lines by their letter in column c (1..m), the groups ordered
    // by how many one-bit neighbours each letter has among the column's
    // letters, gaps last; within a group the lines keep alignment order.
    // Makes c the selected column. A column out of range changes nothing.
    void reorder(int column);

    // What "Copy new order" appends: two empty lines, the header, each line
    // in the present order, one empty line.
    QStringList orderReport() const;
    // The whole grid, headings included, as tab-separated UTF-8 text with CR LF
    // line ends, for the clipboard.
    QByteArray gridText() const;

    // The work window whose hypercube the input names is going away: keep a
    // copy of its vertex names so the analysis can go on.
    void forgetCodons(const CodonArray* codons);

    // The genetic code the codons are read with.
    const GeneticCode& geneticCode() const;
    // The work window whose hypercube the input names reads it with another
    // code now; the next reorder and search follow it.
    void followCode(const CodonArray* codons, const GeneticCode* code);

private:
    // The amino letter of a codon: the one place the analysis reads the code.
    QChar aminoLetterOf(QStringView codon) const;

    BitOrderInput m_input;
    std::vector<int> m_order; // grid row -> line index
    int m_selectedColumn = 1;
    CodonArray m_ownCodons; // used once the work window's hypercube is gone
};
