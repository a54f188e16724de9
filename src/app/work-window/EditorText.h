#pragma once

#include "alignment/AlignmentFile.h"
#include "alignment/Progress.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>

class ByteText;
class QPlainTextEdit;
class QTextDocument;
class QObject;

namespace EditorText {

// The most characters the editor can hold: its positions are int.
qint64 characterLimit();
// Lowers the limit (0 puts it back), so tests can reach it with small texts.
void setCharacterLimit(qint64 limit);

// The most characters of one line the editor shows: it lays out a whole
// line at a time, and a line of fifty million letters would keep the window
// busy for half a minute and take two gigabytes.
qint64 lineLimit();
// Lowers or raises it (0 puts it back), for tests.
void setLineLimit(qint64 limit);

// A document for the editor holding the byte text, filled piece by piece;
// nullptr when `progress` cancelled it. The document's undo history starts
// after the filling, and it is modified when the byte text is.
QTextDocument* fill(const ByteText& text, QObject* parent, const ProgressStep& progress = {});

// Appends lines after the document's last line, each a line of its own; the
// text then ends with a line break.
void appendLines(QTextDocument& document, const QStringList& lines);

// Writes the document's text as Save does: lines end CR LF, every other
// character as it is, in `wanted` or in UTF-8 when Windows-1252 cannot hold
// the text. `write` gets the bytes in pieces and answers false when it
// fails; returns false then. `used` tells the encoding written.
bool save(const QTextDocument& document, TextEncoding wanted,
          const std::function<bool(QByteArrayView)>& write, TextEncoding* used = nullptr);

} // namespace EditorText

// The editor's whole text as it really is, lines ending in LF.
QString editorText(const QPlainTextEdit& editor);
