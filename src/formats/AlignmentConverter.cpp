/*
 * Turns sequences handed over one by one into alignment text in a single byte buffer: room for a
 * header, then a line of name, blank and letters for each sequence that has residues. While the
 * kind is open, residues are copied without the dropped bytes and counted, and the stretches they
 * fill are translated in place once the kind is settled; with a known kind they go through the
 * letter table at once. The last line must be closed before the kind is settled, and the kind
 * settled before the header is written. Converters sharing one block are merged into the first.
 */
#include "formats/AlignmentConverter.h"

#include "alignment/AlignmentFile.h"
#include "alignment/HugePages.h"

#include <QStringBuilder>
#include <algorithm>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The flags stand above the letter's byte, at bits 8, 9 and 10. convert() takes them out by
// shifting, not by these names, so a changed value must be changed there too.
constexpr quint16 Kept = 0x100;      // the byte makes a letter (else it is dropped)
constexpr quint16 Ambiguous = 0x200; // an ambiguity letter
constexpr quint16 Unknown = 0x400;   // outside the alphabet

// Room before the first line for the note and the "Begin" line.
constexpr qsizetype HeaderRoom = 1024;

// Control bytes, the blank and digits make no letter. letterTable() and LetterClasses both ask
// here, and they must agree: settleKind() translates in place and counts on the first copy having
// left out just the bytes the table drops.
bool dropped(unsigned c) {
    return c <= 32 || (c >= '0' && c <= '9');
}

std::array<quint16, 256> letterTable(int kind, bool keepAmbiguous) {
    std::array<quint16, 256> t{};
    // The default for a byte that is not dropped is a gap flagged unknown. An E in nucleotides
    // keeps it: 0x100 | 0x400 | 0x2d = 0x52d, so it is written as a gap and counted, and the
    // letters after it stay in place.
    for (unsigned c = 0; c < 256; ++c) t[c] = dropped(c) ? 0 : quint16(Kept | Unknown | '-');
    const auto set = [&](const char* from, char to, quint16 flags = 0) {
        for (const char* p = from; *p; ++p)
            t[static_cast<unsigned char>(*p)] =
                quint16(Kept | flags | static_cast<unsigned char>(to ? to : *p));
    };
    set("-.~?", '-');
    if (kind == 2) {
        for (const char* p = "ACDEFGHIKLMNPQRSTVWY"; *p; ++p) {
            t[static_cast<unsigned char>(*p)] = quint16(Kept | static_cast<unsigned char>(*p));
            t[static_cast<unsigned char>(*p + 32)] = quint16(Kept | static_cast<unsigned char>(*p));
        }
        set("*", 't');
        for (const char* p = "XBZJ"; *p; ++p) {
            const quint16 v = quint16(Kept | Ambiguous | (keepAmbiguous ? *p : '-'));
            t[static_cast<unsigned char>(*p)] = t[static_cast<unsigned char>(*p + 32)] = v;
        }
    } else {
        set("ACGUacgu", 0);
        set("T", 'U');
        set("t", 'u');
        for (const char* p = "RYSWKMBDHVNryswkmbdhvn"; *p; ++p)
            t[static_cast<unsigned char>(*p)] =
                quint16(Kept | Ambiguous | (keepAmbiguous ? *p : '-'));
    }
    return t;
}

// Letters, and nucleotide letters among them, for the choice of the kind.
struct LetterClasses {
    std::array<unsigned char, 256> t{};
    LetterClasses() {
        for (unsigned c = 0; c < 256; ++c) {
            unsigned char k = dropped(c) ? 0 : 1;
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) k |= 2;
            if (std::strchr("ACGTUNacgtun", int(c)) && c) k |= 4;
            t[c] = k;
        }
    }
};

const LetterClasses& letterClasses() {
    static const LetterClasses classes;
    return classes;
}

// U+2028 and U+2029 end a line in the editor.
bool lineSeparatorAt(QByteArrayView s, qsizetype i) {
    return i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xE2 &&
           static_cast<unsigned char>(s[i + 1]) == 0x80 &&
           (static_cast<unsigned char>(s[i + 2]) == 0xA8 ||
            static_cast<unsigned char>(s[i + 2]) == 0xA9);
}

