#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class AlignmentState;

// The definition of amino acids as codons at one position: which codon the
// user assigns to the amino acid each line carries there. Addressed as the
// grid shows it: row 0 is the header, row r stands for line r - 1; column 0
// holds the letter, column 1 the codon.
class AminoDefinition {
public:
    // Takes the letters of every line at the alignment's current position;
    // the header shows the position field's text. Every defined codon goes.
    void fill(const AlignmentState& alignment, const QString& positionText);

    int lineCount() const { return int(m_letters.size()); }
    // One row more than there are lines, and 2 when there are none.
    int rowCount() const { return lineCount() < 1 ? 2 : lineCount() + 1; }

    // The text of cell (column, row): " [position]" and "Codon" in row 0,
    // two blanks and the letter, and the defined codon, below.
    QString cell(int column, int row) const;
    // The letter of a line (0-based); none when the line has no letter there.
    QChar letter(int line) const;
    QString codon(int line) const { return m_codons.value(line); }
    void setCodon(int line, const QString& codon);

    // The distinct letters of column 0 whose frequency in the alignment's
    // current column passes the noise threshold, in line order.
    QString columnLetters(float threshold, const AlignmentState& counts) const;

    // The lines of "Copy colums": two empty lines, the header, one line per
    // row (letter cell, four blanks, codon), one empty line.
    QStringList report() const;

private:
    QString m_header;
    QByteArray m_letters;         // one per line, '\0' when the line has none
    QHash<int, QString> m_codons; // few are defined; refilling stays cheap
};
