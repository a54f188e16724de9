#pragma once

#include "formats/AlignmentConverter.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

enum class AlignmentFormat { Unknown, Fasta, Clustal, Phylip, Paml, Nexus, Stockholm, Tessaron, Compressed };

struct ImportedAlignment {
    AlignmentFormat format = AlignmentFormat::Unknown;
    ConvertedAlignment converted;
};

namespace AlignmentImport {

// "FASTA", "Clustal", "PHYLIP", "PAML", "NEXUS", "Stockholm".
QString formatName(AlignmentFormat format);

// The format of a file from the first bytes of its content, and from the
// extension of its name only where the content does not tell.
AlignmentFormat detectFormat(QByteArrayView head, QStringView fileName);
// The same for a file on disk; raises "Cannot open file <path>".
AlignmentFormat detectFileFormat(const QString& path);

// Reads an alignment file of any of the five formats and converts it into
// the program's alignment text. Raises a TessaronError with a message for
// the user when the file cannot be read, is none of the formats, or is damaged.
ImportedAlignment importFile(const QString& path, const ImportOptions& options = {});
// The same for bytes in memory; `fileName` names them in messages and the note.
ImportedAlignment importBytes(QByteArrayView bytes, const QString& fileName,
                              const ImportOptions& options = {});

// A FASTA text converted in `parts` pieces at once, one thread each, as
// the import of a large FASTA file does; the result is importBytes' result.
ImportedAlignment importFastaInParts(QByteArrayView bytes, const QString& fileName,
                                     const ImportOptions& options, int parts);

} // namespace AlignmentImport
