#include "alignment/TextSearch.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

StringSearchLines::StringSearchLines(QStringView text) : m_text(text) {
    qsizetype start = 0;
    qsizetype position = 0;
    auto add = [&](qsizetype end) {
        m_starts.push_back(start);
        m_ends.push_back(end);
        m_positions.push_back(position);
        position += end - start + 2;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        add(i);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    add(text.size());
}

QStringView StringSearchLines::line(qsizetype i) {
    return m_text.sliced(m_starts[size_t(i)], m_ends[size_t(i)] - m_starts[size_t(i)]);
}

qsizetype StringSearchLines::lineStart(qsizetype i) const {
    return m_positions[size_t(i)];
}

qsizetype StringSearchLines::lineAt(qsizetype p) const {
    const auto it = std::upper_bound(m_positions.begin(), m_positions.end(), p);
    return std::max<qsizetype>(0, qsizetype(it - m_positions.begin()) - 1);
}

qsizetype StringSearchLines::length() const {
    const size_t last = m_starts.size() - 1;
    return m_positions[last] + (m_ends[last] - m_starts[last]);
}

namespace TextSearch {

namespace {

bool holdsLineBreak(QStringView s) {
    for (QChar c : s)
        if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            return true;
    return false;
}

bool searchable(QStringView what) {
    return !what.isEmpty() && !holdsLineBreak(what);
}

// Search in a line. A match can only begin where the first character of
// the find text stands; without letter case, where it stands in either
// case or where a character beyond ASCII stands (one may fold to it, as the
// Kelvin sign folds to k). Those places are found eight at a time and each
// is checked letter by letter, with Qt's case folding beyond ASCII, so the
// result is the one QStringView::indexOf gives.

bool asciiLetter(char16_t c) {
    const char16_t lower = c | 0x20;
    return lower >= u'a' && lower <= u'z';
}

// Whether n characters at s equal those at w, letter case not significant
// unless matchCase.
bool same(const char16_t* s, const char16_t* w, qsizetype n, bool matchCase) {
    if (matchCase) return std::equal(s, s + n, w);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = s[i], y = w[i];
        if (x == y) continue;
        if ((x | y) < 0x80) {
            if ((x | 0x20) != (y | 0x20) || !asciiLetter(x)) return false;
            continue;
        }
        // Beyond ASCII, Qt's folding decides, for the whole match.
        return QStringView(s, n).compare(QStringView(w, n), Qt::CaseInsensitive) == 0;
    }
    return true;
}

struct MatchStarts {
    char16_t lower, upper;
    char16_t high; // characters from here on can begin a match too (0: none)
    MatchStarts(char16_t c, bool matchCase)
        : lower(!matchCase && asciiLetter(c) ? char16_t(c | 0x20) : c),
          upper(!matchCase && asciiLetter(c) ? char16_t(c & ~0x20) : c),
          high(matchCase ? 0 : 0x80) {}
    bool at(char16_t x) const { return x == lower || x == upper || (high && x >= high); }
#if defined(__SSE2__)
    // Two bits for each of the 8 characters at p that can begin a match.
    unsigned mask(const char16_t* p) const {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(short(lower))),
                                   _mm_cmpeq_epi16(v, _mm_set1_epi16(short(upper))));
        if (high) {
            const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF80))),
                                                  _mm_setzero_si128());
            hit = _mm_or_si128(hit, _mm_xor_si128(ascii, _mm_set1_epi16(-1)));
        }
        return unsigned(_mm_movemask_epi8(hit));
    }
#endif
};

// The places where a match can begin, by its first two characters when the
// second can be judged alone (it cannot be when it lies beyond ASCII and
// letter case does not count: ASCII letters may fold to it).
struct Candidates {
    MatchStarts first, second;
    bool two;
    Candidates(QStringView what, bool matchCase)
        : first(what[0].unicode(), matchCase),
          second(what.size() > 1 ? what[1].unicode() : u'\0', matchCase),
          two(what.size() > 1 && (matchCase || what[1].unicode() < 0x80)) {}
    bool at(char16_t x) const { return first.at(x); }
#if defined(__SSE2__)
    // Reads the 8 characters at p, and the one after them when the find
    // text is two or more characters long.
    unsigned mask(const char16_t* p) const {
        unsigned m = first.mask(p);
        if (two && m) m &= second.mask(p + 1);
        return m;
    }
#endif
};

} // namespace

