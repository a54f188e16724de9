/*
 * Gives a document's blocks as search lines and converts between two ways of counting positions.
 * The document counts one character for a line break and the search text two, so line i starts i
 * characters later in the text than its block does in the document. line() keeps the last block
 * read with its position, and block() and lineStart() reuse that state when asked for the same
 * line.
 */
#include "app/work-window/DocumentSearchLines.h"

#include <QTextDocument>

#include <algorithm>

DocumentSearchLines::DocumentSearchLines(const QTextDocument& document, Reading reading)
    : m_document(document), m_reading(reading), m_count(document.blockCount()) {}

DocumentSearchLines::Reading DocumentSearchLines::readingForSearch(const QTextDocument& document) {
    const qint64 average = qint64(document.characterCount()) / std::max(1, document.blockCount());
    return average < 256 ? Reading::WholeText : Reading::LineByLine;
}

// Does not move the cached block, so a lookup during a search leaves the view last returned by
// line() intact.
QTextBlock DocumentSearchLines::block(qsizetype i) const {
    if (i == m_blockIndex) return m_block;
    return m_document.findBlockByNumber(int(i));
}

QStringView DocumentSearchLines::line(qsizetype i) {
    if (i != m_blockIndex) {
        // Lines are mostly read in turn: the neighbours' positions follow
        // from their lengths.
        if (m_blockIndex >= 0 && i == m_blockIndex + 1) {
            // The old block's length, separator included, is added before moving on; going back,
            // the block moves first and its own length is taken off.
            m_blockPosition += m_block.length();
            m_block = m_block.next();
        } else if (m_blockIndex >= 1 && i == m_blockIndex - 1) {
            m_block = m_block.previous();
            m_blockPosition -= m_block.length();
        } else {
            m_block = m_document.findBlockByNumber(int(i));
            m_blockPosition = m_block.position();
        }
        m_blockIndex = i;
        if (m_reading == Reading::WholeText) {
            // Without the last block's separator, as the lines are.
            if (m_text.isNull()) m_text = m_document.toRawText();
            m_line = QStringView(m_text).sliced(m_blockPosition, m_block.length() - 1);
        } else {
            m_text = m_block.text();
            m_line = m_text;
        }
    }
    return m_line;
}

qsizetype DocumentSearchLines::lineStart(qsizetype i) const {
    // With "ab" and "cd" as lines, the second block is at 3 and its line starts at 4.
    if (i == m_blockIndex) return m_blockPosition + i;
    return block(i).position() + i;
}

qsizetype DocumentSearchLines::lineAt(qsizetype p) const {
    qsizetype lo = 0, hi = m_count - 1;
    while (lo < hi) {
        // Rounding up makes lo = mid advance even when only two lines are left; rounding down
        // would loop forever.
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
    // The limit keeps a position inside a two-character break on its own line: after "ab",
    // positions 2 and 3 both become column 2.
    const qsizetype column = std::min<qsizetype>(position - lineStart(i), b.length() - 1);
    return int(b.position() + column);
}
