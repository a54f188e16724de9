#include "alignment/AlignmentParser.h"

#include "alignment/TextLines.h"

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

// Class of every code below 128; 128 and above are dropped silently.
std::array<unsigned char, 128> classTable(const char* alphabet) {
    std::array<unsigned char, 128> t{};
    for (int c = 33; c < 127; ++c) t[size_t(c)] = Report;
    for (const char* a = alphabet; *a; ++a) t[size_t(static_cast<unsigned char>(*a))] = Accept;
    return t;
}

bool equalsLower(QStringView line, QLatin1StringView keyword) {
    return line.size() == keyword.size() && line.compare(keyword, Qt::CaseInsensitive) == 0;
}

// Filters one data text into `out`; reports rejected printable characters.
// In nucleotide data, runs of sixteen letters of the alphabet are taken at once.
QByteArray filterData(QStringView data, const std::array<unsigned char, 128>& classes,
                      bool nucleotides, SequenceStore& store, const QString& name, int line,
                      const std::function<void(const DataError&)>& onError) {
    char* const dst = store.reserve(std::max<qsizetype>(data.size(), 1));
    qsizetype accepted = 0;
    const char16_t* const src = reinterpret_cast<const char16_t*>(data.data());
    const qsizetype n = data.size();
    qsizetype i = 0;
    const auto one = [&](char16_t c) {
        const unsigned char k = c < 128 ? classes[c] : (unsigned char)Drop;
        dst[accepted] = char(c);
        accepted += k == Accept;
        if (k == Report && onError)
            onError(DataError{QChar(c), int(std::min<qsizetype>(accepted + 1, INT_MAX)), name,
                              line});
    };
#if defined(__SSE2__)
    if (nucleotides) {
        const __m128i fold = _mm_set1_epi16(0x20);
        const __m128i a = _mm_set1_epi16('a'), c = _mm_set1_epi16('c'), g = _mm_set1_epi16('g'),
                      u = _mm_set1_epi16('u'), gap = _mm_set1_epi16('-');
        const auto letters = [&](__m128i x) {
            const __m128i y = _mm_or_si128(x, fold); // upper case to lower case
            return _mm_or_si128(
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(y, a), _mm_cmpeq_epi16(y, c)),
                             _mm_or_si128(_mm_cmpeq_epi16(y, g), _mm_cmpeq_epi16(y, u))),
                _mm_cmpeq_epi16(x, gap));
        };
        qsizetype w = 0; // accepted so far, kept in a register
        while (i + 16 <= n) {
            const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 8));
            if (_mm_movemask_epi8(_mm_and_si128(letters(x0), letters(x1))) == 0xffff) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + w), _mm_packus_epi16(x0, x1));
                w += 16;
                i += 16;
                continue;
            }
            accepted = w;
            for (int k = 0; k < 16; ++k) one(src[i + k]);
            w = accepted;
            i += 16;
        }
        accepted = w;
    }
#else
    (void)nucleotides;
#endif
    for (; i < n; ++i) one(src[i]);
    store.keep(accepted);
    return QByteArray::fromRawData(dst, accepted);
}

} // namespace

QStringView trimmed(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32) ++b;
    while (e > b && s[e - 1].unicode() <= 32) --e;
    return s.mid(b, e - b);
}

ParsedAlignment parse(TextLines& lines, const std::function<void(const DataError&)>& onError) {
    ParsedAlignment result;
    qsizetype start = -1;
    for (qsizetype i = 0; lines.has(i); ++i) {
        const QStringView l = lines.line(i);
        if (equalsLower(l, QLatin1StringView("begin code"))) {
            result.alignmentKind = 1;
            start = i;
            break;
        }
        if (equalsLower(l, QLatin1StringView("begin amino"))) {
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
    static const auto nucleotides = classTable(NucleotideAlphabet);
    static const auto aminos = classTable(AminoAlphabet);
    const auto& classes = kind == 2 ? aminos : nucleotides;
    const qsizetype minLength = kind == 2 ? 3 : 5;
    auto store = std::make_shared<SequenceStore>();
    qsizetype shortest = std::numeric_limits<qsizetype>::max();
    for (qsizetype i = start + 1; start >= 0 && lines.has(i); ++i) {
        const QStringView raw = lines.line(i);
        if (equalsLower(raw, QLatin1StringView("end")))
            break;
        const QStringView l = trimmed(raw);
        if (l.size() < minLength)
            continue;
        const qsizetype blank = l.indexOf(QLatin1Char(' '));
        if (blank < 0)
            continue;
        const QString name = l.left(blank).toString();
        const int line = int(std::min<qsizetype>(result.lineNames.size(), INT_MAX));
        result.lineNames.append(name);
        QByteArray sequence =
            filterData(l.mid(blank + 1), classes, kind != 2, *store, name, line, onError);
        shortest = std::min(shortest, sequence.size());
        result.lineSequences.push_back(std::move(sequence));
    }
    result.store = std::move(store);
    if (result.lineSequences.empty()) {
        result.alignmentKind = 0;
        result.positionCount = 0;
    } else {
        result.positionCount = int(std::min<qsizetype>(shortest, INT_MAX));
    }
    return result;
}

} // namespace AlignmentParser