#if defined(__SSE2__)
// The set bits of a 16-bit mask (inline: without -mpopcnt the builtin is a
// library call, which cost a fifth of the conversion).
inline int bitCount(unsigned m) {
    // Adds neighbouring bits, then pairs, then nibbles, then the two bytes. For 0xffff the steps
    // give 0xaaaa, 0x4444, 0x0808 and 0x0810, and the last mask leaves 0x10 = 16; it is five bits
    // wide because 16 does not fit in four.
    m = m - ((m >> 1) & 0x5555u);
    m = (m & 0x3333u) + ((m >> 2) & 0x3333u);
    m = (m + (m >> 4)) & 0x0f0fu;
    return int((m + (m >> 8)) & 0x1fu);
}

// The length of the one run of line ends (CR, LF) in a block whose other
// bytes are all kept (`kept` has a bit for each), or 0 when it is not so.
int lineEndRun(__m128i x, unsigned kept) {
    const unsigned ends = unsigned(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(x, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(x, _mm_set1_epi8('\r')))));
    if ((ends | kept) != 0xffff || (ends & kept) || !ends) return 0;
    const unsigned run = ends >> __builtin_ctz(ends);
    // Shifted down, a single run is a row of ones, and adding 1 clears it: 0x0060 becomes 3, and 3
    // & 4 is 0. Two separate ends such as 0x0014 become 5, and 5 & 6 is not 0.
    if (run & (run + 1)) return 0; // not one run
    return bitCount(ends);
}

// Writes the sixteen bytes of `x` (read from `src`) without their one run of
// line ends; the bytes after the block come from src + 16. Returns the bytes
// written; up to sixteen more past them are scratch. `src` must hold 32 bytes.
int closeUp(__m128i x, unsigned kept, const char* src, char* dst) {
    const unsigned ends = ~kept & 0xffff;
    const int at = __builtin_ctz(ends);
    const int run = bitCount(ends);
    // The whole block is stored first and then overlaid from the line end on, so the order
    // matters. With one LF at byte 9, bytes 10 to 25 of `src` land on dst + 9: the six letters
    // after the LF close up, 15 is returned, and ten bytes beyond that are scratch.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), x);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at + run)));
    return 16 - run;
}
#endif

} // namespace

// `room` stays the caller's and must outlive the writing. `sequencesBefore` starts the numbering,
// so an empty name gets its number in the whole file.
AlignmentConverter::AlignmentConverter(ImportOptions options, char* room, qsizetype size,
                                       qint64 sequencesBefore)
    : m_options(options), m_data(room), m_capacity(size), m_fixed(true), m_given(sequencesBefore) {
    if (options.kind == 1 || options.kind == 2) useKind(options.kind);
}

AlignmentConverter::AlignmentConverter(ImportOptions options, qsizetype expectedSize)
    : m_options(options) {
    m_buffer.resize(HeaderRoom + std::max<qsizetype>(expectedSize + expectedSize / 64, 4096));
    adviseHugePages(m_buffer.data(), m_buffer.size());
    m_data = m_buffer.data();
    m_capacity = m_buffer.size();
    m_used = HeaderRoom;
    if (options.kind == 1 || options.kind == 2) useKind(options.kind);
}

void AlignmentConverter::useKind(int kind) {
    m_kind = kind;
    m_table = letterTable(kind, m_options.keepAmbiguous);
}

void AlignmentConverter::declareKind(int kind) {
    // Taken only before the first sequence. Setting the kind later would make settleKind() return
    // early and leave the letters copied so far untranslated. A part with sequences before it
    // starts with m_given above 0 and so ignores the call.
    if (!m_kind && m_given == 0 && (kind == 1 || kind == 2)) useKind(kind);
}

void AlignmentConverter::note(const QString& text) { m_result.notes << text; }

int AlignmentConverter::kindOfLetters(qint64 nucleotideLetters, qint64 letters) {
    // Gaps alone are no nucleotides; amino-acid text reads them as well.
    return letters > 0 && nucleotideLetters * 10 >= letters * 9 ? 1 : 2;
}

void AlignmentConverter::reserve(qsizetype more) {
    if (m_used + more <= m_capacity) return;
    if (m_fixed) throw std::length_error("a part of the converted text outgrew its room");
    // At least doubling keeps the number of moves small for a long text. Line starts and spans are
    // offsets, so they outlast the move; m_data is a pointer and is taken anew.
    m_buffer.resize(std::max(m_used + more, m_buffer.size() * 2));
    adviseHugePages(m_buffer.data(), m_buffer.size());
    m_data = m_buffer.data();
    m_capacity = m_buffer.size();
}

