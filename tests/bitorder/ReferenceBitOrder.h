#pragma once

#include "model/Hypercube.h"

#include <QString>
#include <QStringList>
#include <vector>

class PropertyTable;

// The reorder and the sequence search written out as the window's grid
// loops: a grid of texts, row 0 and column 0 the headings, every step done
// the slow plain way. The fast classes are checked against it.
class ReferenceBitOrder {
public:
    ReferenceBitOrder(const QStringList& names, const QStringList& rows, int columns,
                      const CodonArray& codons, const PropertyTable& table);

    QString OneBitNeighbourLetters(QChar letter) const;
    void reorder(int c);
    float LetterFrequency(QChar letter, int c) const;
    // The column of the sequences grid from row 1 down, as far as written.
    QStringList FindSequence(int c, float threshold) const;

    // Line names in the grid's order (column 0 of rows 1..n).
    QStringList names() const;
    QString cell(int c, int r) const { return m_grid[size_t(r)][c]; }

private:
    QStringList m_inputNames;
    QStringList m_inputRows;
    int m_n;
    int m_m;
    std::vector<QStringList> m_grid; // m_grid[row][column]
    const CodonArray& m_codons;
    const PropertyTable& m_table;
};
