/*
 * Checks a list of fixed codons through its two text reports and its undo. Each test fills a list
 * in a set order, then compares whole reports or what remains after undo. The kind passed along
 * selects the behaviour: with 0 and 1 items are the codons themselves and undo drops one entry,
 * while with 2 they are amino-acid letters looked up in the property table and undo drops a whole
 * group. Expected order matters throughout, since reports number entries in the order they were
 * fixed and undo works from the end.
 */
#include "alignment/FixedList.h"
#include "model/PropertyTable.h"

#include <QTest>

class TestFixedList : public QObject {
    Q_OBJECT

    PropertyTable m_table = PropertyTable::builtIn();

    // Takes the codons alone, in list order, so comparisons made through it do not cover colours.
    QStringList codonsOf(const FixedList& list) const {
        QStringList out;
        for (const ListaN& e : list.entries()) out << e.codon;
        return out;
    }
    // Fixes the codons one by one in the order given, duplicates and empty strings included, all
    // with the same two colours.
    FixedList listOf(const QStringList& codons) const {
        FixedList list;
        for (const QString& c : codons) list.FixCodon(c, 0x0000FF, 0x00FF00);
        return list;
    }

private Q_SLOTS:
    void nucleotideReports_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("nucleotide alignment") << 1;
        QTest::newRow("no alignment") << 0;
    }
    void nucleotideReports() {
        QFETCH(int, kind);
        const FixedList list = listOf({"AUG", "UGC"});
        QCOMPARE(list.columnReport(kind, m_table),
                 QStringList({"", "", "-----  A column from fixed list  -----", "Pos1 AUG",
                              "Pos2 UGC", "", ""}));
        // The line report joins the items under a single Pos1, where the column report gives each
        // its own position.
        QCOMPARE(
            list.lineReport(kind, m_table),
            QStringList({"", "", "-----  A line from fixed list  -----", "Pos1 AUGUGC", "", ""}));
    }

    void itemsAreTheCodonsAsFixed() {
        const FixedList list = listOf({"gcu", "", "A-G", "AUG"});
        // Codons come back as fixed, with no change of case; the empty one still takes position 2.
        QCOMPARE(list.columnReport(1, m_table),
                 QStringList({"", "", "-----  A column from fixed list  -----", "Pos1 gcu", "Pos2 ",
                              "Pos3 A-G", "Pos4 AUG", "", ""}));
        // Index 3 is the item line, after two blank lines and the title. The empty codon adds
        // nothing to it, so four entries give gcu, A-G and AUG.
        QCOMPARE(list.lineReport(1, m_table).at(3), QStringLiteral("Pos1 gcuA-GAUG"));
        // In an amino-acid alignment the item is the codon's amino acid, '*' when none.
        QCOMPARE(list.lineReport(2, m_table).at(3), QStringLiteral("Pos1 ***M"));
    }

    void aminoReports() {
        const FixedList list = listOf(m_table.codonsOfAmino(u"L"));
        QCOMPARE(list.size(), 6);
        QCOMPARE(list.columnReport(2, m_table),
                 QStringList({"", "", "-----  A column from fixed list  -----", "Pos1 L", "Pos2 L",
                              "Pos3 L", "Pos4 L", "Pos5 L", "Pos6 L", "", ""}));
        QCOMPARE(
            list.lineReport(2, m_table),
            QStringList({"", "", "-----  A line from fixed list  -----", "Pos1 LLLLLL", "", ""}));
        // Terminators have the letter t, unlike unknown codons, which give '*'.
        QCOMPARE(listOf({"UAA", "UGA", "AAA"}).lineReport(2, m_table).at(3),
                 QStringLiteral("Pos1 ttK"));
    }

    void emptyListReportsNothing() {
        const FixedList list;
        for (int kind : {0, 1, 2}) {
            QVERIFY(list.columnReport(kind, m_table).isEmpty());
            QVERIFY(list.lineReport(kind, m_table).isEmpty());
        }
    }

    void undo_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("fixed");
        QTest::addColumn<QStringList>("left");
        const QStringList l = m_table.codonsOfAmino(u"L");
        const QStringList r = m_table.codonsOfAmino(u"R");
        const QStringList s = m_table.codonsOfAmino(u"S");
        QTest::newRow("empty list") << 2 << QStringList() << QStringList();
        QTest::newRow("nucleotides remove one")
            << 1 << QStringList({"AUG", "UGC"}) << QStringList({"AUG"});
        QTest::newRow("nucleotide duplicate removes one")
            << 1 << QStringList({"AUG", "AUG"}) << QStringList({"AUG"});
        QTest::newRow("no alignment removes one")
            << 0 << QStringList({"UUA", "UUG"}) << QStringList({"UUA"});
        QTest::newRow("amino group of six L") << 2 << l << QStringList();
        // Twelve entries go in; the six S at the end share a letter and go, and the first R met
        // stops the undo.
        QTest::newRow("amino R then S removes S only") << 2 << r + s << r;
        // Where one fix ended and the next began does not count: all twelve entries read L, so one
        // undo empties the list.
        QTest::newRow("amino L fixed twice removes both") << 2 << l + l << QStringList();
        // Only the unbroken run at the end goes: GCA and GCC are removed, UUA stops it, and the
        // earlier GCU stays though it has the same letter.
        QTest::newRow("amino letter, not fix, groups")
            << 2 << QStringList({"GCU", "UUA", "GCC", "GCA"}) << QStringList({"GCU", "UUA"});
        // The empty, lower-case and gapped codons all read '*', so they form one group and AUG
        // remains.
        QTest::newRow("amino unknown codons group as one")
            << 2 << QStringList({"AUG", "", "gcu", "A-G"}) << QStringList({"AUG"});
        QTest::newRow("amino terminators")
            << 2 << QStringList({"AAA", "UAA", "UAG", "UGA"}) << QStringList({"AAA"});
    }
    void undo() {
        QFETCH(int, kind);
        QFETCH(QStringList, fixed);
        QFETCH(QStringList, left);
        FixedList list = listOf(fixed);
        list.undo(kind, m_table);
        QCOMPARE(codonsOf(list), left);
    }

    void undoStepsBackGroupByGroup() {
        FixedList list = listOf(m_table.codonsOfAmino(u"R") + m_table.codonsOfAmino(u"S"));
        list.FixCodon(QStringLiteral("AUG"), 1, 2);
        // Of 6 R, 6 S and one AUG, this takes only the AUG, leaving 12.
        list.undo(2, m_table);
        QCOMPARE(list.size(), 12);
        list.undo(2, m_table);
        QCOMPARE(codonsOf(list), m_table.codonsOfAmino(u"R"));
        list.undo(2, m_table);
        QVERIFY(list.empty());
        // Undo on an empty list is allowed and changes nothing.
        list.undo(2, m_table);
        QVERIFY(list.empty());
    }

    void entriesKeepTheirColours() {
        FixedList list;
        list.FixCodon(QStringLiteral("AUG"), 0x112233, 0x445566);
        list.FixCodon(QStringLiteral("AUG"), 0x778899, 0xAABBCC);
        list.FixCodon(QStringLiteral("GCU"), 0x010203, 0x040506);
        // Kind 1 removes only GCU; the two AUG entries stay separate, each with its own pair of
        // colours.
        list.undo(1, m_table);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.entries()[0].codon, QStringLiteral("AUG"));
        QCOMPARE(list.entries()[0].oneBitColor, Rgb(0x112233));
        QCOMPARE(list.entries()[0].twoBitColor, Rgb(0x445566));
        QCOMPARE(list.entries()[1].oneBitColor, Rgb(0x778899));
        QCOMPARE(list.entries()[1].twoBitColor, Rgb(0xAABBCC));
        list.clear();
        QVERIFY(list.empty());
        QVERIFY(list.columnReport(1, m_table).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFixedList)
#include "tst_fixed_list.moc"