qsizetype indexIn(QStringView line, QStringView what, qsizetype from, bool matchCase) {
    const qsizetype n = what.size();
    if (n == 0 || (!matchCase && what[0].unicode() >= 0x80))
        return line.indexOf(what, from, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    from = std::max<qsizetype>(0, from);
    const qsizetype last = line.size() - n; // the last place a match can begin
    const char16_t* s = line.utf16();
    const char16_t* w = what.utf16();
    const Candidates starts(what, matchCase);
    qsizetype i = from;
#if defined(__SSE2__)
    for (; i + 8 <= last + 1; i += 8) {
        for (unsigned m = starts.mask(s + i); m;) {
            const int k = __builtin_ctz(m) >> 1;
            m &= ~(3u << (2 * k));
            if (same(s + i + k, w, n, matchCase)) return i + k;
        }
    }
#endif
    for (; i <= last; ++i)
        if (starts.at(s[i]) && same(s + i, w, n, matchCase)) return i;
    return -1;
}

qsizetype lastIndexIn(QStringView line, QStringView what, qsizetype from, bool matchCase) {
    const qsizetype n = what.size();
    if (n == 0 || (!matchCase && what[0].unicode() >= 0x80))
        return line.lastIndexOf(what, from, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    qsizetype i = std::min(from, line.size() - n); // the last place a match can begin
    const char16_t* s = line.utf16();
    const char16_t* w = what.utf16();
    const Candidates starts(what, matchCase);
#if defined(__SSE2__)
    // i ... i - 7 in one step: the 8 characters from i - 7.
    for (; i >= 7; i -= 8) {
        for (unsigned m = starts.mask(s + i - 7); m;) {
            const int k = (31 - __builtin_clz(m)) >> 1;
            m &= ~(3u << (2 * k));
            if (same(s + i - 7 + k, w, n, matchCase)) return i - 7 + k;
        }
    }
#endif
    for (; i >= 0; --i)
        if (starts.at(s[i]) && same(s + i, w, n, matchCase)) return i;
    return -1;
}

bool isWholeWord(QStringView line, qsizetype column, qsizetype length) {
    auto word = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    const qsizetype end = column + length;
    return !(column > 0 && word(line[column - 1])) && !(end < line.size() && word(line[end]));
}

TextMatch findForward(SearchLines& text, QStringView what, qsizetype from, bool matchCase,
                      bool wholeWord) {
    if (!searchable(what) || from > text.length()) return {};
    from = std::max<qsizetype>(0, from);
    qsizetype i = text.lineAt(from);
    qsizetype column = from - text.lineStart(i);
    for (; i < text.lineCount(); ++i, column = 0) {
        const QStringView line = text.line(i);
        if (column > line.size()) continue; // the start is on this line's break
        auto next = [&](qsizetype from) {
            return indexIn(line, what, from, matchCase);
        };
        qsizetype at = next(column);
        while (at >= 0 && wholeWord && !isWholeWord(line, at, what.size())) at = next(at + 1);
        if (at >= 0) return {text.lineStart(i) + at, i, at};
    }
    return {};
}

TextMatch findBackward(SearchLines& text, QStringView what, qsizetype from, bool matchCase,
                       bool wholeWord) {
    if (!searchable(what) || from < 0) return {};
    from = std::min(from, text.length());
    qsizetype i = text.lineAt(from);
    qsizetype column = from - text.lineStart(i);
    for (; i >= 0; --i, column = -1) {
        const QStringView line = text.line(i);
        // Where the last possible match of this line begins; -1: anywhere.
        const qsizetype last = line.size() - what.size();
        qsizetype limit = column < 0 ? last : std::min(column, last);
        while (limit >= 0) {
            const qsizetype at = lastIndexIn(line, what, limit, matchCase);
            if (at < 0) break;
            if (!wholeWord || isWholeWord(line, at, what.size()))
                return {text.lineStart(i) + at, i, at};
            limit = at - 1;
        }
    }
    return {};
}

TextMatch findNext(SearchLines& text, QStringView what, const SearchOptions& options,
                   qsizetype selectionStart, qsizetype selectionLength) {
    const bool selected = selectionLength > 0;
    if (options.down)
        return findForward(text, what, selected ? selectionStart + 1 : 0, options.matchCase,
                           options.wholeWord);
    // Up: from one before the selected match; with nothing selected from the
    // last place a match can begin, so that a match ending the text is found.
    const qsizetype from =
        selected ? selectionStart + selectionLength - what.size() - 1 : text.length() - what.size();
    return findBackward(text, what, from, options.matchCase, options.wholeWord);
}

QString replaceAll(QStringView line, QStringView what, QStringView with, qsizetype* count,
                   qsizetype* lastEnd) {
    if (what.isEmpty()) return line.toString();
    QString out;
    qsizetype done = 0;
    qsizetype at = line.indexOf(what, 0, Qt::CaseSensitive);
    if (at < 0) return line.toString();
    out.reserve(line.size() + (with.size() > what.size() ? line.size() / 4 : 0));
    while (at >= 0) {
        out.append(line.sliced(done, at - done));
        out.append(with);
        if (lastEnd) *lastEnd = out.size();
        done = at + what.size();
        ++*count;
        at = line.indexOf(what, done, Qt::CaseSensitive);
    }
    out.append(line.sliced(done));
    return out;
}

} // namespace TextSearch
