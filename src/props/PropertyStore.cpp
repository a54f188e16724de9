/*
 * Loads and saves the property table and the arrangement list, each in one sheet of its own
 * workbook in the current folder. Both loads go through load(), which reads the sheet, has it
 * checked, and falls back to the built-in data when it is missing or unusable. What went wrong
 * while loading is gathered in a LoadReport, whereas the save functions let a failed write raise.
 * beginEarlyLoad() runs both loads on another thread and takeEarlyLoad() hands over their result
 * once.
 */
#include "props/PropertyStore.h"

#include "props/PropertyWorkbook.h"

#include <QDir>
#include <QSet>
#include <cstdio>
#include <future>

namespace PropertyStore {

// When set, this receives the bare line in place of standard error. It has no lock, so it should
// be set before another thread can call notice().
std::function<void(const QString&)> noticeSink;

void notice(const QString& line) {
    if (noticeSink) {
        noticeSink(line);
        return;
    }
    std::fputs((QStringLiteral("tessaron: ") + line + QLatin1Char('\n')).toLocal8Bit().constData(),
               stderr);
    std::fflush(stderr);
}

// Resolved anew at each call, so changing the current folder between loading and saving changes
// which file is meant.
QString propertiesPath() { return QDir::current().absoluteFilePath(QStringLiteral("TsrProperties")); }

QString arrangementsPath() {
    return QDir::current().absoluteFilePath(QStringLiteral("TsrArrangements"));
}

namespace {

// Only upper-case A, C, G and U pass, so "aug" and "ATG" fail; the table's lookups compare names
// exactly.
bool isCodon(const QString& s) {
    if (s.size() != 3)
        return false;
    for (QChar c : s)
        if (c != QLatin1Char('A') && c != QLatin1Char('C') && c != QLatin1Char('G') &&
            c != QLatin1Char('U'))
            return false;
    return true;
}

PropertyTable tableFromTexts(const std::vector<QStringList>& rows) {
    PropertyTable table;
    int columns = 0;
    for (const QStringList& row : rows) columns = std::max(columns, int(row.size()));
    // Sized for the longest row first, so that shorter rows keep empty cells at their end. Rows
    // past the table's fixed count are dropped below.
    table.setColumnCount(columns);
    for (size_t r = 0; r < rows.size() && r < size_t(PropertyTable::RowCount); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c) table.setCell(int(c), int(r), rows[r][c]);
    return table;
}

std::vector<QStringList> textsOf(const PropertyTable& table) {
    std::vector<QStringList> rows(PropertyTable::RowCount);
    for (int r = 0; r < PropertyTable::RowCount; ++r)
        for (int c = 0; c < table.columnCount(); ++c) rows[size_t(r)].append(table.cell(c, r));
    return rows;
}

// Writes sheet "Data", keeping the other sheets; a file there that cannot
// be read is kept aside first, and the line that says so returned.
QStringList saveSheet(const QString& path, const std::vector<QStringList>& rows) {
    QString aside, why;
    // A failed write raises from here. Saving lets that reach the caller, while loading goes
    // through writeReporting().
    PropertyWorkbook::writeSheet(path, SheetName, rows, &aside, &why);
    if (aside.isEmpty())
        return {};
    return {QStringLiteral("%1 cannot be read (%2); it is kept as %3").arg(path, why, aside)};
}

// Writes the sheet, reporting a write failure instead of raising it.
void writeReporting(const QString& path, const std::vector<QStringList>& rows, LoadReport& report) {
    try {
        report.keptAside += saveSheet(path, rows);
    } catch (const TessaronError& e) {
        report.errors.append(e.message());
    }
}

// A file that is there but cannot be read or used: kept aside, then the
// built-in data is written in its place. When it cannot be moved it is left
// alone and nothing is written.
void replaceUnusable(const QString& path, const QString& problem,
                     const std::vector<QStringList>& builtIn, LoadReport& report) {
    QString aside;
    try {
        aside = PropertyWorkbook::keepAside(path);
    } catch (const FileError& e) {
        report.keptAside.append(
            QStringLiteral("%1 %2 and cannot be moved aside (%3): it is left as it is and the "
                           "built-in data is used")
                .arg(path, problem, e.reason()));
        return;
    }
    report.keptAside.append(
        QStringLiteral("%1 %2; it is kept as %3 and the built-in data is used").arg(path, problem, aside));
    writeReporting(path, builtIn, report);
}

// Reads sheet "Data" of the workbook, or says why it cannot be had.
struct SheetRead {
    std::vector<WorkbookSheet> sheets;
    // Points into `sheets`. Moving the struct leaves the elements where they are, but a copy would
    // still point into the original's sheets.
    const WorkbookSheet* data = nullptr;
    bool missing = false;
    QString unreadable; // the reason, when the file is there and cannot be read
};

SheetRead readData(const QString& path) {
    SheetRead r;
    try {
        r.sheets = PropertyWorkbook::read(path);
        r.data = PropertyWorkbook::find(r.sheets, SheetName);
    } catch (const WorkbookError& e) {
        // A missing file is the ordinary first start and is not reported as a problem; any other
        // failure keeps its reason for the report.
        if (e.problem() == WorkbookError::Problem::Missing)
            r.missing = true;
        else
            r.unreadable = e.reason();
    }
    return r;
}

// `fromSheet` turns a sheet into the value, and `problemOf` returns why a sheet cannot be used, or
// nothing. `builtInRows` must be `builtIn` in sheet form, since one is written to the file and the
// other returned.
template <class Value, class FromSheet, class Problem>
Value load(const QString& path, const Value& builtIn, const std::vector<QStringList>& builtInRows,
           FromSheet fromSheet, Problem problemOf, LoadReport& report) {
    const SheetRead r = readData(path);
    if (!r.unreadable.isEmpty()) {
        replaceUnusable(path, QStringLiteral("cannot be read (%1)").arg(r.unreadable), builtInRows, report);
        return builtIn;
    }
    if (r.missing || !r.data) { // a new file, or a new sheet beside the others
        // The built-in value is returned even if this write fails; the failure then shows only in
        // the report.
        writeReporting(path, builtInRows, report);
        return builtIn;
    }
    // The check has to come before the conversion, because tableFromTexts() would drop surplus
    // rows and accept repeated codons without a word.
    if (const std::optional<QString> problem = problemOf(*r.data)) {
        replaceUnusable(path, QStringLiteral("cannot be used (%1)").arg(*problem), builtInRows, report);
        return builtIn;
    }
    return fromSheet(*r.data);
}

} // namespace

std::optional<QString> propertiesProblem(const WorkbookSheet& sheet) {
    if (sheet.rowCount() != PropertyTable::RowCount)
        return QStringLiteral("sheet \"Data\" holds %1 rows instead of %2")
            .arg(sheet.rowCount())
            .arg(PropertyTable::RowCount);
    if (sheet.columnCount() < 2)
        return QStringLiteral("sheet \"Data\" lacks the columns of the codon and its amino acid");
    // There are 4 x 4 x 4 = 64 possible codons and 64 rows below the headings, so a sheet with
    // valid names and no repeats holds every codon exactly once.
    QSet<QString> seen;
    for (int r = 1; r < PropertyTable::RowCount; ++r) {
        const auto it = sheet.cells.find({r, 0});
        const QString codon = it == sheet.cells.end() ? QString() : it->second.asText();
        // An absent cell counts as empty text and fails here. The message numbers rows from 1, so
        // r = 1 is named row 2.
        if (!isCodon(codon))
            return QStringLiteral("row %1 of sheet \"Data\" holds \"%2\" where a codon belongs")
                .arg(r + 1)
                .arg(codon);
        if (seen.contains(codon))
            return QStringLiteral("sheet \"Data\" names the codon %1 twice").arg(codon);
        seen.insert(codon);
    }
    return std::nullopt;
}

std::optional<QString> arrangementsProblem(const WorkbookSheet& sheet) {
    // Fewer rows than the full count are accepted here, unlike in the property sheet, which must
    // match exactly.
    if (sheet.rowCount() > ArrangementList::RowCount)
        return QStringLiteral("sheet \"Data\" holds %1 rows, more than %2")
            .arg(sheet.rowCount())
            .arg(ArrangementList::RowCount);
    if (sheet.columnCount() < 2)
        return QStringLiteral("sheet \"Data\" holds no arrangement");
    return std::nullopt;
}

PropertyTable loadProperties(LoadReport& report) {
    const PropertyTable builtIn = PropertyTable::builtIn();
    return load(
        propertiesPath(), builtIn, textsOf(builtIn),
        [](const WorkbookSheet& s) { return tableFromTexts(s.texts()); }, propertiesProblem,
        report);
}

ArrangementList loadArrangements(LoadReport& report) {
    const ArrangementList builtIn = ArrangementList::builtIn();
    return load(
        arrangementsPath(), builtIn, builtIn.toGrid(),
        [](const WorkbookSheet& s) { return ArrangementList::fromGrid(s.texts()); },
        arrangementsProblem, report);
}

Loaded loadBoth() {
    Loaded loaded;
    loaded.table = loadProperties(loaded.report);
    loaded.arrangements = loadArrangements(loaded.report);
    return loaded;
}

namespace {
// A future from std::async waits in its destructor, so a load that nobody collects is still waited
// for when the program ends.
std::future<Loaded> earlyLoad;
}

void beginEarlyLoad() {
    try {
        // The paths are resolved on the new thread, so the current folder must stay the same until
        // the result has been taken.
        earlyLoad = std::async(std::launch::async, loadBoth);
    } catch (const std::system_error&) {
        earlyLoad = {}; // no thread to be had: the editor reads them itself
    }
}

std::optional<Loaded> takeEarlyLoad() {
    // True when no load was begun, no thread could be had, or the result was already taken; the
    // caller then loads for itself.
    if (!earlyLoad.valid())
        return std::nullopt;
    // Moved out first, so that a second call finds nothing. get() waits for the thread and raises
    // again anything the load threw.
    std::future<Loaded> pending = std::move(earlyLoad);
    return pending.get();
}

// The lines returned tell of an unreadable file that was kept aside; an empty list means nothing
// had to be moved.
QStringList saveProperties(const PropertyTable& table) { return saveSheet(propertiesPath(), textsOf(table)); }

QStringList saveArrangements(const ArrangementList& arrangements) {
    return saveSheet(arrangementsPath(), arrangements.toGrid());
}

} // namespace PropertyStore
