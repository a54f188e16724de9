#include "alignment/ByteTextLines.h"

#include "alignment/ByteText.h"
#include "alignment/TextLines.h"

#include <algorithm>

namespace {

// Adds where each line after the first starts.
void addStarts(QByteArrayView b, std::vector<qsizetype>& starts) {
    const qsizetype n = b.size();
    for (qsizetype i = findLineEnd(b.data(), 0, n); i < n; i = findLineEnd(b.data(), i, n)) {
        i += b[i] == '\r' && i + 1 < n && b[i + 1] == '\n' ? 2 : 1;
        starts.push_back(i);
    }
}

} // namespace

ByteTextLines::ByteTextLines(const ByteText& text)
    : m_file(text.bytes()), m_tail(text.tailBytes()), m_encoding(m_file->textEncoding()) {
    const QByteArrayView file = m_file->text();
    m_starts.clear();
    m_starts.push_back(0);
    addStarts(file, m_starts);
    if (m_tail.isEmpty()) {
        m_firstTailLine = count();
        return;
    }
    // Without a break of their own, the appended lines take the place of the
    // empty line after the file's last break (or of the empty text).
    if (!text.breakBeforeTail())
        m_starts.pop_back();
    m_firstTailLine = count();
    m_starts.push_back(0);
    addStarts(m_tail, m_starts);
}

QByteArrayView ByteTextLines::bytes(qsizetype line) const {
    if (!m_file)
        return {}; // no text: one empty line
    const bool tail = line >= m_firstTailLine;
    const QByteArrayView part = tail ? QByteArrayView(m_tail) : m_file->text();
    const qsizetype start = m_starts[size_t(line)];
    return part.sliced(start, findLineEnd(part.data(), start, part.size()) - start);
}

QString ByteTextLines::line(qsizetype line) const {
    return ByteText::editorLine(bytes(line),
                                line >= m_firstTailLine ? TextEncoding::Utf8 : m_encoding);
}

bool ByteTextLines::isAscii(qsizetype line) const {
    const QByteArrayView b = bytes(line);
    return std::all_of(b.begin(), b.end(), [](char c) { return uchar(c) < 0x80; });
}
