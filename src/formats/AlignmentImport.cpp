/*
 * Finds out which alignment format some input holds and has it converted into the program's own
 * text. Content is judged before the file name. Input already in memory is taken from there; a
 * plain file is streamed from the disk, or read whole and cut at header lines when it is a large
 * FASTA file. Those parts are converted on threads in steps that depend on one another: count the
 * headers, give out stretches of one block, convert, decide the kind from the letters together,
 * translate, join. The outcome passes one last check that refuses text without a readable
 * sequence.
 */
#include "formats/AlignmentImport.h"

#include "alignment/Compression.h"
#include "alignment/LineParts.h"
#include "alignment/TextBytes.h"

#include "formats/Bytes.h"
#include "formats/FormatReaders.h"
#include "formats/LineSource.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace AlignmentImport {

namespace {

constexpr qsizetype HeadSize = 64 << 10;
// A FASTA file from this size on is read whole and converted in parts on
// threads; below it, the one streaming reader is as fast.
constexpr qint64 PartsFrom = 4 << 20;
constexpr qint64 BytesPerPart = 2 << 20;
constexpr int MostParts = 8;
// How much of a part is read between two reports of the bytes passed: the
// parts together hold about this much each beyond what they have written.
constexpr qsizetype PassedPiece = 1 << 20;

int partsFor(qint64 size) {
    // hardware_concurrency() may give 0 when the number is unknown, and clamp() needs an upper
    // limit no lower than 1. A size of 10 MiB asks for 5 parts; four cores leave 4.
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return int(std::clamp<qint64>(size / BytesPerPart, 1, std::min(cores, MostParts)));
}

// Whether a ">" at `at` starts a line, as the FASTA reader sees lines.
bool headerAt(QByteArrayView b, qsizetype at) {
    return b[at] == '>' && (at == 0 || b[at - 1] == '\n' || b[at - 1] == '\r' ||
                            (at == 3 && b.startsWith("\xEF\xBB\xBF")));
}

// The first header line at or after `from`, or -1.
qsizetype nextHeader(QByteArrayView b, qsizetype from) {
    while (from < b.size()) {
        const void* p = std::memchr(b.data() + from, '>', size_t(b.size() - from));
        if (!p) return -1;
        const qsizetype at = static_cast<const char*>(p) - b.data();
        if (headerAt(b, at)) return at;
        from = at + 1;
    }
    return -1;
}

// The header lines in [from, to) and their bytes together.
struct Headers {
    qint64 count = 0;
    qsizetype bytes = 0;
};

Headers scanHeaders(QByteArrayView b, qsizetype from, qsizetype to) {
    Headers h;
    // Cut at the end but not at the start, so positions stay those of the file and headerAt() can
    // look at the byte before `from`.
    const QByteArrayView part = b.first(to);
    for (qsizetype at = nextHeader(part, from); at >= 0;) {
        ++h.count;
        qsizetype end = at;
        while (end < to && part[end] != '\n' && part[end] != '\r') ++end;
        // The ">" counts and the line end does not: ">ab", "AC" and ">c" on three lines give a
        // count of 2 and 3 + 2 = 5 bytes.
        h.bytes += end - at;
        at = nextHeader(part, end);
    }
    return h;
}

bool residue(char c) {
    return Bytes::letter(c) || c == '-' || c == '.' || c == '*' || c == '~' || c == '?';
}

// Blocks of "name residues [count]" lines with consensus lines between.
bool looksLikeClustalBlocks(QByteArrayView head) {
    MemoryLines lines(head);
    QByteArrayView l;
    int sequenceLines = 0;
    while (lines.next(&l)) {
        if (Bytes::isBlankLine(l) || Bytes::blank(l[0])) continue;
        const auto w = Bytes::words(l);
        if (w.size() < 2 || w.size() > 3 || !Bytes::allOf(w[1], residue) ||
            (w.size() == 3 && !Bytes::allOf(w[2], Bytes::digit)))
            return false;
        ++sequenceLines;
    }
    return sequenceLines >= 2;
}

struct KnownExtension {
    const char* suffix;
    AlignmentFormat format;
};
const KnownExtension known[] = {
        {"fa", AlignmentFormat::Fasta},      {"fasta", AlignmentFormat::Fasta},
        {"fas", AlignmentFormat::Fasta},     {"fna", AlignmentFormat::Fasta},
        {"faa", AlignmentFormat::Fasta},     {"mfa", AlignmentFormat::Fasta},
        {"aln", AlignmentFormat::Clustal},   {"clustal", AlignmentFormat::Clustal},
        {"phy", AlignmentFormat::Phylip},    {"phylip", AlignmentFormat::Phylip},
        {"nuc", AlignmentFormat::Paml},
        {"nex", AlignmentFormat::Nexus},     {"nexus", AlignmentFormat::Nexus},
        {"nxs", AlignmentFormat::Nexus},     {"sto", AlignmentFormat::Stockholm},
        {"stk", AlignmentFormat::Stockholm}, {"stockholm", AlignmentFormat::Stockholm},
};

AlignmentFormat fromExtension(QStringView fileName) {
    QFileInfo info(fileName.toString());
    QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("gz") || suffix == QLatin1String("bz2") ||
        suffix == QLatin1String("xz") || suffix == QLatin1String("zst"))
        suffix = QFileInfo(info.completeBaseName()).suffix().toLower(); // x.fa.gz: as x.fa
    for (const auto& k : known)
        if (suffix == QLatin1String(k.suffix)) return k.format;
    return AlignmentFormat::Unknown;
}

