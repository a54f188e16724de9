#pragma once

#include "model/TessaronError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

// One cell of a workbook sheet as read. Our own sheets hold only texts;
// sheets a person added in a spreadsheet program may hold numbers, truth
// values and formulas, which are written back as they were read.
struct WorkbookCell {
    enum class Kind : std::uint8_t { Text, Number, Boolean, Formula };
    Kind kind = Kind::Text;
    QString text;         // Text; a formula's text result
    double number = 0;    // Number, Boolean (0 or 1), a formula's numeric result
    QString formula;      // Formula: the expression, without "="
    bool numericResult = false;

    // What a spreadsheet shows: the text, a number in its shortest form,
    // TRUE or FALSE, or a formula's result.
    QString asText() const;
};

// A sheet: its name and its cells by position (row, column), from 0.
struct WorkbookSheet {
    QString name;
    std::map<std::pair<int, int>, WorkbookCell> cells;

    // One past the last row and the last column that hold a cell.
    int rowCount() const;
    int columnCount() const;
    // The cells as texts, row by row; each row runs to its own last cell.
    std::vector<QStringList> texts() const;
    // A sheet of text cells, every non-empty text of the grid.
    static WorkbookSheet fromTexts(const QString& name, const std::vector<QStringList>& rows);
};

// A failure to read a workbook: the file is missing, or it is there but
// cannot be read as a workbook (not one, damaged, a folder, unreadable).
class WorkbookError : public TessaronError {
public:
    enum class Problem { Missing, Unreadable };
    WorkbookError(Problem problem, const QString& message)
        : TessaronError(message), m_problem(problem) {}
    Problem problem() const { return m_problem; }

private:
    Problem m_problem;
};

// The workbook files: Office Open XML workbooks, read with orcus and
// written with libxlsxwriter. Every failure becomes one error that names
// the file and the reason.
namespace PropertyWorkbook {

// Every sheet of the workbook, in workbook order.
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

// Whether the writer's library is in the process yet: the first write loads
// it, reading never does.
bool writerLoaded();

// Writes the grid as sheet `name` of the workbook at `path`, every cell a
// text, keeping the other sheets of the file there; a sheet of that name in
// another letter case is the one replaced. A file that is there
// but cannot be read is first kept aside (see keepAside) and its name
// reported through `keptAside`.
void writeSheet(const QString& path, const QString& name, const std::vector<QStringList>& rows,
                QString* keptAside = nullptr);

// Renames an unreadable file aside, to "<path>.unreadable-YYYYMMDD-HHMMSS"
// (with "-2", "-3" … when that name is taken), and returns the new name;
// raises a TessaronError when it cannot.
QString keepAside(const QString& path);

} // namespace PropertyWorkbook
