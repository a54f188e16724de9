// The bytes of a workbook file, taken as the start-up takes TsrProperties and
// TsrArrangements: read (the package, every part, the shared and inline
// strings, every kind of cell), checked as a property table and as
// arrangements, and, when it can be read, saved back beside its other sheets
// and read again, which must give the same cells.
//
// An input that is no ZIP package is taken as the XML of a workbook's parts,
// separated by NUL bytes: a sheet "Notes", the shared strings, the workbook,
// its relationships (the ones not given are those of a plain workbook). They
// are packed whole, so the XML readers see every change, which a checksum
// would otherwise refuse first.
#include "model/ArrangementList.h"
#include "model/PropertyTable.h"
#include "props/PropertyStore.h"
#include "props/PropertyWorkbook.h"
#include "props/ZipWriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what, const QString& detail = QString()) {
    std::fprintf(stderr, "fuzz_workbook: %s %s\n", what, qPrintable(detail));
    std::abort();
}

void check(bool ok, const char* what, const QString& detail = QString()) {
    if (!ok) fail(what, detail);
}

// Cells go through the file exactly: numbers in their shortest round-trip
// form, texts escaped where XML cannot hold them.
bool sameCell(WorkbookCell a, WorkbookCell b) {
    if (std::isnan(a.number) && std::isnan(b.number)) // NaN stays NaN, and is equal to nothing
        a.number = b.number = 0;
    return a == b;
}

void checkSheet(const WorkbookSheet& s) {
    for (const auto& [at, cell] : s.cells) {
        check(at.first >= 0 && at.second >= 0 && at.first < 1048576 && at.second < 16384,
              "a cell outside the sheet");
        (void)cell.asText();
    }
    if (!PropertyStore::propertiesProblem(s)) {
        const std::vector<QStringList> rows = s.texts();
        check(rows.size() == size_t(PropertyTable::RowCount), "a table of other than 65 rows");
        PropertyTable table;
        for (size_t r = 0; r < rows.size(); ++r)
            for (qsizetype c = 0; c < rows[r].size(); ++c) table.setCell(int(c), int(r), rows[r][c]);
        for (int r = 1; r < PropertyTable::RowCount; ++r)
            check(table.findRow(table.cell(0, r)) == r, "a codon twice");
        // The built-in order applies to any table that passed.
        const ArrangementList builtIn = ArrangementList::builtIn();
        check(!builtIn.problem(0, table), "the built-in arrangement refused");
        builtIn.apply(0, table);
    }
    if (!PropertyStore::arrangementsProblem(s)) {
        const ArrangementList list = ArrangementList::fromGrid(s.texts());
        check(list.count() >= 1, "no arrangement");
        const PropertyTable table = PropertyTable::builtIn();
        for (int i = 0; i < list.count(); ++i) {
            PropertyTable copy = table;
            if (list.problem(i, copy)) {
                try {
                    list.apply(i, copy);
                    fail("a refused arrangement applied");
                } catch (const TessaronError&) {
                }
            } else {
                list.apply(i, copy);
                for (int r = 1; r < PropertyTable::RowCount; ++r)
                    check(copy.cell(0, r) == list.at(i).codons[r - 1], "a row out of place");
            }
        }
    }
}

QByteArray packageOf(const QByteArray& input) {
    const QList<QByteArray> given = input.split('\0');
    auto part = [&](qsizetype i, const char* otherwise) {
        return i < given.size() ? given[i] : QByteArray(otherwise);
    };
    ZipWriter zip;
    zip.add("_rels/.rels",
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
            "</Relationships>");
    zip.add("xl/worksheets/sheet1.xml", part(0, ""));
    zip.add("xl/sharedStrings.xml", part(1, R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>)"));
    zip.add("xl/workbook.xml",
            part(2, R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                    R"(<sheets><sheet name="Notes" sheetId="1" r:id="rId1"/></sheets></workbook>)"));
    zip.add("xl/_rels/workbook.xml.rels",
            part(3, R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
                    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
                    "</Relationships>"));
    return zip.finish();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!bytes.startsWith("PK"))
        bytes = packageOf(bytes);
    std::vector<WorkbookSheet> sheets;
    try {
        sheets = PropertyWorkbook::readBytes(bytes, QStringLiteral("fuzz"));
    } catch (const WorkbookError&) {
        return 0;
    }
    size_t cells = 0;
    for (const WorkbookSheet& s : sheets) {
        checkSheet(s);
        cells += s.cells.size();
    }
    if (cells > 20000)
        return 0;
    // Saved back as a save would: its "Data" replaced, the others kept.
    const QString file = folder.filePath(QStringLiteral("TsrProperties"));
    QFile::remove(file);
    {
        QFile out(file);
        check(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size(), "cannot write");
    }
    const std::vector<QStringList> grid = ArrangementList::builtIn().toGrid();
    try {
        PropertyWorkbook::writeSheet(file, PropertyStore::SheetName, grid);
    } catch (const TessaronError&) {
        return 0; // a sheet the writer cannot take (its name, a text too long): nothing is lost
    }
    std::vector<WorkbookSheet> back;
    try {
        back = PropertyWorkbook::read(file);
    } catch (const WorkbookError& e) {
        fail("a saved workbook cannot be read:", e.message());
    }
    std::vector<const WorkbookSheet*> others;
    for (const WorkbookSheet& s : sheets)
        if (s.name != PropertyStore::SheetName)
            others.push_back(&s);
    size_t o = 0;
    for (const WorkbookSheet& s : back) {
        if (s.name == PropertyStore::SheetName) {
            check(s.texts() == grid, "the saved sheet differs");
            continue;
        }
        check(o < others.size() && others[o]->name == s.name, "a sheet lost or out of order", s.name);
        const WorkbookSheet& before = *others[o++];
        check(before.cells.size() == s.cells.size(), "cells lost in sheet", s.name);
        for (const auto& [at, cell] : before.cells) {
            const auto it = s.cells.find(at);
            check(it != s.cells.end() && sameCell(cell, it->second), "a cell changed:",
                  QStringLiteral("%1 (%2, %3) \"%4\" against \"%5\"")
                      .arg(s.name)
                      .arg(at.first)
                      .arg(at.second)
                      .arg(cell.asText(), it == s.cells.end() ? QStringLiteral("(none)")
                                                             : it->second.asText()));
        }
    }
    check(o == others.size(), "a sheet lost");
    return 0;
}
