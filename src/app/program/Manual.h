#pragma once

#include <QString>
#include <QUrl>

// The program's own manual: a local HTML page installed with it under
// share/tessaron/manual, beside the folder of the executable (bin/ when
// installed, the build folder when run from there).
namespace Manual {

// Where the manual is looked for, nearest first, for a program in appDir.
QStringList candidates(const QString& appDir);
// The manual's file, or an empty text when it is not there.
QString fileIn(const QString& appDir);
// Its address, pointing at a section when one is named (the section's own
// page beside the manual, which forwards to it, where there is one); empty
// when the manual is missing.
QUrl urlIn(const QString& appDir, const QString& section = QString());

// The manual of this program.
QString file();
QUrl url(const QString& section = QString());

// Asks the desktop to open the manual, at a section when one is named.
// Tells the user when the manual is missing or nothing could open it.
void open(const QString& section = QString());

} // namespace Manual
