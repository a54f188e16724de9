/*
 * Presents a QTextDocument to the text search block by block and translates between the two ways
 * of counting positions. line() moves a cached block and its text, which block() reuses without
 * moving it. The line count is taken at construction, so the document must not be edited while
 * this object is in use.
 */
#include "app/DocumentSearchLines.h"

#include <QTextDocument>

DocumentSearchLines::DocumentSearchLines(const QTextDocument& document)
    : m_document(document), m_count(document.blockCount()) {}

QTextBlock DocumentSearchLines::block(qsizetype i) const {
    if (i == m_blockIndex) return m_block;
    return m_document.findBlockByNumber(int(i));
}

QStringView DocumentSearchLines::line(qsizetype i) {
    if (i != m_blockIndex) {
        if (m_blockIndex >= 0 && i == m_blockIndex + 1)
            m_block = m_block.next();
        else if (m_blockIndex >= 1 && i == m_blockIndex - 1)
            m_block = m_block.previous();
        else
            m_block = m_document.findBlockByNumber(int(i));
        m_blockIndex = i;
        m_text = m_block.text();
    }
    return m_text;
}

qsizetype DocumentSearchLines::lineStart(qsizetype i) const {
    // Each of the i earlier breaks adds one: with lines "ab" and "cd", block 1 is at 3 and starts
    // at 4 here.
    return block(i).position() + i;
}

qsizetype DocumentSearchLines::lineAt(qsizetype p) const {
    qsizetype lo = 0, hi = m_count - 1;
    while (lo < hi) {
        // Rounded up so that lo = mid still advances when two lines are left.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (lineStart(mid) <= p)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

qsizetype DocumentSearchLines::length() const {
    // Every block but the last ends in a break of two characters.
    return qsizetype(m_document.characterCount()) - 1 + (m_count - 1);
}

qsizetype DocumentSearchLines::positionOf(int documentPosition) const {
    return documentPosition + m_document.findBlock(documentPosition).blockNumber();
}

int DocumentSearchLines::documentPosition(qsizetype position) const {
    const qsizetype i = lineAt(position);
    const QTextBlock b = block(i);
    // b.length() counts the block separator, so position 3 with lines "ab" and "cd" is cut from
    // column 3 to 2.
    const qsizetype column = std::min<qsizetype>(position - lineStart(i), b.length() - 1);
    return int(b.position() + column);
}
