#pragma once

#include "model/TessaronError.h"

#include "props/WorkbookSheet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// A failure to read a workbook: the file is missing, or it is there but
// cannot be read as a workbook (not one, damaged, a folder, unreadable).
class WorkbookError : public TessaronError {
public:
    enum class Problem { Missing, Unreadable };
    WorkbookError(Problem problem, const QString& message, const QString& reason = QString())
        : TessaronError(message), m_problem(problem), m_reason(reason) {}
    Problem problem() const { return m_problem; }
    // Why the file cannot be read, without its name ("it is a folder").
    const QString& reason() const { return m_reason; }

private:
    Problem m_problem;
    QString m_reason;
};

// The workbook files: Office Open XML workbooks, read by XlsxReader and
// written by XlsxWriter. Every failure becomes one error that names the
// file and the reason.
namespace PropertyWorkbook {

// The largest workbook file read.
inline constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

// Every sheet of the workbook, in workbook order. Only a regular file (or a
// link to one) is read: a pipe, a device or a folder is refused at once.
std::vector<WorkbookSheet> read(const QString& path);
// The same from the file's bytes; the path only names the file in messages.
std::vector<WorkbookSheet> readBytes(const QByteArray& bytes, const QString& path);

// The sheet of that name in any letter case, as spreadsheet programs match
// sheet names, or nullptr.
const WorkbookSheet* find(const std::vector<WorkbookSheet>& sheets, const QString& name);

// Writes the sheets, in order, to a temporary file beside the path and puts
// it in the file's place only when it is complete; a failure leaves the old
// file as it was and raises a TessaronError naming the file.
void write(const QString& path, const std::vector<WorkbookSheet>& sheets);

// Writes the grid as sheet `name` of the workbook at `path`, every cell a
// text, keeping the other sheets of the file there; a sheet of that name in
// another letter case is the one replaced. A file that is there
// but cannot be read is first kept aside (see keepAside), its new name
// reported through `keptAside` and the reason through `why`.
void writeSheet(const QString& path, const QString& name, const std::vector<QStringList>& rows,
                QString* keptAside = nullptr, QString* why = nullptr);

// Renames an unreadable file aside, to "<path>.unreadable-YYYYMMDD-HHMMSS"
// (with "-2", "-3" … when that name is taken), and returns the new name;
// raises a FileError with the system's reason when it cannot.
QString keepAside(const QString& path);

} // namespace PropertyWorkbook
