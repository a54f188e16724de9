#include "model/PropertyTable.h"
#include "props/PropertyStore.h"
#include "props/PropertyWorkbook.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "CommaDecimalLocale.h"
#include "FileSizeLimit.h"


namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

std::vector<QStringList> gridOf(const PropertyTable& t) {
    std::vector<QStringList> rows(PropertyTable::RowCount);
    for (int r = 0; r < PropertyTable::RowCount; ++r)
        for (int c = 0; c < t.columnCount(); ++c) rows[size_t(r)].append(t.cell(c, r));
    return rows;
}

void compareTables(const PropertyTable& a, const PropertyTable& b) {
    QCOMPARE(a.columnCount(), b.columnCount());
    for (int r = 0; r < PropertyTable::RowCount; ++r)
        for (int c = 0; c < a.columnCount(); ++c)
            if (a.cell(c, r) != b.cell(c, r))
                QFAIL(qPrintable(QStringLiteral("cell (%1, %2): \"%3\" against \"%4\"")
                                     .arg(c)
                                     .arg(r)
                                     .arg(a.cell(c, r), b.cell(c, r))));
}

WorkbookCell text(const QString& t) {
    WorkbookCell c;
    c.text = t;
    return c;
}

} // namespace

class TestWorkbook : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_startFolder;
    QStringList m_notices;

    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString fixture(const QString& name) const {
        return QStringLiteral(TESSARON_FIXTURES "/props/") + name;
    }
    QStringList asideCopies(const QString& name) const {
        return QDir(m_dir->path()).entryList({name + QStringLiteral(".unreadable-*")}, QDir::AllEntries);
    }

