#pragma once

#include "model/ArrangementList.h"
#include "model/PropertyTable.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct WorkbookSheet;

// The property table and the arrangements as the two workbooks in the
// working directory keep them, sheet "Data", cell for cell. The working
// directory is read anew at every load and save.
namespace PropertyStore {

inline const QString SheetName = QStringLiteral("Data");

QString propertiesPath();
QString arrangementsPath();

// What a load had to say: files kept aside (one line each, for standard
// error) and failures to write the built-in data.
struct LoadReport {
    QStringList keptAside;
    QStringList errors;
};

// The table of the properties workbook. When the workbook is missing, has
// no sheet "Data" or cannot be read, the built-in table, which is written
// at once (an unreadable file is first kept aside).
PropertyTable loadProperties(LoadReport& report);
// The arrangements of the arrangements workbook, or the built-in one, likewise.
ArrangementList loadArrangements(LoadReport& report);

// Both workbooks, the properties first, as the editor loads them.
struct Loaded {
    PropertyTable table;
    ArrangementList arrangements;
    LoadReport report;
};
Loaded loadBoth();

// The program's start reads both workbooks on a thread of their own while
// the main window is built; the editor's first load takes that read (and
// any exception it raised) instead of reading again. Nothing when no read
// was begun or it was taken already.
void beginEarlyLoad();
std::optional<Loaded> takeEarlyLoad();

// Raise a TessaronError naming the file when the write fails; the old file
// stays as it was. A file there that cannot be read is kept aside first:
// the line that says so is returned (empty when there was none).
QStringList saveProperties(const PropertyTable& table);
QStringList saveArrangements(const ArrangementList& arrangements);

// Why a properties sheet cannot be used: it must hold 65 rows, the 64
// codons once each in column 0 and at least the two key columns.
std::optional<QString> propertiesProblem(const WorkbookSheet& sheet);
// Why an arrangements sheet cannot be used: at most 65 rows and at least one
// arrangement column.
std::optional<QString> arrangementsProblem(const WorkbookSheet& sheet);

// Where the lines about files kept aside go; standard error unless a test
// listens. The editor shows them in a message too.
extern std::function<void(const QString&)> noticeSink;
void notice(const QString& line);

} // namespace PropertyStore
