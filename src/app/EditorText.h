#pragma once

#include "alignment/AlignmentFile.h"

#include <QString>

class QPlainTextEdit;

// Replaces the editor's whole text with the content of a file, decoded and
// put in piece by piece so that a large alignment never stands whole both
// as text and in the editor. Raises "Cannot open file <path>" and leaves the
// editor as it was when the file cannot be read. Returns the file's encoding.
TextEncoding loadFileIntoEditor(QPlainTextEdit& editor, const QString& path);

// The editor's whole text, no-break spaces kept as they are.
QString editorText(const QPlainTextEdit& editor);