void AlignmentConverter::write(QByteArrayView bytes) {
    reserve(bytes.size());
    std::memcpy(m_data + m_used, bytes.data(), size_t(bytes.size()));
    m_used += bytes.size();
}

void AlignmentConverter::writeName(QByteArrayView name) {
    reserve(nameRoom(name));
    m_used += writeName(name, m_given, m_data + m_used);
}

qsizetype AlignmentConverter::writeName(QByteArrayView name, qint64 number, char* out) {
    if (name.isEmpty()) {
        const QByteArray n = "seq" + QByteArray::number(number);
        std::memcpy(out, n.constData(), size_t(n.size()));
        return n.size();
    }
    // Judged for the name as a whole: one invalid byte makes the bytes from 128 up be read as
    // Windows-1252 throughout, so the two readings do not mix.
    const bool utf8 = name.isValidUtf8();
    char* const begin = out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c <= 32 || c == 127) {
            *out++ = '_'; // a name ends at the first blank
        } else if (c < 128) {
            *out++ = char(c);
        } else if (utf8) {
            if (lineSeparatorAt(name, i)) {
                *out++ = '_';
                i += 2;
            } else {
                *out++ = char(c);
            }
        } else {
            const QByteArray u = QString(QChar(AlignmentFile::windows1252Char(c))).toUtf8();
            std::memcpy(out, u.constData(), size_t(u.size()));
            out += u.size();
        }
    }
    return out - begin;
}

std::array<char, 256> AlignmentConverter::letterOf(int kind, bool keepAmbiguous) {
    const std::array<quint16, 256> t = letterTable(kind, keepAmbiguous);
    std::array<char, 256> letters{};
    for (size_t c = 0; c < 256; ++c) letters[c] = t[c] & Kept ? char(t[c] & 0xff) : 0;
    return letters;
}

qsizetype AlignmentConverter::lineLength(QByteArrayView name, qsizetype letters) {
    // Characters as the parser counts them (UTF-16 units): every byte that
    // begins a character, two for one of four bytes.
    qsizetype length = letters + 1;
    for (const char b : name) {
        const unsigned char c = static_cast<unsigned char>(b);
        // A continuation byte (10xxxxxx) adds nothing and a lead byte from F0 up adds two. The
        // name bytes 61 C3 A9 count 2, so with two letters and the blank the line has 5
        // characters.
        length += ((c & 0xC0) != 0x80) + (c >= 0xF0);
    }
    return length;
}

const std::array<unsigned char, 256>& AlignmentConverter::residueClasses() {
    return letterClasses().t;
}

void AlignmentConverter::beginSequence(QByteArrayView name) {
    if (m_open) endSequence();
    ++m_given;
    m_open = true;
    m_lineStart = m_used;
    writeName(name);
    write(" ");
    m_letterStart = m_used;
}

// Copies while the kind is open. The caller has reserved `n` bytes, and as a byte yields at most
// one, `w` stays at or below `i` and the writes stay within them.
void AlignmentConverter::copyCounting(const char* src, qsizetype n) {
    char* dst = m_data + m_used;
    qsizetype w = 0, i = 0;
    qint64 letters = 0, nucleotides = 0;
#if defined(__SSE2__)
    // Runs of nucleotide letters and gaps are copied sixteen at a time.
    const __m128i fold = _mm_set1_epi8(0x20);
    const __m128i a = _mm_set1_epi8('a'), c = _mm_set1_epi8('c'), g = _mm_set1_epi8('g'),
                  t = _mm_set1_epi8('t'), u = _mm_set1_epi8('u'), nn = _mm_set1_epi8('n'),
                  gap = _mm_set1_epi8('-');
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i y = _mm_or_si128(x, fold);
        const __m128i nuc =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(y, a), _mm_cmpeq_epi8(y, c)),
                                      _mm_or_si128(_mm_cmpeq_epi8(y, g), _mm_cmpeq_epi8(y, t))),
                         _mm_or_si128(_mm_cmpeq_epi8(y, u), _mm_cmpeq_epi8(y, nn)));
        // Compared with the bytes as read, not the folded ones: a CR (0x0D) with bit 0x20 set is
        // 0x2D, the gap, and would be kept as one.
        const __m128i gaps = _mm_cmpeq_epi8(x, gap);
        const unsigned kept = unsigned(_mm_movemask_epi8(_mm_or_si128(nuc, gaps)));
        if (kept == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + w), x);
            const int k = 16 - bitCount(unsigned(_mm_movemask_epi8(gaps)));
            letters += k;
            nucleotides += k;
            w += 16;
            continue;
        }
        const int ends = lineEndRun(x, kept);
        // closeUp() reads up to 32 bytes from its source and writes up to 31 to its target; the
        // bound keeps both within the `n` bytes.
        if (ends && i + 32 <= n) {
            const int k = 16 - ends - bitCount(unsigned(_mm_movemask_epi8(gaps)));
            letters += k;
            nucleotides += k;
            w += closeUp(x, kept, src + i, dst + w);
            continue;
        }
        const auto& classes = letterClasses().t;
        for (int j = 0; j < 16; ++j) {
            const unsigned char b = static_cast<unsigned char>(src[i + j]);
            const unsigned char k = classes[b];
            dst[w] = char(b);
            w += k & 1;
            letters += (k >> 1) & 1;
            nucleotides += (k >> 2) & 1;
        }
    }
