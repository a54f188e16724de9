// The bit-order logic: one-bit neighbour letters, the reorder, the neighbour
// sequences, the sequences grid and the report texts, with the fast grouping
// checked against the plain grid loops on random alignments.

#include "ReferenceBitOrder.h"

#include "bitorder/AminoNeighbourTable.h"
#include "bitorder/BitOrderAnalysis.h"
#include "bitorder/NeighbourSequence.h"
#include "bitorder/SequencesGrid.h"
#include "model/GeneticCode.h"
#include "model/PropertyTable.h"
#include "model/TranslatedTable.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

namespace {

QString sorted(QString s) {
    std::sort(s.begin(), s.end());
    return s;
}

// A hypercube named from a table, as a work window's first show names it.
struct Cube {
    PropertyTable table = PropertyTable::builtIn();
    CodonArray codons;
    Cube() {
        Hypercube::LinkNeighbours(codons);
        Hypercube::AssignCodonNames(codons, table);
    }
    // Another arrangement: the table's rows in another order, the names taken again.
    void moveRow(int from, int to) {
        table.moveRow(from, to);
        Hypercube::AssignCodonNames(codons, table);
    }
};

// Lines named 1, 2, 3 ... with the given letters.
BitOrderInput input(const CodonArray& codons, const PropertyTable& table, const QStringList& rows) {
    BitOrderInput in;
    in.positionCount = rows.isEmpty() ? 0 : int(rows.front().size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        in.lineNames << QString::number(i + 1);
        in.lineSequences.push_back(rows[i].toLatin1());
        in.positionCount = std::min(in.positionCount, int(rows[i].size()));
    }
    in.codons = &codons;
    in.table = &table;
    return in;
}

BitOrderInput input(const Cube& cube, const QStringList& rows) {
    return input(cube.codons, cube.table, rows);
}

// The same, the codons read with NCBI's code `id`.
BitOrderInput input(const Cube& cube, const QStringList& rows, int id) {
    BitOrderInput in = input(cube.codons, cube.table, rows);
    in.code = GeneticCode::byId(id);
    return in;
}

// One letter a line: the column K, E, -, D, E is input({"K", "E", "-", "D", "E"}).
QStringList column(const QString& letters) {
    QStringList rows;
    for (QChar c : letters) rows << QString(c);
    return rows;
}

QString order(const BitOrderAnalysis& a) {
    QString s;
    for (int r = 0; r < a.lineCount(); ++r)
        s += (r ? QStringLiteral(" ") : QString()) + a.nameAtRow(r);
    return s;
}

} // namespace

class TestBitOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // --------------------------------------------------------- neighbours

    void oneBitNeighbourLetters_data() {
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<QString>("neighbours"); // as a set
        QTest::newRow("K") << QChar('K') << "EIMNRt";
        QTest::newRow("E") << QChar('E') << "DGKQV";
        QTest::newRow("D") << QChar('D') << "EGHNV";
        QTest::newRow("terminator") << QChar('t') << "CKLQRSWY";
        QTest::newRow("gap") << QChar('-') << "";
        QTest::newRow("not an amino acid") << QChar('X') << "";
    }
    void oneBitNeighbourLetters() {
        QFETCH(QChar, letter);
        QFETCH(QString, neighbours);
        Cube cube;
        BitOrderAnalysis a;
        a.setInput(input(cube, {"K"}));
        const QString got = a.OneBitNeighbourLetters(letter);
        QCOMPARE(sorted(got), sorted(neighbours));
        QCOMPARE(got.size(), neighbours.size()); // no letter twice
    }

    // The fixed table of the sequence search holds the neighbour sets of the
    // built-in arrangement: one bit from the live hypercube, two bits from the labels.
    void fixedTableIsTheBuiltInArrangement() {
        Cube cube;
        BitOrderAnalysis a;
        a.setInput(input(cube, {"K"}));
        QCOMPARE(AminoNeighbourTable::RowCount, 21);
        for (int i = 0; i < AminoNeighbourTable::RowCount; ++i) {
            const AminoNeighbourTable::Row& row = AminoNeighbourTable::rows()[i];
            const QChar letter = QLatin1Char(row.letter);
            QCOMPARE(AminoNeighbourTable::find(letter), &row);
            QCOMPARE(sorted(a.OneBitNeighbourLetters(letter)), sorted(QString(row.oneBit)));
            QString two;
            for (int v = 0; v < 64; ++v) {
                if (cube.table.aminoOfCodon(cube.codons[size_t(v)].name()) != letter) continue;
                const QString label = Hypercube::labelOfVertex(v);
                for (int u = 0; u < 64; ++u) {
                    const QString other = Hypercube::labelOfVertex(u);
                    int bits = 0;
                    for (int b = 0; b < 6; ++b) bits += label[b] != other[b];
                    const QChar amino = cube.table.aminoOfCodon(cube.codons[size_t(u)].name());
                    if (bits == 2 && amino != letter && !two.contains(amino)) two += amino;
                }
            }
            QCOMPARE(sorted(two), sorted(QString(row.twoBits)));
        }
        QVERIFY(!AminoNeighbourTable::find(QLatin1Char('-')));
    }

    // The table computed from the standard code is the fixed one, letter for
    // letter, as sets: the search reads the same neighbours either way.
    void computedTableUnderTheStandardCode() {
        const std::vector<AminoNeighbourTable::ComputedRow> rows =
            AminoNeighbourTable::computed(GeneticCode::standard());
        QCOMPARE(int(rows.size()), AminoNeighbourTable::RowCount);
        for (int i = 0; i < AminoNeighbourTable::RowCount; ++i) {
            const AminoNeighbourTable::Row& fixed = AminoNeighbourTable::rows()[i];
            const AminoNeighbourTable::ComputedRow& row = rows[size_t(i)];
            QCOMPARE(row.letter, QLatin1Char(fixed.letter));
            QCOMPARE(sorted(row.oneBit), sorted(QString(fixed.oneBit)));
            QCOMPARE(sorted(row.twoBits), sorted(QString(fixed.twoBits)));
        }
    }

    // ------------------------------------------------------------ reorder

    void reorder_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("order");
        QTest::newRow("K E - D E") << column("KE-DE") << 1 << "2 5 1 4 3";
        QTest::newRow("one line") << QStringList{"KED"} << 2 << "1";
        QTest::newRow("all the same amino acid") << column("AAAA") << 1 << "1 2 3 4";
        QTest::newRow("gaps only") << column("---") << 1 << "1 2 3";
        QTest::newRow("gaps last") << column("-A-G") << 1 << "2 4 1 3";
        QTest::newRow("second column")
            << QStringList{"KE", "EK", "-D", "DE", "E-"} << 2 << "1 4 2 3 5";
        QTest::newRow("out of range") << column("KE") << 2 << "1 2";
    }
    void reorder() {
        QFETCH(QStringList, rows);
        QFETCH(int, column);
        QFETCH(QString, order);
        Cube cube;
        BitOrderAnalysis a;
        a.setInput(input(cube, rows));
        QCOMPARE(a.selectedColumn(), 1);
        a.reorder(column);
        QCOMPARE(::order(a), order);
        QCOMPARE(a.selectedColumn(), column <= a.columnCount() ? column : 1);
    }

    // Equal scores keep the order of first appearance in the grid as it
    // stands, so the same column can give another order after another one.
    void sameColumnAfterAnotherColumn() {
        Cube cube;
        BitOrderAnalysis a;
        // A and K are no neighbours (both score 0); in column 2 the gap goes last.
        a.setInput(input(cube, {"A-", "KE"}));
        a.reorder(1);
        QCOMPARE(order(a), QStringLiteral("1 2"));
        a.reorder(1);
        QCOMPARE(order(a), QStringLiteral("1 2"));
        a.reorder(2);
        QCOMPARE(order(a), QStringLiteral("2 1"));
        a.reorder(1);
        QCOMPARE(order(a), QStringLiteral("2 1"));
        a.rebuild();
        QCOMPARE(order(a), QStringLiteral("1 2"));
        QCOMPARE(a.selectedColumn(), 1);
    }

    // The order follows the hypercube's names; the sequence search does not.
    void anotherArrangement() {
        Cube cube;
        BitOrderAnalysis a;
        a.setInput(input(cube, column("KE-DE")));
        const QStringList before = NeighbourSequence::FindSequence(a, 1, 0);
        cube.moveRow(1, 3);
        a.reorder(1);
        QCOMPARE(order(a), QStringLiteral("1 2 5 4 3"));
        a.rebuild();
        QCOMPARE(NeighbourSequence::FindSequence(a, 1, 0), before);
    }

    // The order follows the code the codons are read with: under the
    // vertebrate mitochondrial code AGA and AGG are stops, so R loses K and t
    // as one-bit neighbours and W's two (R, t) come first.
    void reorderUnderACode_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("order");
        QTest::newRow("K E - D E, code 1") << 1 << column("KE-DE") << "2 5 1 4 3";
        QTest::newRow("K E - D E, code 2") << 2 << column("KE-DE") << "2 5 1 4 3";
        QTest::newRow("R W t, code 1") << 1 << column("RWt") << "1 2 3";
        QTest::newRow("R W t, code 2") << 2 << column("RWt") << "2 1 3";
        QTest::newRow("S R t W, code 1") << 1 << column("SRtW") << "1 2 3 4";
        QTest::newRow("S R t W, code 2") << 2 << column("SRtW") << "4 3 1 2";
    }
    void reorderUnderACode() {
        QFETCH(int, id);
        QFETCH(QStringList, rows);
        QFETCH(QString, order);
        Cube cube;
        BitOrderAnalysis a;
        a.setInput(input(cube, rows, id));
        a.reorder(1);
        QCOMPARE(::order(a), order);
    }

    // Under another code the search reads the table computed from it: K
    // keeps I only as a two-bit neighbour and R not at all in code 2.
    void findSequenceUnderACode_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("sequence");
        QTest::newRow("code 1") << 1 << QStringList{"K", "[1]", "I", "R", "[2]", "[+]"};
        QTest::newRow("code 2") << 2 << QStringList{"K", "[1]", "[2]", "I", "[+]", "R"};
    }
    void findSequenceUnderACode() {
        QFETCH(int, id);
        QFETCH(QStringList, sequence);
        Cube cube;
        BitOrderAnalysis a;
        a.setInput(input(cube, column("KKIR"), id));
        QCOMPARE(NeighbourSequence::FindSequence(a, 1, 0), sequence);
    }

    // The work window whose hypercube the input reads takes another code:
    // the next reorder follows; another window's change does not reach it.
    void followCode() {
        Cube cube, other;
        BitOrderAnalysis a;
        a.setInput(input(cube, column("RWt")));
        a.followCode(&other.codons, GeneticCode::byId(2));
        a.reorder(1);
        QCOMPARE(order(a), QStringLiteral("1 2 3"));
        a.followCode(&cube.codons, GeneticCode::byId(2));
        QCOMPARE(a.geneticCode().id, 2);
        a.reorder(1);
        QCOMPARE(order(a), QStringLiteral("2 1 3"));
        a.followCode(&cube.codons, &GeneticCode::standard());
        a.rebuild();
        a.reorder(1);
        QCOMPARE(order(a), QStringLiteral("1 2 3"));
    }

    // Codons the hypercube does not name give an empty list and the score 0.
    void lettersWithoutCodons() {
        Cube cube;
        for (nxCodon& c : cube.codons) c.SetName(QStringLiteral("XXX"));
        BitOrderAnalysis a;
        a.setInput(input(cube, column("KE-DE")));
        QVERIFY(a.OneBitNeighbourLetters(QLatin1Char('K')).isEmpty());
        a.reorder(1);
        QCOMPARE(order(a), QStringLiteral("1 2 5 4 3"));
    }

    // The work window goes; its vertex names stay with the analysis.
    void forgetCodons() {
        const PropertyTable table = PropertyTable::builtIn();
        auto codons = std::make_unique<CodonArray>();
        Hypercube::LinkNeighbours(*codons);
        Hypercube::AssignCodonNames(*codons, table);
        BitOrderAnalysis a;
        a.setInput(input(*codons, table, column("KE-DE")));
        a.forgetCodons(codons.get());
        codons.reset();
        a.reorder(1);
        QCOMPARE(order(a), QStringLiteral("2 5 1 4 3"));
    }

    // ---------------------------------------------------------- sequences

    void findSequence_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<float>("threshold");
        QTest::addColumn<QStringList>("sequence");
        QTest::newRow("E E E D W - K")
            << column("EEEDW-K") << 0.0f << QStringList{"E", "[1]", "D", "K", "[2]", "[+]", "W"};
        QTest::newRow("tie at 30")
            << column("EEKDD") << 30.0f << QStringList{"E", "[1]", "D", "[2]", "[+]"};
        QTest::newRow("most frequent not first")
            << column("DEE") << 0.0f << QStringList{"E", "[1]", "D", "[2]", "[+]"};
        QTest::newRow("two-bit and others")
            << column("AADWt") << 0.0f << QStringList{"A", "[1]", "[2]", "D", "[+]", "W", "t"};
        QTest::newRow("one line, threshold 0")
            << QStringList{"E"} << 0.0f << QStringList{"E", "[1]", "[2]", "[+]"};
        QTest::newRow("one line, threshold 1") << QStringList{"E"} << 1.0f << QStringList{};
        QTest::newRow("gaps only") << column("--") << 0.0f << QStringList{};
        QTest::newRow("all below") << column("EK") << 60.0f << QStringList{};
        // Exactly at the threshold passes: count * 100 >= threshold * lines.
        QTest::newRow("1/2 at 50")
            << column("EK") << 50.0f << QStringList{"E", "[1]", "K", "[2]", "[+]"};
        QTest::newRow("1 at 100") << column("EE") << 100.0f
                                  << QStringList{"E", "[1]", "[2]", "[+]"};
        QTest::newRow("2/5 at 40")
            << column("EEKDD") << 40.0f << QStringList{"E", "[1]", "D", "[2]", "[+]"};
        QTest::newRow("just above") << column("EEKDD") << 40.01f << QStringList{};
    }
    void findSequence() {
        QFETCH(QStringList, rows);
        QFETCH(float, threshold);
        QFETCH(QStringList, sequence);
        Cube cube;
        BitOrderAnalysis a;
        a.setInput(input(cube, rows));
        QCOMPARE(NeighbourSequence::FindSequence(a, 1, threshold), sequence);
    }

    void letterFrequency() {
        Cube cube;
        BitOrderAnalysis a;
        a.setInput(input(cube, column("EEEDW-K")));
        QCOMPARE(NeighbourSequence::LetterFrequency(a, QLatin1Char('E'), 1), 3.0f / 7.0f);
        QCOMPARE(NeighbourSequence::LetterFrequency(a, QLatin1Char('-'), 1), 0.0f);
        QCOMPARE(NeighbourSequence::LetterFrequency(a, QLatin1Char('Q'), 1), 0.0f);
        a.setInput(input(cube, {"E"}));
        QCOMPARE(NeighbourSequence::LetterFrequency(a, QLatin1Char('E'), 1), 0.0f);
    }

    // A column where all 21 letters pass needs row 24: the grid grows.
    void sequencesGridGrows() {
        Cube cube;
        BitOrderAnalysis a;
        a.setInput(input(cube, column("KNRSIMTEDGVAYWCLFQHPtE")));
        const QStringList s = NeighbourSequence::FindSequence(a, 1, 0);
        QCOMPARE(s.size(), 24);
        QCOMPARE(s.front(), QStringLiteral("E"));
        SequencesGrid grid;
        grid.setColumnCount(2);
        QCOMPARE(grid.rowCount(), 24);
        grid.write(1, s);
        QCOMPARE(grid.rowCount(), 25);
        QCOMPARE(grid.cell(1, 24), s.back());
        const QStringList report = grid.report();
        QCOMPARE(report.size(), 3 + 25 + 1);
        QCOMPARE(report[3 + 24], QStringLiteral(" ") + s.back() + QStringLiteral("\t\t"));
        grid.clear();
        QCOMPARE(grid.rowCount(), 24);
        QCOMPARE(grid.cell(1, 1), QString());
        QCOMPARE(grid.cell(1, 0), QStringLiteral("1"));
    }

    // A new search writes as far as it reaches; the rows below keep the old entries.
    void sequencesGridOverwrites() {
        SequencesGrid grid;
        grid.setColumnCount(3);
        grid.write(2, {"E", "[1]", "D", "K", "[2]", "[+]", "W"});
        grid.write(2, {"E", "[1]", "[2]", "[+]"});
        QStringList col;
        for (int r = 0; r < 9; ++r) col << grid.cell(2, r);
        QCOMPARE(col, (QStringList{"2", "E", "[1]", "[2]", "[+]", "[2]", "[+]", "W", ""}));
        // Columns that still exist keep their entries when the grid is resized.
        grid.setColumnCount(2);
        QCOMPARE(grid.cell(2, 7), QStringLiteral("W"));
        QCOMPARE(grid.cell(3, 0), QString());
        grid.setColumnCount(1);
        grid.setColumnCount(2);
        QCOMPARE(grid.cell(2, 1), QString());
        QCOMPARE(grid.cell(0, 0), QString());
    }

    // ------------------------------------------------------------ reports

    void orderReport() {
        Cube cube;
        BitOrderAnalysis a;
        BitOrderInput in = input(cube, {"-AE", "EAE", "KAE"});
        in.lineNames = QStringList{"first", "second", "third"};
        a.setInput(in);
        QCOMPARE(a.orderReport(),
                 (QStringList{"", "", "=====  Order according to the column: 1  =====",
                              "first \t -AE", "second \t EAE", "third \t KAE", ""}));
        a.reorder(1);
        QCOMPARE(a.orderReport(),
                 (QStringList{"", "", "=====  Order according to the column: 1  =====",
                              "second \t EAE", "third \t KAE", "first \t -AE", ""}));
        a.reorder(3);
        QCOMPARE(a.orderReport()[2],
                 QStringLiteral("=====  Order according to the column: 3  ====="));
    }

    void sequencesReport() {
        SequencesGrid grid;
        grid.setColumnCount(2);
        grid.write(2, {"E", "[1]", "[2]", "[+]"});
        const QStringList r = grid.report();
        QCOMPARE(r.size(), 3 + 24 + 1);
        QCOMPARE(r.mid(0, 8),
                 (QStringList{"", "", "*** Sequences of neighbours by column:", " 1\t2\t", " \tE\t",
                              " \t[1]\t", " \t[2]\t", " \t[+]\t"}));
        QCOMPARE(r[8], QStringLiteral(" \t\t"));
        QCOMPARE(r.back(), QString());
    }

    void gridTexts() {
        Cube cube;
        BitOrderAnalysis a;
        BitOrderInput in = input(cube, {"-A", "EA"});
        in.lineNames = QStringList{"Dé", "x"};
        a.setInput(in);
        a.reorder(1);
        QCOMPARE(a.gridText(), QByteArray("Line name\t1\t2\r\nx\tE\tA\r\nD\xc3\xa9\t-\tA\r\n"));
        SequencesGrid grid;
        grid.setColumnCount(2);
        grid.write(1, {"E"});
        const QByteArray text = grid.gridText();
        QVERIFY(text.startsWith("\t1\t2\r\n\tE\t\r\n\t\t\r\n"));
        QCOMPARE(text.count("\r\n"), 24);
    }

    // --------------------------------------------------- against the loops

    // Random small alignments under random arrangements, several columns
    // selected in turn: the fast grouping and search against the grid loops.
    void againstTheGridLoops() {
        QRandomGenerator random(20240611);
        const QString alphabet = QStringLiteral("KNRSIMTEDGVAYWCLFQHPt-");
        const float thresholds[] = {0, 10, 20, 25, 30, 33.3f, 40, 50, 60, 100};
        for (int round = 0; round < 400; ++round) {
            Cube cube;
            if (round % 2)
                for (int k = 0; k < 6; ++k)
                    cube.moveRow(1 + random.bounded(64), 1 + random.bounded(64));
            const int n = 1 + random.bounded(12);
            const int m = 1 + random.bounded(5);
            // Few letters a column, so that equal scores and ties are common.
            const int spread = 2 + random.bounded(int(alphabet.size()) - 1);
            QString pool;
            for (int i = 0; i < spread; ++i) pool += alphabet[random.bounded(alphabet.size())];
            QStringList rows;
            for (int r = 0; r < n; ++r) {
                QString s;
                for (int c = 0; c < m; ++c) s += pool[random.bounded(pool.size())];
                rows << s;
            }
            BitOrderAnalysis fast;
            const BitOrderInput in = input(cube, rows);
            fast.setInput(in);
            ReferenceBitOrder slow(in.lineNames, rows, m, cube.codons, cube.table);
            for (QChar letter : alphabet)
                QCOMPARE(fast.OneBitNeighbourLetters(letter), slow.OneBitNeighbourLetters(letter));
            for (int step = 0; step < 6; ++step) {
                const int c = 1 + random.bounded(m);
                fast.reorder(c);
                slow.reorder(c);
                QStringList names;
                for (int r = 0; r < n; ++r) names << fast.nameAtRow(r);
                QCOMPARE(names, slow.names());
                for (int r = 0; r < n; ++r)
                    for (int cc = 1; cc <= m; ++cc)
                        QCOMPARE(QString(QLatin1Char(fast.letterAt(r, cc))), slow.cell(cc, r + 1));
                const int s = 1 + random.bounded(m);
                const float t = thresholds[random.bounded(int(std::size(thresholds)))];
                QCOMPARE(NeighbourSequence::FindSequence(fast, s, t), slow.FindSequence(s, t));
                for (QChar letter : pool)
                    QCOMPARE(NeighbourSequence::LetterFrequency(fast, letter, s),
                             slow.LetterFrequency(letter, s));
            }
        }
    }

    // Under every code and random arrangements, reading the codons with the
    // code gives the lists and the order the grid loops give over the table
    // as that code reads it.
    void underACodeAgainstTheTranslatedTable() {
        QRandomGenerator random(20261222);
        const QString alphabet = QStringLiteral("KNRSIMTEDGVAYWCLFQHPt-");
        for (const GeneticCode& code : GeneticCode::all())
            for (int round = 0; round < 8; ++round) {
                Cube cube;
                if (round % 2)
                    for (int k = 0; k < 6; ++k)
                        cube.moveRow(1 + random.bounded(64), 1 + random.bounded(64));
                const PropertyTable translated = translatedTable(cube.table, code);
                const int n = 1 + random.bounded(12);
                const int m = 1 + random.bounded(4);
                QStringList rows;
                for (int r = 0; r < n; ++r) {
                    QString s;
                    for (int c = 0; c < m; ++c) s += alphabet[random.bounded(alphabet.size())];
                    rows << s;
                }
                BitOrderAnalysis fast;
                const BitOrderInput in = input(cube, rows, code.id);
                fast.setInput(in);
                ReferenceBitOrder slow(in.lineNames, rows, m, cube.codons, translated);
                for (QChar letter : alphabet)
                    QCOMPARE(fast.OneBitNeighbourLetters(letter), slow.OneBitNeighbourLetters(letter));
                for (int step = 0; step < 4; ++step) {
                    const int c = 1 + random.bounded(m);
                    fast.reorder(c);
                    slow.reorder(c);
                    QStringList names;
                    for (int r = 0; r < n; ++r) names << fast.nameAtRow(r);
                    QCOMPARE(names, slow.names());
                }
            }
    }
};

QTEST_GUILESS_MAIN(TestBitOrder)
#include "tst_bit_order.moc"
