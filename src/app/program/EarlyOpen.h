#pragma once

#include "alignment/AlignmentParser.h"
#include "alignment/ByteText.h"
#include "alignment/CodonThreading.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

// A run that only writes results reads and parses the file it opens while
// its windows are built, on a thread of its own; the work window then takes
// the text and its parse as if it had read them itself.
namespace EarlyOpen {

struct Opened {
    std::unique_ptr<ByteText> text;
    // The parse of the text and the data errors it met, in order; none when
    // the text met more errors than are kept, so the window parses it again.
    std::optional<ParsedAlignment> parsed;
    std::vector<DataError> errors;
};

// Begins reading `path` (an absolute path) when it names a regular file;
// anything else (a pipe, standard input, a folder) is left to the window.
void begin(const QString& path);
// What begin read for `path`, once; nothing when nothing was begun for it.
// Raises the read's FileError, as the window's own read would have.
std::optional<Opened> take(const QString& path);

// The reading and parsing itself, on the calling thread.
Opened read(const QString& path);

// The same for the coding sequences a run threads onto its alignment
// (Thread codons): read while the windows are built, taken by the command.
struct CodingSequencesRead {
    CodingSequences sequences;
    QString name; // the file's name in messages
};
void beginCodingSequences(const QString& path);
// Raises what the read raised, as the command's own read would have.
std::optional<CodingSequencesRead> takeCodingSequences(const QString& path);

} // namespace EarlyOpen
