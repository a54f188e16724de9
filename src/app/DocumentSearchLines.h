#pragma once

#include "alignment/TextSearch.h"

#include <QString>
#include <QTextBlock>

class QTextDocument;

// The editor's document as lines for searching (one per block), read one at
// a time; positions count every line break as two characters, and convert
// to and from the document's own positions (one per break).
class DocumentSearchLines : public SearchLines {
public:
    explicit DocumentSearchLines(const QTextDocument& document);

    qsizetype lineCount() const override { return m_count; }
    QStringView line(qsizetype i) override;
    qsizetype lineStart(qsizetype i) const override;
    qsizetype lineAt(qsizetype p) const override;
    qsizetype length() const override;

    // A document position as a position of the text, and back. A position
    // on a line break goes to the end of its line.
    qsizetype positionOf(int documentPosition) const;
    int documentPosition(qsizetype position) const;

private:
    QTextBlock block(qsizetype i) const;

    const QTextDocument& m_document;
    qsizetype m_count = 0;
    QTextBlock m_block;
    qsizetype m_blockIndex = -1;
    QString m_text;
};
