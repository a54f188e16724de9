/*
 * Guards the files of a command line: conflict() gathers the inputs and the results and compares
 * them by identity, not by spelling, and writeFailure() words the message when a write fails.
 * Files that exist are compared by device and inode, and names still to be created by their
 * resolved folder. Nothing here opens or changes a file.
 */
#include "app/command-line/CommandLineFiles.h"

#include "app/command-line/CommandLine.h"
#include "props/PropertyStore.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace CommandLineFiles {

namespace {

// The file's identity on its device, when it exists.
std::optional<std::pair<dev_t, ino_t>> identity(const QString& path) {
    struct stat st {};
    // stat() follows links, so a link and its target give the same pair. Any failure, not just a
    // missing file, gives no identity.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return std::pair(st.st_dev, st.st_ino);
}

// A name that does not exist yet: its folder as the system resolves it, then the name.
QString resolvedName(const QString& path) {
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // canonicalFilePath() is empty for a folder that does not exist; the cleaned absolute path
    // then stands in for it. Thus "out/../a.txt" and "a.txt" come out equal.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

// The system's words for a pipe whose reader went away ("Broken pipe").
QString closedPipeReason() {
    return QString::fromLocal8Bit(std::strerror(EPIPE));
}

} // namespace

bool sameFile(const QString& a, const QString& b) {
    const auto ia = identity(a), ib = identity(b);
    if (ia && ib) return *ia == *ib;
    // One name exists and the other does not, so they cannot be the same file.
    if (ia || ib) return false;
    return resolvedName(a) == resolvedName(b);
}

bool isStandardOutput(const QString& path) {
    struct stat out {};
    if (::fstat(1, &out) != 0) return false;
    const auto id = identity(path);
    return id && id->first == out.st_dev && id->second == out.st_ino;
}

QString writeFailure(const QString& what, const QString& path, const QString& reason) {
    // The reason arrives as text, so it is compared with the system's own wording. Both tests are
    // needed: a broken pipe on another path is still reported with its name.
    if (reason == closedPipeReason() && isStandardOutput(path))
        return QStringLiteral("standard output was closed");
    const QString cannot = QStringLiteral("cannot write %1 to '%2'").arg(what, path);
    return reason.isEmpty() ? cannot : cannot + QStringLiteral(": ") + reason;
}

QString conflict(const CommandLineOptions& o) {
    // For an input, option holds a phrase for the message; for a result, the option as written.
    struct Named {
        QString option;
        QString path;
    };
    std::vector<Named> inputs, results;
    for (const Named& n : {Named{QStringLiteral("the file given to --open"), o.open},
                           Named{QStringLiteral("the file given to --import"), o.import}})
        if (!n.path.isEmpty()) inputs.push_back(n);
    // The program's own workbooks, read and written at every start.
    inputs.push_back({QStringLiteral("the program's property table"), PropertyStore::propertiesPath()});
    inputs.push_back({QStringLiteral("the program's arrangements workbook"), PropertyStore::arrangementsPath()});
    for (const QString& file : o.files)
        inputs.push_back({QStringLiteral("the file to open"), file});
    for (const CommandLineAction& a : o.actions)
        if (a.option == QLatin1String("--thread-codons") && a.value != QLatin1String("-"))
            inputs.push_back({QStringLiteral("the file given to --thread-codons"), a.value});
    for (const CommandLineResult& r : commandLineResults())
        if (!(o.*r.file).isEmpty()) results.push_back({QLatin1String(r.option), o.*r.file});
    // Stops at the first conflict. Starting s at r + 1 takes each pair of results once: for A, B
    // and C these are A-B, A-C and B-C. A result may replace an existing file that is none of the
    // inputs.
    for (size_t r = 0; r < results.size(); ++r) {
        for (const Named& in : inputs)
            if (sameFile(results[r].path, in.path))
                return QStringLiteral("%1 %2 would write over %3; give the result another name")
                    .arg(results[r].option, results[r].path, in.option);
        for (size_t s = r + 1; s < results.size(); ++s)
            if (sameFile(results[r].path, results[s].path))
                return QStringLiteral(
                           "%1 and %2 both write to %3; give each result a file of its own")
                    .arg(results[r].option, results[s].option, results[s].path);
    }
    return QString();
}

} // namespace CommandLineFiles
