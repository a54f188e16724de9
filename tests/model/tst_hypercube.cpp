/*
 * Checks the 64-vertex codon cube: its links, the vertex each table row is assigned to, and the
 * codon names laid over both. Tests of a filled cube start from named(), which links an array and
 * then names it from the built-in table. Links are compared by address within one array, while the
 * expected geometry comes from the six-character vertex labels. Names follow the table's row
 * order; links and positions stay put when rows move.
 */
#include "model/Hypercube.h"
#include "model/PropertyTable.h"

#include <QSet>
#include <QTest>

class TestHypercube : public QObject {
    Q_OBJECT

    static CodonArray named() {
        CodonArray c;
        Hypercube::LinkNeighbours(c);
        Hypercube::AssignCodonNames(c, PropertyTable::builtIn());
        return c;
    }

    // Counts the unequal places of two six-character labels: 000000 against 000011 gives 2, so a
    // result of 1 means a cube edge.
    static int bitsDiffering(const QString& a, const QString& b) {
        int n = 0;
        for (int i = 0; i < 6; ++i) n += a[i] != b[i];
        return n;
    }

private Q_SLOTS:
    void freshVerticesAreAAAAtTheOrigin() {
        CodonArray c;
        for (const nxCodon& v : c) {
            QCOMPARE(v.name(), QStringLiteral("AAA"));
            QCOMPARE(v.GetPosition(), Point3D{});
            for (int k = 0; k < 6; ++k) QVERIFY(!v.GetNeighbour(k));
        }
    }

    void namesFromTheBuiltInTable_data() {
        QTest::addColumn<int>("vertex");
        QTest::addColumn<QString>("codon");
        QTest::newRow("14") << 14 << "AAA";
        QTest::newRow("9") << 9 << "AAC";
        QTest::newRow("0") << 0 << "CAC";
        QTest::newRow("48") << 48 << "CCC";
    }
    void namesFromTheBuiltInTable() {
        QFETCH(int, vertex);
        QFETCH(QString, codon);
        QCOMPARE(named()[size_t(vertex)].name(), codon);
    }

    void linksOfAAAInSlotOrder() {
        const CodonArray c = named();
        const nxCodon& aaa = c[14];
        // Entry k pairs with slot k, so the right six codons in another order fail too.
        const QStringList expected{"AAU", "AAG", "GAA", "UAA", "AGA", "AUA"};
        for (int k = 0; k < 6; ++k) QCOMPARE(aaa.GetNeighbour(k)->name(), expected[k]);
    }

    // Every link has its way back; the six targets are six vertices whose
    // labels differ from the vertex's own in six different single bits.
    void linksFormTheSixCube() {
        const CodonArray c = named();
        for (int v = 0; v < 64; ++v) {
            const QString label = Hypercube::labelOfVertex(v);
            QSet<int> targets;
            QSet<int> bits;
            for (int k = 0; k < 6; ++k) {
                const nxCodon* n = c[size_t(v)].GetNeighbour(k);
                const int u = Hypercube::indexOf(c, n);
                targets.insert(u);
                bool back = false;
                // The way back is sought by address in all six slots, since it need not sit in
                // slot k.
                for (int j = 0; j < 6; ++j) back |= n->GetNeighbour(j) == &c[size_t(v)];
                QVERIFY2(back, qPrintable(QStringLiteral("no way back from %1 to %2").arg(u).arg(v)));
                const QString other = Hypercube::labelOfVertex(u);
                QCOMPARE(bitsDiffering(label, other), 1);
                for (int i = 0; i < 6; ++i)
                    if (label[i] != other[i])
                        bits.insert(i);
            }
            QCOMPARE(targets.size(), 6);
            QCOMPARE(bits.size(), 6);
        }
    }

    // The label rule: cube = (1 - b5) + 2 b2 + 4 b3, corner from b4 b1 b0.
    void rowToVertexFollowsTheLabelRule() {
        // Indexed by b4 b1 b0 read as a three-bit number. Row 1 has label 000000, so cube = 1 and
        // corner = 6 give vertex 14, where AAA stands; row 64 has 111111, so cube = 6 and corner =
        // 0 give 48, where CCC stands.
        const int cornerOf[8] = {6, 5, 2, 1, 7, 4, 3, 0};
        for (int r = 1; r <= 64; ++r) {
            const int label = r - 1;
            auto bit = [label](int i) { return (label >> i) & 1; };
            const int cube = (1 - bit(5)) + 2 * bit(2) + 4 * bit(3);
            const int corner = cornerOf[(bit(4) << 2) | (bit(1) << 1) | bit(0)];
            QCOMPARE(Hypercube::RowToVertex[r - 1], 8 * cube + corner);
        }
    }

    void renamingKeepsLinksAndPositions() {
        CodonArray c = named();
        c[3].SetPosition({1, 2, 3});
        const nxCodon* before = c[3].GetNeighbour(4);
        PropertyTable t = PropertyTable::builtIn();
        t.moveRow(2, 1); // AAG now stands at label 000000
        Hypercube::AssignCodonNames(c, t);
        QCOMPARE(c[14].name(), QStringLiteral("AAG"));
        // AAA slid down to row 2, label 000001: cube 1, corner 5, vertex 13.
        QCOMPARE(c[13].name(), QStringLiteral("AAA"));
        QCOMPARE(c[3].GetNeighbour(4), before);
        QCOMPARE(c[3].GetPosition(), (Point3D{1, 2, 3}));
    }
};

QTEST_GUILESS_MAIN(TestHypercube)
#include "tst_hypercube.moc"
