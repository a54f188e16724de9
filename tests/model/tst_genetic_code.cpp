/*
 * Checks the genetic codes and the property table as seen under one of them. The codes are first
 * compared with a fixture file, codon by codon, then with hand-picked cases. A code and the
 * built-in table next go through translatedTable, which gives a new table where a reassigned codon
 * has the values of its new amino acid. The last test runs the same translation through a cache
 * and changes the table and the code between calls. A stop is written as the letter t, and a codon
 * that is a stop by context has a sense letter as well.
 */
#include "model/GeneticCode.h"
#include "model/PropertyTable.h"
#include "model/TranslatedTable.h"

#include <QFile>
#include <QTest>

class TestGeneticCode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every table against an independent reading of NCBI's tables, made once
    // with Biopython (tests/fixtures/make-genetic-codes.py).
    void everyTableAsBiopythonReadsIt() {
        // TESSARON_FIXTURES has to be defined as a string literal by the build, because it is
        // joined to the file name at compile time.
        QFile f(QStringLiteral(TESSARON_FIXTURES "/genetic-codes.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        QList<int> ids;
        while (!f.atEnd()) {
            // A line has four fields parted by tabs: the id, the names parted by "|", 64 codon
            // cells and the start codons, both parted by blanks.
            const QStringList fields =
                QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 4);
            const int id = fields[0].toInt();
            ids << id;
            const GeneticCode* code = GeneticCode::byId(id);
            QVERIFY2(code, qPrintable(fields[0]));
            // A fixture name need not be the whole name of our code, it is enough that ours
            // contains it. Names beginning with SGC are passed over.
            for (const QString& name : fields[1].split(QLatin1Char('|')))
                if (!name.startsWith(QLatin1String("SGC")))
                    QVERIFY2(code->name.contains(name),
                             qPrintable(code->name + QStringLiteral(" / ") + name));
            const QStringList cells = fields[2].split(QLatin1Char(' '));
            QCOMPARE(cells.size(), 64);
            for (const QString& cell : cells) {
                const QString codon = cell.left(3);
                // A cell is the codon, one separating character and the letter at index 4. An
                // asterisk is a plain stop, a capital a plain amino acid, and a small letter an
                // amino acid whose codon is also a stop by context.
                const QChar expected = cell.at(4);
                const QString where = QStringLiteral("code %1, %2").arg(id).arg(codon);
                if (expected == QLatin1Char('*')) {
                    QVERIFY2(code->letter(codon) == QLatin1Char('t'), qPrintable(where));
                    QVERIFY2(!code->stopByContext(codon), qPrintable(where));
                } else {
                    QVERIFY2(code->letter(codon) == expected.toUpper(), qPrintable(where));
                    QVERIFY2(code->stopByContext(codon) == expected.isLower(), qPrintable(where));
                }
            }
            const QStringList starts = fields[3].split(QLatin1Char(' '));
            // All 64 codons are asked, not just the listed ones, so a start too many fails as well
            // as a missing one.
            for (const QString& cell : cells) {
                const QString codon = cell.left(3);
                QVERIFY2(code->isStart(codon) == starts.contains(codon),
                         qPrintable(QStringLiteral("start %1 in code %2").arg(codon).arg(id)));
            }
        }
        QList<int> ours;
        for (const GeneticCode& c : GeneticCode::all()) ours << c.id;
        // The loop above sees just the ids in the fixture. This comparison also catches a code of
        // ours that the fixture lacks, and a different order.
        QCOMPARE(ours, ids);
        // The ids are spelled out so that a fixture cut short, or empty, cannot pass by agreeing
        // with itself. They have gaps, such as 7 and 8.
        QCOMPARE(ids, (QList<int>{1,  2,  3,  4,  5,  6,  9,  10, 11, 12, 13, 14, 15, 16,
                                  21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33}));
    }

    void codonsUnderCodes_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("codon");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<bool>("byContext");
        QTest::newRow("UGA 1") << 1 << "UGA"
                               << "t" << false;
        QTest::newRow("UGA 2") << 2 << "UGA"
                               << "W" << false;
        QTest::newRow("UGA 4") << 4 << "UGA"
                               << "W" << false;
        QTest::newRow("UGA 25") << 25 << "UGA"
                                << "G" << false;
        QTest::newRow("AUA 1") << 1 << "AUA"
                               << "I" << false;
        QTest::newRow("AUA 2") << 2 << "AUA"
                               << "M" << false;
        QTest::newRow("AGA 1") << 1 << "AGA"
                               << "R" << false;
        QTest::newRow("AGA 2") << 2 << "AGA"
                               << "t" << false;
        QTest::newRow("AGA 9") << 9 << "AGA"
                               << "S" << false;
        QTest::newRow("CUG 12") << 12 << "CUG"
                                << "S" << false;
        QTest::newRow("CUG 27") << 27 << "CUG"
                                << "L" << false;
        QTest::newRow("UAA 27") << 27 << "UAA"
                                << "Q" << false;
        // Code 27 has both kinds of reassignment: UAA is plainly Q, while UGA is W and still a
        // stop by context.
        QTest::newRow("UGA 27") << 27 << "UGA"
                                << "W" << true;
        QTest::newRow("UAA 28") << 28 << "UAA"
                                << "Q" << true;
        QTest::newRow("UAG 28") << 28 << "UAG"
                                << "Q" << true;
        QTest::newRow("UGA 28") << 28 << "UGA"
                                << "W" << true;
        QTest::newRow("UAA 31") << 31 << "UAA"
                                << "E" << true;
        QTest::newRow("UGA 31") << 31 << "UGA"
                                << "W" << false;
        // T is read as U, so TGA gives the same answer as UGA in this code.
        QTest::newRow("DNA letters") << 2 << "TGA"
                                     << "W" << false;
        // Text that is no codon, small letters included, has no letter and is no stop by context;
        // it must not fail in another way.
        QTest::newRow("no codon") << 1 << "AXG"
                                  << "" << false;
        QTest::newRow("lower case") << 1 << "aug"
                                    << "" << false;
    }
    void codonsUnderCodes() {
        QFETCH(int, id);
        QFETCH(QString, codon);
        QFETCH(QString, letter);
        QFETCH(bool, byContext);
        const GeneticCode* code = GeneticCode::byId(id);
        QVERIFY(code);
        // A null QChar has to be turned into an empty string by hand: QString(QChar()) would be
        // one NUL character long and differ from the empty text expected.
        QCOMPARE(code->letter(codon).isNull() ? QString() : QString(code->letter(codon)), letter);
        QCOMPARE(code->stopByContext(codon), byContext);
    }

    void listNamesAndIds() {
        QCOMPARE(GeneticCode::standard().listName(), QStringLiteral("1 Standard"));
        QCOMPARE(GeneticCode::byId(2)->listName(), QStringLiteral("2 Vertebrate Mitochondrial"));
        QVERIFY(!GeneticCode::byId(7));
        QVERIFY(!GeneticCode::byId(0));
        QVERIFY(GeneticCode::idList().startsWith(QLatin1String("1, 2, 3, 4, 5, 6, 9, 10,")));
    }

    // A codon takes the values its new amino acid has in the table; the
    // codon's own columns stay.
    void theTableUnderACode_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("codon");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("value");
        QTest::newRow("UGA is Trp in 2") << 2 << "UGA" << 1 << "W";
        QTest::newRow("its 3-letter name") << 2 << "UGA" << 2 << "Trp";
        QTest::newRow("its mass") << 2 << "UGA" << 7 << "186.21";
        QTest::newRow("its English name") << 2 << "UGA" << 12 << "Tryptophane";
        // Klump and Gray Code describe the codon itself, so they stay while the mass and the names
        // beside them change to those of Trp.
        QTest::newRow("its Klump stays") << 2 << "UGA" << 6 << "3.46";
        QTest::newRow("its Gray code stays") << 2 << "UGA" << 5 << "100100";
        QTest::newRow("its codon stays") << 2 << "UGA" << 0 << "UGA";
        QTest::newRow("AGA is a stop in 2") << 2 << "AGA" << 1 << "t";
        QTest::newRow("a stop's mass") << 2 << "AGA" << 7 << "0";
        // A stop's scale cell is one blank, not an empty string, and is copied as it is.
        QTest::newRow("a stop's scale") << 2 << "AGA" << 8 << " ";
        QTest::newRow("AUA is Met in 2") << 2 << "AUA" << 3 << "1";
        QTest::newRow("unchanged codon") << 2 << "AAA" << 7 << "128.17";
        // A stop by context shows both readings in the letter and name columns, Q/t and Gln/ter,
        // but its mass is that of the amino acid alone, 128.14.
        QTest::newRow("by context: letter") << 28 << "UAA" << 1 << "Q/t";
        QTest::newRow("by context: 3 letters") << 28 << "UAA" << 2 << "Gln/ter";
        QTest::newRow("by context: mass") << 28 << "UAA" << 7 << "128.14";
        QTest::newRow("UGA in 27") << 27 << "UGA" << 1 << "W/t";
        QTest::newRow("UAA in 27 is Gln only") << 27 << "UAA" << 1 << "Q";
        QTest::newRow("standard code") << 1 << "UGA" << 1 << "t";
    }
    void theTableUnderACode() {
        QFETCH(int, id);
        QFETCH(QString, codon);
        QFETCH(int, column);
        QFETCH(QString, value);
        const PropertyTable table = PropertyTable::builtIn();
        const PropertyTable t = translatedTable(table, *GeneticCode::byId(id));
        QCOMPARE(t.LookupProperty(codon, column), value);
        QCOMPARE(table.LookupProperty(codon, 0), codon); // the table itself is not rewritten
    }

    void columnsPastTheBuiltInOnesAndRowOrderStay() {
        PropertyTable table = PropertyTable::builtIn();
        table.setColumnCount(15);
        table.setCell(14, 0, QStringLiteral("Mine"));
        for (int r = 1; r <= 64; ++r) table.setCell(14, r, QString::number(r));
        // With row 40 moved to the top, a translation that fell back on the built-in row order
        // would put codons and the user's values in the wrong rows.
        table.moveRow(40, 1);
        const PropertyTable t = translatedTable(table, *GeneticCode::byId(2));
        for (int r = 0; r <= 64; ++r) {
            QCOMPARE(t.cell(0, r), table.cell(0, r));
            QCOMPARE(t.cell(14, r), table.cell(14, r));
        }
        // Under the standard code no cell may change, so here all 15 columns are compared,
        // headings included.
        const PropertyTable same = translatedTable(table, GeneticCode::standard());
        for (int c = 0; c < 15; ++c)
            for (int r = 0; r <= 64; ++r) QCOMPARE(same.cell(c, r), table.cell(c, r));
    }

    // The amino-acid columns are known by their headings: one the editor
    // moved past a user's column still follows the amino acid.
    void movedColumnsKeepTheirKind() {
        PropertyTable table = PropertyTable::builtIn();
        table.setColumnCount(15);
        table.setCell(14, 0, QStringLiteral("Mine"));
        table.moveColumn(7, 14); // Mass goes last, Mine comes before it
        QCOMPARE(table.cell(14, 0), QStringLiteral("Mass"));
        QVERIFY(isAminoColumn(table, 14));
        // Taking column 7 out shifts the later ones down by one, so Mine goes from 14 to 13 and
        // must not be taken for an amino-acid column there.
        QVERIFY(!isAminoColumn(table, 13));
        QVERIFY(isAminoColumn(table, 1));
        QVERIFY(!isAminoColumn(table, 0));
        // The table has columns 0 to 14, so 15 is past the end and answers false.
        QVERIFY(!isAminoColumn(table, 15));
        const PropertyTable t = translatedTable(table, *GeneticCode::byId(2));
        QCOMPARE(t.LookupProperty(u"UGA", 14), QStringLiteral("186.21"));
        QCOMPARE(t.LookupProperty(u"UGA", 13), table.LookupProperty(u"UGA", 13));
    }

    void changesFromTheStandardCode_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("changed"); // in TCAG order
        QTest::newRow("standard") << 1 << QStringList{};
        QTest::newRow("vertebrate mitochondrial")
            << 2 << QStringList{"UGA", "AUA", "AGA", "AGG"};
        QTest::newRow("ciliate") << 6 << QStringList{"UAA", "UAG"};
        // A stop by context counts as a change too, since the standard code reads these three
        // codons as plain stops.
        QTest::newRow("by context") << 28 << QStringList{"UAA", "UAG", "UGA"};
    }
    void changesFromTheStandardCode() {
        QFETCH(int, id);
        QFETCH(QStringList, changed);
        const GeneticCode& code = *GeneticCode::byId(id);
        QStringList got;
        // The loops run through the bases in the order U, C, A, G with the third fastest, which is
        // why UGA comes before AUA in the expected lists.
        for (QChar a : QStringLiteral("UCAG"))
            for (QChar b : QStringLiteral("UCAG"))
                for (QChar c : QStringLiteral("UCAG")) {
                    const QString codon = QString(a) + b + c;
                    if (code.differsFromStandard(codon)) got << codon;
                }
        QCOMPARE(got, changed);
        QVERIFY(!code.differsFromStandard(u"XYZ"));
    }

    // The codons of a letter in the table as a code reads it, in row order;
    // a codon that is a stop by context counts with its sense letter only.
    void codonsOfALetter_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("amino");
        QTest::addColumn<QStringList>("codons");
        QTest::newRow("W in 1") << 1 << "W" << QStringList{"UGG"};
        QTest::newRow("W in 2") << 2 << "W" << QStringList{"UGA", "UGG"};
        QTest::newRow("stops in 2") << 2 << "t" << QStringList{"AGA", "AGG", "UAA", "UAG"};
        QTest::newRow("Q in 28") << 28 << "Q" << QStringList{"CAA", "CAG", "UAA", "UAG"};
        // Code 28 gives all three standard stops a sense letter, so asking for t finds none,
        // although their cells read Q/t or W/t.
        QTest::newRow("no stop only in 28") << 28 << "t" << QStringList{};
        // The full text of a cell can be asked for as well. It leaves out CAA and CAG, whose cells
        // hold a plain Q.
        QTest::newRow("the whole cell") << 28 << "Q/t" << QStringList{"UAA", "UAG"};
    }
    void codonsOfALetter() {
        QFETCH(int, id);
        QFETCH(QString, amino);
        QFETCH(QStringList, codons);
        const GeneticCode& code = *GeneticCode::byId(id);
        const PropertyTable t = translatedTable(PropertyTable::builtIn(), code);
        QStringList got = codonsOfAmino(t, code, amino);
        // The expected lists are alphabetical and the table's rows are not (AAA is followed by
        // AAG), so the result is sorted before comparing.
        got.sort();
        QCOMPARE(got, codons);
    }

    // A window's view is made again when the shared table or the code
    // changes, and is the table itself under the standard code.
    void theCacheFollowsTheTableAndTheCode() {
        PropertyTable table = PropertyTable::builtIn();
        TranslatedTableCache cache;
        // The addresses are compared, not the contents: under the standard code the cache has to
        // hand back the caller's own table, not an equal copy.
        QCOMPARE(&cache.get(table, GeneticCode::standard()), &table);
        QCOMPARE(cache.get(table, *GeneticCode::byId(2)).LookupProperty(u"UGA", 2),
                 QStringLiteral("Trp"));
        // UGG is the one W codon of the standard table, so the values UGA takes in code 2 come
        // from its row.
        const int trp = table.findRow(u"UGG");
        table.setCell(7, trp, QStringLiteral("200"));
        // The same table object and code are passed as before, so a cache that looked at those two
        // alone would still give the old 186.21.
        QCOMPARE(cache.get(table, *GeneticCode::byId(2)).LookupProperty(u"UGA", 7),
                 QStringLiteral("200"));
        QCOMPARE(cache.get(table, *GeneticCode::byId(25)).LookupProperty(u"UGA", 1),
                 QStringLiteral("G"));
        // Going back to an earlier code must not return the view made for code 25, where UGA is G.
        QCOMPARE(cache.get(table, *GeneticCode::byId(2)).LookupProperty(u"UGA", 1),
                 QStringLiteral("W"));
    }
};

// The test needs no display, as this main sets up a QCoreApplication. The .moc file has to follow
// the class, because Q_OBJECT is used in a .cpp file and its generated code needs the full
// declaration.
QTEST_GUILESS_MAIN(TestGeneticCode)
#include "tst_genetic_code.moc"