#endif
    const auto& classes = letterClasses().t;
    for (; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(src[i]);
        const unsigned char k = classes[b];
        dst[w] = char(b);
        w += k & 1;
        letters += (k >> 1) & 1;
        nucleotides += (k >> 2) & 1;
    }
    m_used += w;
    m_letters += letters;
    m_nucleotideLetters += nucleotides;
}

// Letters of the decided kind; `dst` may be `src` (a copy made while the
// kind was open has no dropped bytes, so the letters stay where they are).
qsizetype AlignmentConverter::convert(const char* src, qsizetype n, char* dst) {
    qsizetype w = 0, i = 0;
    qint64 ambiguous = 0, unknown = 0;
#if defined(__SSE2__)
    if (m_kind == 1) {
        // Runs of A C G U (T) and gaps, sixteen at a time; T becomes U.
        const __m128i fold = _mm_set1_epi8(0x20);
        const __m128i one = _mm_set1_epi8(1);
        const __m128i a = _mm_set1_epi8('a'), c = _mm_set1_epi8('c'), g = _mm_set1_epi8('g'),
                      t = _mm_set1_epi8('t'), u = _mm_set1_epi8('u'), gap = _mm_set1_epi8('-');
        for (; i + 16 <= n; i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i y = _mm_or_si128(x, fold);
            // A match is 0xFF in the mask; cut down to 1 and added, it turns T (0x54) into U
            // (0x55) and t into u. N is not among the letters accepted below, because it needs the
            // table to be counted and perhaps replaced.
            const __m128i ts = _mm_cmpeq_epi8(y, t);
            const __m128i ok =
                _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(y, a), _mm_cmpeq_epi8(y, c)),
                                          _mm_or_si128(_mm_cmpeq_epi8(y, g), _mm_cmpeq_epi8(y, u))),
                             _mm_or_si128(ts, _mm_cmpeq_epi8(x, gap)));
            const unsigned kept = unsigned(_mm_movemask_epi8(ok));
            if (kept == 0xffff) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + w),
                                 _mm_add_epi8(x, _mm_and_si128(ts, one)));
                w += 16;
                continue;
            }
            // Not in place: closeUp() writes scratch beyond the block, which would spoil letters
            // still to be read.
            if (dst != src && i + 32 <= n && lineEndRun(x, kept)) {
                // T to U in the block and in the sixteen bytes after it, then
                // the line end closed up (both stay in [src, src + n)).
                const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 16));
                const __m128i nextTs = _mm_cmpeq_epi8(_mm_or_si128(next, fold), t);
                alignas(16) char both[32];
                _mm_store_si128(reinterpret_cast<__m128i*>(both),
                                _mm_add_epi8(x, _mm_and_si128(ts, one)));
                _mm_store_si128(reinterpret_cast<__m128i*>(both + 16),
                                _mm_add_epi8(next, _mm_and_si128(nextTs, one)));
                w += closeUp(_mm_load_si128(reinterpret_cast<const __m128i*>(both)), kept, both,
                             dst + w);
                continue;
            }
            for (int j = 0; j < 16; ++j) {
                const quint16 e = m_table[static_cast<unsigned char>(src[i + j])];
                dst[w] = char(e & 0xff);
                w += (e >> 8) & 1;
                ambiguous += (e >> 9) & 1;
                unknown += (e >> 10) & 1;
            }
        }
    }
