#pragma once

#include <QByteArrayView>
#include <vector>

// Small helpers over bytes that the readers share.
namespace Bytes {

// Codes 32 and below separate words in every format.
inline bool blank(char c) { return static_cast<unsigned char>(c) <= 32; }
inline bool digit(char c) { return c >= '0' && c <= '9'; }
inline bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// `n` bytes from `pos` (the rest when n is negative), cut to the view.
inline QByteArrayView mid(QByteArrayView v, qsizetype pos, qsizetype n = -1) {
    pos = std::min(std::max<qsizetype>(pos, 0), v.size());
    const qsizetype rest = v.size() - pos;
    return v.sliced(pos, n < 0 || n > rest ? rest : n);
}
inline QByteArrayView left(QByteArrayView v, qsizetype n) { return mid(v, 0, n); }

inline QByteArrayView trimmedStart(QByteArrayView v) {
    qsizetype b = 0;
    while (b < v.size() && blank(v[b])) ++b;
    return v.sliced(b);
}
inline bool isBlankLine(QByteArrayView v) { return trimmedStart(v).isEmpty(); }

// End of the word that starts at `from`.
inline qsizetype wordEnd(QByteArrayView v, qsizetype from) {
    while (from < v.size() && !blank(v[from])) ++from;
    return from;
}

// The blank-separated words of a line.
inline std::vector<QByteArrayView> words(QByteArrayView v) {
    std::vector<QByteArrayView> w;
    qsizetype i = 0;
    while (i < v.size()) {
        while (i < v.size() && blank(v[i])) ++i;
        const qsizetype e = wordEnd(v, i);
        if (e > i)
            w.push_back(v.sliced(i, e - i));
        i = e;
    }
    return w;
}

inline bool allOf(QByteArrayView v, bool (*test)(char)) {
    for (const char c : v)
        if (!test(c))
            return false;
    return !v.isEmpty();
}

inline bool startsWithNoCase(QByteArrayView v, QByteArrayView word) {
    return v.size() >= word.size() && v.first(word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

} // namespace Bytes
