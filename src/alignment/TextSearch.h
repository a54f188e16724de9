#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// A text seen as lines for searching. Positions count every character from
// 0, and every line break as two (carriage return and line feed), so they
// are the positions of the text as it is saved.
class SearchLines {
public:
    virtual ~SearchLines() = default;
    virtual qsizetype lineCount() const = 0;
    // Line i without its line break; the view stays valid until the next call.
    virtual QStringView line(qsizetype i) = 0;
    // Position of the first character of line i.
    virtual qsizetype lineStart(qsizetype i) const = 0;
    // The line that holds position p; a position on a line break belongs to
    // the line that the break ends. p lies in 0 ... length().
    virtual qsizetype lineAt(qsizetype p) const = 0;
    // Length of the whole text.
    virtual qsizetype length() const = 0;
};

// The lines of a text in memory, split at CR LF, LF or CR.
class StringSearchLines : public SearchLines {
public:
    explicit StringSearchLines(QStringView text);
    qsizetype lineCount() const override { return qsizetype(m_starts.size()); }
    QStringView line(qsizetype i) override;
    qsizetype lineStart(qsizetype i) const override;
    qsizetype lineAt(qsizetype p) const override;
    qsizetype length() const override;

private:
    QStringView m_text;
    std::vector<qsizetype> m_starts;    // in the text
    std::vector<qsizetype> m_ends;      // in the text
    std::vector<qsizetype> m_positions; // line starts, line breaks counted as two
};

struct SearchOptions {
    bool matchCase = false;
    bool wholeWord = false;
    bool down = true;
};

// Where a match stands: its position, and its line and column.
struct TextMatch {
    qsizetype position = -1;
    qsizetype line = -1;
    qsizetype column = -1;
    bool found() const { return position >= 0; }
};

namespace TextSearch {

// Find Next from a selection (length 0: none). Down: the first match that
// begins after the start of the selection, or anywhere when nothing is
// selected. Up: the last match that begins at least one character before
// (end of the selection) - the find text's length, or anywhere when
// nothing is selected.
// A match lies within one line; a find text that is empty or holds a line
// break finds nothing.
TextMatch findNext(SearchLines& text, QStringView what, const SearchOptions& options,
                   qsizetype selectionStart, qsizetype selectionLength);

// The first match that begins at `from` or later.
TextMatch findForward(SearchLines& text, QStringView what, qsizetype from, bool matchCase,
                      bool wholeWord);
// The last match that begins at `from` or before.
TextMatch findBackward(SearchLines& text, QStringView what, qsizetype from, bool matchCase,
                       bool wholeWord);

// Whether the match at a column of a line stands as a whole word: no letter,
// digit or underscore just before or just after it.
bool isWholeWord(QStringView line, qsizetype column, qsizetype length);

// The first match of `what` in a line beginning at `from` or later, or -1:
// what QStringView::indexOf gives, found faster (without letter case, when
// the find text begins with an ASCII character). lastIndexIn: the last
// match beginning at `from` or before (from >= 0).
qsizetype indexIn(QStringView line, QStringView what, qsizetype from, bool matchCase);
qsizetype lastIndexIn(QStringView line, QStringView what, qsizetype from, bool matchCase);

// A line with every occurrence of `what` (letter case significant) replaced,
// scanning on from the end of each replacement, so that a replacement that
// holds the find text ends. An empty `what` replaces nothing. The count of
// replacements is added to *count; *lastEnd (when given) becomes the column
// of the new line just after the last replacement.
QString replaceAll(QStringView line, QStringView what, QStringView with, qsizetype* count,
                   qsizetype* lastEnd = nullptr);

} // namespace TextSearch
