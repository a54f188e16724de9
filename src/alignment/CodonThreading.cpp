/*
 * Replaces each letter of an amino-acid alignment by the next codon of the same-named coding
 * sequence, and each gap by three gaps. Reading comes first: it finds the sequences in a text's
 * "begin code" block and cleans their letters, which may still point into the text's own bytes, so
 * the owner kept beside them has to outlive their use. Threading then looks up each line's
 * sequence by name, checks every codon against the genetic code's tables while writing, and throws
 * a ThreadingError where one does not fit.
 */
#include "alignment/CodonThreading.h"

#include "alignment/DerivedAlignmentText.h"
#include "alignment/LineParts.h"
#include "alignment/TextLines.h"
#include "model/GeneticCode.h"

#include <QHash>
#include <atomic>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Stands for a letter that is no base. The bases are numbered 0 to 3, and three of them make an
// index of at most 63, so 64 cannot be mistaken for either.
constexpr quint8 NoBase = 64;

bool isLine(QByteArrayView line, const char* text) {
    return line.compare(QByteArrayView(text), Qt::CaseInsensitive) == 0;
}

// Strips blanks, tabs and control bytes without copying. The cast to uchar keeps bytes from 128 up
// from counting as negative and being stripped too.
QByteArrayView trimmed(QByteArrayView line) {
    while (!line.isEmpty() && uchar(line.front()) <= 32) line = line.sliced(1);
    while (!line.isEmpty() && uchar(line.back()) <= 32) line.chop(1);
    return line;
}

// Whether sixteen bytes are all bases, A C G U in either case.
bool basesOnly(const char* p) {
#if defined(__SSE2__)
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Each lower-case letter already has this bit set, so only the letter and its upper-case form
    // can end up equal to it; no other byte slips through.
    const __m128i y = _mm_or_si128(x, _mm_set1_epi8(0x20)); // upper case to lower case
    const __m128i m = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(y, _mm_set1_epi8('a')), _mm_cmpeq_epi8(y, _mm_set1_epi8('c'))),
        _mm_or_si128(_mm_cmpeq_epi8(y, _mm_set1_epi8('g')), _mm_cmpeq_epi8(y, _mm_set1_epi8('u'))));
    return _mm_movemask_epi8(m) == 0xffff;
#else
    // strchr also finds the string's closing zero, so a zero byte has to be ruled out separately.
    for (int k = 0; k < 16; ++k)
        if (!std::strchr("ACGUacgu", p[k]) || p[k] == 0) return false;
    return true;
#endif
}

// Whether a byte of a data line is taken as it stands.
bool asItStands(uchar u) {
    // Blanks, gap signs and bytes outside ASCII are dropped, while T and t become U and u. Any
    // other sign, such as N, is kept, so the codon it sits in still has three letters.
    return u > 32 && u < 127 && u != '-' && u != '.' && u != '~' && u != 'T' && u != 't';
}

// The letters of a data line, as threading takes them: straight from the
// text when none needs a change, which is the common case and is found
// sixteen bytes at a time.
QByteArray codingLetters(QByteArrayView data) {
    const char* const bytes = data.data();
    const qsizetype n = data.size();
    qsizetype i = 0;
    while (i + 16 <= n && basesOnly(bytes + i)) i += 16;
    while (i < n && asItStands(uchar(bytes[i]))) ++i;
    // No copy is made here: the array is valid only as long as the bytes behind the view.
    if (i == n) return QByteArray::fromRawData(bytes, n);
    QByteArray letters(n, Qt::Uninitialized);
    std::memcpy(letters.data(), bytes, size_t(i));
    char* out = letters.data() + i;
    for (; i < n; ++i) {
        // Every byte is written, but the position moves on only for a kept one, so the next letter
        // overwrites a dropped one. "AT-G" leaves the fast path at T, writes U, then '-', then G
        // over it, and is cut to "AUG".
        const uchar u = uchar(bytes[i]);
        *out = u == 'T' ? 'U' : u == 't' ? 'u' : char(u);
        out += asItStands(u) || u == 'T' || u == 't';
    }
    letters.truncate(out - letters.constData());
    return letters;
}

} // namespace

