/*
 * Checks which codons count as one base change away from a codon and whether such a change is a
 * transition or a transversion. Fixed examples pin the order of the nine neighbours, the symmetry
 * of between() and the answers to malformed input. The last test derives the same nine from the
 * vertex labels of the named cube, so the base rule and the bit rule must agree for all 64 codons.
 */
#include "model/Hypercube.h"
#include "model/PointMutation.h"
#include "model/PropertyTable.h"

#include <QSet>
#include <QTest>

// Registers Kind with Qt's meta-type system, through which the data column and QFETCH carry it.
Q_DECLARE_METATYPE(PointMutation::Kind)

using PointMutation::Kind;

class TestPointMutation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nineNeighboursOfAAA() {
        // The third base changes first, then the second, then the first; within a base the
        // transition leads.
        QCOMPARE(PointMutation::neighbours(u"AAA"),
                 QStringList({"AAG", "AAU", "AAC", "AGA", "AUA", "ACA", "GAA", "UAA", "CAA"}));
        QStringList transitions;
        for (const QString& n : PointMutation::neighbours(u"AAA"))
            if (PointMutation::between(u"AAA", n) == Kind::Transition)
                transitions << n;
        QCOMPARE(transitions, QStringList({"AAG", "AGA", "GAA"}));
        // Lower case is accepted, but a gap or a wrong length yields an empty list.
        QCOMPARE(PointMutation::neighbours(u"aug").size(), 9);
        QVERIFY(PointMutation::neighbours(u"A-G").isEmpty());
        QVERIFY(PointMutation::neighbours(u"AU").isEmpty());
    }

    void between_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("A-G") << "AAA" << "AAG" << Kind::Transition;
        QTest::newRow("C-U") << "CCC" << "CUC" << Kind::Transition;
        QTest::newRow("A-U") << "AAA" << "UAA" << Kind::Transversion;
        QTest::newRow("G-C") << "GGG" << "GGC" << Kind::Transversion;
        QTest::newRow("A-C") << "AAA" << "ACA" << Kind::Transversion;
        // Read as UCA and UCC, so only A against C remains.
        QTest::newRow("T reads as U, any case") << "uca" << "TCC" << Kind::Transversion;
        QTest::newRow("the same codon") << "AAA" << "AAA" << Kind::None;
        QTest::newRow("two bases") << "AAA" << "AGG" << Kind::None;
        QTest::newRow("a gap") << "A-A" << "AAA" << Kind::None;
        QTest::newRow("too short") << "AA" << "AG" << Kind::None;
    }
    void between() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(Kind, kind);
        QCOMPARE(PointMutation::between(a, b), kind);
        QCOMPARE(PointMutation::between(b, a), kind);
    }

    // Under A = 00, G = 01, U = 10, C = 11 the nine are the six one-bit
    // neighbours and the three two-bit ones whose bits lie in one base, and
    // the transitions are the changes of a base's second bit.
    void theyAreTheOneBitAndSameBaseTwoBitNeighbours() {
        CodonArray c;
        Hypercube::LinkNeighbours(c);
        Hypercube::AssignCodonNames(c, PropertyTable::builtIn());
        for (int v = 0; v < 64; ++v) {
            const QString label = Hypercube::labelOfVertex(v);
            QSet<QString> expected;
            for (int u = 0; u < 64; ++u) {
                const QString other = Hypercube::labelOfVertex(u);
                QList<int> bits;
                for (int i = 0; i < 6; ++i)
                    if (label[i] != other[i]) bits << i;
                // Places 0-1, 2-3 and 4-5 of a label each hold one base. AAA to AAC flips places 4
                // and 5, both in base 2 (counted from 0), and counts; flipping 3 and 4 touches two
                // bases and does not.
                if (bits.size() == 1 || (bits.size() == 2 && bits[0] / 2 == bits[1] / 2 && bits[0] % 2 == 0))
                    expected.insert(c[size_t(u)].name());
                if (bits.size() == 1)
                    QCOMPARE(PointMutation::between(c[size_t(v)].name(), c[size_t(u)].name()),
                             bits[0] % 2 == 1 ? Kind::Transition : Kind::Transversion);
            }
            const QStringList nine = PointMutation::neighbours(c[size_t(v)].name());
            QCOMPARE(QSet<QString>(nine.begin(), nine.end()), expected);
        }
    }
};

QTEST_MAIN(TestPointMutation)
#include "tst_point_mutation.moc"