ImportedAlignment imported(AlignmentFormat format, ConvertedAlignment converted,
                           const QString& name) {
    refuseUnreadable(format, converted.sequences, converted.tooShort.size(), converted.kind, name);
    ImportedAlignment result;
    result.format = format;
    result.converted = std::move(converted);
    return result;
}

// The lines read as the format says and converted.
ImportedAlignment readAs(AlignmentFormat format, LineSource& lines, qsizetype size,
                         const QString& name, const ImportOptions& options) {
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
        case AlignmentFormat::Paml:
            FormatReaders::readPaml(lines, converter);
            break;
        case AlignmentFormat::Nexus:
            FormatReaders::readNexus(lines, converter);
            break;
        // Stands for Stockholm alone: importLines() has turned away the unknown, compressed and
        // Tessaron inputs, and the parts' path asks for FASTA.
        default:
            FormatReaders::readStockholm(lines, converter);
            break;
        }
    } catch (const FormatError& e) {
        throw TessaronError(damagedMessage(format, name, e.message()));
    }
    return imported(format, converter.finish(name, formatName(format)), name);
}

ImportedAlignment importLines(LineSource& lines, QByteArrayView head, qsizetype size,
                              const QString& name, const ImportOptions& options) {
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
    return readAs(format, lines, size, name, options);
}

} // namespace

void refuseUnreadable(AlignmentFormat format, qint64 sequences, qint64 tooShort, int kind,
                      const QString& name) {
    // Tested first, since with no sequences at all the second test would hold too, as 0 == 0, and
    // give the wrong reason. Some short lines among readable ones are let through; the note names
    // them.
    if (sequences == 0)
        throw TessaronError(QStringLiteral("Cannot import %1 (%2): its sequences hold no residues.")
                                .arg(name, formatName(format)));
    if (tooShort == sequences)
        throw TessaronError(QStringLiteral("Cannot import %1 (%2): every sequence is too short to "
                                           "be read (a name, a blank and its letters make fewer "
                                           "than %3 characters).")
                                .arg(name, formatName(format))
                                .arg(kind == 2 ? 3 : 5));
}

QString damagedMessage(AlignmentFormat format, const QString& name, const QString& what) {
    return QStringLiteral("Cannot import %1 (%2): %3").arg(name, formatName(format), what);
}

int fastaPartsFor(qint64 size) { return size >= PartsFrom ? partsFor(size) : 1; }

std::vector<qsizetype> fastaPartStarts(QByteArrayView bytes, int parts) {
    // Each part begins at a header line: the first at the start of the
    // bytes, the others at the first header past their share of the bytes.
    const qsizetype first = nextHeader(bytes, 0);
    // One more entry than parts: part k runs from entry k to entry k + 1. When no further header
    // is found, the list is just 0 and the size, which importFastaInParts() reads as a single
    // part.
    std::vector<qsizetype> starts{0};
    for (int k = 1; k < parts && first >= 0; ++k) {
        // The + 1 keeps the starts rising when a long sequence swallows several shares. With 900
        // bytes in 3 parts and headers at 0 and 700, the first cut asks from 300 and gets 700; the
        // second asks from max(600, 701) and finds none, so two parts remain. Text before the
        // first header stays with the first part.
        const qsizetype from =
            std::max(bytes.size() * k / parts, std::max(starts.back(), first) + 1);
        const qsizetype at = nextHeader(bytes, from);
        if (at < 0) break;
        starts.push_back(at);
    }
    starts.push_back(bytes.size());
    return starts;
}