// Leaves kind 0 when neither header is found. An amino-acid text gives kind 2 and no sequences, as
// there are no codons to read.
CodingSequences readCodingSequences(ByteLines& lines) {
    CodingSequences result;
    qsizetype i = 0;
    for (; lines.has(i); ++i) {
        const QByteArrayView l = lines.line(i);
        if (isLine(l, "begin code")) {
            result.kind = 1;
            break;
        }
        if (isLine(l, "begin amino")) {
            result.kind = 2;
            return result;
        }
    }
    if (result.kind == 0) return result;
    result.owner = lines.owner();
    // The lines found in turn, their letters then read a few stretches at once.
    std::vector<QByteArrayView> data;
    for (++i; lines.has(i); ++i) {
        const QByteArrayView l = trimmed(lines.line(i));
        if (isLine(l, "end")) break;
        const qsizetype blank = l.indexOf(' ');
        // Passes over empty lines and names with nothing after them. Only a space ends the name,
        // not a tab.
        if (blank <= 0) continue;
        // Both vectors grow together, so index k below means the same sequence in each.
        result.sequences.push_back({lines.decode(i, l.first(blank)), QByteArray()});
        data.push_back(l.sliced(blank + 1));
    }
    std::vector<qsizetype> weights;
    weights.reserve(data.size());
    for (QByteArrayView d : data) weights.push_back(d.size());
    // The vector no longer changes size here and each k fills only its own letters, so the parts
    // need no lock.
    runInParts(weights, [&](int first, int end) {
        for (int k = first; k < end; ++k)
            result.sequences[size_t(k)].letters = codingLetters(data[size_t(k)]);
    });
    return result;
}

CodonThreading::CodonThreading(const GeneticCode& code) {
    m_kinds.fill(NoBase);
    const char bases[] = "UCAG"; // the code's order
    // Stops at 4 to leave out the string's closing zero.
    for (quint8 b = 0; b < 4; ++b) {
        m_kinds[uchar(bases[b])] = b;
        m_kinds[uchar(bases[b] + ('a' - 'A'))] = b;
    }
    // No T: the sequences read T as U, and a codon alignment holds no T.
    for (size_t i = 0; i < 64; ++i) {
        // The terminator is a small t because a capital T is threonine.
        m_sense[i] = code.aminos[i] == '*' ? 't' : code.aminos[i];
        // A codon that stops only in some contexts keeps its amino acid in m_sense and is marked
        // as a stop as well.
        m_stop[i] = code.aminos[i] == '*' || code.contextStops[i] == '*';
    }
}

namespace {

QString refusal(const QString& fileName, const QString& line, const QString& why) {
    return QStringLiteral("Cannot thread the codons of %1 onto the line %2: %3")
        .arg(DerivedAlignmentText::shownInNote(fileName), line, why);
}

} // namespace

