#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "alignment/AlignmentFile.h"

// Alignment texts for tests that read the same text along different paths:
// those of the parser's tests, and made-up ones with long lines and every
// kind of character. Lines end in LF; `asFile` gives the bytes of a file.
namespace AlignmentTexts {

// The parser tests' texts: start and end lines, data lines of both kinds,
// rejected and dropped characters, short, long and empty lines.
QStringList parserTexts();

// A made-up text from a start value: notes, a start line, data lines with
// long runs of letters broken by blanks, rejected letters, controls,
// characters above 127 (the editor's line separators among them), byte order
// marks inside lines, empty and trailing lines. The same start value gives
// the same text.
QString madeUp(quint64 start, bool windows1252Only = false);

enum class LineEnd { Lf, CrLf, Cr };

// The text as a file: its LFs made `end`, encoded (a byte order mark first
// for Utf8WithBom). Empty when Windows-1252 cannot hold the text.
QByteArray asFile(const QString& text, LineEnd end, TextEncoding encoding);

} // namespace AlignmentTexts
