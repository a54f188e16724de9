#pragma once

#include "alignment/CodonThreading.h"

#include <QString>

namespace CodingSequenceFile {

// The nucleotide sequences of a file, read as Import reads it: the
// program's own text as Open reads it, any other format through the import
// (its letters deciding the kind, ambiguity letters kept in their places).
// "-" reads standard input. `shownName` gets the name the file goes by in
// messages ("standard input" for "-"). Raises a TessaronError naming the
// file when it cannot be read, or when it holds no nucleotide alignment.
CodingSequences read(const QString& path, QString* shownName = nullptr);

} // namespace CodingSequenceFile
