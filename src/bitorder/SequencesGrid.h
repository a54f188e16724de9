#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

// The lower grid of the bit-order window: row 0 the column numbers, column 0
// empty, and below each column the neighbour sequence last found for it.
// It has 24 rows and grows when a sequence needs more.
class SequencesGrid {
public:
    static constexpr int BaseRowCount = 24;

    // m columns after column 0: those that still exist keep their entries.
    void setColumnCount(int m);
    int columnCount() const { return int(m_columns.size()); }
    // Rows 0..rowCount() - 1.
    int rowCount() const { return std::max(BaseRowCount, m_longest + 1); }

    // Column numbers in row 0, nothing in column 0 or outside the grid.
    QString cell(int column, int row) const;

    // Writes the entries into column c from row 1 down; rows below the last
    // one written keep what they held.
    void write(int column, const QStringList& entries);
    // Empties every row below row 0, and the grid is back to 24 rows.
    void clear();

    // What "Copy sequences" appends: two empty lines, the title, every row of
    // the grid (row 0 included) as a blank and each cell followed by a tab,
    // one empty line.
    QStringList report() const;
    // The whole grid, headings included, as tab-separated UTF-8 text with CR LF
    // line ends, for the clipboard.
    QByteArray gridText() const;

private:
    std::vector<QStringList> m_columns; // entries of rows 1.. of columns 1..m
    int m_longest = 0;                  // entries in the longest column
};
