#pragma once

#include <QByteArray>
#include <QString>

// Alignments made up for measuring: a "Begin CODE" line, then `lines` data
// lines "Seq00001 <letters>" of `letters` random letters from "ACGU", then
// "End"; or, of amino acids, "Begin AMINO" and letters from the twenty
// amino acids, "t" and "-" (every column then holds all 22). The same start
// value gives the same text.
class GeneratedAlignment {
public:
    enum class Kind { Nucleotide, Amino };
    GeneratedAlignment(int lines, int letters, quint64 start = 1, Kind kind = Kind::Nucleotide);

    int lines() const { return m_lines; }
    int letters() const { return m_letters; }
    // Letters in all data lines together.
    qint64 letterCount() const { return qint64(m_lines) * m_letters; }

    // The whole text in memory, lines ending in LF.
    QString text() const;
    // Writes it to a file, lines ending in CR LF as the program saves them;
    // false when the file cannot be written.
    bool writeFile(const QString& path) const;
    // The same alignment as other programs write it: FASTA, ">Seq00001" and
    // the letters in lines of `width`, nucleotides as DNA (T for U), LF.
    bool writeFasta(const QString& path, int width = 60) const;

private:
    // Data line i (0-based) without its line end.
    void dataLine(int i, QByteArray& out, quint64& state) const;

    int m_lines;
    int m_letters;
    quint64 m_start;
    Kind m_kind;
};
