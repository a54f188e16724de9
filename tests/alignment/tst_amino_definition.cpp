/*
 * Checks the amino definition grid, its codons, its report and its column letters on small
 * alignments built in memory. The helpers write an amino block as text, parse it into an
 * AlignmentState and fill an AminoDefinition from that state at one position; the tests then read
 * the filled grid back. The random test also compares its column letters with those the state
 * works out itself.
 */
#include "alignment/AlignmentParser.h"
#include "alignment/AlignmentState.h"
#include "alignment/AminoDefinition.h"
#include "alignment/TextLines.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Names the lines L1, L2 and so on: {"KL", "TL"} becomes the text lines "begin amino", "L1 KL",
// "L2 TL" and "end". Positions count from 1, so position 3 of KLt is t.
AlignmentState aminoAt(const QStringList& sequences, int position) {
    QString text = QStringLiteral("begin amino\n");
    int n = 0;
    for (const QString& s : sequences)
        text += QStringLiteral("L") + QString::number(++n) + u' ' + s + u'\n';
    text += QStringLiteral("end\n");
    StringLines lines(text);
    AlignmentState state;
    state.applyParse(AlignmentParser::parse(lines, {}));
    state.setCurrentPosition(position);
    return state;
}

AminoDefinition filled(const QStringList& sequences, int position) {
    AminoDefinition d;
    d.fill(aminoAt(sequences, position), QString::number(position));
    return d;
}

} // namespace

class TestAminoDefinition : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theGridShowsTheLettersOfThePosition() {
        // The third line is shorter than the position: nothing after the blanks.
        const AminoDefinition d = filled({"KLt", "KT-", "K"}, 3);
        // Cells are addressed by column, then row. Row 0 holds the headings and line i stands in
        // row i + 1, so three lines give four rows.
        QCOMPARE(d.rowCount(), 4);
        QCOMPARE(d.cell(0, 0), QStringLiteral(" [3]"));
        QCOMPARE(d.cell(1, 0), QStringLiteral("Codon"));
        QCOMPARE(d.cell(0, 1), QStringLiteral("  t"));
        QCOMPARE(d.cell(0, 2), QStringLiteral("  -"));
        QCOMPARE(d.cell(0, 3), QStringLiteral("  "));
        for (int r = 1; r <= 3; ++r) QCOMPARE(d.cell(1, r), QString());
    }

    void theReportOfAnAnalyzedColumn() {
        QStringList lines;
        for (const char* s : {"AAAAAAAAAAAK", "AAAAAAAAAAAN", "AAAAAAAAAAA-"}) lines << s;
        AminoDefinition d = filled(lines, 12);
        // setCodon counts lines from 0 and leaves out the heading row: index 0 is the line ending
        // in K, so AAA stands beside K.
        d.setCodon(0, QStringLiteral("AAA"));
        QCOMPARE(d.report(), QStringList({"", "", "-----  Analyzed column:  [12]  -----",
                                          "AMINO  CODON", "  K    AAA", "  N    ", "  -    ", ""}));
    }

    void nothingDefinedListsEveryRowWithNothingAfterTheBlanks() {
        const AminoDefinition d = filled({"KL", "TL"}, 2);
        QCOMPARE(d.report(), QStringList({"", "", "-----  Analyzed column:  [2]  -----",
                                          "AMINO  CODON", "  L    ", "  L    ", ""}));
    }

    void refillingEmptiesTheCodons() {
        const AlignmentState a = aminoAt({"KL", "TL"}, 1);
        AminoDefinition d;
        d.fill(a, QStringLiteral("1"));
        d.setCodon(0, QStringLiteral("AAA"));
        d.setCodon(1, QStringLiteral("ACU"));
        d.setCodon(5, QStringLiteral("GGG")); // no such line: nothing
        // Proves that the codon was set at all; without it the empty codons after the second fill
        // would show nothing.
        QCOMPARE(d.cell(1, 2), QStringLiteral("ACU"));
        d.fill(a, QStringLiteral("1"));
        QCOMPARE(d.codon(0), QString());
        QCOMPARE(d.codon(1), QString());
    }

    void withoutLinesTheGridHasTwoRows() {
        AminoDefinition d;
        d.fill(AlignmentState(), QStringLiteral("0"));
        // The grid keeps a blank row under its headings, while the report goes straight from its
        // headings to the closing empty line.
        QCOMPARE(d.rowCount(), 2);
        QCOMPARE(d.cell(0, 1), QString());
        QCOMPARE(d.report(),
                 QStringList({"", "", "-----  Analyzed column:  [0]  -----", "AMINO  CODON", ""}));
    }

    // The column pass reads its letters from the grid; they must be the
    // letters the alignment itself has at the position.
    void theGridsColumnLettersAreTheAlignments() {
        // A fixed seed gives the same 200 alignments in each run, so a failure can be repeated.
        QRandomGenerator random(7);
        const QString alphabet = QStringLiteral("KNRSIMTEDGVAYWCLFQHPt-");
        for (int round = 0; round < 200; ++round) {
            QStringList sequences;
            const int lines = 1 + random.bounded(12);
            for (int i = 0; i < lines; ++i) {
                QString s;
                const int length = 1 + random.bounded(6);
                // A few letters only, so that letters repeat and frequencies vary.
                for (int k = 0; k < length; ++k) s += alphabet[random.bounded(1 + round % 6)];
                sequences << s;
            }
            // Lines have 1 to 6 letters and so has the range of positions, so the position can lie
            // past the end of some or all lines.
            const int position = 1 + random.bounded(6);
            const AlignmentState a = aminoAt(sequences, position);
            AminoDefinition d;
            d.fill(a, QString::number(position));
            for (float threshold : {0.0f, 10.0f, 25.0f, 50.0f, 99.0f, 100.0f})
                QCOMPARE(d.columnLetters(threshold, a), a.columnLetters(threshold));
        }
    }
};

QTEST_GUILESS_MAIN(TestAminoDefinition)
#include "tst_amino_definition.moc"
