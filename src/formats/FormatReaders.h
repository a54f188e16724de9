#pragma once

#include "model/TessaronError.h"

#include <QByteArrayView>
#include <QString>
#include <string>

class LineSource;
class SequenceSink;

// A file that is damaged for its format; `line` is the 1-based line the
// trouble is found on (0 when it concerns the whole file).
class FormatError : public TessaronError {
public:
    FormatError(qint64 line, const QString& what)
        : TessaronError(line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(what) : what),
          m_line(line) {}
    qint64 line() const { return m_line; }

private:
    qint64 m_line;
};

// One streaming reader per format. Each reads the lines of a file and hands
// every sequence, with its name as the format defines it, to the sink;
// it raises FormatError where the file breaks its format.
namespace FormatReaders {

// FASTA: ">" header lines, the name being the header's first word; the
// lines up to the next header are the residues. Lines before the first
// header and ";" comment lines are skipped.
void readFasta(LineSource& lines, SequenceSink& sink);

// The same over bytes in memory, for a sink that drops line ends (CR, LF)
// from residues: a sequence's lines go over together, not one by one.
void readFastaBytes(QByteArrayView bytes, SequenceSink& sink);

// Clustal, with or without its header line ("CLUSTAL ...", "MUSCLE ...")
// and consensus lines: blocks of "name residues [count]" lines.
void readClustal(LineSource& lines, SequenceSink& sink);

// PHYLIP: "ntax nchar", then strict (ten-character) or relaxed names,
// sequential or interleaved; the reading that fits the counts is taken.
// A line that begins with a blank has no name: it goes on with a sequence.
// Where readings differ, the one whose names look like names and whose
// letters need no replacing is taken (the note says so when it stays open).
void readPhylip(LineSource& lines, SequenceSink& sink);

// PAML's sequence files (".nuc"): PHYLIP's header and readings, and its own
// interleaved layout of the names alone, one a line, then blocks each headed
// by a position number; "." is the letter of the first sequence, and lines
// after the announced data are notes, which are not read.
void readPaml(LineSource& lines, SequenceSink& sink);

// NEXUS: the first DATA or CHARACTERS block's MATRIX, with INTERLEAVE,
// bracketed comments, quoted names and the MISSING, GAP and MATCHCHAR
// symbols; names may come from a TAXA block.
void readNexus(LineSource& lines, SequenceSink& sink);

// Stockholm: "# STOCKHOLM 1.0", "#" annotation lines skipped, the blocks of
// "name residues" lines joined by name, up to "//".
void readStockholm(LineSource& lines, SequenceSink& sink);

// Whether a line is the header line of Clustal or of a program writing its
// format ("CLUSTAL W (1.83) ...", "MUSCLE (3.8) ...").
bool isClustalHeader(QByteArrayView line);

// Whether a line is a PHYLIP header: two numbers, then option letters, if any.
bool isPhylipHeader(QByteArrayView line);

// Whether the head of a file is in PAML's interleaved layout: a PHYLIP
// header, the names alone, then a position number.
bool looksLikePamlLayout(QByteArrayView head);

// Appends the residues of `from` to `to`, without blanks, control
// characters and digits.
void appendResidues(std::string& to, QByteArrayView from);

} // namespace FormatReaders
