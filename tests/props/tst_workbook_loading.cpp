#include "props/PropertyWorkbook.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// In a process of its own: libxlsxwriter is loaded by the first write and
// by nothing else, and a workbook written through the loaded library reads
// back as the one the reader was given.
class TestWorkbookLoading : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theWriterIsLoadedByTheFirstWrite() {
        QVERIFY(!PropertyWorkbook::writerLoaded());
        // Reading a workbook (one a spreadsheet program wrote) loads nothing.
        const auto sheets =
            PropertyWorkbook::read(QStringLiteral(TESSARON_FIXTURES "/props/excel-style.xlsx"));
        QVERIFY(!sheets.empty());
        QVERIFY(!PropertyWorkbook::writerLoaded());

        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("copy.xlsx"));
        PropertyWorkbook::write(copy, sheets);
        QVERIFY(PropertyWorkbook::writerLoaded());
        const auto back = PropertyWorkbook::read(copy);
        QCOMPARE(back.size(), sheets.size());
        for (size_t i = 0; i < sheets.size(); ++i) {
            QCOMPARE(back[i].name, sheets[i].name);
            QCOMPARE(back[i].texts(), sheets[i].texts());
        }
    }
};

QTEST_GUILESS_MAIN(TestWorkbookLoading)
#include "tst_workbook_loading.moc"