#endif
    for (; i < n; ++i) {
        const quint16 e = m_table[static_cast<unsigned char>(src[i])];
        dst[w] = char(e & 0xff);
        w += (e >> 8) & 1;
        ambiguous += (e >> 9) & 1;
        unknown += (e >> 10) & 1;
    }
    m_result.ambiguous += ambiguous;
    m_result.unknown += unknown;
    return w;
}

void AlignmentConverter::appendResidues(QByteArrayView residues) {
    if (!m_open || residues.isEmpty()) return;
    reserve(residues.size());
    if (m_kind)
        m_used += convert(residues.data(), residues.size(), m_data + m_used);
    else
        copyCounting(residues.data(), residues.size());
}

void AlignmentConverter::endSequence() {
    if (!m_open) return;
    m_open = false;
    const qsizetype letters = m_used - m_letterStart;
    // With no letter the name is taken back by rewinding. m_given keeps counting the sequence, so
    // later numbers are not shifted.
    if (letters == 0) {
        m_used = m_lineStart;
        ++m_result.emptyLeftOut;
        return;
    }
    // Offsets, as the buffer may still move. settleKind() translates these stretches; a line that
    // is not closed is missing from them.
    if (!m_kind) m_spans.push_back({m_letterStart, letters});
    if (letters < 4) {
        // The 1 taken off is the blank: a line from 1024 with letters from 1027 has a name of two
        // bytes. The view points into the buffer, so the name is copied before write() may move
        // that.
        const QByteArrayView name(m_data + m_lineStart, m_letterStart - 1 - m_lineStart);
        const qsizetype length = lineLength(name, letters);
        // 5 is the larger of the two limits, since the kind may still be open; finishText()
        // applies the one that holds.
        if (length < 5) m_short.push_back({name.toByteArray(), length});
    }
    if (m_result.sequences == 0 || letters < m_result.shortest) m_result.shortest = letters;
    m_result.longest = std::max(m_result.longest, letters);
    ++m_result.sequences;
    write("\n");
}

namespace {
QString counted(qint64 n, const char* one, const char* many) {
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}
} // namespace

void AlignmentConverter::endPart() {
    if (m_open) endSequence();
}

// A kind from the options or declareKind() stands, and the call does nothing, because those
// letters were translated on arrival. Otherwise the last sequence must have ended.
void AlignmentConverter::settleKind(int kind) {
    if (m_kind) return;
    useKind(kind);
    // The returned length can be ignored: no dropped byte is left in a span, so source and target
    // run level and the line keeps its length.
    for (const Span& s : m_spans) convert(m_data + s.begin, s.size, m_data + s.begin);
    m_spans.clear();
    m_spans.shrink_to_fit();
}

ConvertedAlignment AlignmentConverter::finish(const QString& source, const QString& formatName) {
    endPart();
    settleKind(kindOfLetters(m_nucleotideLetters, m_letters));
    return finishText(source, formatName);
}

qsizetype AlignmentConverter::partBound(qsizetype bytes, qint64 headers, qsizetype headerBytes) {
    // The header bytes are in `bytes` once already, so twice more allows for three bytes a byte;
    // 24 a header covers nameRoom()'s lower limit. 1000 bytes with 10 headers of 200 bytes
    // together give 1000 + 400 + 240 + 64 = 1704.
    return bytes + 2 * headerBytes + 24 * qsizetype(headers) + 64;
}

QByteArray AlignmentConverter::roomForParts(qsizetype size) {
    // Not advised for huge pages: each part would hold up to a huge page
    // ahead of what it has written, and the parts are many.
    return QByteArray(HeaderRoom + size + 16, Qt::Uninitialized);
}

char* AlignmentConverter::partsBegin(QByteArray& room) {
    return room.data() + HeaderRoom;
}

