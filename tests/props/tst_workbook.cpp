/*
 * Checks that property tables and arrangements survive their workbook files, and that workbooks
 * made by other programs are read without losing their other sheets. Each test runs in a fresh
 * temporary folder made the working directory, because the store finds its files there. Inputs
 * come from the store itself, from fixtures, or from small hand-written parts packed into a ZIP.
 * Files that cannot be used must be moved aside, reported in a LoadReport and replaced by the
 * built-in data. Failed saves must leave the older file untouched.
 */
#include "model/ArrangementList.h"
#include "model/PropertyTable.h"
#include "props/PropertyStore.h"
#include "props/PropertyWorkbook.h"
#include "props/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "CommaDecimalLocale.h"
#include "FileSizeLimit.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <sys/stat.h>

namespace {

// An empty result stands for an empty file as well as for one that does not open.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from this helper only: a failure is recorded, but the calling test
// goes on to its next line.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Turns the table into rows of text, the headings first and then the 64 codons, so element [r][c]
// is cell(c, r).
std::vector<QStringList> gridOf(const PropertyTable& t) {
    std::vector<QStringList> rows(PropertyTable::RowCount);
    for (int r = 0; r < PropertyTable::RowCount; ++r)
        for (int c = 0; c < t.columnCount(); ++c) rows[size_t(r)].append(t.cell(c, r));
    return rows;
}

// Stops at the first differing cell and names its column and row. The column counts are compared
// first because the loop uses those of a to read b. As in writeBytes, a failure ends only this
// helper.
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

// The parts of a small workbook, one sheet "Data" holding `cells` (the XML
// of its rows), as a spreadsheet program writes them.
std::map<std::string, QByteArray> smallWorkbook(const QByteArray& rows) {
    // The parts form a chain that a reader follows: _rels/.rels names xl/workbook.xml, whose sheet
    // carries rId1, which xl/_rels/workbook.xml.rels resolves to worksheets/sheet1.xml, relative
    // to xl. Tests break one link at a time by erasing, renaming or damaging a part.
    return {
        {"_rels/.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
         "</Relationships>"},
        {"xl/workbook.xml",
         R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
         R"(<sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
         "</Relationships>"},
        {"xl/worksheets/sheet1.xml",
         R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" + rows +
             "</sheetData></worksheet>"},
    };
}

// The map hands over the parts sorted by name, so the same parts are added in the same order each
// time.
QByteArray packed(const std::map<std::string, QByteArray>& parts) {
    ZipWriter zip;
    for (const auto& [name, data] : parts) zip.add(name, data);
    return zip.finish();
}

// The text is placed in the XML as it is, so markup characters in it must already be escaped.
QByteArray inlineCell(const char* at, const QByteArray& t) {
    return QByteArray("<c r=\"") + at + "\" t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
}

} // namespace

class TestWorkbook : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The working directory belongs to the whole process; it is remembered here so that cleanup
    // can return to it.
    QString m_startFolder;
    QStringList m_notices;

    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString fixture(const QString& name) const {
        return QStringLiteral(TESSARON_FIXTURES "/props/") + name;
    }
    // AllEntries with System also lists folders, pipes and links that lead nowhere, since each of
    // these can be set aside. The results are bare names, to be passed through path().
    QStringList asideCopies(const QString& name) const {
        return QDir(m_dir->path()).entryList({name + QStringLiteral(".unreadable-*")},
                                             QDir::AllEntries | QDir::System);
    }

