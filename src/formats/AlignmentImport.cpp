#include "formats/AlignmentImport.h"

#include "formats/Bytes.h"
#include "formats/FormatReaders.h"
#include "formats/LineSource.h"

#include <QFileInfo>

namespace AlignmentImport {

namespace {

constexpr qsizetype HeadSize = 64 << 10;

bool residue(char c) {
    return Bytes::letter(c) || c == '-' || c == '.' || c == '*' || c == '~' || c == '?';
}

// Blocks of "name residues [count]" lines with consensus lines between.
bool looksLikeClustalBlocks(QByteArrayView head) {
    MemoryLines lines(head);
    QByteArrayView l;
    int sequenceLines = 0;
    while (lines.next(&l)) {
        if (Bytes::isBlankLine(l) || Bytes::blank(l[0]))
            continue;
        const auto w = Bytes::words(l);
        if (w.size() < 2 || w.size() > 3 || !Bytes::allOf(w[1], residue) ||
            (w.size() == 3 && !Bytes::allOf(w[2], Bytes::digit)))
            return false;
        ++sequenceLines;
    }
    return sequenceLines >= 2;
}

AlignmentFormat fromExtension(QStringView fileName) {
    const QString suffix = QFileInfo(fileName.toString()).suffix().toLower();
    static const struct {
        const char* suffix;
        AlignmentFormat format;
    } known[] = {
        {"fa", AlignmentFormat::Fasta},        {"fasta", AlignmentFormat::Fasta},
        {"fas", AlignmentFormat::Fasta},       {"fna", AlignmentFormat::Fasta},
        {"faa", AlignmentFormat::Fasta},       {"mfa", AlignmentFormat::Fasta},
        {"aln", AlignmentFormat::Clustal},     {"clustal", AlignmentFormat::Clustal},
        {"phy", AlignmentFormat::Phylip},      {"phylip", AlignmentFormat::Phylip},
        {"nex", AlignmentFormat::Nexus},       {"nexus", AlignmentFormat::Nexus},
        {"nxs", AlignmentFormat::Nexus},       {"sto", AlignmentFormat::Stockholm},
        {"stk", AlignmentFormat::Stockholm},   {"stockholm", AlignmentFormat::Stockholm},
    };
    for (const auto& k : known)
        if (suffix == QLatin1String(k.suffix))
            return k.format;
    return AlignmentFormat::Unknown;
}

ImportedAlignment importLines(LineSource& lines, QByteArrayView head, qsizetype size,
                              const QString& path, const ImportOptions& options) {
    const QString name = QFileInfo(path).fileName();
    const AlignmentFormat format = detectFormat(head, name);
    switch (format) {
    case AlignmentFormat::Unknown:
        throw TessaronError(QStringLiteral("Cannot import %1: it is none of the formats Import "
                                           "reads (FASTA, Clustal, PHYLIP, NEXUS, Stockholm).")
                                .arg(name));
    case AlignmentFormat::Tessaron:
        throw TessaronError(QStringLiteral("%1 is already an alignment text of Tessaron: open it "
                                           "with Open.")
                                .arg(name));
    case AlignmentFormat::Compressed:
        throw TessaronError(QStringLiteral("Cannot import %1: the file is compressed; decompress "
                                           "it first.")
                                .arg(name));
    default:
        break;
    }
    AlignmentConverter converter(options, size);
    try {
        switch (format) {
        case AlignmentFormat::Fasta:
            FormatReaders::readFasta(lines, converter);
            break;
        case AlignmentFormat::Clustal:
            FormatReaders::readClustal(lines, converter);
            break;
        case AlignmentFormat::Phylip:
            FormatReaders::readPhylip(lines, converter);
            break;
        case AlignmentFormat::Nexus:
            FormatReaders::readNexus(lines, converter);
            break;
        default:
            FormatReaders::readStockholm(lines, converter);
            break;
        }
    } catch (const FormatError& e) {
        throw TessaronError(QStringLiteral("Cannot import %1 (%2): %3")
                                .arg(name, formatName(format), e.message()));
    }
    ImportedAlignment result;
    result.format = format;
    result.converted = converter.finish(name, formatName(format));
    if (result.converted.sequences == 0)
        throw TessaronError(QStringLiteral("Cannot import %1 (%2): its sequences hold no residues.")
                                .arg(name, formatName(format)));
    return result;
}

} // namespace

QString formatName(AlignmentFormat format) {
    switch (format) {
    case AlignmentFormat::Fasta:
        return QStringLiteral("FASTA");
    case AlignmentFormat::Clustal:
        return QStringLiteral("Clustal");
    case AlignmentFormat::Phylip:
        return QStringLiteral("PHYLIP");
    case AlignmentFormat::Nexus:
        return QStringLiteral("NEXUS");
    case AlignmentFormat::Stockholm:
        return QStringLiteral("Stockholm");
    case AlignmentFormat::Tessaron:
        return QStringLiteral("Tessaron");
    default:
        return QString();
    }
}

AlignmentFormat detectFormat(QByteArrayView head, QStringView fileName) {
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);
    if (head.startsWith("\x1F\x8B") || head.startsWith("BZh") || head.startsWith("\xFD" "7zXZ"))
        return AlignmentFormat::Compressed;
    MemoryLines lines(head);
    QByteArrayView l;
    while (lines.next(&l) && Bytes::isBlankLine(l)) {
    }
    const QByteArrayView first = Bytes::trimmedStart(l);
    if (first.startsWith('>'))
        return AlignmentFormat::Fasta;
    if (Bytes::startsWithNoCase(first, "#NEXUS"))
        return AlignmentFormat::Nexus;
    if (first.startsWith("# STOCKHOLM"))
        return AlignmentFormat::Stockholm;
    if (FormatReaders::isClustalHeader(first))
        return AlignmentFormat::Clustal;
    if (FormatReaders::isPhylipHeader(first))
        return AlignmentFormat::Phylip;
    if (first.startsWith(';')) {
        // Comment lines may stand before the first FASTA header.
        while (lines.next(&l))
            if (l.startsWith('>'))
                return AlignmentFormat::Fasta;
    }
    MemoryLines all(head);
    while (all.next(&l))
        if (l.compare("begin code", Qt::CaseInsensitive) == 0 ||
            l.compare("begin amino", Qt::CaseInsensitive) == 0)
            return AlignmentFormat::Tessaron;
    const AlignmentFormat byName = fromExtension(fileName);
    if (byName != AlignmentFormat::Unknown)
        return byName;
    if (looksLikeClustalBlocks(head))
        return AlignmentFormat::Clustal;
    return AlignmentFormat::Unknown;
}

AlignmentFormat detectFileFormat(const QString& path) {
    FileLines lines(path);
    return detectFormat(lines.head(HeadSize), QFileInfo(path).fileName());
}

ImportedAlignment importFile(const QString& path, const ImportOptions& options) {
    FileLines lines(path);
    const QByteArrayView head = lines.head(HeadSize);
    return importLines(lines, head, qsizetype(lines.fileSize()), path, options);
}

ImportedAlignment importBytes(QByteArrayView bytes, const QString& fileName,
                              const ImportOptions& options) {
    MemoryLines lines(bytes);
    return importLines(lines, Bytes::left(bytes, HeadSize), bytes.size(), fileName, options);
}

} // namespace AlignmentImport
