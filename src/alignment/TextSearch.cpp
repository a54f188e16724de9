#include "alignment/TextSearch.h"

#include <algorithm>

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

} // namespace

bool isWholeWord(QStringView line, qsizetype column, qsizetype length) {
    auto word = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    const qsizetype end = column + length;
    return !(column > 0 && word(line[column - 1])) && !(end < line.size() && word(line[end]));
}

TextMatch findForward(SearchLines& text, QStringView what, qsizetype from, bool matchCase,
                      bool wholeWord) {
    if (!searchable(what) || from > text.length()) return {};
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    from = std::max<qsizetype>(0, from);
    qsizetype i = text.lineAt(from);
    qsizetype column = from - text.lineStart(i);
    for (; i < text.lineCount(); ++i, column = 0) {
        const QStringView line = text.line(i);
        if (column > line.size()) continue; // the start is on this line's break
        qsizetype at = line.indexOf(what, column, cs);
        while (at >= 0 && wholeWord && !isWholeWord(line, at, what.size()))
            at = line.indexOf(what, at + 1, cs);
        if (at >= 0) return {text.lineStart(i) + at, i, at};
    }
    return {};
}

TextMatch findBackward(SearchLines& text, QStringView what, qsizetype from, bool matchCase,
                       bool wholeWord) {
    if (!searchable(what) || from < 0) return {};
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    from = std::min(from, text.length());
    qsizetype i = text.lineAt(from);
    qsizetype column = from - text.lineStart(i);
    for (; i >= 0; --i, column = -1) {
        const QStringView line = text.line(i);
        // Where the last possible match of this line begins; -1: anywhere.
        const qsizetype last = line.size() - what.size();
        qsizetype limit = column < 0 ? last : std::min(column, last);
        while (limit >= 0) {
            const qsizetype at = line.lastIndexOf(what, limit, cs);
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
