#pragma once

#include "alignment/AlignmentParser.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The text of an alignment made from another one (a translation, codons
// threaded onto amino acids), in the program's own format: a note line,
// "Begin CODE" or "Begin AMINO", one "name letters" line a line, "End".
// Every line's letter count is known before its letters are written, so
// they are written in place; a large alignment is written a few stretches of
// lines at once, each on a thread of its own.
namespace DerivedAlignmentText {

// Writes the letters of one line: exactly as many as it was given room for.
// What it returns is summed over the lines (a count for the note). Whatever
// it raises ends the whole build; the first line's failure, in line order, is
// the one raised.
using LineWriter = std::function<qint64(int line, char* letters)>;

struct Built {
    QByteArray text;    // UTF-8, lines ending in LF
    qint64 total = 0;   // the writers' sum
    qint64 leftOut = 0; // lines of no letters, which make no line
    // What the parser finds in the text, its letters straight from the
    // text's bytes, so the text need not be parsed again; none when a name
    // holds more than printable ASCII, or no line was written: then the
    // parser reads the text.
    std::optional<ParsedAlignment> parsed;
};

// `lengths` gives the letters of each named line; a line of no letters is
// left out of the text (the parser would not take a name alone). `note`
// makes the note line from the writers' sum and the lines left out, once
// every line is written.
Built build(int kind, const QStringList& names, const std::vector<qsizetype>& lengths,
            const LineWriter& write,
            const std::function<QString(qint64 total, qint64 leftOut)>& note);

// "3 codons", "1 codon".
QString counted(qint64 n, const char* one, const char* many);

// A text as it may stand inside a note line: characters that would break
// the line (line ends, other control characters) become "?".
QString shownInNote(QString text);

} // namespace DerivedAlignmentText
