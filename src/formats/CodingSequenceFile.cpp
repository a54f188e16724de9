#include "formats/CodingSequenceFile.h"

#include "alignment/ByteText.h"
#include "alignment/HugePages.h"
#include "alignment/LineNames.h"
#include "alignment/LineParts.h"
#include "alignment/TextBytes.h"
#include "formats/AlignmentImport.h"
#include "formats/Bytes.h"
#include "formats/FormatReaders.h"
#include "formats/LineSource.h"
#include "formats/SequenceSink.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace CodingSequenceFile {

namespace {

constexpr qsizetype HeadSize = 64 << 10;

[[noreturn]] void refuseAminoAcids(const QString& name) {
    throw TessaronError(QStringLiteral("%1 holds amino acids; the codons to thread come from "
                                       "a file of nucleotide sequences.")
                            .arg(name));
}

CodingSequences checked(CodingSequences found, const QString& name) {
    if (found.kind == 2) refuseAminoAcids(name);
    if (found.kind != 1 || found.sequences.empty())
        throw TessaronError(QStringLiteral("%1 holds no nucleotide sequences to thread.").arg(name));
    return found;
}

// A sequence a part of the file holds, while the parts are read.
struct Found {
    QByteArray name;    // as the converted text would hold it; empty: named by its number
    qint64 number = 0;  // among the part's sequences, from 1
    qsizetype begin = 0; // where its letters stand in the output
    qsizetype size = 0;
    qsizetype residues = 0; // residues the converted text would hold, gaps included
};

// Takes the sequences a FASTA reader hands over straight into the letters
// threading uses: each residue becomes the letter Import's conversion
// (ambiguity letters kept) would give it, and the gaps that threading would
// then remove are not written. The letters go to `out` one after another:
// they may be written over the very bytes being read, since they are never
// more than the residues they come from and the reader hands those over
// front to back and does not look behind them.
class CodingLetterSink : public SequenceSink {
public:
    CodingLetterSink(char* base, qsizetype at)
        : m_letter(AlignmentConverter::letterOf(1, true)),
          m_classes(AlignmentConverter::residueClasses()), m_base(base), m_at(at) {}

    void beginSequence(QByteArrayView name) override {
        if (m_open) endSequence();
        m_open = true;
        Found f;
        f.number = ++m_given;
        if (!name.isEmpty()) {
            f.name.resize(AlignmentConverter::nameRoom(name));
            f.name.truncate(AlignmentConverter::writeName(name, 0, f.name.data()));
        }
        f.begin = m_at;
        m_current = std::move(f);
    }

    void appendResidues(QByteArrayView residues) override {
        if (m_open) copy(residues.data(), residues.size());
    }

    void endSequence() override {
        if (!m_open) return;
        m_open = false;
        if (m_current.residues == 0) return; // no line: left out, as an empty sequence
        m_current.size = m_at - m_current.begin;
        found.push_back(std::move(m_current));
    }

    std::vector<Found> found;
    qint64 given() const { return m_given; }
    qint64 letters = 0;
    qint64 nucleotides = 0;

private:
    void copy(const char* src, qsizetype n) {
        char* const dst = m_base + m_at;
        qsizetype w = 0, i = 0, kept = 0;
        qint64 letterCount = 0, nucleotideCount = 0;
#if defined(__SSE2__)
        // Runs of A C G T U in either case, sixteen at a time; T becomes U.
        const __m128i fold = _mm_set1_epi8(0x20), one = _mm_set1_epi8(1);
        const __m128i a = _mm_set1_epi8('a'), c = _mm_set1_epi8('c'), g = _mm_set1_epi8('g'),
                      t = _mm_set1_epi8('t'), u = _mm_set1_epi8('u');
        for (; i + 16 <= n; i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i y = _mm_or_si128(x, fold);
            const __m128i ts = _mm_cmpeq_epi8(y, t);
            const __m128i bases =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(y, a), _mm_cmpeq_epi8(y, c)),
                             _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(y, g), _mm_cmpeq_epi8(y, u)), ts));
            if (_mm_movemask_epi8(bases) == 0xffff) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + w),
                                 _mm_add_epi8(x, _mm_and_si128(ts, one)));
                w += 16;
                kept += 16;
                letterCount += 16;
                nucleotideCount += 16;
                continue;
            }
            for (qsizetype j = i; j < i + 16; ++j)
                step(uchar(src[j]), dst, w, kept, letterCount, nucleotideCount);
        }
