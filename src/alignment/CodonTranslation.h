#pragma once

#include "alignment/AlignmentParser.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class GeneticCode;

// The amino acids of nucleotide lines under a genetic code, read in a frame:
// in frame F (1, 2 or 3) the codons of a line are its letters F..F+2,
// F+3..F+5, ... (positions counted from 1); a trailing part codon is dropped.
// Three letters of A C G U (T read as U, either case) give the code's amino
// acid, "t" for a stop; a codon that is a stop only by context gives its
// sense amino acid. "---" gives "-", and so does a codon with one or two gaps
// (a partly gapped codon) or any other letter, so every later amino acid
// keeps its column.
class CodonTranslation {
public:
    explicit CodonTranslation(const GeneticCode& code);

    // How many codons a line of `letters` letters has in the frame.
    static qsizetype codonCount(qsizetype letters, int frame);

    // Writes the codonCount() amino letters of the line to `out`; returns how
    // many of its codons were partly gapped.
    qsizetype translateLine(QByteArrayView letters, int frame, char* out) const;

    // The amino letter of one codon, as translateLine() writes it.
    char letterOf(char first, char second, char third) const {
        return char(m_letters[key(first, second, third)] & 0x7f);
    }

private:
    int key(char a, char b, char c) const {
        return m_kinds[uchar(a)] * 36 + m_kinds[uchar(b)] * 6 + m_kinds[uchar(c)];
    }
    // Each byte's kind: 0-3 the bases in the code's order, 4 a gap, 5 anything else.
    std::array<quint8, 256> m_kinds{};
    // By the three kinds: the letter, with 0x80 set for a partly gapped codon.
    std::array<quint8, 216> m_letters{};
};

struct TranslatedAlignment {
    QByteArray text;         // the amino-acid alignment text, UTF-8, lines ending in LF
    qint64 partlyGapped = 0; // codons of one or two gaps, given as "-"
    qint64 linesLeftOut = 0; // lines without a whole codon in the frame
    std::optional<ParsedAlignment> parsed; // the text's parse, when it needs none
};

// The amino-acid alignment text of a nucleotide alignment's lines: the note
// "Translated from <source> (frame F, code N <name>[, K partly gapped codons
// as -][, L lines without a whole codon left out])", "Begin AMINO", one line
// "name aminos" a line of the source, in its order, and "End".
TranslatedAlignment translateAlignment(const QStringList& names,
                                       const std::vector<QByteArray>& sequences,
                                       const GeneticCode& code, int frame, const QString& source);
