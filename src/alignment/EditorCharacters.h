#pragma once

#include <QString>
#include <QStringView>

// The editor takes U+2029, U+FDD0 and U+FDD1 for line breaks and shows U+2028
// as one inside a line, so a text would not keep its lines there. In the
// editor these four stand as the noncharacters U+FDD2 to U+FDD5; those and
// U+FDD6 themselves are written U+FDD6 followed by the character. Taking a
// text into the editor and back out gives every character again.
namespace EditorCharacters {

// Whether the text holds any character that is written otherwise in the editor.
bool anySpecial(QStringView text);
// Appends the text as the editor holds it.
void appendForEditor(QStringView text, QString& out);
// Appends the editor's text (one line of it, or more) as it really is.
void appendFromEditor(QStringView text, QString& out);
// The same, giving the result; returns `text` itself when nothing changes.
QString fromEditor(const QString& text);

} // namespace EditorCharacters