private Q_SLOTS:
    void init() {
        m_startFolder = QDir::currentPath();
        m_dir = std::make_unique<QTemporaryDir>();
        // From here on the store's paths point into the temporary folder, so no test touches files
        // in the folder it was started from.
        QDir::setCurrent(m_dir->path());
        m_notices.clear();
        // The sink is global and captures this object, which is why cleanup clears it after each
        // test.
        PropertyStore::noticeSink = [this](const QString& line) { m_notices.append(line); };
    }
    void cleanup() {
        PropertyStore::noticeSink = nullptr;
        // The process leaves the temporary folder before the folder is deleted, so it is never
        // left in a working directory that no longer exists.
        QDir::setCurrent(m_startFolder);
        m_dir.reset();
    }

    void theFilesAreNamedInTheWorkingDirectory() {
        QCOMPARE(PropertyStore::propertiesPath(), QDir(m_dir->path()).filePath("TsrProperties"));
        QCOMPARE(PropertyStore::arrangementsPath(), QDir(m_dir->path()).filePath("TsrArrangements"));
        QDir(m_dir->path()).mkdir("elsewhere");
        // The path is asked for again after the change of folder: it must follow the working
        // directory at each call and not be fixed at the first.
        QDir::setCurrent(path("elsewhere"));
        QCOMPARE(PropertyStore::propertiesPath(), QDir(path("elsewhere")).filePath("TsrProperties"));
    }

    void theTableComesBackCellForCell() {
        PropertyTable table = PropertyTable::builtIn();
        // Texts a spreadsheet would be tempted to take for something else.
        const QStringList awkward = {"0.660", "-.99", "'000000", " ", "  two blanks ", "21.40",
                                     "=SUM(A1)", "TRUE", "1e5", "007", "Ácido Glutámico",
                                     "a\nb", "<&>\"'", "#N/A", "a\r\nb", QString(QChar(7)) + "bell",
                                     "_x000D_ stays", "x\ty"};
        // The built-in columns are 0 to 13, so the new one is 14. Its heading takes row 0, and the
        // 18 texts go into rows 1 to 18.
        table.setColumnCount(14 + 1);
        table.setCell(14, 0, "Awkward");
        for (int i = 0; i < awkward.size(); ++i) table.setCell(14, i + 1, awkward[i]);
        PropertyStore::saveProperties(table);
        PropertyStore::LoadReport report;
        const PropertyTable back = PropertyStore::loadProperties(report);
        // An empty report tells a real load from a fallback: a refused file would also return a
        // complete table, the built-in one.
        QVERIFY(report.keptAside.isEmpty() && report.errors.isEmpty());
        compareTables(back, table);
        // Every cell is a text cell, as a spreadsheet program will show it.
        const auto sheets = PropertyWorkbook::read(PropertyStore::propertiesPath());
        QCOMPARE(sheets.size(), size_t(1));
        QCOMPARE(sheets[0].name, QStringLiteral("Data"));
        // Stored as a number, 21.40 would come back as 21.4, and 007 as 7. Only the text kind
        // keeps such cells as written.
        for (const auto& [at, cell] : sheets[0].cells) QCOMPARE(cell.kind, WorkbookCell::Kind::Text);
    }

    // Every kind of cell goes through the file and back as it was: numbers
    // in their shortest form, truth values, errors, dates, and formulas with
    // the results they were saved with, or none; also where the user's
    // numbers have a decimal comma.
    void cellsOfEveryKindComeBack_data() {
        QTest::addColumn<bool>("decimalComma");
        QTest::newRow("decimal point") << false;
        QTest::newRow("decimal comma") << true;
    }
    void cellsOfEveryKindComeBack() {
        QFETCH(bool, decimalComma);
        // The optional holds the locale, when one is wanted, until the end of the test, so that
        // both the write and the read run under the decimal comma.
        std::optional<CommaDecimalLocale> comma;
        if (decimalComma) {
            comma.emplace();
            QVERIFY2(comma->ok(), "localedef made no de_DE.UTF-8 (its sources come with Debian's locales)");
        }
        WorkbookSheet sheet;
        sheet.name = "Kinds";
        int row = 0;
        // Each call fills the next row of column A. The checks at the end count on this order, so
        // a new cell belongs after the first 15 or those row numbers must change.
        auto put = [&](WorkbookCell c) { sheet.cells[{row++, 0}] = c; };
        auto of = [](WorkbookCell::Kind kind, double number, const QString& text = QString()) {
            WorkbookCell c;
            c.kind = kind;
            c.number = number;
            c.text = text;
            return c;
        };
        auto formula = [](WorkbookCell c, const QString& expression, WorkbookCell::Formula kind = WorkbookCell::Formula::Normal) {
            c.formulaKind = kind;
            c.formula = expression;
            return c;
        };
        using K = WorkbookCell::Kind;
        // Seven numbers, rows 0 to 6. They are doubles, so 21.40 has no trailing zero to keep and
        // is shown as 21.4.
        for (double v : {21.40, 0.66, -0.99, 1234567.5, 3.0, 0.000123, 1e21}) put(of(K::Number, v));
        put(of(K::Boolean, 1));
        put(of(K::Error, 0, "#N/A"));
        put(of(K::Date, 0, "2024-02-29T12:00:00"));
        put(formula(of(K::Number, 42.8), "A1*2"));
        put(formula(of(K::Text, 0, "xy"), "\"x\"&\"y\""));
        put(formula(of(K::Boolean, 0), "FALSE()"));
        put(formula(of(K::Error, 0, "#DIV/0!"), "1/0"));
        // The number 0 is only a placeholder here: hasResult = false must survive the file, or the
        // cell would show 0 instead of nothing.
        WorkbookCell unsaved = formula(of(K::Number, 0), "A1+1");
        unsaved.hasResult = false;
        put(unsaved);
        // The first cell of a shared formula carries the expression, the range and the index that
        // ties the group together.
        WorkbookCell shared = formula(of(K::Number, 1), "A1+1", WorkbookCell::Formula::Shared);
        shared.sharedIndex = 0;
        shared.formulaRange = "A18:A19";
        put(shared);
        // A follower keeps only the kind and the index 0; its expression and range are empty in
        // the file and must stay so.
        shared.formula.clear();
        shared.formulaRange.clear();
        put(shared);
        WorkbookCell array = formula(of(K::Number, 6), "SUM(A1:A3*2)", WorkbookCell::Formula::Array);
        array.formulaRange = "A20";
        put(array);
        // Texts that plain XML would change or refuse: outer blanks, line ends, a control
        // character, markup. The literal _x000D_ looks like the format's escape for a carriage
        // return and must not be turned into one.
        for (const QString& t : QStringList{" ", "  two blanks ", "a\nb\tc", "a\r\nb", QString(QChar(1)) + "bell",
                                  "_x000D_ stays", "<&>\"'"})
            put(of(K::Text, 0, t));
        const QString file = path("kinds.xlsx");
        PropertyWorkbook::write(file, {sheet});
        const auto back = PropertyWorkbook::read(file);
        QCOMPARE(back.size(), size_t(1));
        for (const auto& [at, cell] : sheet.cells) {
            // Looked up with find so that a lost cell fails with its row number instead of an
            // exception from at().
            const auto it = back[0].cells.find(at);
            QVERIFY2(it != back[0].cells.end(), qPrintable(QString::number(at.first)));
            QVERIFY2(it->second == cell, qPrintable(QStringLiteral("row %1: \"%2\" came back as \"%3\"")
                                                          .arg(at.first).arg(cell.asText(), it->second.asText())));
        }
        // The loop shows that nothing is missing or changed; the equal count shows that nothing
        // was added.
        QCOMPARE(back[0].cells.size(), sheet.cells.size());
        QStringList shown;
        // Rows 0 to 13 are the seven numbers, the truth value, the error, the date and the four
        // formulas with results, which show the result and not the expression.
        for (int r = 0; r < 14; ++r) shown.append(back[0].cells.at({r, 0}).asText());
        QCOMPARE(shown, QStringList({"21.4", "0.66", "-0.99", "1234567.5", "3", "0.000123", "1E+21", "TRUE",
                                     "#N/A", "2024-02-29T12:00:00", "42.8", "xy", "FALSE", "#DIV/0!"}));
        QCOMPARE(back[0].cells.at({14, 0}).asText(), QString()); // saved without its result
    }

    // A workbook written the way a spreadsheet program writes one: shared and
    // rich-text strings, numbers, formulas with their results, rows and cells
    // without addresses, another sheet before "Data". The empty shared string
    // far below the table is no cell, so the table keeps its 65 rows.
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
        // The leading apostrophe is part of the stored text and is kept.
        QCOMPARE(table.cell(3, 2), QStringLiteral("'000001"));
        // UAA has the label 100000, which is 32, and so stands in row 33.
        QCOMPARE(table.cell(3, 33), QStringLiteral(" ")); // UAA, the terminator
        QCOMPARE(table.cell(0, 64), QStringLiteral("CCC"));

        // Read before the save, as the measure for what the save must leave alone.
        const auto before = PropertyWorkbook::read(PropertyStore::propertiesPath());
        // The table takes column before row, while texts() and cells are addressed row first. The
        // cell (2, 1) changed here is texts()[1][2] below.
        table.setCell(2, 1, "99.5");
        PropertyStore::saveProperties(table);
        const auto after = PropertyWorkbook::read(PropertyStore::propertiesPath());
        QCOMPARE(after.size(), size_t(2));
        QCOMPARE(after[0].name, QStringLiteral("Notes"));
        QCOMPARE(after[1].name, QStringLiteral("Data"));
        // Equal texts show that the sheet looks the same; the comparison of cells that follows is
        // stricter and covers kinds and formulas too.
        QCOMPARE(after[0].texts(), before[0].texts());
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i].name == "Notes")
                QVERIFY(after[0].cells == before[i].cells);
        QCOMPARE(after[0].texts()[0], QStringList({"Kept by hand", "21.4", "TRUE", "42.8", "xy", "#N/A"}));
        QCOMPARE(after[0].texts()[1], QStringList({"Rich text", "22.4"}));
        QCOMPARE(after[0].texts()[2], QStringList({"", "23.4"})); // the shared formula's other cell
        QCOMPARE(after[0].texts()[3], QStringList({"  two blanks, one after ", "-0.99"}));
        // A formula saved without its result shows nothing (not 0); a truth
        // value and an error that are formulas; an escaped control character;
        // a cell in single-quoted attributes with its own text.
        QCOMPARE(after[0].texts()[4], QStringList({"", "TRUE", "#DIV/0!", "line\r end _x0041_", "single quoted"}));
        // The shown text alone would not tell the number 21.4 from a text, so the kinds and
        // formulas are checked separately after the save.
        QCOMPARE(after[0].cells.at({0, 1}).kind, WorkbookCell::Kind::Number);
        QCOMPARE(after[0].cells.at({0, 2}).kind, WorkbookCell::Kind::Boolean);
        QCOMPARE(after[0].cells.at({0, 3}).formula, QStringLiteral("B1*2"));
        QCOMPARE(after[0].cells.at({2, 1}).formulaKind, WorkbookCell::Formula::Shared);
        QCOMPARE(after[0].cells.at({4, 1}).formula, QStringLiteral("TRUE()"));
        QCOMPARE(after[1].texts()[1][2], QStringLiteral("99.5"));
    }

    // Workbooks as openpyxl (and so pandas) and LibreOffice write them:
    // openpyxl's strings all inline, its sheets named by absolute paths, its
    // formulas without results; LibreOffice's truth values as formulas with
    // their results, its error formula, its 1E+021. Dates are the numbers the
    // file stores. After a save the sheet before "Data" comes back cell for cell.
    void otherProgramsWorkbooksAreReadAsMeant_data() {
        QTest::addColumn<QString>("file");
        // The expected texts of the first row in the sheet that stands before Data.
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QStringList>("data"); // the headings, then row 1
        QTest::newRow("openpyxl")
            << "openpyxl.xlsx"
            << QStringList{"text", "1E+21", "TRUE", "FALSE", "45351", "", "two\nlines", " blank "}
            << QStringList{"Codon", "Amino 1Letter", "Mass", "AAA", "K", "100.5"};
        QTest::newRow("LibreOffice")
            << "libreoffice.xlsx"
            << QStringList{"text", "1E+21", "TRUE", "0", "#DIV/0!", "45351", "ab", "2E+21", "0.1", "-0.99"}
            << QStringList{"Codon", "Amino 1Letter", "Mass", "Klump", "AAA", "K", "100", "4.30"};
    }
    void otherProgramsWorkbooksAreReadAsMeant() {
        QFETCH(QString, file);
        QFETCH(QStringList, notes);
        QFETCH(QStringList, data);
        QVERIFY(QFile::copy(fixture(file), PropertyStore::propertiesPath()));
        const auto before = PropertyWorkbook::read(PropertyStore::propertiesPath());
        QCOMPARE(before.size(), size_t(2));
        QCOMPARE(before[0].texts()[0], notes);
        PropertyStore::LoadReport report;
        PropertyTable table = PropertyStore::loadProperties(report);
        QVERIFY2(report.keptAside.isEmpty() && report.errors.isEmpty(), qPrintable(report.keptAside.join('\n')));
        const int columns = table.columnCount();
        // The expected list holds the headings and then row 1, so it is twice as long as the table
        // is wide: 6 texts for three columns, 8 for four.
        QCOMPARE(columns * 2, int(data.size()));
        QStringList shown = table.headings();
        for (int c = 0; c < columns; ++c) shown.append(table.cell(c, 1));
        QCOMPARE(shown, data);
        QCOMPARE(table.cell(0, 64), QStringLiteral("CCC"));

        table.setCell(2, 1, "99.5");
        PropertyStore::saveProperties(table);
        const auto after = PropertyWorkbook::read(PropertyStore::propertiesPath());
        QCOMPARE(after.size(), size_t(2));
        QCOMPARE(after[0].name, before[0].name);
        // Whole cells are compared, so formulas, kinds and a missing result must all survive a
        // save that only meant to change Data.
        QVERIFY(after[0].cells == before[0].cells);
        QCOMPARE(after[1].texts()[1][2], QStringLiteral("99.5"));
    }

    // Numbers in the forms XML allows and other programs write: LibreOffice's
    // 1E+021 and INF, Python's repr of the largest double (a hair beyond it,
    // so infinite), a plus sign, a number too small to be one.
    void numbersAsOtherProgramsWriteThem_data() {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("shown");
        // The exponent's leading zero goes: 1E+021 and 1E+21 are the same number, and there is one
        // way to show it.
        QTest::newRow("LibreOffice's exponent") << QByteArray("1E+021") << "1E+21";
        QTest::newRow("a shortest form") << QByteArray("0.30000000000000004") << "0.30000000000000004";
        QTest::newRow("LibreOffice's infinity") << QByteArray("INF") << "INF";
        QTest::newRow("below minus infinity") << QByteArray("-INF") << "-INF";
        QTest::newRow("Python's largest double") << QByteArray("1.797693134862316e+308") << "INF";
        // Too small for a double means zero and not an error, just as too large means infinity.
        QTest::newRow("too small") << QByteArray("5e-400") << "0";
        QTest::newRow("a plus sign") << QByteArray("+5") << "5";
        QTest::newRow("not a number") << QByteArray("NaN") << "NaN";
        QTest::newRow("blanks around") << QByteArray(" 7 ") << "7";
    }
    void numbersAsOtherProgramsWriteThem() {
        QFETCH(QByteArray, written);
        QFETCH(QString, shown);
        const QString file = path("numbers.xlsx");
        // The cell has no t attribute, which in this format means a number, so even INF and NaN
        // must arrive as the Number kind.
        writeBytes(file, packed(smallWorkbook("<row><c r=\"A1\"><v>" + written + "</v></c></row>")));
        auto sheets = PropertyWorkbook::read(file);
        QCOMPARE(sheets[0].cells.at({0, 0}).kind, WorkbookCell::Kind::Number);
        QCOMPARE(sheets[0].cells.at({0, 0}).asText(), shown);
        PropertyWorkbook::write(file, sheets);
        // Written and read a second time, the text must stay the same: what the writer puts down
        // for INF or NaN has to be a form the reader accepts.
        QCOMPARE(PropertyWorkbook::read(file)[0].cells.at({0, 0}).asText(), shown);
    }

    // Shapes that once made the reader walk whole sheets: an array formula
    // over every cell, a dimension, merged cells and a selection as large.
    // Only the cells the file holds are read, and kept.
    void sheetWideRangesCostOnlyTheirCells() {
        // The full sheet has 16,384 columns and 1,048,576 rows, about 17 thousand million cells;
        // visiting each would not end in reasonable time.
        const QByteArray whole = "A1:XFD1048576";
        auto parts = smallWorkbook("<row r=\"1\"><c r=\"A1\"><f t=\"array\" ref=\"" + whole +
                                   "\">1</f><v>1</v></c></row><row r=\"1048576\"><c r=\"XFD1048576\"><v>2</v></c></row>");
        const QByteArray head = "<dimension ref=\"" + whole + "\"/><sheetViews><sheetView><selection sqref=\"" +
                                whole + "\"/></sheetView></sheetViews><sheetData>";
        const QByteArray tail = "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"" + whole + "\"/></mergeCells>";
        // The dimension and the selection go before the rows and the merged cells after them, the
        // order a worksheet part has. The two cells themselves are left as they were.
        parts["xl/worksheets/sheet1.xml"].replace("<sheetData>", head).replace("</sheetData>", tail);
        const QString file = path("wide.xlsx");
        writeBytes(file, packed(parts));
        auto sheets = PropertyWorkbook::read(file);
        QCOMPARE(sheets.size(), size_t(1));
        QCOMPARE(sheets[0].cells.size(), size_t(2));
        QCOMPARE(sheets[0].cells.at({0, 0}).formulaKind, WorkbookCell::Formula::Array);
        QCOMPARE(sheets[0].cells.at({0, 0}).formulaRange, QString::fromLatin1(whole));
        // Keys count from zero, row first: XFD1048576 is row 1048575, column 16383.
        QCOMPARE(sheets[0].cells.at({1048575, 16383}).asText(), QStringLiteral("2"));
        PropertyWorkbook::write(file, sheets);
        QVERIFY(PropertyWorkbook::read(file)[0].cells == sheets[0].cells);
    }

    // Spreadsheet programs take sheet names without regard to case, so a
    // sheet "data" is the data sheet: a second sheet "Data" could never be
    // written beside it, and no save would succeed.
    void aSheetNamedInAnotherCaseIsTheDataSheet() {
        PropertyTable mine = PropertyTable::builtIn();
        // One changed cell sets this table apart from the built-in one, which is what a load would
        // return if it did not recognise the sheet.
        mine.setCell(7, 2, "mine");
        PropertyWorkbook::write(PropertyStore::propertiesPath(),
                                {WorkbookSheet::fromTexts("Notes", {{"mine"}}),
                                 WorkbookSheet::fromTexts("DATA", gridOf(mine))});
        PropertyStore::LoadReport report;
        PropertyTable table = PropertyStore::loadProperties(report);
        QVERIFY(report.keptAside.isEmpty() && report.errors.isEmpty());
        compareTables(table, mine);
        table.setCell(7, 1, "99.5");
        PropertyStore::saveProperties(table);
        const auto sheets = PropertyWorkbook::read(PropertyStore::propertiesPath());
        QCOMPARE(sheets.size(), size_t(2));
        QCOMPARE(sheets[0].name, QStringLiteral("Notes"));
        // The save puts its sheet in the place of DATA and writes the name as Data, so there are
        // still two sheets.
        QCOMPARE(sheets[1].name, QStringLiteral("Data"));
        QCOMPARE(sheets[1].texts()[1][7], QStringLiteral("99.5"));
    }

    void aWorkbookWithoutDataGetsANewSheetBesideTheOthers() {
        WorkbookSheet mine;
        mine.name = "Mine";
        mine.cells[{0, 0}] = text("my notes");
        // The gap between the two cells matters: the second must still be in row 2, column 3 after
        // the save.
        mine.cells[{2, 3}] = text("more");
        PropertyWorkbook::write(PropertyStore::propertiesPath(), {mine});
        PropertyStore::LoadReport report;
        // Loading writes here: with no data sheet in the workbook, the built-in table is returned
        // and also added to the file. Nothing is reported, since a workbook without Data is not a
        // damaged one.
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

    // Every reason the reader refuses a file keeps the file aside, and the
    // one line that says so names the file, the reason and the copy.
    void anUnreadableFileIsKeptAside_data() {
        // The kind selects how the test builds the file. One that no branch knows is taken as the
        // name of a fixture, and failing that as damage to the rows of a good table. The reason is
        // a fragment the report line must contain.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("truncated zip") << "truncated" << "cut short";
        QTest::newRow("random bytes") << "random" << "not even a ZIP package";
        QTest::newRow("empty file") << "empty" << "empty";
        QTest::newRow("a folder") << "folder" << "folder";
        QTest::newRow("a pipe") << "fifo" << "not a regular file";
        QTest::newRow("a link to a pipe") << "link to fifo" << "not a regular file";
        QTest::newRow("a link to a device") << "link to device" << "not a regular file";
        QTest::newRow("a link to nothing") << "dangling link" << "a link to nothing";
        // Found by fuzz_workbook.
        QTest::newRow("parts listed in another encoding") << "content-types-in-another-encoding" << "names another part";
        QTest::newRow("a part claiming 4 GB") << "part-claims-four-gigabytes" << "names another part";
        QTest::newRow("two counts of parts that differ") << "part-counts-differ" << "two counts of parts differ";
        QTest::newRow("a directory longer than its parts") << "directory-size-and-count-differ" << "size and its count";
        QTest::newRow("a part's name damaged") << "part-data-damaged" << "names another part";
        // Each of these is refused for its one reason alone.
        QTest::newRow("counts on disk and in all differ") << "disk-count-differs" << "two counts of parts differ";
        QTest::newRow("overlapping parts") << "overlapping-parts" << "its parts overlap";
        QTest::newRow("a part's packed data damaged") << "packed-data-damaged" << "sheet1.xml does not unpack";
        QTest::newRow("a zip bomb") << "zip-bomb" << "more than 64 MB";
        QTest::newRow("no _rels/.rels") << "no package relations" << "has no _rels/.rels";
        QTest::newRow("_rels/.rels malformed") << "package relations malformed" << "_rels/.rels, line 1";
        QTest::newRow("xl/workbook.xml renamed") << "workbook renamed" << "main part xl/workbook.xml is missing";
        QTest::newRow("xl/workbook.xml malformed") << "workbook malformed" << "xl/workbook.xml, line 1";
        QTest::newRow("a sheet's part missing") << "sheet missing" << "sheet1.xml of sheet \"Data\" is missing";
        QTest::newRow("a DTD") << "dtd" << "declares a DTD";
        QTest::newRow("a text above 1 MB") << "long text" << "longer than 1 MB at A2";
        QTest::newRow("more than a million cells") << "cells" << "more than a million cells";
        QTest::newRow("a cell beyond the sheet") << "far cell" << "outside any sheet";
        QTest::newRow("a number that is none") << "bad number" << "\"1,5\" where a number belongs at C2";
        QTest::newRow("infinity as C writes it") << "inf" << "\"inf\" where a number belongs at A1";
        QTest::newRow("a kind of cell unknown") << "unknown kind" << "kind \"x\"";
        QTest::newRow("a shared string not there") << "bad string" << "shared string that is not there";
        // Readable, but no property table.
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
        // A sound workbook with a single heading, from which each branch below changes one thing,
        // so that the expected reason is the first the reader meets.
        auto parts = smallWorkbook("<row>" + inlineCell("A1", "Codon") + "</row>");
        bool fromParts = true;
        if (kind == "no package relations") {
            parts.erase("_rels/.rels");
        } else if (kind == "package relations malformed") {
            // The element is never closed, so the XML ends in the middle of a tag.
            parts["_rels/.rels"] = "<Relationships><Relationship Id=\"rId1\"";
        } else if (kind == "workbook renamed") {
            parts["xl/workbook2.xml"] = parts["xl/workbook.xml"];
            parts.erase("xl/workbook.xml");
        } else if (kind == "workbook malformed") {
            // Twenty characters are exactly the two end tags, </sheets> with 9 and </workbook>
            // with 11.
            parts["xl/workbook.xml"].chop(20);
        } else if (kind == "sheet missing") {
            parts.erase("xl/worksheets/sheet1.xml");
        } else if (kind == "dtd") {
            parts["xl/workbook.xml"].prepend("<!DOCTYPE workbook [<!ENTITY a \"aaaaaaaa\">]>");
        } else if (kind == "long text") {
            // One byte more than 1 MB, in the first cell of the second row; the refusal has to
            // give the address A2.
            parts = smallWorkbook("<row>" + inlineCell("A1", "Codon") + "</row><row>" +
                                  inlineCell("A2", QByteArray(1024 * 1024 + 1, 'a')) + "</row>");
        } else if (kind == "cells") {
            // 1,001 rows of 1,000 cells make 1,001,000, just above the limit. The cells carry no
            // addresses, so the reader has to count them itself.
            const QByteArray row = "<row>" + QByteArray("<c><v>1</v></c>").repeated(1000) + "</row>";
            parts = smallWorkbook(row.repeated(1001));
        } else if (kind == "far cell") {
            // XFE is the column right after XFD, the last one a sheet has.
            parts = smallWorkbook("<row><c r=\"XFE1\"><v>1</v></c></row>");
        } else if (kind == "bad number") {
            // A decimal comma is refused and not read as 1 or 15: numbers in the file use a point
            // whatever the user's locale is.
            parts = smallWorkbook("<row r=\"2\"><c r=\"C2\"><v>1,5</v></c></row>");
        } else if (kind == "inf") {
            // INF in capitals is read as infinity; the lower-case spelling is not a number of this
            // format.
            parts = smallWorkbook("<row><c r=\"A1\"><v>inf</v></c></row>");
        } else if (kind == "unknown kind") {
            parts = smallWorkbook("<row><c r=\"A1\" t=\"x\"><v>1</v></c></row>");
        } else if (kind == "bad string") {
            // The kind s makes the value an index into the shared strings, and this package has no
            // such part, so even index 0 points at nothing.
            parts = smallWorkbook("<row><c r=\"A1\" t=\"s\"><v>0</v></c></row>");
        } else {
            fromParts = false;
        }
        if (fromParts) {
            writeBytes(file, packed(parts));
        } else if (kind == "truncated") {
            PropertyStore::saveProperties(good);
            const QByteArray b = bytesOf(file);
            // A ZIP keeps its directory at the end, so cutting off the second half removes it.
            writeBytes(file, b.left(b.size() / 2));
        } else if (kind == "random") {
            QByteArray b(5000, Qt::Uninitialized);
            // The fixed seed gives the same 5,000 bytes on every run, so a failure can be
            // repeated.
            QRandomGenerator gen(8);
            for (char& c : b) c = char(gen.bounded(256));
            writeBytes(file, b);
        } else if (kind == "empty") {
            writeBytes(file, QByteArray());
        } else if (kind == "folder") {
            // The folder has something in it, so it has to be moved as a whole; it could not
            // simply be removed like an empty one.
            QVERIFY(QDir(m_dir->path()).mkpath("TsrProperties/inside"));
        } else if (kind == "fifo") {
            // Opening a pipe that has no writer blocks, so a reader that opened the file before
            // looking at its type would hang here.
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (kind == "link to fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
            QVERIFY(QFile::link(path("pipe"), file));
        } else if (kind == "link to device") {
            // The device never reaches an end, so reading it whole would not finish either.
            QVERIFY(QFile::link("/dev/zero", file));
        } else if (kind == "dangling link") {
            // A link to nothing counts as absent when only its target is asked for, yet the name
            // is taken and has to be cleared before a new file can stand there.
            QVERIFY(QFile::link(path("nothing"), file));
        } else if (QFileInfo::exists(fixture(kind + ".xlsx"))) {
            QVERIFY(QFile::copy(fixture(kind + ".xlsx"), file));
        } else {
            // These workbooks are sound as files and fail only as tables: 64 rows in place of 65,
            // AAA also in the row of AAG, an empty codon cell in row 10, or no column besides the
            // codons.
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
        const QFileInfo before(file);
        // Settled before the load, which moves the file away. The bytes are read only from a
        // regular file, since reading a pipe or a device could block or never end.
        const bool regular = before.isFile() && !before.isSymLink();
        const QByteArray original = regular ? bytesOf(file) : QByteArray();

        PropertyStore::LoadReport report;
        const PropertyTable table = PropertyStore::loadProperties(report);
        compareTables(table, PropertyTable::builtIn());
        QVERIFY2(report.errors.isEmpty(), qPrintable(report.errors.join('\n')));
        // Exactly one copy must appear, and its name is taken from the folder, so the report is
        // held against what is really there.
        const QStringList copies = asideCopies("TsrProperties");
        QCOMPARE(copies.size(), 1);
        QCOMPARE(report.keptAside.size(), 1);
        // The line must start with the file's path, end with the path of the copy, and give the
        // reason in between.
        QVERIFY2(report.keptAside[0].startsWith(file + " cannot ") &&
                     report.keptAside[0].endsWith("; it is kept as " + path(copies[0]) +
                                                  " and the built-in data is used") &&
                     report.keptAside[0].contains(reason),
                 qPrintable(report.keptAside[0]));
        // Whatever stood there is moved and not rebuilt: a regular file keeps its bytes, a link
        // its target, a folder stays a folder.
        const QFileInfo kept(path(copies[0]));
        if (regular)
            QCOMPARE(bytesOf(path(copies[0])), original);
        else if (before.isSymLink())
            QCOMPARE(kept.symLinkTarget(), before.symLinkTarget()); // the link moved, not what it names
        else
            QCOMPARE(kept.isDir(), before.isDir());
        // The built-in table now stands in the file.
        PropertyStore::LoadReport again;
        // A second load with a fresh report must be silent, which shows that the first one wrote a
        // usable file and did not just return the built-in table.
        compareTables(PropertyStore::loadProperties(again), PropertyTable::builtIn());
        QVERIFY(again.keptAside.isEmpty() && again.errors.isEmpty());
    }

    // The arrangements sheet holds 65 rows at most: the label column's heading
    // and the 64 codons.
    void anArrangementsSheetOfMoreRowsIsKeptAside_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("kept");
        QTest::newRow("65 rows") << 65 << false;
        QTest::newRow("66 rows") << 66 << true;
    }
    void anArrangementsSheetOfMoreRowsIsKeptAside() {
        QFETCH(int, rows);
        QFETCH(bool, kept);
        // The built-in grid is filled up with rows that have an empty label and one extra text, so
        // only the number of rows differs between the two cases.
        std::vector<QStringList> grid = ArrangementList::builtIn().toGrid();
        while (int(grid.size()) < rows) grid.push_back({"", "extra"});
        PropertyWorkbook::write(PropertyStore::arrangementsPath(), {WorkbookSheet::fromTexts("Data", grid)});
        PropertyStore::LoadReport report;
        PropertyStore::loadArrangements(report);
        QCOMPARE(asideCopies("TsrArrangements").size(), kept ? 1 : 0);
        // With 65 rows both counts are 0, so the limit itself is still accepted; 66 is the first
        // number refused.
        QCOMPARE(report.keptAside.size(), kept ? 1 : 0);
        if (kept)
            QVERIFY2(report.keptAside[0].contains("66 rows, more than 65"), qPrintable(report.keptAside[0]));
    }

    void aCopyKeptAsideNeverReplacesAnEarlierOne() {
        const QString file = PropertyStore::propertiesPath();
        QStringList copies;
        // Three files of the same name are set aside in quick succession, so their copies need
        // names that differ even then.
        for (const QByteArray& bytes : {QByteArray("first"), QByteArray("second"), QByteArray("third")}) {
            writeBytes(file, bytes);
            copies.append(PropertyWorkbook::keepAside(file));
            // keepAside moves the file and returns the path of the copy, which leaves the name
            // free for the next round.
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
        // The widest row sets the width: 14 cells and 4 more make 18 columns, the last of them
        // column 17.
        QCOMPARE(table.columnCount(), 18);
        QCOMPARE(table.cell(17, 5), QStringLiteral("far"));
        // Cells the file does not have read as empty text, unlike the single blank that the
        // built-in table stores for terminators.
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
            // A workbook of 65 rows and 14 columns needs more than 1,024 bytes, so the save fails
            // part of the way. The limit is confined to this block because the checks after it
            // must run without it.
            const FileSizeLimit limit(1024);
            QVERIFY(limit.ok());
            try {
                PropertyStore::saveProperties(changed);
            } catch (const TessaronError& e) {
                message = e.message();
            }
        }
        // One message of ours with the system's reason, no library's words.
        QCOMPARE(message, "Cannot write the workbook " + file + ": " + QString::fromLocal8Bit(std::strerror(EFBIG)));
        // The older bytes are unchanged, and the folder listing that follows shows no half-written
        // file left beside them.
        QCOMPARE(bytesOf(file), old);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList({"TsrProperties"}));
    }

    void aLinkIsFollowed() {
        QDir(m_dir->path()).mkdir("real");
        const QString real = path("real/props.xlsx");
        PropertyStore::saveProperties(PropertyTable::builtIn());
        // The saved workbook is moved into another folder and a link takes its place, so the
        // store's path now leads to a file elsewhere.
        QVERIFY(QFile::rename(PropertyStore::propertiesPath(), real));
        QVERIFY(QFile::link(real, PropertyStore::propertiesPath()));
        PropertyTable changed = PropertyTable::builtIn();
        changed.setCell(7, 1, "changed");
        PropertyStore::saveProperties(changed);
        // Replacing the file by renaming a new one over its path would destroy the link. It must
        // remain a link, and reading through it must give the changed cell, so the file behind it
        // is the one that was written.
        QVERIFY(QFileInfo(PropertyStore::propertiesPath()).isSymLink());
        PropertyStore::LoadReport report;
        QCOMPARE(PropertyStore::loadProperties(report).cell(7, 1), QStringLiteral("changed"));
    }
};

QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
