#pragma once

#include "alignment/TextLines.h"

#include <QTextBlock>

class QTextDocument;

// The editor's text as lines (one per block), read one at a time so a large
// alignment is never copied whole; each line as it really is (see
// EditorCharacters).
class DocumentLines : public TextLines {
public:
    explicit DocumentLines(const QTextDocument& document);
    qsizetype count() const override { return m_count; }
    QStringView line(qsizetype i) override;

private:
    const QTextDocument& m_document;
    qsizetype m_count = 0;
    QTextBlock m_block;
    qsizetype m_blockIndex = -1;
    QString m_text;
};
