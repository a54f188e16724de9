#include "app/work-window/DocumentLines.h"

#include "alignment/EditorCharacters.h"

#include <QTextDocument>

DocumentLines::DocumentLines(const QTextDocument& document) : m_document(document) {
    m_count = document.blockCount();
    // A trailing empty line after the last line break is not a line.
    if (m_count > 0 && document.lastBlock().length() <= 1)
        --m_count;
}

QStringView DocumentLines::line(qsizetype i) {
    if (i != m_blockIndex) {
        if (m_blockIndex >= 0 && i == m_blockIndex + 1)
            m_block = m_block.next();
        else
            m_block = m_document.findBlockByNumber(int(i));
        m_blockIndex = i;
        // The lines as the file has them, not as the editor writes a few characters.
        m_text = EditorCharacters::fromEditor(m_block.text());
    }
    return m_text;
}
