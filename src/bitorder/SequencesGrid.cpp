/*
 * Stores one list of entries per column and works out everything else from it: row 0 is made up
 * from the column number, and the row count follows m_longest. Whatever changes the lists must
 * therefore keep m_longest in step.
 */
#include "bitorder/SequencesGrid.h"

#include <algorithm>

void SequencesGrid::setColumnCount(int m) {
    m_columns.resize(size_t(std::max(0, m)));
    // Counted afresh, because the longest column may be among those just dropped.
    m_longest = 0;
    for (const QStringList& c : m_columns) m_longest = std::max(m_longest, int(c.size()));
}

QString SequencesGrid::cell(int column, int row) const {
    if (column < 1 || column > columnCount() || row < 0) return QString();
    if (row == 0) return QString::number(column);
    const QStringList& entries = m_columns[size_t(column - 1)];
    return row <= entries.size() ? entries[row - 1] : QString();
}

void SequencesGrid::write(int column, const QStringList& entries) {
    if (column < 1 || column > columnCount()) return;
    QStringList& c = m_columns[size_t(column - 1)];
    // Six entries written over nine replace rows 1 to 6 and leave rows 7 to 9, so a column never
    // gets shorter here.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i < c.size())
            c[i] = entries[i];
        else
            c.append(entries[i]);
    }
    m_longest = std::max(m_longest, int(c.size()));
}

void SequencesGrid::clear() {
    for (QStringList& c : m_columns) c.clear();
    m_longest = 0;
}

QStringList SequencesGrid::report() const {
    QStringList out;
    out << QString() << QString() << QStringLiteral("*** Sequences of neighbours by column:");
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        QString line = QStringLiteral(" ");
        for (int c = 1; c <= columnCount(); ++c) line += cell(c, row) + QLatin1Char('\t');
        out << line;
    }
    out << QString();
    return out;
}

QByteArray SequencesGrid::gridText() const {
    QByteArray text;
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        // The tab comes before each cell and so stands for the empty column 0: two columns start
        // the text with a tab, 1, a tab, 2.
        for (int c = 1; c <= columnCount(); ++c) text += '\t' + cell(c, row).toUtf8();
        text += "\r\n";
    }
    return text;
}