ThreadedAlignment threadCodons(const QStringList& names, const std::vector<QByteArray>& aminoLines,
                               const std::vector<CodingSequence>& sequences,
                               const GeneticCode& code, const QString& source,
                               const QString& fileName,
                               const std::function<void(size_t)>& passed) {
    using namespace DerivedAlignmentText;
    const CodonThreading threading(code);
    QHash<QString, int> byName;
    byName.reserve(qsizetype(sequences.size()));
    // Going backwards lets the first of several sequences with one name win, since insert replaces
    // an earlier entry.
    for (int s = int(sequences.size()) - 1; s >= 0; --s)
        byName.insert(sequences[size_t(s)].name, s);

    const int lines = int(std::min<qsizetype>(names.size(), qsizetype(aminoLines.size())));
    std::vector<qsizetype> lengths(static_cast<size_t>(lines));
    std::vector<const CodingSequence*> sequenceOf(static_cast<size_t>(lines), nullptr);
    for (int i = 0; i < lines; ++i) {
        lengths[size_t(i)] = 3 * aminoLines[size_t(i)].size();
        const auto found = byName.constFind(names[i]);
        if (found != byName.cend()) sequenceOf[size_t(i)] = &sequences[size_t(*found)];
    }
    std::vector<qsizetype> leftOver(static_cast<size_t>(lines), 0);
    // The lines still to take each sequence.
    std::vector<std::atomic<int>> takers(passed ? sequences.size() : 0);
    if (passed) {
        for (const CodingSequence* s : sequenceOf)
            if (s) ++takers[size_t(s - sequences.data())];
        // A sequence no line takes is reported at once, as no line will ever count it down.
        for (size_t s = 0; s < takers.size(); ++s)
            if (takers[s] == 0) passed(s);
    }

    const auto writeLine = [&](int line, char* out) -> qint64 {
        const CodingSequence* s = sequenceOf[size_t(line)];
        const QString& name = names[line];
        if (!s)
            throw ThreadingError(
                ThreadingError::Kind::NoSequence,
                refusal(fileName, name, QStringLiteral("the file holds no sequence of that name.")),
                name, 0, QString(), QChar());
        const QByteArray& amino = aminoLines[size_t(line)];
        const char* nucleotides = s->letters.constData();
        const qsizetype available = s->letters.size();
        qsizetype used = 0;
        for (qsizetype p = 0; p < amino.size(); ++p, out += 3) {
            const char letter = amino[p];
            // A gap uses up no letters of the sequence.
            if (letter == '-') {
                std::memcpy(out, "---", 3);
                continue;
            }
            // With 8 letters, two codons use 6; a third amino acid finds only 2 left and is
            // refused.
            if (available - used < 3) {
                const QString rest = QString::fromLatin1(nucleotides + used, available - used);
                throw ThreadingError(
                    ThreadingError::Kind::RunsOut,
                    refusal(fileName, name,
                            QStringLiteral("its sequence runs out at position %1, where %2 needs a "
                                           "codon and %3.")
                                .arg(p + 1)
                                .arg(QLatin1Char(letter))
                                .arg(rest.isEmpty() ? QStringLiteral("no letter is left")
                                                    : rest + QStringLiteral(" is left"))),
                    name, int(p + 1), rest, QLatin1Char(letter));
            }
            const char* codon = nucleotides + used;
            if (!threading.gives(codon, letter)) {
                const QString text = QString::fromLatin1(codon, 3);
                const int i = threading.index(codon);
                const QString why =
                    i < 0 ? QStringLiteral("at position %1 the codon %2 holds a letter other than "
                                           "A, C, G and U, so it cannot give %3.")
                                .arg(p + 1)
                                .arg(text, QString(QLatin1Char(letter)))
                          : QStringLiteral(
                                "at position %1 the codon %2 gives %3, not %4, under code %5.")
                                .arg(p + 1)
                                .arg(text, QString(code.letter(text.toUpper())),
                                     QString(QLatin1Char(letter)), code.listName());
                throw ThreadingError(ThreadingError::Kind::WrongCodon, refusal(fileName, name, why),
                                     name, int(p + 1), text, QLatin1Char(letter));
            }
            // The codon keeps the letter case of its file.
            std::memcpy(out, codon, 3);
            used += 3;
        }
        leftOver[size_t(line)] = available - used;
        // fetch_sub returns the count before subtracting, so just the last line to finish sees 1,
        // even when lines finish together. The sequence's letters are not touched after this call,
        // so the receiver may let go of them.
        if (passed) {
            const size_t taken = size_t(s - sequences.data());
            if (takers[taken].fetch_sub(1) == 1) passed(taken);
        }
        return available - used;
    };

    ThreadedAlignment result;
    // The note reads leftOver, so it depends on every line having been written.
    Built built = build(1, names, lengths, writeLine, [&](qint64 letters, qint64) -> QString {
        qint64 withLeftOver = 0;
        for (qsizetype n : leftOver) withLeftOver += n > 0;
        result.lettersLeftOver = letters;
        result.linesWithLeftOver = withLeftOver;
        QString note = QStringLiteral("Threaded codons of ") + shownInNote(fileName) +
                       QStringLiteral(" onto ") + shownInNote(source) + QStringLiteral(" (code ") +
                       code.listName();
        if (letters > 0)
            note += QStringLiteral(", ") + counted(letters, "letter", "letters") +
                    QStringLiteral(" left over in ") +
                    counted(withLeftOver, "sequence", "sequences");
        return note + QLatin1Char(')');
    });
    result.text = std::move(built.text);
    result.parsed = std::move(built.parsed);
    return result;
}
