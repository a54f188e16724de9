#include "formats/CodingSequenceFile.h"

#include "alignment/ByteText.h"
#include "alignment/TextBytes.h"
#include "formats/AlignmentImport.h"

namespace CodingSequenceFile {

CodingSequences read(const QString& path, QString* shownName) {
    // Read once, as Import reads it: a pipe or standard input cannot be read again.
    const ImportSource source = AlignmentImport::openSource(path);
    if (shownName) *shownName = source.name;
    std::shared_ptr<const TextBytes> bytes;
    if (AlignmentImport::detectFormat(source) == AlignmentFormat::Tessaron) {
        bytes = source.bytes ? source.bytes : TextBytes::read(source.path);
    } else {
        ImportOptions options;
        // Every nucleotide keeps its place: an ambiguity letter made a gap
        // would be dropped with the gaps and shift every later codon.
        options.keepAmbiguous = true;
        // The converter writes UTF-8.
        bytes = TextBytes::fromUtf8(AlignmentImport::importSource(source, options).converted.text);
    }
    const ByteText text(bytes);
    ByteLines lines = text.lines();
    CodingSequences found = readCodingSequences(lines);
    if (found.kind == 2)
        throw TessaronError(QStringLiteral("%1 holds amino acids; the codons to thread come from "
                                           "a file of nucleotide sequences.")
                                .arg(source.name));
    if (found.kind != 1 || found.sequences.empty())
        throw TessaronError(
            QStringLiteral("%1 holds no nucleotide sequences to thread.").arg(source.name));
    return found;
}

} // namespace CodingSequenceFile
