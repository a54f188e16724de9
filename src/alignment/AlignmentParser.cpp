#include "alignment/AlignmentParser.h"

#include "alignment/TextLines.h"

#include <type_traits>

#include <array>
#include <climits>
#include <limits>

#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

QString DataError::message() const {
    return QStringLiteral("The simbol: ") + symbol + QStringLiteral("  at position:") +
           QString::number(position) + QStringLiteral("  in ") + lineName +
           QStringLiteral(" was ignored. It represents lose of data.");
}

SequenceStore::~SequenceStore() {
    for (const Block& b : m_blocks) std::free(b.data);
}

char* SequenceStore::reserve(qsizetype n) {
    if (m_blocks.empty() || m_blocks.back().size - m_used < n) {
        // Blocks double from 64 KB up to 32 MB; a line longer than that gets its own.
        constexpr qsizetype Huge = qsizetype(2) << 20;
        const qsizetype last = m_blocks.empty() ? 0 : m_blocks.back().size;
        qsizetype size = std::max<qsizetype>(std::min<qsizetype>(std::max<qsizetype>(2 * last, 64 << 10), 32 << 20), n);
        char* data = nullptr;
        if (size >= Huge) {
            size = (size + Huge - 1) / Huge * Huge;
            data = static_cast<char*>(std::aligned_alloc(size_t(Huge), size_t(size)));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
            if (data)
                madvise(data, size_t(size), MADV_HUGEPAGE);
#endif
        } else {
            data = static_cast<char*>(std::malloc(size_t(size)));
        }
        if (!data)
            throw std::bad_alloc();
        m_blocks.push_back({data, size});
        m_used = 0;
    }
    m_reserved = m_used;
    return m_blocks.back().data + m_used;
}

void SequenceStore::keep(qsizetype k) { m_used = m_reserved + k; }

namespace AlignmentParser {

namespace {

enum CharClass : unsigned char { Drop = 0, Accept = 1, Report = 2 };
using Classes = std::array<unsigned char, 128>;

// Class of every code below 128; 128 and above are dropped silently.
Classes classTable(const char* alphabet) {
    Classes t{};
    for (int c = 33; c < 127; ++c) t[size_t(c)] = Report;
    for (const char* a = alphabet; *a; ++a) t[size_t(static_cast<unsigned char>(*a))] = Accept;
    return t;
}

template <class C> unsigned code(C c) { return unsigned(std::make_unsigned_t<C>(c)); }

template <class C> unsigned char classOf(C c, const Classes& classes) {
    const unsigned u = code(c);
    return u < 128 ? classes[u] : (unsigned char)Drop;
}

// A line of either kind of text: UTF-16 code units or bytes.
template <class C> struct Span {
    const C* data = nullptr;
    qsizetype size = 0;
    Span mid(qsizetype from, qsizetype n) const { return {data + from, n}; }
};

// Compared without regard to letter case: no character outside ASCII folds
// to a letter of the keywords, so ASCII folding is enough.
template <class C> bool equalsKeyword(Span<C> line, const char* keyword, qsizetype n) {
    if (line.size != n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        unsigned c = code(line.data[i]);
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        if (c != unsigned(uchar(keyword[i])))
            return false;
    }
    return true;
}

template <class C> Span<C> trimmedSpan(Span<C> s) {
    qsizetype b = 0, e = s.size;
    while (b < e && code(s.data[b]) <= 32) ++b;
    while (e > b && code(s.data[e - 1]) <= 32) --e;
    return s.mid(b, e - b);
}

#if defined(__SSE2__)
// Sixteen characters from src: whether all are nucleotide letters or gaps,
// and their bytes.
inline bool nucleotideBlock(const char* src, __m128i* bytes) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i y = _mm_or_si128(x, _mm_set1_epi8(0x20)); // upper case to lower case
    const __m128i m = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(y, _mm_set1_epi8('a')), _mm_cmpeq_epi8(y, _mm_set1_epi8('c'))),
                     _mm_or_si128(_mm_cmpeq_epi8(y, _mm_set1_epi8('g')), _mm_cmpeq_epi8(y, _mm_set1_epi8('u')))),
        _mm_cmpeq_epi8(x, _mm_set1_epi8('-')));
    *bytes = x;
    return _mm_movemask_epi8(m) == 0xffff;
}

