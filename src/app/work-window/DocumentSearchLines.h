#pragma once

#include "alignment/TextSearch.h"

#include <QString>
#include <QTextBlock>

class QTextDocument;

// The editor's document as lines for searching (one per block); positions
// count every line break as two characters, and convert to and from the
// document's own positions (one per break).
class DocumentSearchLines : public SearchLines {
public:
    // LineByLine copies out each line asked for: cheap for a few lines.
    // WholeText copies the document's text once, at the first line asked
    // for, and gives the lines as parts of it: cheap for many lines.
    enum class Reading { LineByLine, WholeText };
    explicit DocumentSearchLines(const QTextDocument& document,
                                 Reading reading = Reading::LineByLine);
    // The cheaper reading for going through the whole document: copying a
    // line costs about as much as copying a few hundred characters of the
    // whole text, so short lines are read from the whole text.
    static Reading readingForSearch(const QTextDocument& document);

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
    const Reading m_reading;
    qsizetype m_count = 0;
    QTextBlock m_block;
    qsizetype m_blockIndex = -1;
    qsizetype m_blockPosition = 0; // of m_block in the document
    QString m_text;                // the line, or the whole text
    QStringView m_line;
};
