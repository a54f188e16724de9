#pragma once

#include "alignment/AlignmentParser.h"
#include "model/TessaronError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ByteLines;
class GeneticCode;

// A coding sequence to thread: its name and its nucleotides, gaps removed,
// T read as U. The letters may be those of the text they were read from:
// keep the CodingSequences they came in while they are used.
struct CodingSequence {
    QString name;
    QByteArray letters;
};

struct CodingSequences {
    int kind = 0; // of the text they come from: 0 no alignment, 1 nucleotides, 2 amino acids
    std::vector<CodingSequence> sequences;
    // The letters of a sequence that needs no change are read straight from
    // the text's bytes, which this keeps.
    std::shared_ptr<const void> owner;
    // For letters read into a block of their own: gives back the memory of
    // sequence i's letters once one threading no longer needs them (they
    // read as zeros from then on). Empty where the letters are kept.
    std::function<void(size_t)> release;
};

// The sequences of the first alignment of a text in the program's format,
// for threading: between the start line and "End", each data line's name (up
// to its first blank) and its letters, without blanks, control characters
// and bytes above 126 (as the parser drops them silently) and without the
// gaps "-", "." and "~"; T becomes U. Every other character is kept where it
// stands, so that no later codon shifts; a codon holding one gives no amino acid.
CodingSequences readCodingSequences(ByteLines& lines);

// Why codons could not be threaded onto an amino-acid line.
class ThreadingError : public TessaronError {
public:
    enum class Kind { NoSequence, WrongCodon, RunsOut };
    ThreadingError(Kind kind, const QString& message, const QString& line, int position,
                   const QString& codon, QChar letter)
        : TessaronError(message), m_kind(kind), m_line(line), m_position(position), m_codon(codon),
          m_letter(letter) {}
    Kind kind() const { return m_kind; }
    const QString& line() const { return m_line; }
    int position() const { return m_position; } // of the letter in its line, from 1; 0 for none
    const QString& codon() const { return m_codon; }
    QChar letter() const { return m_letter; }

private:
    Kind m_kind;
    QString m_line;
    int m_position;
    QString m_codon;
    QChar m_letter;
};

// Whether a codon gives an amino-acid letter under a genetic code: its
// amino acid ("t" takes any stop, a stop only by context included; a codon
// that is a stop only by context also gives its sense amino acid).
class CodonThreading {
public:
    explicit CodonThreading(const GeneticCode& code);

    bool gives(const char* codon, char letter) const {
        const int i = index(codon);
        return i >= 0 && (m_sense[size_t(i)] == letter || (letter == 't' && m_stop[size_t(i)]));
    }
    // 0-63 in the code's order; -1 when a letter is none of A C G U, either case.
    int index(const char* codon) const {
        const int k =
            m_kinds[uchar(codon[0])] * 16 + m_kinds[uchar(codon[1])] * 4 + m_kinds[uchar(codon[2])];
        return k < 64 ? k : -1;
    }

private:
    std::array<quint8, 256> m_kinds{}; // 0-3 a base, 64 anything else
    std::array<char, 64> m_sense{};    // the amino letter, "t" for a stop
    std::array<bool, 64> m_stop{};     // a stop, also one by context
};

struct ThreadedAlignment {
    QByteArray text;            // the codon alignment text, UTF-8, lines ending in LF
    qint64 lettersLeftOver = 0; // nucleotides after the last codon used
    qint64 linesWithLeftOver = 0;
    std::optional<ParsedAlignment> parsed; // the text's parse, when it needs none
};

// The codon alignment that follows an amino-acid alignment: each line takes
// the coding sequence of its name (the first of that name), each letter its
// next codon and each "-" becomes "---". The note reads "Threaded codons of
// <file> onto <source> (code N <name>[, K letters left over in L sequences])".
// Raises a ThreadingError for the first line, in line order, that has no
// sequence of its name, a codon that does not give its letter, or a
// sequence that runs out. `passed`, when given, hears (from any of the
// threads) of each sequence the threading reads no more: once the last line
// that takes it is written, and at the start for one that no line takes.
ThreadedAlignment threadCodons(const QStringList& names, const std::vector<QByteArray>& aminoLines,
                               const std::vector<CodingSequence>& sequences,
                               const GeneticCode& code, const QString& source,
                               const QString& fileName,
                               const std::function<void(size_t)>& passed = {});
