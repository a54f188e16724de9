#include "formats/CodingSequenceFile.h"

#include "alignment/ByteText.h"
#include "alignment/TextBytes.h"
#include "formats/AlignmentImport.h"

#include <QFileInfo>

namespace CodingSequenceFile {

std::vector<CodingSequence> read(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    std::shared_ptr<const TextBytes> bytes;
    if (AlignmentImport::detectFileFormat(path) == AlignmentFormat::Tessaron) {
        bytes = TextBytes::read(path);
    } else {
        ImportOptions options;
        // Every nucleotide keeps its place: an ambiguity letter made a gap
        // would be dropped with the gaps and shift every later codon.
        options.keepAmbiguous = true;
        bytes = TextBytes::fromBytes(AlignmentImport::importFile(path, options).converted.text);
    }
    const ByteText text(bytes);
    ByteLines lines = text.lines();
    CodingSequences found = readCodingSequences(lines);
    if (found.kind == 2)
        throw TessaronError(QStringLiteral("%1 holds amino acids; the codons to thread come from "
                                           "a file of nucleotide sequences.")
                                .arg(name));
    if (found.kind != 1 || found.sequences.empty())
        throw TessaronError(QStringLiteral("%1 holds no nucleotide sequences to thread.").arg(name));
    return std::move(found.sequences);
}

} // namespace CodingSequenceFile
