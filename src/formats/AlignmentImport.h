#pragma once

#include "alignment/Compression.h"
#include "formats/AlignmentConverter.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>
#include <vector>

enum class AlignmentFormat { Unknown, Fasta, Clustal, Phylip, Paml, Nexus, Stockholm, Tessaron, Compressed };

class TextBytes;

// A file given to Import, read once. A plain regular file stays on disk and
// is read while it is converted; anything else is read whole first: a
// compressed file (unpacked), UTF-16 text (as UTF-8), a pipe, standard input.
struct ImportSource {
    QString path; // as given; "-" for standard input
    QString name; // the file's name, or "standard input", for messages and the note
    std::shared_ptr<const TextBytes> bytes; // the content in memory, or none
};

struct ImportedAlignment {
    AlignmentFormat format = AlignmentFormat::Unknown;
    ConvertedAlignment converted;
    Compression::Kind compression = Compression::Kind::None; // how the file was packed
};

namespace AlignmentImport {

// "FASTA", "Clustal", "PHYLIP", "PAML", "NEXUS", "Stockholm".
QString formatName(AlignmentFormat format);

// The name endings (without the dot) of the files Import reads, those of
// the compressed files among them.
QStringList extensions();

// The format of a file from the first bytes of its content, and from the
// extension of its name only where the content does not tell.
AlignmentFormat detectFormat(QByteArrayView head, QStringView fileName);
// The same for a file on disk; raises "Cannot open file <path>".
AlignmentFormat detectFileFormat(const QString& path);

// Opens a file for Import ("-": standard input); reads it whole where it
// must (see ImportSource). Raises FileError for a file it cannot read.
ImportSource openSource(const QString& path);
AlignmentFormat detectFormat(const ImportSource& source);
ImportedAlignment importSource(const ImportSource& source, const ImportOptions& options = {});

// Reads an alignment file of any of the five formats and converts it into
// the program's alignment text. Raises a TessaronError with a message for
// the user when the file cannot be read, is none of the formats, or is damaged.
ImportedAlignment importFile(const QString& path, const ImportOptions& options = {});
// The same for bytes in memory (compressed or UTF-16 ones as well);
// `fileName` names them in messages and the note.
ImportedAlignment importBytes(QByteArrayView bytes, const QString& fileName,
                              const ImportOptions& options = {});

// A FASTA text converted in `parts` pieces at once, one thread each, as
// the import of a large FASTA file does; the result is importBytes' result.
// `passed`, when given, hears of each stretch of the bytes the conversion
// has gone past and will not read again (from any of the threads).
ImportedAlignment importFastaInParts(QByteArrayView bytes, const QString& fileName,
                                     const ImportOptions& options, int parts,
                                     const std::function<void(qsizetype, qsizetype)>& passed = {});

// Raises Import's refusal of a converted alignment no window could read:
// one whose sequences hold no residues (`sequences` with residues is 0), or
// whose every sequence is too short for the parser (`tooShort` of them, as
// the parser counts for the kind).
void refuseUnreadable(AlignmentFormat format, qint64 sequences, qint64 tooShort, int kind,
                      const QString& name);

// The message of a file damaged for its format: "Cannot import <name> (<format>): <what>".
QString damagedMessage(AlignmentFormat format, const QString& name, const QString& what);

// How many parts the import converts FASTA bytes of `size` in at once, and
// where they begin: each at a header line, the first at 0, then the end of
// the bytes.
int fastaPartsFor(qint64 size);
std::vector<qsizetype> fastaPartStarts(QByteArrayView bytes, int parts);

} // namespace AlignmentImport
