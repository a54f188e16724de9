/*
 * Splits text into lines while it is being read, keeping only offsets into the caller's characters
 * or bytes. findLineEnd looks for the next break, and the findNext of each class records one line
 * and moves m_scan past its break. StringLines keeps the bounds of every line found, whereas
 * ByteLines keeps the last eight in a ring and rescans from the first piece for older ones. The
 * const methods advance this mutable scan, so threads must not share an object without a lock.
 */
#include "alignment/TextLines.h"

#include "alignment/LineNames.h"

#include <QStringDecoder>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

qsizetype findLineEnd(const char* s, qsizetype i, qsizetype n) {
#if defined(__SSE2__)
    // Sixteen bytes at a time until one of them may end the line.
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    // Runs only while a full load fits below n; the plain loop further down takes the bytes that
    // remain.
    while (i + 16 <= n) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, lf), _mm_cmpeq_epi8(x, cr)));
        if (m != 0)
            return i + __builtin_ctz(unsigned(m));
        i += 16;
    }
#endif
    for (; i < n; ++i)
        if (s[i] == '\n' || s[i] == '\r')
            return i;
    return n;
}

qsizetype findLineEnd(const char16_t* s, qsizetype i, qsizetype n) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi16('\n'), cr = _mm_set1_epi16('\r');
    while (i + 8 <= n) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(x, lf), _mm_cmpeq_epi16(x, cr)));
        // The mask holds two bits per character: a break in character 3 sets bits 6 and 7, so the
        // count of 6 is halved.
        if (m != 0)
            return i + __builtin_ctz(unsigned(m)) / 2;
        i += 8;
    }
#endif
    for (; i < n; ++i)
        if (s[i] == u'\n' || s[i] == u'\r')
            return i;
    return n;
}

// ------------------------------------------------------------ StringLines

StringLines::StringLines(QStringView text) : m_text(text) {}

bool StringLines::findNext() const {
    const auto* d = reinterpret_cast<const char16_t*>(m_text.data());
    const qsizetype n = m_text.size();
    if (m_scan >= n)
        return false;
    qsizetype i = findLineEnd(d, m_scan, n);
    m_starts.push_back(m_scan);
    m_ends.push_back(i);
    if (i < n && d[i] == u'\r' && i + 1 < n && d[i + 1] == u'\n')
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
    // Called for its effect: it fills both vectors as far as line i.
    has(i);
    return m_text.mid(m_starts[size_t(i)], m_ends[size_t(i)] - m_starts[size_t(i)]);
}

// ------------------------------------------------------------ ByteLines

ByteLines::ByteLines(std::vector<Piece> pieces, std::shared_ptr<const void> owner)
    : m_pieces(std::move(pieces)), m_owner(std::move(owner)) {}

void ByteLines::restart() const {
    m_piece = 0;
    m_scan = 0;
    m_next = 0;
}

bool ByteLines::findNext() const {
    // Passes over empty and finished pieces. A last line without a break leaves m_scan at n + 1,
    // which also counts as finished.
    while (m_piece < qsizetype(m_pieces.size()) && m_scan >= m_pieces[size_t(m_piece)].bytes.size()) {
        ++m_piece;
        m_scan = 0;
    }
    if (m_piece >= qsizetype(m_pieces.size()))
        return false;
    const QByteArrayView b = m_pieces[size_t(m_piece)].bytes;
    const qsizetype n = b.size();
    qsizetype i = findLineEnd(b.data(), m_scan, n);
    m_recent[size_t(m_next % qsizetype(m_recent.size()))] = {m_next, m_piece, m_scan, i};
    ++m_next;
    if (i < n && b[i] == '\r' && i + 1 < n && b[i + 1] == '\n')
        ++i;
    m_scan = i + 1;
    return true;
}

const ByteLines::Found* ByteLines::find(qsizetype i) const {
    if (i < 0)
        return nullptr;
    if (i < m_next - qsizetype(m_recent.size()))
        restart();
    while (m_next <= i)
        if (!findNext())
            return nullptr;
    // The pointer leads into the ring, so a later search can overwrite the entry it shows.
    return &m_recent[size_t(i % qsizetype(m_recent.size()))];
}

bool ByteLines::has(qsizetype i) const { return find(i) != nullptr; }

qsizetype ByteLines::count() const {
    while (findNext()) {
    }
    return m_next;
}

QByteArrayView ByteLines::line(qsizetype i) const {
    const Found* f = find(i);
    if (!f)
        return {};
    return m_pieces[size_t(f->piece)].bytes.sliced(f->start, f->end - f->start);
}

QString ByteLines::decode(qsizetype i, QByteArrayView part) const {
    return LineNames::decode(part, encodingOf(i));
}

TextEncoding ByteLines::encodingOf(qsizetype i) const {
    const Found* f = find(i);
    return f ? m_pieces[size_t(f->piece)].encoding : TextEncoding::Utf8;
}

qsizetype ByteLines::byteCount() const {
    qsizetype n = 0;
    for (const Piece& p : m_pieces) n += p.bytes.size();
    return n;
}
