#include "alignment/TextLines.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

StringLines::StringLines(QStringView text) : m_text(text) {}

bool StringLines::findNext() const {
    const QChar* d = m_text.data();
    const qsizetype n = m_text.size();
    if (m_scan >= n)
        return false;
    qsizetype i = m_scan;
#if defined(__SSE2__)
    // Sixteen characters at a time until one of them may end the line.
    const __m128i lf = _mm_set1_epi16('\n'), cr = _mm_set1_epi16('\r'),
                  ps = _mm_set1_epi16(short(0x2029));
    const auto breaks = [&](__m128i x) {
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(x, lf), _mm_cmpeq_epi16(x, cr)),
                            _mm_cmpeq_epi16(x, ps));
    };
    while (i + 16 <= n) {
        const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 8));
        if (_mm_movemask_epi8(_mm_or_si128(breaks(x0), breaks(x1))) != 0)
            break;
        i += 16;
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (c == u'\n' || c == u'\r' || c == u'\u2029')
            break;
    }
    m_starts.push_back(m_scan);
    m_ends.push_back(i);
    if (i < n && d[i].unicode() == u'\r' && i + 1 < n && d[i + 1].unicode() == u'\n')
        ++i;
    m_scan = i + 1;
    return true;
}

bool StringLines::has(qsizetype i) const {
    while (qsizetype(m_starts.size()) <= i)
        if (!findNext())
            return false;
    return true;
}

qsizetype StringLines::count() const {
    while (findNext()) {
    }
    return qsizetype(m_starts.size());
}

QStringView StringLines::line(qsizetype i) {
    has(i);
    return m_text.mid(m_starts[size_t(i)], m_ends[size_t(i)] - m_starts[size_t(i)]);
}