#endif
        for (; i < n; ++i) step(uchar(src[i]), dst, w, kept, letterCount, nucleotideCount);
        m_at += w;
        m_current.residues += kept;
        letters += letterCount;
        nucleotides += nucleotideCount;
    }

    // One byte: counted for the kind, and written when it stays a letter
    // (written over in any case, as the next byte's place).
    void step(uchar b, char* dst, qsizetype& w, qsizetype& kept, qint64& letterCount,
              qint64& nucleotideCount) const {
        const unsigned char k = m_classes[b];
        kept += k & 1;
        letterCount += (k >> 1) & 1;
        nucleotideCount += (k >> 2) & 1;
        const char l = m_letter[b];
        dst[w] = l;
        w += l != 0 && l != '-';
    }

    const std::array<char, 256> m_letter;
    const std::array<unsigned char, 256>& m_classes;
    char* const m_base;
    qsizetype m_at;
    qint64 m_given = 0;
    bool m_open = false;
    Found m_current;
};

// The 2 MB pages of a block of letters, each given back once every
// sequence with letters on it is released (and at once when none has).
class LetterPages {
public:
    static constexpr qsizetype Page = qsizetype(2) << 20;

    LetterPages(char* block, qsizetype size, const std::vector<CodingSequence>& sequences) {
        const auto at = [](const char* p) { return qsizetype(reinterpret_cast<std::uintptr_t>(p)); };
        const auto [from, to] = wholeHugePages(block, size);
        m_first = qsizetype(from);
        const qsizetype pages = qsizetype(to - from) / Page;
        m_holders = std::vector<std::atomic<int>>(size_t(pages));
        m_spans.reserve(sequences.size());
        for (const CodingSequence& s : sequences) {
            // The pages [first, end) that hold some of its letters.
            const qsizetype b = at(s.letters.constData()) - m_first, e = b + s.letters.size();
            const qsizetype first = b < 0 ? 0 : b / Page;
            const qsizetype end = e <= 0 || e <= b ? first : std::min((e + Page - 1) / Page, pages);
            m_spans.push_back({first, std::max(first, end)});
            for (qsizetype p = first; p < m_spans.back().second; ++p) ++m_holders[size_t(p)];
        }
        for (qsizetype p = 0; p < pages; ++p)
            if (m_holders[size_t(p)] == 0) giveBack(p);
    }

    void release(size_t sequence) {
        const auto [first, end] = m_spans[sequence];
        for (qsizetype p = first; p < end; ++p)
            if (m_holders[size_t(p)].fetch_sub(1) == 1) giveBack(p);
    }

private:
    void giveBack(qsizetype page) const {
        giveBackHugePages(reinterpret_cast<char*>(std::uintptr_t(m_first + page * Page)), Page);
    }

    qsizetype m_first = 0;
    std::vector<std::atomic<int>> m_holders;
    std::vector<std::pair<qsizetype, qsizetype>> m_spans; // the pages of each sequence
};

