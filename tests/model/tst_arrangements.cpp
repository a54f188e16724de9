/*
 * Checks that an arrangement, a named order of the 64 codons, is applied to a property table by
 * moving whole rows, and that a bad one is refused with the table left as it was. The tests build
 * a list through its grid form, a heading row and 64 codon rows, so an added arrangement has index
 * 1, behind the built-in one. They apply it to a table and read column 0 back. Table rows count
 * from 1 below the heading, codon lists from 0.
 */
#include "model/ArrangementList.h"
#include "model/Hypercube.h"
#include "model/PropertyTable.h"
#include "model/TessaronError.h"

#include <QTest>

namespace {

QStringList builtInOrder() {
    const PropertyTable t = PropertyTable::builtIn();
    QStringList codons;
    for (int r = 1; r < PropertyTable::RowCount; ++r) codons.append(t.cell(0, r));
    return codons;
}

// A list of the built-in arrangement and one more, given as its 64 codons.
ArrangementList withArrangement(const QString& name, const QStringList& codons) {
    std::vector<QStringList> grid = ArrangementList::builtIn().toGrid();
    grid[0].append(name);
    // value() gives an empty string past the end of a short list, so the new column still gets a
    // cell in every row.
    for (int r = 1; r < ArrangementList::RowCount; ++r) grid[size_t(r)].append(codons.value(r - 1));
    return ArrangementList::fromGrid(grid);
}

QStringList columnZero(const PropertyTable& t) {
    QStringList out;
    for (int r = 1; r < PropertyTable::RowCount; ++r) out.append(t.cell(0, r));
    return out;
}

} // namespace

class TestArrangements : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theBuiltInArrangementMovesNoRow() {
        const ArrangementList list = ArrangementList::builtIn();
        QCOMPARE(list.names(), QStringList({"Morvane"}));
        QCOMPARE(list.at(0).codons, builtInOrder());
        PropertyTable table = PropertyTable::builtIn();
        // The result counts row moves, so 0 means the rows already stood in this order.
        QCOMPARE(list.apply(0, table), 0);
        QCOMPARE(columnZero(table), builtInOrder());
    }

    void swappingTwoCodonsMovesOneRow() {
        QStringList swapped = builtInOrder();
        swapped.swapItemsAt(0, 1);
        const ArrangementList list = withArrangement("Swap", swapped);
        PropertyTable table = PropertyTable::builtIn();
        // One move is enough for two neighbours: taking one row out and putting it back on the
        // other side shifts the other by itself.
        QCOMPARE(list.apply(1, table), 1);
        QCOMPARE(table.cell(0, 1), QStringLiteral("AAG"));
        QCOMPARE(table.cell(0, 2), QStringLiteral("AAA"));
        // The codon keeps its own values, its Gray Code column included.
        QCOMPARE(table.LookupProperty(QStringView(u"AAG"), 5), QStringLiteral("000001"));
        QCOMPARE(table.LookupProperty(QStringView(u"AAA"), 7), QStringLiteral("128.17"));
        CodonArray codons;
        Hypercube::AssignCodonNames(codons, table);
        // Vertices follow the row position, not the codon's Gray Code column: row 1 is index 0
        // here and keeps the label 000000, though AAG, now in that row, carries 000001.
        QCOMPARE(codons[size_t(Hypercube::RowToVertex[0])].name(), QStringLiteral("AAG"));
        QCOMPARE(Hypercube::labelOfVertex(Hypercube::RowToVertex[0]), QStringLiteral("000000"));
        QCOMPARE(codons[size_t(Hypercube::RowToVertex[1])].name(), QStringLiteral("AAA"));
        // Back under the first one.
        QCOMPARE(list.apply(0, table), 1);
        QCOMPARE(columnZero(table), builtInOrder());
    }

    void theReverseOrderPutsCccFirst() {
        QStringList reversed = builtInOrder();
        std::reverse(reversed.begin(), reversed.end());
        const ArrangementList list = withArrangement("Reverse", reversed);
        PropertyTable table = PropertyTable::builtIn();
        list.apply(1, table);
        QCOMPARE(table.cell(0, 1), QStringLiteral("CCC"));
        QCOMPARE(table.cell(0, 64), QStringLiteral("AAA"));
        QCOMPARE(columnZero(table), reversed);
        QCOMPARE(table.LookupProperty(QStringView(u"CCC"), 2), QStringLiteral("Pro"));
    }

    void anArrangementThatDoesNotNameEachCodonOnceIsRefused_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("codon");
        QTest::addColumn<QString>("says");
        // The item counts from 0, so item 1 is AAG in row 2. Writing AAA over it makes two faults
        // at once, and the message has to name both.
        QTest::newRow("a codon twice") << 1 << "AAA" << "AAA is named more than once; AAG is missing";
        // A blank is not reported as an unknown codon, just through the codon it leaves out.
        QTest::newRow("a blank cell") << 63 << "" << "CCC is missing";
        QTest::newRow("not a codon") << 5 << "XYZ" << "\"XYZ\" is not a codon of the table; AGG is missing";
        QTest::newRow("small letters") << 0 << "aaa" << "\"aaa\" is not a codon of the table; AAA is missing";
    }
    void anArrangementThatDoesNotNameEachCodonOnceIsRefused() {
        QFETCH(int, item);
        QFETCH(QString, codon);
        QFETCH(QString, says);
        QStringList codons = builtInOrder();
        codons[item] = codon;
        const ArrangementList list = withArrangement("Bad", codons);
        PropertyTable table = PropertyTable::builtIn();
        table.moveRow(5, 40); // a state of its own, which must stay
        const QStringList before = columnZero(table);
        QVERIFY(list.problem(1, table));
        try {
            list.apply(1, table);
            QFAIL("the arrangement was applied");
        } catch (const TessaronError& e) {
            QCOMPARE(e.message(), "The arrangement \"Bad\" does not name each of the 64 codons exactly once: " + says);
        }
        QCOMPARE(columnZero(table), before);
    }

    void theGridKeepsTheWorkbookLayout() {
        ArrangementList list = withArrangement("Second", builtInOrder());
        PropertyTable table = PropertyTable::builtIn();
        // Row 64, CCC, goes to the top and the others shift down by one, so AAA lands in row 2 and
        // CCU in row 64.
        table.moveRow(64, 1);
        list.storeOrder(1, table);
        const std::vector<QStringList> grid = list.toGrid();
        QCOMPARE(grid.size(), size_t(65));
        QCOMPARE(grid[0], QStringList({"Gray Code", "Morvane", "Second"}));
        // The label belongs to the row, so '000000 stands beside AAA in one arrangement and CCC in
        // the other.
        QCOMPARE(grid[1], QStringList({"'000000", "AAA", "CCC"}));
        QCOMPARE(grid[64], QStringList({"'111111", "CCC", "CCU"}));
        // Read back, the label column is not taken for an arrangement.
        const ArrangementList back = ArrangementList::fromGrid(grid);
        QCOMPARE(back.names(), QStringList({"Morvane", "Second"}));
        QCOMPARE(back.at(1).codons, columnZero(table));
        QCOMPARE(back.indexOf("Second"), 1);
        QCOMPARE(back.indexOf("second"), -1);
    }
};

QTEST_GUILESS_MAIN(TestArrangements)
#include "tst_arrangements.moc"
