/*
 * Loads a file into a plain text edit through a single edit block with undo switched off, and
 * reads the edit's text back.
 */
#include "app/EditorText.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

TextEncoding loadFileIntoEditor(QPlainTextEdit& editor, const QString& path) {
    QTextDocument* doc = editor.document();
    QTextCursor cursor(doc);
    bool started = false;
    constexpr qsizetype pieceSize = 1 << 20;
    const TextEncoding encoding = AlignmentFile::readInPieces(path, pieceSize, [&](const QString& piece) {
        // Clearing waits for the first piece, so a read that fails before it leaves the old text.
        if (!started) {
            editor.setPlainText(QString()); // one text change; the undo history goes too
            doc->setUndoRedoEnabled(false);
            cursor.beginEditBlock();
            started = true;
        }
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(piece);
    });
    if (started)
        cursor.endEditBlock();
    else
        editor.setPlainText(QString()); // an empty file
    doc->setUndoRedoEnabled(true);
    // Needed after the inserts, which mark the document as modified.
    doc->setModified(false);
    editor.moveCursor(QTextCursor::Start);
    return encoding;
}

// Blocks come separated by U+2029, not by line feeds.
QString editorText(const QPlainTextEdit& editor) { return editor.document()->toRawText(); }