// The coding sequences of FASTA bytes, as Import would convert them (the
// same parts, ambiguity letters kept) and threading then read them from the
// converted text. Their letters are written into `out`, which holds as many
// bytes as `bytes` and may be `bytes` itself; `owner` keeps `out`.
CodingSequences readFasta(QByteArrayView bytes, char* out, std::shared_ptr<const void> owner,
                          const QString& name) {
    const std::vector<qsizetype> starts =
        AlignmentImport::fastaPartStarts(bytes, AlignmentImport::fastaPartsFor(bytes.size()));
    std::vector<std::unique_ptr<CodingLetterSink>> parts;
    std::vector<std::function<void()>> tasks;
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        parts.push_back(std::make_unique<CodingLetterSink>(out, starts[k]));
        const QByteArrayView part = bytes.sliced(starts[k], starts[k + 1] - starts[k]);
        CodingLetterSink& sink = *parts.back();
        if (starts.size() == 2) {
            // One part, read line by line as the import reads it.
            tasks.push_back([part, &sink] {
                MemoryLines lines(part);
                FormatReaders::readFasta(lines, sink);
            });
        } else {
            tasks.push_back([part, &sink] { FormatReaders::readFastaBytes(part, sink); });
        }
    }
    try {
        runAll(tasks);
    } catch (const FormatError& e) {
        throw TessaronError(AlignmentImport::damagedMessage(AlignmentFormat::Fasta, name, e.message()));
    }

    qint64 letters = 0, nucleotides = 0;
    size_t count = 0;
    for (const auto& p : parts) {
        letters += p->letters;
        nucleotides += p->nucleotides;
        count += p->found.size();
    }
    const int kind = AlignmentConverter::kindOfLetters(nucleotides, letters);
    const qsizetype shortest = kind == 2 ? 3 : 5;

    CodingSequences result;
    result.kind = kind;
    result.owner = std::move(owner);
    result.sequences.reserve(count);
    qint64 before = 0, tooShort = 0;
    for (const auto& p : parts) {
        for (Found& f : p->found) {
            if (f.name.isEmpty()) {
                f.name.resize(AlignmentConverter::nameRoom({}));
                f.name.truncate(AlignmentConverter::writeName({}, before + f.number, f.name.data()));
            }
            tooShort += f.residues < 4 && AlignmentConverter::lineLength(f.name, f.residues) < shortest;
            result.sequences.push_back({LineNames::decode(f.name, TextEncoding::Utf8),
                                        QByteArray::fromRawData(out + f.begin, f.size)});
        }
        before += p->given();
    }
    AlignmentImport::refuseUnreadable(AlignmentFormat::Fasta, qint64(count), tooShort, kind, name);
    // The letters' pages go back as the threading passes them, so the
    // threaded text can be written on them again.
    const auto pages = std::make_shared<LetterPages>(out, bytes.size(), result.sequences);
    result.release = [pages](size_t s) { pages->release(s); };
    return result;
}

// A block for the letters of bytes that cannot be written over.
std::shared_ptr<QByteArray> letterBlock(qsizetype size) {
    auto block = std::make_shared<QByteArray>(std::max<qsizetype>(size, 1), Qt::Uninitialized);
    adviseHugePages(block->data(), block->size());
    return block;
}

bool packedOrUtf16(QByteArrayView bytes) {
    return Compression::detect(bytes) != Compression::Kind::None || bytes.startsWith("\xFF\xFE") ||
           bytes.startsWith("\xFE\xFF");
}

} // namespace

CodingSequences read(const QString& path, QString* shownName) {
    // Read once, as Import reads it: a pipe or standard input cannot be read again.
    const ImportSource source = AlignmentImport::openSource(path);
    if (shownName) *shownName = source.name;
    if (source.bytes) {
        const QByteArrayView text = source.bytes->text();
        if (packedOrUtf16(text) ||
            AlignmentImport::detectFormat(Bytes::left(text, HeadSize), source.name) !=
                AlignmentFormat::Fasta)
            return readThroughImport(source);
        const std::shared_ptr<QByteArray> block = letterBlock(text.size());
        return checked(readFasta(text, block->data(), block, source.name), source.name);
    }
    // A plain file, read whole.
    std::shared_ptr<TextBytes> bytes = TextBytes::read(source.path);
    const QByteArrayView all = bytes->all();
    const AlignmentFormat format =
        AlignmentImport::detectFormat(Bytes::left(all, HeadSize), source.name);
    if (format == AlignmentFormat::Tessaron) {
        const ByteText text(bytes);
        ByteLines lines = text.lines();
        return checked(readCodingSequences(lines), source.name);
    }
    if (format != AlignmentFormat::Fasta || packedOrUtf16(all)) {
        bytes.reset(); // the import reads the file its own way
        return readThroughImport(source);
    }
    // The letters are written over the file's bytes.
    if (char* out = bytes->writableAll()) return checked(readFasta(all, out, bytes, source.name), source.name);
    const std::shared_ptr<QByteArray> block = letterBlock(all.size());
    return checked(readFasta(all, block->data(), block, source.name), source.name);
}

CodingSequences readThroughImport(const QString& path, QString* shownName) {
    const ImportSource source = AlignmentImport::openSource(path);
    if (shownName) *shownName = source.name;
    return readThroughImport(source);
}

CodingSequences readThroughImport(const ImportSource& source) {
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
    return checked(readCodingSequences(lines), source.name);
}

} // namespace CodingSequenceFile
