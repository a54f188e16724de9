#pragma once

#include "alignment/CodonThreading.h"

#include <QString>

struct ImportSource;

namespace CodingSequenceFile {

// The nucleotide sequences of a file, read as Import reads it: the
// program's own text as Open reads it, any other format through the import
// (its letters deciding the kind, ambiguity letters kept in their places).
// "-" reads standard input. `shownName` gets the name the file goes by in
// messages ("standard input" for "-"). Raises a TessaronError naming the
// file when it cannot be read, or when it holds no nucleotide alignment.
// FASTA is read straight into the sequences, without the converted text,
// to the same sequences and the same refusals.
CodingSequences read(const QString& path, QString* shownName = nullptr);

// The same, every format through the import's converted text, read then as
// the program's own text is.
CodingSequences readThroughImport(const QString& path, QString* shownName = nullptr);
CodingSequences readThroughImport(const ImportSource& source);

} // namespace CodingSequenceFile