private Q_SLOTS:
    void init() {
        m_startFolder = QDir::currentPath();
        m_dir = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(m_dir->path());
        m_notices.clear();
        PropertyStore::noticeSink = [this](const QString& line) { m_notices.append(line); };
    }
    void cleanup() {
        PropertyStore::noticeSink = nullptr;
        QDir::setCurrent(m_startFolder);
        m_dir.reset();
    }

    void theFilesAreNamedInTheWorkingDirectory() {
        QCOMPARE(PropertyStore::propertiesPath(), QDir(m_dir->path()).filePath("TsrProperties"));
        QCOMPARE(PropertyStore::arrangementsPath(), QDir(m_dir->path()).filePath("TsrArrangements"));
        QDir(m_dir->path()).mkdir("elsewhere");
        QDir::setCurrent(path("elsewhere"));
        QCOMPARE(PropertyStore::propertiesPath(), QDir(path("elsewhere")).filePath("TsrProperties"));
    }

    void theTableComesBackCellForCell() {
        PropertyTable table = PropertyTable::builtIn();
        // Texts a spreadsheet would be tempted to take for something else.
        const QStringList awkward = {"0.660", "-.99", "'000000", " ", "  two blanks ", "21.40",
                                     "=SUM(A1)", "TRUE", "1e5", "007", "Ácido Glutámico",
                                     "a\nb", "<&>\"'", "#N/A"};
        table.setColumnCount(14 + 1);
        table.setCell(14, 0, "Awkward");
        for (int i = 0; i < awkward.size(); ++i) table.setCell(14, i + 1, awkward[i]);
        PropertyStore::saveProperties(table);
        PropertyStore::LoadReport report;
        const PropertyTable back = PropertyStore::loadProperties(report);
        QVERIFY(report.keptAside.isEmpty() && report.errors.isEmpty());
        compareTables(back, table);
        // Every cell is a text cell, as a spreadsheet program will show it.
        const auto sheets = PropertyWorkbook::read(PropertyStore::propertiesPath());
        QCOMPARE(sheets.size(), size_t(1));
        QCOMPARE(sheets[0].name, QStringLiteral("Data"));
        for (const auto& [at, cell] : sheets[0].cells) QCOMPARE(cell.kind, WorkbookCell::Kind::Text);
    }

    // What libxlsxwriter writes as numbers, truth values and formulas, orcus
    // reads back; numbers in their shortest form, also where the user's
    // numbers have a decimal comma.
    void cellsOfEveryKindComeBack_data() {
        QTest::addColumn<bool>("decimalComma");
        QTest::newRow("decimal point") << false;
        QTest::newRow("decimal comma") << true;
    }
    void cellsOfEveryKindComeBack() {
        QFETCH(bool, decimalComma);
        std::optional<CommaDecimalLocale> comma;
        if (decimalComma) {
            comma.emplace();
            QVERIFY(comma->ok());
        }
        WorkbookSheet sheet;
        sheet.name = "Numbers";
        auto put = [&](int row, WorkbookCell c) { sheet.cells[{row, 0}] = c; };
        WorkbookCell n;
        n.kind = WorkbookCell::Kind::Number;
        for (double v : {21.40, 0.66, -0.99, 1234567.5, 3.0, 0.000123}) {
            n.number = v;
            put(int(sheet.cells.size()), n);
        }
        WorkbookCell b;
        b.kind = WorkbookCell::Kind::Boolean;
        b.number = 1;
        put(6, b);
        WorkbookCell f;
        f.kind = WorkbookCell::Kind::Formula;
        f.formula = "A1*2";
        f.number = 42.8;
        f.numericResult = true;
        put(7, f);
        f.formula = "\"x\"&\"y\"";
        f.numericResult = false;
        f.text = "xy";
        put(8, f);
        put(9, text(" "));
        const QString file = path("kinds.xlsx");
        PropertyWorkbook::write(file, {sheet});
        const auto back = PropertyWorkbook::read(file);
        QCOMPARE(back.size(), size_t(1));
        QStringList shown;
        for (const QStringList& row : back[0].texts()) shown.append(row.value(0));
        QCOMPARE(shown, QStringList({"21.4", "0.66", "-0.99", "1234567.5", "3", "0.000123", "TRUE", "42.8", "xy", " "}));
        QCOMPARE(back[0].cells.at({7, 0}).formula, QStringLiteral("A1*2"));
        QCOMPARE(back[0].cells.at({8, 0}).formula, QStringLiteral("\"x\"&\"y\""));
    }

    // A workbook written the way a spreadsheet program writes one: shared and
    // rich-text strings, numbers, formulas with their results, rows and cells
    // without addresses, another sheet before "Data".
    void aSpreadsheetProgramsWorkbookIsReadAndItsOtherSheetsKept() {
        QVERIFY(QFile::copy(fixture("excel-style.xlsx"), PropertyStore::propertiesPath()));
        PropertyStore::LoadReport report;
        PropertyTable table = PropertyStore::loadProperties(report);
        QVERIFY(report.keptAside.isEmpty() && report.errors.isEmpty());
        QCOMPARE(table.columnCount(), 4);
        QCOMPARE(table.headings(), QStringList({"Codon", "Amino 1Letter", "Mass", "Note"}));
        QCOMPARE(table.cell(0, 1), QStringLiteral("AAA"));
        QCOMPARE(table.cell(2, 1), QStringLiteral("100")); // a number typed by hand
        QCOMPARE(table.cell(2, 2), QStringLiteral("100.25"));
        QCOMPARE(table.cell(3, 2), QStringLiteral("'000001"));
        QCOMPARE(table.cell(3, 33), QStringLiteral(" ")); // UAA, the terminator
        QCOMPARE(table.cell(0, 64), QStringLiteral("CCC"));

        const auto before = PropertyWorkbook::read(PropertyStore::propertiesPath());
        table.setCell(2, 1, "99.5");
        PropertyStore::saveProperties(table);
        const auto after = PropertyWorkbook::read(PropertyStore::propertiesPath());
        QCOMPARE(after.size(), size_t(2));
        QCOMPARE(after[0].name, QStringLiteral("Notes"));
        QCOMPARE(after[1].name, QStringLiteral("Data"));
        QCOMPARE(after[0].texts(), before[0].texts());
        QCOMPARE(after[0].texts()[0], QStringList({"Kept by hand", "21.4", "TRUE", "42.8", "xy"}));
        QCOMPARE(after[0].texts()[1], QStringList({"Rich text", "22.4"}));
        QCOMPARE(after[0].texts()[3], QStringList({"  two blanks, one after ", "-0.99"}));
        QCOMPARE(after[0].cells.at({0, 1}).kind, WorkbookCell::Kind::Number);
        QCOMPARE(after[0].cells.at({0, 2}).kind, WorkbookCell::Kind::Boolean);
        QCOMPARE(after[0].cells.at({0, 3}).formula, QStringLiteral("B1*2"));
        QCOMPARE(after[1].texts()[1][2], QStringLiteral("99.5"));
    }

    // Spreadsheet programs take sheet names without regard to case, so a
    // sheet "data" is the data sheet: a second sheet "Data" could never be
    // written beside it, and no save would succeed.
    void aSheetNamedInAnotherCaseIsTheDataSheet() {
        const PropertyTable builtIn = PropertyTable::builtIn();
        PropertyWorkbook::write(PropertyStore::propertiesPath(),
                                {WorkbookSheet::fromTexts("Notes", {{"mine"}}),
                                 WorkbookSheet::fromTexts("DATA", gridOf(builtIn))});
        PropertyStore::LoadReport report;
        PropertyTable table = PropertyStore::loadProperties(report);
        QVERIFY(report.keptAside.isEmpty() && report.errors.isEmpty());
        compareTables(table, builtIn);
        table.setCell(7, 1, "99.5");
        PropertyStore::saveProperties(table);
        const auto sheets = PropertyWorkbook::read(PropertyStore::propertiesPath());
        QCOMPARE(sheets.size(), size_t(2));
        QCOMPARE(sheets[0].name, QStringLiteral("Notes"));
        QCOMPARE(sheets[1].name, QStringLiteral("Data"));
        QCOMPARE(sheets[1].texts()[1][7], QStringLiteral("99.5"));
    }

    void aWorkbookWithoutDataGetsANewSheetBesideTheOthers() {
        WorkbookSheet mine;
        mine.name = "Mine";
        mine.cells[{0, 0}] = text("my notes");
        mine.cells[{2, 3}] = text("more");
        PropertyWorkbook::write(PropertyStore::propertiesPath(), {mine});
        PropertyStore::LoadReport report;
        const PropertyTable table = PropertyStore::loadProperties(report);
        QVERIFY(report.keptAside.isEmpty() && report.errors.isEmpty());
        compareTables(table, PropertyTable::builtIn());
        const auto sheets = PropertyWorkbook::read(PropertyStore::propertiesPath());
        QCOMPARE(sheets.size(), size_t(2));
        QCOMPARE(sheets[0].name, QStringLiteral("Mine"));
        QCOMPARE(sheets[0].texts(), mine.texts());
        QCOMPARE(sheets[1].name, QStringLiteral("Data"));
        QCOMPARE(sheets[1].texts(), WorkbookSheet::fromTexts("Data", gridOf(table)).texts());
    }

    void anUnreadableFileIsKeptAside_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("truncated zip") << "truncated" << "cut short";
        QTest::newRow("random bytes") << "random" << "Office Open XML";
        QTest::newRow("empty file") << "empty" << "empty";
        QTest::newRow("a folder") << "folder" << "folder";
        QTest::newRow("inline strings (openpyxl)") << "openpyxl" << "inline strings";
        QTest::newRow("parts listed in another encoding") << "encoding" << "[Content_Types].xml does not unpack";
        QTest::newRow("a part claiming 4 GB") << "claims" << "claim sizes";
        QTest::newRow("two counts of parts that differ") << "counts" << "claim sizes";
        QTest::newRow("a directory longer than its parts") << "directory" << "claim sizes";
        QTest::newRow("a part's packed data damaged") << "packed" << "xl/worksheets/sheet1.xml does not unpack";
        QTest::newRow("too few rows") << "rows" << "64 rows";
        QTest::newRow("a codon twice") << "twice" << "AAA twice";
        QTest::newRow("no codon column") << "column" << "where a codon belongs";
        QTest::newRow("one column") << "narrow" << "lacks the columns";
    }
    void anUnreadableFileIsKeptAside() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString file = PropertyStore::propertiesPath();
        PropertyTable good = PropertyTable::builtIn();
        if (kind == "truncated") {
            PropertyStore::saveProperties(good);
            const QByteArray b = bytesOf(file);
            writeBytes(file, b.left(b.size() / 2));
        } else if (kind == "random") {
            QByteArray b(5000, Qt::Uninitialized);
            QRandomGenerator gen(8);
            for (char& c : b) c = char(gen.bounded(256));
            writeBytes(file, b);
        } else if (kind == "empty") {
            writeBytes(file, QByteArray());
        } else if (kind == "folder") {
            QVERIFY(QDir(m_dir->path()).mkpath("TsrProperties/inside"));
        } else if (kind == "openpyxl") {
            QVERIFY(QFile::copy(fixture("openpyxl.xlsx"), file));
        } else if (kind == "encoding") { // found by fuzz_workbook
            QVERIFY(QFile::copy(fixture("content-types-in-another-encoding.xlsx"), file));
        } else if (kind == "claims") { // found by fuzz_workbook: 4 GB asked of memory
            QVERIFY(QFile::copy(fixture("part-claims-four-gigabytes.xlsx"), file));
        } else if (kind == "counts") { // found by fuzz_workbook: 1.6 GB asked of memory
            QVERIFY(QFile::copy(fixture("part-counts-differ.xlsx"), file));
        } else if (kind == "directory") { // found by fuzz_workbook: 4 GB asked of memory
            QVERIFY(QFile::copy(fixture("directory-size-and-count-differ.xlsx"), file));
        } else if (kind == "packed") { // found by fuzz_workbook: the sheet's parser ended the program
            QVERIFY(QFile::copy(fixture("part-data-damaged.xlsx"), file));
        } else {
            std::vector<QStringList> rows = gridOf(good);
            if (kind == "rows")
                rows.pop_back();
            else if (kind == "twice")
                rows[2][0] = "AAA";
            else if (kind == "column")
                rows[10][0] = "";
            else if (kind == "narrow")
                for (QStringList& row : rows) row = row.mid(0, 1);
            PropertyWorkbook::write(file, {WorkbookSheet::fromTexts("Data", rows)});
        }
        const bool folder = kind == "folder";
        const QByteArray original = folder ? QByteArray() : bytesOf(file);

        PropertyStore::LoadReport report;
        const PropertyTable table = PropertyStore::loadProperties(report);
        compareTables(table, PropertyTable::builtIn());
        QVERIFY2(report.errors.isEmpty(), qPrintable(report.errors.join('\n')));
        const QStringList copies = asideCopies("TsrProperties");
        QCOMPARE(copies.size(), 1);
        QCOMPARE(report.keptAside.size(), 1);
        QVERIFY2(report.keptAside[0].contains(file) && report.keptAside[0].contains(copies[0]) &&
                     report.keptAside[0].contains(reason),
                 qPrintable(report.keptAside[0]));
        if (folder)
            QVERIFY(QFileInfo::exists(path(copies[0] + "/inside")));
        else
            QCOMPARE(bytesOf(path(copies[0])), original);
        // The built-in table now stands in the file.
        PropertyStore::LoadReport again;
        compareTables(PropertyStore::loadProperties(again), PropertyTable::builtIn());
        QVERIFY(again.keptAside.isEmpty() && again.errors.isEmpty());
    }

    void aCopyKeptAsideNeverReplacesAnEarlierOne() {
        const QString file = PropertyStore::propertiesPath();
        QStringList copies;
        for (const QByteArray& bytes : {QByteArray("first"), QByteArray("second"), QByteArray("third")}) {
            writeBytes(file, bytes);
            copies.append(PropertyWorkbook::keepAside(file));
            QVERIFY(!QFileInfo::exists(file));
        }
        QCOMPARE(QSet<QString>(copies.begin(), copies.end()).size(), 3);
        QCOMPARE(bytesOf(copies[0]), QByteArray("first"));
        QCOMPARE(bytesOf(copies[2]), QByteArray("third"));
    }

    void raggedAndExtraCellsAreReadAsText() {
        std::vector<QStringList> rows = gridOf(PropertyTable::builtIn());
        rows[5].append({"", "", "", "far"}); // row 5 runs to column 17
        rows[7] = rows[7].mid(0, 3);         // row 7 stops at column 2
        PropertyWorkbook::write(PropertyStore::propertiesPath(), {WorkbookSheet::fromTexts("Data", rows)});
        PropertyStore::LoadReport report;
        const PropertyTable table = PropertyStore::loadProperties(report);
        QVERIFY(report.keptAside.isEmpty());
        QCOMPARE(table.columnCount(), 18);
        QCOMPARE(table.cell(17, 5), QStringLiteral("far"));
        QCOMPARE(table.cell(17, 6), QString());
        QCOMPARE(table.cell(3, 7), QString());
        QCOMPARE(table.cell(0, 7), rows[7][0]);
    }

    void aFailedWriteKeepsTheOldFile() {
        const QString file = PropertyStore::propertiesPath();
        PropertyStore::saveProperties(PropertyTable::builtIn());
        const QByteArray old = bytesOf(file);
        PropertyTable changed = PropertyTable::builtIn();
        changed.setCell(7, 1, "changed");
        QString message;
        {
            const FileSizeLimit limit(1024);
            QVERIFY(limit.ok());
            try {
                PropertyStore::saveProperties(changed);
            } catch (const TessaronError& e) {
                message = e.message();
            }
        }
        QVERIFY2(message.startsWith("Cannot write the workbook " + file + ": "), qPrintable(message));
        QCOMPARE(bytesOf(file), old);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList({"TsrProperties"}));
    }

    void aLinkIsFollowed() {
        QDir(m_dir->path()).mkdir("real");
        const QString real = path("real/props.xlsx");
        PropertyStore::saveProperties(PropertyTable::builtIn());
        QVERIFY(QFile::rename(PropertyStore::propertiesPath(), real));
        QVERIFY(QFile::link(real, PropertyStore::propertiesPath()));
        PropertyTable changed = PropertyTable::builtIn();
        changed.setCell(7, 1, "changed");
        PropertyStore::saveProperties(changed);
        QVERIFY(QFileInfo(PropertyStore::propertiesPath()).isSymLink());
        PropertyStore::LoadReport report;
        QCOMPARE(PropertyStore::loadProperties(report).cell(7, 1), QStringLiteral("changed"));
    }
};

QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