inline bool nucleotideBlock(const char16_t* src, __m128i* bytes) {
    const __m128i fold = _mm_set1_epi16(0x20);
    const auto letters = [&](__m128i x) {
        const __m128i y = _mm_or_si128(x, fold);
        return _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(y, _mm_set1_epi16('a')), _mm_cmpeq_epi16(y, _mm_set1_epi16('c'))),
                         _mm_or_si128(_mm_cmpeq_epi16(y, _mm_set1_epi16('g')), _mm_cmpeq_epi16(y, _mm_set1_epi16('u')))),
            _mm_cmpeq_epi16(x, _mm_set1_epi16('-')));
    };
    const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 8));
    if (_mm_movemask_epi8(_mm_and_si128(letters(x0), letters(x1))) != 0xffff)
        return false;
    *bytes = _mm_packus_epi16(x0, x1);
    return true;
}
#endif

// How many characters from the start are all accepted.
template <class C>
qsizetype acceptedRun(const C* src, qsizetype n, const Classes& classes, bool nucleotides) {
    qsizetype i = 0;
#if defined(__SSE2__)
    if (nucleotides) {
        __m128i bytes;
        while (i + 16 <= n && nucleotideBlock(src + i, &bytes)) i += 16;
    }
#else
    (void)nucleotides;
#endif
    while (i < n && classOf(src[i], classes) == Accept) ++i;
    return i;
}

// Filters one data text; reports rejected printable characters. Data that
// holds accepted letters only is taken as it stands when `inPlace` (bytes that
// outlive the parse); otherwise the letters go to the store. In nucleotide
// data, runs of sixteen letters are taken at once.
template <class C, class Name>
QByteArray filterData(Span<C> data, const Classes& classes, bool nucleotides, bool inPlace,
                      SequenceStore& store, const Name& name, int line,
                      const std::function<void(const DataError&)>& onError) {
    const C* const src = data.data;
    const qsizetype n = data.size;
    qsizetype i = acceptedRun(src, n, classes, nucleotides);
    if (i == n && inPlace)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(src), n);
    char* const dst = store.reserve(std::max<qsizetype>(n, 1));
    for (qsizetype k = 0; k < i; ++k) dst[k] = char(src[k]);
    qsizetype accepted = i;
    const auto one = [&](C ch) {
        const unsigned char k = classOf(ch, classes);
        dst[accepted] = char(ch);
        accepted += k == Accept;
        if (k == Report && onError)
            onError(DataError{QChar(char16_t(code(ch))),
                              int(std::min<qsizetype>(accepted + 1, INT_MAX)), name(), line});
    };
#if defined(__SSE2__)
    if (nucleotides) {
        while (i + 16 <= n) {
            __m128i bytes;
            if (nucleotideBlock(src + i, &bytes)) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + accepted), bytes);
                accepted += 16;
            } else {
                for (int k = 0; k < 16; ++k) one(src[i + k]);
            }
            i += 16;
        }
    }
#endif
    for (; i < n; ++i) one(src[i]);
    store.keep(accepted);
    return QByteArray::fromRawData(dst, accepted);
}

// The two kinds of text the parser reads, behind one face.
struct EditorAccess {
    using Char = char16_t;
    static constexpr bool InPlace = false;
    TextLines& lines;
    bool has(qsizetype i) const { return lines.has(i); }
    Span<Char> line(qsizetype i) const {
        const QStringView l = lines.line(i);
        return {reinterpret_cast<const Char*>(l.data()), l.size()};
    }
    QString text(qsizetype, Span<Char> s) const {
        return QString(reinterpret_cast<const QChar*>(s.data), s.size);
    }
    void addLine(LineTable& table, qsizetype i, Span<Char> name, const QByteArray& letters) const {
        table.addNamed(text(i, name), letters);
    }
    // How many lines of that length the text could hold at most, were its
    // size known; none, for a text given line by line.
    qsizetype linesOfLength(qsizetype) const { return 0; }
    // Whether s holds fewer than n characters as the editor counts them.
    bool shorterThan(qsizetype, Span<Char> s, qsizetype n) const { return s.size < n; }
    std::shared_ptr<const void> source() const { return {}; }
};

