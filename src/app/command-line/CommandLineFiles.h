#pragma once

#include <QString>

struct CommandLineOptions;

// The files a command line reads and writes. Results that would write over
// an input, over the program's own workbooks or over each other are refused
// before anything is written, and a
// result that cannot be written is told with the system's reason.
namespace CommandLineFiles {

// Why the results cannot be written as asked, naming the options
// ("--export-image in.txt would write over the file given to --open");
// empty when every result has a file of its own.
QString conflict(const CommandLineOptions& options);

// Whether the two names reach one file (through links, "..", or as the same
// new file in the same folder).
bool sameFile(const QString& a, const QString& b);

// Whether the name reaches the file the standard output goes to.
bool isStandardOutput(const QString& path);

// What to tell when `what` ("the picture") could not be written to `path`
// for the system's `reason`: "standard output was closed" when the reader of
// the standard output went away, otherwise the name and the reason.
QString writeFailure(const QString& what, const QString& path, const QString& reason);

} // namespace CommandLineFiles
