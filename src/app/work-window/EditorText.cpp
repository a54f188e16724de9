/*
 * Moves text between byte form, the editor's document and saved files. Filling and saving go
 * through pieces of limited size, so a large text is not held a second time in one string, while
 * editorText() does build the whole. EditorCharacters converts lines on the way in and out,
 * because the editor holds a few characters differently from the file. The two limits are shared
 * by the whole program.
 */
#include "app/work-window/EditorText.h"

#include "alignment/ByteText.h"
#include "alignment/EditorCharacters.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <limits>

namespace EditorText {

namespace {
// The document counts one more character than it holds (its last block's end).
constexpr qint64 EditorMaximum = std::numeric_limits<int>::max() - 1;
qint64 limit = EditorMaximum;
} // namespace

qint64 characterLimit() { return limit; }
// Zero or a negative value restores the maximum, and a larger value is cut to it, since positions
// beyond int cannot be addressed.
void setCharacterLimit(qint64 l) { limit = l > 0 ? std::min(l, EditorMaximum) : EditorMaximum; }

namespace {
// About a second to lay out and show in the editor.
constexpr qint64 LineMaximum = 2000000;
qint64 lineMaximum = LineMaximum;
} // namespace

qint64 lineLimit() { return lineMaximum; }
// Unlike the character limit this one is not capped, so it can also be raised.
void setLineLimit(qint64 l) { lineMaximum = l > 0 ? l : LineMaximum; }

QTextDocument* fill(const ByteText& text, QObject* parent, const ProgressStep& progress) {
    auto* document = new QTextDocument(parent);
    // Off during the filling, so the pieces are not also stored as undo steps and the user cannot
    // undo the text away.
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    constexpr qsizetype PieceSize = qsizetype(1) << 20;
    const bool complete = text.decodeForEditor(
        PieceSize, [&](const QString& piece) { cursor.insertText(piece); }, progress);
    cursor.endEditBlock();
    // A cancelled filling leaves a partial text, so the document is deleted here even though it
    // may have a parent.
    if (!complete) {
        delete document;
        return nullptr;
    }
    // QPlainTextEdit accepts only documents with this layout.
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    document->setUndoRedoEnabled(true);
    // Must follow the filling, because inserting text marks the document as modified.
    document->setModified(text.isModified());
    return document;
}

void appendLines(QTextDocument& document, const QStringList& lines) {
    if (lines.isEmpty())
        return;
    QString text;
    // A last block with text needs a break first: appending "x" to "AB" inserts "\nx\n", while
    // after an empty last block only "x\n" goes in.
    if (document.lastBlock().length() > 1)
        text += QLatin1Char('\n');
    for (const QString& line : lines) {
        EditorCharacters::appendForEditor(line, text);
        text += QLatin1Char('\n');
    }
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

namespace {

// The document's lines as they really are, in pieces of about a megabyte,
// each ending in LF but the last.
void forEachPiece(const QTextDocument& document, const std::function<bool(const QString&)>& take) {
    constexpr qsizetype PieceSize = qsizetype(1) << 20;
    QString piece;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        EditorCharacters::appendFromEditor(b.text(), piece);
        if (b.next().isValid())
            piece += QLatin1Char('\n');
        // Checked after a whole line, so a line is never split and a piece may be longer than
        // PieceSize.
        if (piece.size() >= PieceSize) {
            if (!take(piece))
                return;
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        take(piece);
}

} // namespace

bool save(const QTextDocument& document, TextEncoding wanted,
          const std::function<bool(QByteArrayView)>& write, TextEncoding* used) {
    TextEncoding encoding = wanted;
    // Bytes already written cannot be taken back, so this case goes through the document twice. A
    // single Greek letter is enough to turn the whole file to UTF-8; the line break is exempt, as
    // it is not a character of the text.
    if (wanted == TextEncoding::Windows1252) {
        // The whole text goes into one encoding: find first whether the code page holds it.
        forEachPiece(document, [&](const QString& piece) {
            for (QChar c : piece)
                if (c != u'\n' && AlignmentFile::windows1252Byte(c.unicode()) < 0) {
                    encoding = TextEncoding::Utf8;
                    return false;
                }
            return true;
        });
    }
    // Once a write fails, ok stays false: later writes are skipped and the walk ends at the next
    // piece.
    bool ok = true;
    if (encoding == TextEncoding::Utf8WithBom)
        ok = write("\xEF\xBB\xBF");
    else if (encoding == TextEncoding::Utf16Le)
        ok = write("\xFF\xFE");
    else if (encoding == TextEncoding::Utf16Be)
        ok = write("\xFE\xFF");
    // Pieces are encoded as plain UTF-8, so that a mark cannot appear again in the middle of the
    // file.
    const TextEncoding pieces =
        encoding == TextEncoding::Utf8WithBom ? TextEncoding::Utf8 : encoding;
    forEachPiece(document, [&](const QString& piece) {
        // The mark is written once, before the first piece.
        ok = ok && write(isUtf16(pieces) ? AlignmentFile::encode(piece, pieces).sliced(2)
                                         : AlignmentFile::encode(piece, pieces));
        return ok;
    });
    // Set even when writing failed; it tells the encoding chosen.
    if (used)
        *used = encoding;
    return ok;
}

} // namespace EditorText

QString editorText(const QPlainTextEdit& editor) {
    QString text;
    for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next()) {
        EditorCharacters::appendFromEditor(b.text(), text);
        if (b.next().isValid())
            text += QLatin1Char('\n');
    }
    return text;
}