// Needs at least one part, parts that have ended, and a room moved in: moving keeps the block, so
// the parts' pointers still lead into it. The first part collects the counts and becomes an
// ordinary converter over the whole block.
ConvertedAlignment AlignmentConverter::join(std::vector<std::unique_ptr<AlignmentConverter>>& parts,
                                            QByteArray room, const QString& source,
                                            const QString& formatName) {
    AlignmentConverter& first = *parts.front();
    ConvertedAlignment& sum = first.m_result;
    // The stretches move down over the gaps, in file order.
    char* to = partsBegin(room) + first.m_used;
    for (size_t i = 1; i < parts.size(); ++i) {
        AlignmentConverter& p = *parts[i];
        const ConvertedAlignment& r = p.m_result;
        // A part without lines has a shortest of 0, which would win the minimum. The same test on
        // `sum` must come before its sequences are raised below.
        if (r.sequences > 0) {
            sum.shortest = sum.sequences == 0 ? r.shortest : std::min(sum.shortest, r.shortest);
            sum.longest = std::max(sum.longest, r.longest);
        }
        sum.sequences += r.sequences;
        sum.emptyLeftOut += r.emptyLeftOut;
        sum.ambiguous += r.ambiguous;
        sum.unknown += r.unknown;
        sum.notes += r.notes;
        first.m_short.insert(first.m_short.end(), p.m_short.begin(), p.m_short.end());
        // A part uses no more than its stretch, so `to` is at or before the part's start and the
        // copy goes downwards; source and target may overlap, hence memmove(). With stretches of
        // 1704 bytes and 1200 used in the first, the second moves from 1704 to 1200.
        if (to != p.m_data) std::memmove(to, p.m_data, size_t(p.m_used));
        to += p.m_used;
    }
    first.m_buffer = std::move(room);
    first.m_data = first.m_buffer.data();
    first.m_used = to - first.m_data;
    first.m_capacity = first.m_buffer.size();
    first.m_fixed = false;
    return first.finishText(source, formatName);
}

ConvertedAlignment AlignmentConverter::finishText(const QString& source,
                                                  const QString& formatName) {
    write("End\n");

    const qsizetype minLength = m_kind == 2 ? 3 : 5;
    for (const ShortLine& l : m_short)
        if (l.length < minLength) m_result.tooShort << l.name;
    m_short.clear();
    const qint64 readable = m_result.sequences - m_result.tooShort.size();

    QString shownSource = source;
    // A line break in the source's name would end the note early and push the rest into a line of
    // its own.
    for (QChar& c : shownSource)
        if (c.unicode() < 32 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char('?');
    QString note = QStringLiteral("Imported from ") % shownSource % QStringLiteral(" (") %
                   formatName % QStringLiteral(", ") %
                   counted(readable, "sequence", "sequences");
    if (m_result.ambiguous > 0)
        note +=
            QStringLiteral(", ") +
            counted(m_result.ambiguous, "ambiguity letter", "ambiguity letters") +
            (m_options.keepAmbiguous ? QStringLiteral(" kept") : QStringLiteral(" replaced by -"));
    if (m_result.unknown > 0)
        note += QStringLiteral(", ") +
                counted(m_result.unknown, "unknown character", "unknown characters") +
                QStringLiteral(" replaced by -");
    if (m_result.emptyLeftOut > 0)
        note += QStringLiteral(", ") +
                counted(m_result.emptyLeftOut, "empty sequence", "empty sequences") +
                QStringLiteral(" left out");
    if (!m_result.tooShort.isEmpty()) {
        constexpr qsizetype Shown = 10;
        QStringList names;
        for (qsizetype i = 0; i < std::min(Shown, m_result.tooShort.size()); ++i)
            names << QString::fromUtf8(m_result.tooShort[i]);
        note += QStringLiteral(", ") +
                counted(m_result.tooShort.size(), "sequence", "sequences") +
                QStringLiteral(" too short to be read: ") + names.join(QStringLiteral(", "));
        if (m_result.tooShort.size() > Shown)
            note += QStringLiteral(" and %1 more").arg(m_result.tooShort.size() - Shown);
    }
    for (const QString& n : m_result.notes) note += QStringLiteral(", ") + n;
    note += QLatin1Char(')');
    const QByteArray header = note.toUtf8() + (m_kind == 2 ? "\nBegin AMINO\n" : "\nBegin CODE\n");

    m_buffer.resize(m_used);
    // A header of 100 bytes goes to offsets 924 to 1023, right before the first line, and the 924
    // bytes ahead of it are removed.
    if (header.size() <= HeaderRoom) {
        // The lines stay where they are: the header goes into the room before them.
        std::memcpy(m_buffer.data() + HeaderRoom - header.size(), header.constData(),
                    size_t(header.size()));
        m_buffer.remove(0, HeaderRoom - header.size());
    } else {
        m_buffer.remove(0, HeaderRoom);
        m_buffer.prepend(header);
    }
    m_result.text = std::move(m_buffer);
    m_result.kind = m_kind;
    m_buffer = QByteArray();
    m_data = nullptr;
    m_used = 0;
    return m_result;
}