struct ByteAccess {
    using Char = char;
    static constexpr bool InPlace = true;
    ByteLines& lines;
    bool has(qsizetype i) const { return lines.has(i); }
    Span<Char> line(qsizetype i) const {
        const QByteArrayView l = lines.line(i);
        return {l.data(), l.size()};
    }
    QString text(qsizetype i, Span<Char> s) const {
        return lines.decode(i, QByteArrayView(s.data, s.size));
    }
    // The name stays in the text's bytes, which the table keeps.
    void addLine(LineTable& table, qsizetype i, Span<Char> name, const QByteArray& letters) const {
        table.add(QByteArrayView(name.data, name.size), lines.encodingOf(i), letters);
    }
    qsizetype linesOfLength(qsizetype length) const {
        return lines.byteCount() / std::max<qsizetype>(length, 1);
    }
    // A character takes one to four bytes and one or two UTF-16 units, so
    // only a short line with bytes above 127 needs decoding to tell.
    bool shorterThan(qsizetype i, Span<Char> s, qsizetype n) const {
        if (s.size < n)
            return true;
        if (s.size >= 4 * n)
            return false;
        for (qsizetype k = 0; k < s.size; ++k)
            if (code(s.data[k]) >= 128)
                return text(i, s).size() < n;
        return false;
    }
    std::shared_ptr<const void> source() const { return lines.owner(); }
};

template <class Access>
ParsedAlignment parseLines(const Access& lines,
                           const std::function<void(const DataError&)>& onError) {
    using C = typename Access::Char;
    static constexpr char BeginCode[] = "begin code", BeginAmino[] = "begin amino", End[] = "end";
    ParsedAlignment result;
    qsizetype start = -1;
    for (qsizetype i = 0; lines.has(i); ++i) {
        const Span<C> l = lines.line(i);
        if (equalsKeyword(l, BeginCode, sizeof BeginCode - 1)) {
            result.alignmentKind = 1;
            start = i;
            break;
        }
        if (equalsKeyword(l, BeginAmino, sizeof BeginAmino - 1)) {
            result.alignmentKind = 2;
            start = i;
            break;
        }
    }
    // At least two lines must follow the start line.
    if (start >= 0 && !lines.has(start + 2)) {
        result.alignmentKind = 0;
        return result;
    }
    result.linesBuilt = true;
    const int kind = result.alignmentKind;
    static const Classes nucleotides = classTable(NucleotideAlphabet);
    static const Classes aminos = classTable(AminoAlphabet);
    const Classes& classes = kind == 2 ? aminos : nucleotides;
    const qsizetype minLength = kind == 2 ? 3 : 5;
    auto store = std::make_shared<SequenceStore>();
    auto table = std::make_shared<LineTable>();
    qsizetype shortest = std::numeric_limits<qsizetype>::max();
    bool reserved = false;
    for (qsizetype i = start + 1; start >= 0 && lines.has(i); ++i) {
        const Span<C> raw = lines.line(i);
        if (equalsKeyword(raw, End, sizeof End - 1))
            break;
        const Span<C> l = trimmedSpan(raw);
        if (lines.shorterThan(i, l, minLength))
            continue;
        qsizetype blank = 0;
        while (blank < l.size && code(l.data[blank]) != ' ') ++blank;
        if (blank == l.size)
            continue;
        if (!reserved) {
            // Room for as many lines as the first one's length says the text
            // holds (room never used is never touched), so that the table
            // does not grow by copying: a copy of a million entries costs
            // their memory twice over for a moment.
            table->reserve(std::min<qsizetype>(lines.linesOfLength(raw.size + 1), qsizetype(1) << 24));
            reserved = true;
        }
        const Span<C> nameSpan = l.mid(0, blank);
        const int line = int(std::min<qsizetype>(table->size(), INT_MAX));
        const QByteArray sequence =
            filterData(l.mid(blank + 1, l.size - blank - 1), classes, kind != 2, Access::InPlace,
                       *store, [&] { return lines.text(i, nameSpan); }, line, onError);
        shortest = std::min(shortest, sequence.size());
        lines.addLine(*table, i, nameSpan, sequence);
    }
    result.store = store;
    result.source = lines.source();
    table->keep(result.source, store);
    result.lineNames = LineNames(table);
    result.lineSequences = LineSequences(table);
    if (result.lineSequences.empty()) {
        result.alignmentKind = 0;
        result.positionCount = 0;
    } else {
        result.positionCount = int(std::min<qsizetype>(shortest, INT_MAX));
    }
    return result;
}

} // namespace

QStringView trimmed(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32) ++b;
    while (e > b && s[e - 1].unicode() <= 32) --e;
    return s.mid(b, e - b);
}

ParsedAlignment parse(TextLines& lines, const std::function<void(const DataError&)>& onError) {
    return parseLines(EditorAccess{lines}, onError);
}

ParsedAlignment parse(ByteLines& lines, const std::function<void(const DataError&)>& onError) {
    return parseLines(ByteAccess{lines}, onError);
}

} // namespace AlignmentParser
