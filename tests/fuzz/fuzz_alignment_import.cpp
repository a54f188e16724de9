// The bytes of a file handed to Import, and to each of the five readers in
// turn: no reader may fail other than with a message, and what the
// converter writes must be a text the parser reads as it was meant. Read as
// FASTA in parts, as a large file is, they must give the one reader's text.
#include "alignment/AlignmentParser.h"
#include "alignment/TextLines.h"
#include "formats/AlignmentConverter.h"
#include "formats/AlignmentImport.h"
#include "formats/FormatReaders.h"
#include "formats/LineSource.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what, const QString& detail = QString()) {
    std::fprintf(stderr, "fuzz_alignment_import: %s %s\n", what, qPrintable(detail));
    std::abort();
}

// The converted text parses into exactly its lines, each of its length;
// without kept ambiguity letters, with no message at all. (The parser
// passes over a line shorter than its minimum, as in any text: a one-letter
// name with a sequence of fewer than three nucleotides.)
void checkText(const ConvertedAlignment& c, const ImportOptions& o) {
    const QString text = QString::fromUtf8(c.text);
    if (QString::fromUtf8(text.toUtf8()) != text || !QByteArrayView(c.text).isValidUtf8())
        fail("the converted text is no UTF-8");
    StringLines lines(text);
    qint64 messages = 0;
    const ParsedAlignment p = AlignmentParser::parse(lines, [&](const DataError&) { ++messages; });
    if (c.sequences == 0) return;
    const QStringList written = text.split(QLatin1Char('\n'));
    if (written.size() != c.sequences + 4 || written[c.sequences + 2] != QLatin1String("End"))
        fail("the text does not hold one line a sequence");
    qint64 long_enough = 0;
    qsizetype shortest = -1;
    for (qsizetype i = 2; i < c.sequences + 2; ++i) {
        const QString& line = written[i];
        if (line.size() < (c.kind == 2 ? 3 : 5)) continue;
        ++long_enough;
        const qsizetype letters = line.size() - line.indexOf(QLatin1Char(' ')) - 1;
        shortest = shortest < 0 ? letters : std::min(shortest, letters);
    }
    if (p.alignmentKind != (long_enough ? c.kind : 0)) fail("the text parses as another kind");
    if (qint64(p.lineSequences.size()) != long_enough)
        fail("the parser finds another number of lines:",
             QString::number(p.lineSequences.size()) + QStringLiteral(" in\n") + text);
    if (o.keepAmbiguous) return;
    if (messages != 0) fail("the parser reports letters of a converted text");
    if (long_enough > 0 && p.positionCount != shortest) fail("a line lost letters");
}

using Reader = void (*)(LineSource&, SequenceSink&);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const unsigned char last = size ? data[size - 1] : 0;
    const ImportOptions options{last % 3, (last & 4) != 0};
    try {
        const ImportedAlignment imported =
            AlignmentImport::importBytes(bytes, QStringLiteral("input"), options);
        checkText(imported.converted, options);
    } catch (const TessaronError&) {
        // A message for the person; nothing else may escape.
    }
    QString whole, inParts;
    bool nothingRead = false; // no residues, or every line too short for the parser
    try {
        MemoryLines lines(bytes);
        AlignmentConverter converter(options);
        FormatReaders::readFasta(lines, converter);
        const ConvertedAlignment c = converter.finish(QStringLiteral("input"), QStringLiteral("FASTA"));
        whole = QString::fromUtf8(c.text);
        nothingRead = c.tooShort.size() == c.sequences;
    } catch (const FormatError&) {
    }
    if (!whole.isEmpty()) {
        try {
            inParts =
                QString::fromUtf8(AlignmentImport::importFastaInParts(
                                      bytes, QStringLiteral("input"), options, 1 + int(last % 5))
                                      .converted.text);
        } catch (const TessaronError&) {
            // its sequences hold no residues, or none the parser reads: so
            // it is for the one reader's text too
            if (!nothingRead)
                fail("the parts find no residues where the one reader does");
            inParts = whole;
        }
        if (inParts != whole)
            fail("the FASTA parts give another text than the one reader:",
                 whole + QStringLiteral("\n--\n") + inParts);
    }
    static const Reader readers[] = {FormatReaders::readFasta, FormatReaders::readClustal,
                                     FormatReaders::readPhylip, FormatReaders::readPaml,
                                     FormatReaders::readNexus,
                                     FormatReaders::readStockholm};
    for (const Reader read : readers) {
        AlignmentConverter converter(options);
        MemoryLines lines(bytes);
        try {
            read(lines, converter);
        } catch (const FormatError&) {
            continue;
        }
        checkText(converter.finish(QStringLiteral("input"), QStringLiteral("any")), options);
    }
    return 0;
}