QStringList extensions() {
    QStringList e;
    for (const auto& k : known) e << QLatin1String(k.suffix);
    // PAML's amino acids, the program's own texts (and headerless Clustal),
    // and the compressed forms of them all.
    e << QStringLiteral("aa") << QStringLiteral("txt");
    for (const Compression::Kind c : {Compression::Kind::Gzip, Compression::Kind::Bzip2,
                                      Compression::Kind::Xz, Compression::Kind::Zstd})
        e << Compression::suffix(c).mid(1).toString();
    return e;
}

QString formatName(AlignmentFormat format) {
    switch (format) {
    case AlignmentFormat::Fasta:
        return QStringLiteral("FASTA");
    case AlignmentFormat::Clustal:
        return QStringLiteral("Clustal");
    case AlignmentFormat::Phylip:
        return QStringLiteral("PHYLIP");
    case AlignmentFormat::Paml:
        return QStringLiteral("PAML");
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
    if (head.startsWith("\xEF\xBB\xBF")) head = head.sliced(3);
    // The xz signature is written as two literals because a hex escape runs on through the hex
    // digits that follow, and the 7 would be taken into it.
    if (head.startsWith("\x1F\x8B") || head.startsWith("BZh") ||
        head.startsWith("\xFD"
                        "7zXZ"))
        return AlignmentFormat::Compressed;
    MemoryLines lines(head);
    QByteArrayView l;
    while (lines.next(&l) && Bytes::isBlankLine(l)) {
    }
    const QByteArrayView first = Bytes::trimmedStart(l);
    if (first.startsWith('>')) return AlignmentFormat::Fasta;
    if (Bytes::startsWithNoCase(first, "#NEXUS")) return AlignmentFormat::Nexus;
    if (first.startsWith("# STOCKHOLM")) return AlignmentFormat::Stockholm;
    if (FormatReaders::isClustalHeader(first)) return AlignmentFormat::Clustal;
    // PAML and PHYLIP share this header, so suffix or layout has to settle it; the suffix is
    // enough by itself.
    if (FormatReaders::isPhylipHeader(first)) {
        // PAML writes PHYLIP's header; its files are named .nuc and .aa.
        const QString suffix = QFileInfo(fileName.toString()).suffix().toLower();
        if (suffix == QLatin1String("nuc") || suffix == QLatin1String("aa") ||
            FormatReaders::looksLikePamlLayout(head))
            return AlignmentFormat::Paml;
        return AlignmentFormat::Phylip;
    }
    if (first.startsWith(';')) {
        // Comment lines may stand before the first FASTA header.
        while (lines.next(&l))
            if (l.startsWith('>')) return AlignmentFormat::Fasta;
    }
    // Read again from the top, as the first reader has moved on. This comes before the extension,
    // so an own text named x.aln is not taken for Clustal.
    MemoryLines all(head);
    while (all.next(&l))
        if (l.compare("begin code", Qt::CaseInsensitive) == 0 ||
            l.compare("begin amino", Qt::CaseInsensitive) == 0)
            return AlignmentFormat::Tessaron;
    const AlignmentFormat byName = fromExtension(fileName);
    if (byName != AlignmentFormat::Unknown) return byName;
    if (looksLikeClustalBlocks(head)) return AlignmentFormat::Clustal;
    return AlignmentFormat::Unknown;
}

AlignmentFormat detectFileFormat(const QString& path) { return detectFormat(openSource(path)); }

// `bytes` left null means a plain file to be read from the disk later; detectFormat() and
// importSource() branch on that. Set, it holds the whole input.
ImportSource openSource(const QString& path) {
    ImportSource source;
    source.path = path;
    if (path == QLatin1String("-")) {
        source.name = QStringLiteral("standard input");
        source.bytes = TextBytes::readStandardInput(source.name);
        return source;
    }
    source.name = QFileInfo(path).fileName();
    // A pipe is read once, whole; so is a file that is not plain text on disk.
    struct stat st {};
    const QByteArray encoded = QFile::encodeName(path);
    // The head is read from regular files alone: bytes taken from a pipe here would be gone for
    // the read below.
    if (::stat(encoded.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        char head[6] = {};
        qint64 got = 0;
        {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                got = f.read(head, sizeof head);
        }
        // read() gives -1 on an error, and a view must not have a negative size.
        const QByteArrayView h(head, qsizetype(std::max<qint64>(got, 0)));
        // FF FE and FE FF are the byte order marks of UTF-16. Such text, like compressed data, has
        // to be decoded as a whole before it can be cut into lines.
        if (Compression::detect(h) == Compression::Kind::None && !h.startsWith("\xFF\xFE") &&
            !h.startsWith("\xFE\xFF"))
            return source; // read from the disk as it is converted
    }
    source.bytes = TextBytes::read(path, {}, TextBytes::Sources::AlsoPipes);
    return source;
}

AlignmentFormat detectFormat(const ImportSource& source) {
    if (source.bytes)
        return detectFormat(Bytes::left(source.bytes->text(), HeadSize), source.name);
    FileLines lines(source.path, HeadSize);
    return detectFormat(lines.head(HeadSize), source.name);
}

ImportedAlignment importSource(const ImportSource& source, const ImportOptions& options) {
    if (source.bytes) {
        ImportedAlignment a = importBytes(source.bytes->text(), source.name, options);
        // Set from the source, because importBytes() got text that is already unpacked and would
        // see no compression.
        a.compression = source.bytes->compression();
        return a;
    }
    const QString& path = source.path;
    AlignmentFormat format = AlignmentFormat::Unknown;
    qint64 size = 0;
    {
        FileLines probe(path, HeadSize);
        format = detectFormat(probe.head(HeadSize), source.name);
        size = probe.fileSize();
    }
    if (format == AlignmentFormat::Fasta && size >= PartsFrom) {
        // Read as Open reads a file: whole, in pieces at once. The bytes go
        // back to the system as the parts are converted, so that the file
        // and its text are not both whole in memory.
        const std::shared_ptr<TextBytes> bytes = TextBytes::read(path);
        // The parts are counted from the bytes actually read, not from the size the probe gave.
        // The callback runs in the tasks of the parts; it refers to `bytes`, which lives until the
        // call has returned.
        return importFastaInParts(bytes->all(), path, options, partsFor(bytes->all().size()),
                                  [&bytes](qsizetype from, qsizetype to) { bytes->giveBack(from, to); });
    }
    FileLines lines(path);
    const QByteArrayView head = lines.head(HeadSize);
    return importLines(lines, head, qsizetype(lines.fileSize()), source.name, options);
}

ImportedAlignment importFile(const QString& path, const ImportOptions& options) {
    return importSource(openSource(path), options);
}

ImportedAlignment importBytes(QByteArrayView bytes, const QString& fileName,
                              const ImportOptions& options) {
    if (Compression::detect(bytes) != Compression::Kind::None || bytes.startsWith("\xFF\xFE") ||
        bytes.startsWith("\xFE\xFF")) {
        std::shared_ptr<const TextBytes> t;
        try {
            t = TextBytes::fromBytes(bytes.toByteArray());
        } catch (const FileError& e) {
            throw TessaronError(QStringLiteral("Cannot import %1: %2").arg(fileName, e.reason()));
        }
        // Runs the same steps on the decoded text. `t` must live until then, since the view points
        // into it; the result holds text of its own.
        ImportedAlignment a = importBytes(t->text(), fileName, options);
        a.compression = t->compression();
        return a;
    }
    const QByteArrayView head = Bytes::left(bytes, HeadSize);
    if (bytes.size() >= PartsFrom &&
        detectFormat(head, QFileInfo(fileName).fileName()) == AlignmentFormat::Fasta)
        return importFastaInParts(bytes, fileName, options, partsFor(bytes.size()));
    MemoryLines lines(bytes);
    return importLines(lines, head, bytes.size(), fileName, options);
}

// `parts` is an upper limit. `passed` may be empty; it is called from the parts' tasks, with
// ranges that do not overlap, after the bytes have been converted, and not at all when one part
// remains. runAll() has to wait for its tasks, as the steps use what the ones before wrote and the
// tasks refer to locals of this function.
ImportedAlignment importFastaInParts(QByteArrayView bytes, const QString& fileName,
                                     const ImportOptions& options, int parts,
                                     const std::function<void(qsizetype, qsizetype)>& passed) {
    const qsizetype first = nextHeader(bytes, 0);
    const std::vector<qsizetype> starts = fastaPartStarts(bytes, parts);
    const QString name = QFileInfo(fileName).fileName();
    if (starts.size() == 2) {
        MemoryLines lines(bytes);
        return readAs(AlignmentFormat::Fasta, lines, bytes.size(), name, options);
    }
    const size_t n = starts.size() - 1;

    // The sequences before each part, so an empty name gets its number in the
    // file, and the room each part's text may need.
    std::vector<Headers> headers(n);
    std::vector<std::function<void()>> tasks;
    // `k` is taken by value, because the loop has moved on when the task runs; the task writes its
    // own element, so no lock is needed.
    for (size_t k = 0; k < n; ++k)
        tasks.push_back([&, k] { headers[k] = scanHeaders(bytes, starts[k], starts[k + 1]); });
    runAll(tasks);
    std::vector<qsizetype> rooms(n);
    qsizetype roomSize = 0;
    for (size_t k = 0; k < n; ++k) {
        rooms[k] = AlignmentConverter::partBound(starts[k + 1] - starts[k], headers[k].count,
                                                 headers[k].bytes);
        roomSize += rooms[k];
    }
    QByteArray room = AlignmentConverter::roomForParts(roomSize);

    std::vector<std::unique_ptr<AlignmentConverter>> converters(n);
    tasks.clear();
    // A running sum: with 3, 5 and 4 headers the parts start from 0, 3 and 8, and an empty name at
    // the head of the third becomes seq9.
    qint64 before = 0;
    char* at = AlignmentConverter::partsBegin(room);
    for (size_t k = 0; k < n; ++k) {
        converters[k] = std::make_unique<AlignmentConverter>(options, at, rooms[k], before);
        at += rooms[k];
        before += headers[k].count;
        tasks.push_back([&, k] {
            // A few megabytes of whole sequences at a time, so that the bytes
            // read can be given back as the part goes on.
            for (qsizetype from = starts[k]; from < starts[k + 1];) {
                qsizetype to = starts[k + 1];
                if (passed && to - from > PassedPiece) {
                    // The cut is the first header at least one piece further on, so a sequence is
                    // not split between two calls. The view ends with the part, which keeps a
                    // header of the next part out; -1 leaves `to` at the part's end. Counting from
                    // `first` keeps text that stands before the first header in one piece with it.
                    const qsizetype next = nextHeader(bytes.first(starts[k + 1]),
                                                      std::max(from, first) + PassedPiece);
                    if (next > 0) to = next;
                }
                FormatReaders::readFastaBytes(bytes.sliced(from, to - from), *converters[k]);
                // Called after the reader is done with the range: the converter has copied what it
                // needs, and the bytes may be gone once this returns.
                if (passed) passed(from, to);
                from = to;
            }
            converters[k]->endPart();
        });
    }
    runAll(tasks);

    qint64 letters = 0, nucleotides = 0;
    for (const auto& c : converters) {
        letters += c->letterCount();
        nucleotides += c->nucleotideLetterCount();
    }
    // The parts decide together, as one of them might look like the other kind by itself. With a
    // kind from the options nothing was counted and 0 letters give 2 here, yet settleKind() then
    // returns at once and the given kind stands.
    const int kind = AlignmentConverter::kindOfLetters(nucleotides, letters);
    tasks.clear();
    // `c` refers to an element of `converters`, so the captured reference outlasts the loop. The
    // parts translate their own stretches and can run side by side.
    for (const auto& c : converters) tasks.push_back([&c, kind] { c->settleKind(kind); });
    runAll(tasks);

    return imported(AlignmentFormat::Fasta,
                    AlignmentConverter::join(converters, std::move(room), name,
                                             formatName(AlignmentFormat::Fasta)),
                    name);
}

} // namespace AlignmentImport
