/*
 * Checks AlignmentState, which holds a parsed alignment together with the current line, position
 * and codon, and answers questions about the column at that position. Most tests build a state by
 * sending generated text through the real parser and applyParse, then move the position and
 * compare codons, frequencies and the lists that pass a noise threshold. Positions start at 1,
 * lines at 0, frequencies are fractions of all lines, and thresholds are percentages. The last
 * large test compares the column counts with a plain recount over generated alignments.
 */
#include "alignment/AlignmentParser.h"
#include "alignment/AlignmentState.h"
#include "alignment/TextLines.h"

#include <QTest>

namespace {

// An alignment of the kind (1 code, 2 amino) with one data line per sequence.
AlignmentState stateOf(int kind, const QStringList& sequences) {
    // Only 2 selects amino acids; other values give a nucleotide alignment.
    QString text = kind == 2 ? QStringLiteral("begin amino\n") : QStringLiteral("begin code\n");
    int n = 0;
    // Lines are named L1, L2 and so on. The name and blank count towards the parser's minimum line
    // length, so "AU" passes as "L1 AU" with 5 characters, while a lone "A" would be ignored.
    for (const QString& s : sequences)
        text += QStringLiteral("L") + QString::number(++n) + u' ' + s + u'\n';
    // The end line lets a single sequence work: the parser wants two lines after the start line.
    text += QStringLiteral("end\n");
    StringLines lines(text);
    AlignmentState state;
    state.applyParse(AlignmentParser::parse(lines, {}));
    return state;
}

// The position is set after the parse, because applyParse puts it back to 1. Callers may pass
// positions outside the valid range, such as 0 or 5 in the aminoFrequency rows.
AlignmentState atPosition(int kind, const QStringList& sequences, int position) {
    AlignmentState s = stateOf(kind, sequences);
    s.setCurrentPosition(position);
    return s;
}

} // namespace

class TestAlignmentState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parseSelectsTheFirstLineAtPositionOne() {
        StringLines lines(
            u"My notes\nBEGIN code\nSeq1 AUG gcU-Ax\nSeq2 AUGGCUUAA\nEnd\nmore notes");
        AlignmentState s;
        s.applyParse(AlignmentParser::parse(lines, {}));
        QCOMPARE(s.alignmentKind(), 1);
        QCOMPARE(s.lineNames(), QStringList({"Seq1", "Seq2"}));
        QCOMPARE(s.positionCount(), 8);
        QCOMPARE(s.currentLine(), 0);
        QCOMPARE(s.currentPosition(), 1);
        // The codon is read by an explicit call; each step of this test repeats it after changing
        // the line or the position.
        s.readCurrentCodon();
        QCOMPARE(s.currentCodon(), QStringLiteral("AUG"));

        // Letters 4 to 6 of AUGGCUUAA are GCU. In Seq1, kept as AUGgcU-A, the same place holds
        // gcU, with its case unchanged.
        s.setCurrentLine(1);
        s.setCurrentPosition(4);
        s.readCurrentCodon();
        QCOMPARE(s.currentCodon(), QStringLiteral("GCU"));
        s.setCurrentLine(0); // the position stays with the line change
        s.readCurrentCodon();
        QCOMPARE(s.currentPosition(), 4);
        QCOMPARE(s.currentCodon(), QStringLiteral("gcU"));
    }

    void parseWithoutLinesLeavesNoAlignment() {
        AlignmentState s = stateOf(1, {"AUGGCU", "AUGGCA"});
        // Moves off the starting position, so that a value left over from the first alignment
        // would show below.
        s.setCurrentPosition(3);
        // The only data line has no blank and is ignored, so this parse brings no lines. It must
        // replace the old alignment rather than leave it standing.
        StringLines lines(u"begin code\nNOBLANK\nend");
        s.applyParse(AlignmentParser::parse(lines, {}));
        QCOMPARE(s.alignmentKind(), 0);
        QCOMPARE(s.lineCount(), 0);
        // Without an alignment the current line is -1 and the position 0, both outside the values
        // used with one.
        QCOMPARE(s.currentLine(), -1);
        QCOMPARE(s.currentPosition(), 0);
        s.readCurrentCodon();
        QCOMPARE(s.currentCodon(), QString());
        QVERIFY(!s.canGoNext());
    }

    void resetForgetsTheAlignment() {
        AlignmentState s = stateOf(2, {"KLM", "KLT"});
        s.setCurrentPosition(2);
        s.readCurrentCodon();
        QCOMPARE(s.currentCodon(), QStringLiteral("L"));
        // Asks for a frequency before the reset, so that the counts of this column exist and have
        // to be forgotten as well.
        QCOMPARE(s.AminoFrequency(u'L'), 1.0f);
        s.reset();
        QCOMPARE(s.alignmentKind(), 0);
        QVERIFY(s.lineNames().isEmpty());
        QCOMPARE(s.lineCount(), 0);
        QCOMPARE(s.positionCount(), 0);
        QCOMPARE(s.currentPosition(), 0);
        QCOMPARE(s.currentLine(), -1);
        QCOMPARE(s.currentCodon(), QString());
        QCOMPARE(s.AminoFrequency(u'L'), 0.0f);
        QCOMPARE(s.letterAt(0), QChar());
    }

    void readCodon_data() {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("codon");
        QTest::newRow("first codon") << "AUGGCU" << 1 << 3 << "AUG";
        QTest::newRow("shifted by one letter") << "AUGGCU" << 2 << 3 << "UGG";
        QTest::newRow("last codon") << "AUGGCU" << 4 << 3 << "GCU";
        // Positions below 1 are read as 1 and do not shorten the codon, so even -7 gives three
        // full letters.
        QTest::newRow("position 0 reads from 1") << "AUGGCU" << 0 << 3 << "AUG";
        QTest::newRow("negative reads from 1") << "AUGGCU" << -7 << 3 << "AUG";
        // Letters 5 and 6 are all that is left, so the result is cut to what exists instead of
        // being empty or padded.
        QTest::newRow("cut at the end") << "AUGGCU" << 5 << 3 << "CU";
        QTest::newRow("last letter") << "AUGGCU" << 6 << 3 << "U";
        QTest::newRow("beyond the end") << "AUGGCU" << 7 << 3 << "";
        QTest::newRow("far beyond the end") << "AUGGCU" << 1000000 << 3 << "";
        QTest::newRow("empty sequence") << "" << 1 << 3 << "";
        QTest::newRow("one letter") << "KLt" << 3 << 1 << "t";
        QTest::newRow("lower case kept") << "aug" << 1 << 3 << "aug";
    }
    void readCodon() {
        QFETCH(QString, sequence);
        QFETCH(int, position);
        QFETCH(int, length);
        QFETCH(QString, codon);
        // A static function on plain bytes, so it can be tested without a state and serves as the
        // reference in the recount test below.
        QCOMPARE(AlignmentState::readCodon(sequence.toLatin1(), position, length), codon);
    }

    // Next position walks to the last valid position and stops; Previous walks back to 1.
    void stepsStopAtTheEnds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("sequences");
        QTest::addColumn<int>("last");
        // The shorter line has 10 letters and a codon needs three, so the last start is 10 - 2 =
        // 8, covering letters 8, 9 and 10. Amino acids take one letter, so there the last position
        // is 10 itself.
        QTest::newRow("nucleotides, 10 letters")
            << 1 << QStringList({"AUGGCUUAAC", "AUGGCUUAACGG"}) << 8;
        QTest::newRow("amino acids, 10 letters")
            << 2 << QStringList({"KLMNPQRSTt", "KLMNPQRSTtKK"}) << 10;
        QTest::newRow("one codon only") << 1 << QStringList({"AUG", "AUGC"}) << 1;
        // Two common letters give 2 - 2 = 0 as the last valid position. The state still starts at
        // 1 and cannot move either way.
        QTest::newRow("shorter than a codon") << 1 << QStringList({"AU", "AUGC"}) << 1;
        QTest::newRow("one amino letter") << 2 << QStringList({"K"}) << 1;
    }
    void stepsStopAtTheEnds() {
        QFETCH(int, kind);
        QFETCH(QStringList, sequences);
        QFETCH(int, last);
        AlignmentState s = stateOf(kind, sequences);
        QVERIFY(!s.canGoPrevious());
        int steps = 0;
        // The cap ends the loop if canGoNext never turns false; the comparison of the position
        // then fails instead of the test hanging.
        while (s.canGoNext() && steps < 100) {
            s.setCurrentPosition(s.currentPosition() + 1);
            ++steps;
        }
        QCOMPARE(s.currentPosition(), last);
        // The last valid position can fall below 1 for very short nucleotide lines, while the
        // current position stays at 1.
        QVERIFY(s.currentPosition() <= qMax(1, s.lastValidPosition()));
        // The last position must still leave a whole codon. That can only be asked when the
        // shortest line has at least three letters.
        if (kind == 1 && s.positionCount() >= 3) {
            s.readCurrentCodon();
            QCOMPARE(s.currentCodon().size(), 3);
        }
        while (s.canGoPrevious()) s.setCurrentPosition(s.currentPosition() - 1);
        QCOMPARE(s.currentPosition(), 1);
    }

    void noAlignmentCannotStep() {
        AlignmentState s;
        QVERIFY(!s.canGoNext());
        QVERIFY(!s.canGoPrevious());
        s = stateOf(1, {"AUGGCU", "xxxx"}); // a line with no letter kept makes the count 0
        QCOMPARE(s.positionCount(), 0);
        QVERIFY(!s.canGoNext());
        // Selects the line whose four x were all rejected. It exists with an empty sequence, so
        // reading its codon must give an empty string.
        s.setCurrentLine(1);
        s.readCurrentCodon();
        QCOMPARE(s.currentCodon(), QString());
    }

    // Enter in the position field.
    void positionFromEntry_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("sequences");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        const QStringList ten{"AUGGCUUAAC", "AUGGCUUAACGG"};
        const QStringList aminoTen{"KLMNPQRSTt", "KLMNPQRSTtKK"};
        QTest::newRow("valid") << 1 << ten << "5" << 5;
        QTest::newRow("last valid") << 1 << ten << "8" << 8;
        // Both lists of ten have 10 as their position count, so nucleotide entries stop at 8 and
        // amino entries at 10.
        QTest::newRow("9 lowered to 8") << 1 << ten << "9" << 8;
        QTest::newRow("12 lowered to 8") << 1 << ten << "12" << 8;
        QTest::newRow("-5 becomes 5") << 1 << ten << "-5" << 5;
        // The sign is dropped first and the limit applied second. The other way round, -9 would
        // pass the limit and then become 9, beyond the last position.
        QTest::newRow("-9 becomes 9, lowered to 8") << 1 << ten << "-9" << 8;
        // There is no lower limit: a typed 0 is returned as 0, and reading then treats it as
        // position 1.
        QTest::newRow("0 stays 0") << 1 << ten << "0" << 0;
        QTest::newRow("seven digits") << 1 << ten << "9999999" << 8;
        QTest::newRow("largest integer") << 1 << ten << "9223372036854775807" << 8;
        // This value has no positive counterpart in 64 bits, so plainly negating it would
        // overflow. The expected result is the last position, as for other large numbers.
        QTest::newRow("smallest integer") << 1 << ten << "-9223372036854775808" << 8;
        // Text that does not fit a 64-bit integer is no number, like letters or a decimal, and
        // gives 1 rather than the last position.
        QTest::newRow("past the integers") << 1 << ten << "99999999999999999999" << 1;
        QTest::newRow("empty") << 1 << ten << "" << 1;
        QTest::newRow("letters") << 1 << ten << "abc" << 1;
        QTest::newRow("lone sign") << 1 << ten << "-" << 1;
        QTest::newRow("decimal") << 1 << ten << "2.5" << 1;
        QTest::newRow("digits then letters") << 1 << ten << "3a" << 1;
        QTest::newRow("amino 10 stays") << 2 << aminoTen << "10" << 10;
        QTest::newRow("amino 12 lowered to 10") << 2 << aminoTen << "12" << 10;
        QTest::newRow("amino -11 lowered to 10") << 2 << aminoTen << "-11" << 10;
        QTest::newRow("amino smallest integer") << 2 << aminoTen << "-9223372036854775808" << 10;
        QTest::newRow("amino not a number") << 2 << aminoTen << "x" << 1;
        QTest::newRow("no alignment") << 0 << QStringList() << "3" << 0;
        // The upper limit holds even when it is below 1: two common letters make it 0, so a typed
        // 1 becomes 0.
        QTest::newRow("nucleotides shorter than a codon")
            << 1 << QStringList({"AU", "AUGC"}) << "1" << 0;
        // "Axx" keeps one letter, so the limit is 1 - 2 = -1. The two x are there to make the line
        // long enough for the parser; "L1 A" would be ignored and the other line alone would set
        // the count.
        QTest::newRow("nucleotides of one letter")
            << 1 << QStringList({"Axx", "AUGC"}) << "4" << -1;
    }
    void positionFromEntry() {
        QFETCH(int, kind);
        QFETCH(QStringList, sequences);
        QFETCH(QString, text);
        QFETCH(int, position);
        // stateOf would build an alignment for kind 0 too, so the case without one uses a fresh
        // state.
        const AlignmentState s = kind == 0 ? AlignmentState() : stateOf(kind, sequences);
        QCOMPARE(s.positionFromEntry(text), position);
    }

    // Positions below 1 (typed 0, or a degenerate clamp) read from the first letter.
    void positionBelowOneReadsTheFirstLetters() {
        AlignmentState s = stateOf(1, {"GCUUAAC", "AUGGCUUAACGG"});
        for (int p : {0, -1}) {
            s.setCurrentPosition(p);
            s.readCurrentCodon();
            QCOMPARE(s.currentCodon(), QStringLiteral("GCU"));
            // The counts must use the same raised position as the codon: at letter 1 the lines
            // carry GCU and AUG, so GCU has 1 of 2.
            QCOMPARE(s.CodonFrequency(u"GCU"), 0.5f);
            QCOMPARE(s.columnCodons(0), QStringList({"GCU", "AUG"}));
        }
        AlignmentState a = atPosition(2, {"KL", "KM"}, 0);
        a.readCurrentCodon();
        QCOMPARE(a.currentCodon(), QStringLiteral("K"));
        QCOMPARE(a.AminoFrequency(u'K'), 1.0f);
        QCOMPARE(a.letterAt(1), QLatin1Char('K'));
    }

    void codonFrequency_data() {
        QTest::addColumn<QStringList>("sequences");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("codon");
        QTest::addColumn<float>("frequency");
        // At position 1 the column is AUG, AUG, GCU, UUU; at position 2 it is UGC, UGA, CUU, UUG.
        // The rows below are shares of these four.
        const QStringList four{"AUGC", "AUGA", "GCUU", "UUUG"};
        QTest::newRow("2 of 4 carry AUG") << four << 1 << "AUG" << 0.5f;
        QTest::newRow("aug is counted apart") << four << 1 << "aug" << 0.0f;
        QTest::newRow("1 of 4 carries GCU") << four << 1 << "GCU" << 0.25f;
        QTest::newRow("absent codon") << four << 1 << "CCC" << 0.0f;
        QTest::newRow("next position") << four << 2 << "UGC" << 0.25f;
        QTest::newRow("old codon at the next position") << four << 2 << "AUG" << 0.0f;
        // Codons are compared whole: two lines begin with AU, but what they carry here is AUG. In
        // the same way AUGC in full is the first line, yet not a codon of it.
        QTest::newRow("two letters are no codon") << four << 1 << "AU" << 0.0f;
        QTest::newRow("four letters are no codon") << four << 1 << "AUGC" << 0.0f;
        // Case makes a different codon, so aug is 1 of 4 although all four lines spell the same
        // letters.
        QTest::newRow("upper and lower case")
            << QStringList({"AUG", "aug", "AUG", "Aug"}) << 1 << "aug" << 0.25f;
        QTest::newRow("three lines")
            << QStringList({"AUG", "AUG", "GCU"}) << 1 << "AUG" << 2.0f / 3.0f;
        // With a single line the frequency is 0, not 1, even for the codon it carries.
        QTest::newRow("one line") << QStringList({"AUG"}) << 1 << "AUG" << 0.0f;
        QTest::newRow("every line") << QStringList({"GCU", "GCU"}) << 1 << "GCU" << 1.0f;
        QTest::newRow("gap codon")
            << QStringList({"A-G", "A-G", "AUG"}) << 1 << "A-G" << 2.0f / 3.0f;
        // The low byte of U+0155 is 0x55, the code of U. Cutting the character down to a byte
        // would turn this into AUG and give 1.
        QTest::newRow("character above Latin-1")
            << QStringList({"AUG", "AUG"}) << 1 << QStringLiteral("A\u0155G") << 0.0f;
    }
    void codonFrequency() {
        QFETCH(QStringList, sequences);
        QFETCH(int, position);
        QFETCH(QString, codon);
        QFETCH(float, frequency);
        const AlignmentState s = atPosition(1, sequences, position);
        QCOMPARE(s.CodonFrequency(codon), frequency);
    }

    void aminoFrequency_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<float>("frequency");
        // Lines "KLtA", "KLA", "KT": positionCount 2, longer lines have letters beyond it.
        QTest::newRow("every line") << 1 << QChar(u'K') << 1.0f;
        // The parser keeps 2 positions as valid here, set by "KT", but frequencies can be asked
        // anywhere: 0 reads as 1, and 3 still finds the letters of the longer lines.
        QTest::newRow("position 0 reads position 1") << 0 << QChar(u'K') << 1.0f;
        QTest::newRow("two of three") << 2 << QChar(u'L') << 2.0f / 3.0f;
        QTest::newRow("T threonine") << 2 << QChar(u'T') << 1.0f / 3.0f;
        QTest::newRow("t is not T") << 2 << QChar(u't') << 0.0f;
        // Position 3 holds t, A and nothing. The share is still taken of all three lines, so t has
        // 1/3 and not 1/2.
        QTest::newRow("line without a letter counts for none") << 3 << QChar(u't') << 1.0f / 3.0f;
        QTest::newRow("other line past the count") << 3 << QChar(u'A') << 1.0f / 3.0f;
        QTest::newRow("past every line") << 5 << QChar(u'A') << 0.0f;
        // No line has a fifth letter. A missing letter must not match a null QChar, otherwise this
        // would be 1.
        QTest::newRow("no letter asked") << 5 << QChar() << 0.0f;
        QTest::newRow("letter above Latin-1") << 1 << QChar(u'\u0155') << 0.0f;
    }
    void aminoFrequency() {
        QFETCH(int, position);
        QFETCH(QChar, letter);
        QFETCH(float, frequency);
        const AlignmentState s = atPosition(2, {"KLtA", "KLA", "KT"}, position);
        QCOMPARE(s.positionCount(), 2);
        QCOMPARE(s.AminoFrequency(letter), frequency);
    }

    void countsNeedTwoLines() {
        const AlignmentState one = stateOf(2, {"KLM"});
        QCOMPARE(one.AminoFrequency(u'K'), 0.0f);
        // K is listed although its frequency is 0, because a threshold of 0 lets everything
        // through. With a threshold of 1 the 0 no longer passes.
        QCOMPARE(one.columnLetters(0), QStringLiteral("K"));
        QCOMPARE(one.columnLetters(1), QString());
        const AlignmentState codon = stateOf(1, {"AUG"});
        QCOMPARE(codon.CodonFrequency(u"AUG"), 0.0f);
        QCOMPARE(codon.columnCodons(0), QStringList{"AUG"});
        QCOMPARE(codon.columnCodons(0.5f), QStringList());
    }

    // The counts are kept per position: they must follow moves and new lines.
    void countsFollowThePositionAndTheLines() {
        AlignmentState s = stateOf(1, {"AUGC", "AUGA", "GCUU", "UUUG"});
        QCOMPARE(s.CodonFrequency(u"AUG"), 0.5f);
        s.setCurrentPosition(2);
        // Asks for the same codon as before the move, so counts still held for position 1 would
        // show as 0.5.
        QCOMPARE(s.CodonFrequency(u"AUG"), 0.0f);
        QCOMPARE(s.CodonFrequency(u"UGC"), 0.25f);
        s.setCurrentPosition(1);
        QCOMPARE(s.CodonFrequency(u"AUG"), 0.5f);

        // The new lines are read at the same position 1, so a check of the position alone would
        // not notice that the counts are out of date.
        StringLines other(u"begin code\nA GCUU\nB GCUA\nend");
        s.applyParse(AlignmentParser::parse(other, {}));
        QCOMPARE(s.currentPosition(), 1);
        QCOMPARE(s.CodonFrequency(u"AUG"), 0.0f);
        QCOMPARE(s.CodonFrequency(u"GCU"), 1.0f);

        // Goes from codons to single letters as well: the first column is K, K, M and the third is
        // M, T, T, so K and T each have 2 of 3 in their own column.
        StringLines amino(u"begin amino\nA KLM\nB KLT\nC MLT\nend");
        s.applyParse(AlignmentParser::parse(amino, {}));
        QCOMPARE(s.AminoFrequency(u'K'), 2.0f / 3.0f);
        s.setCurrentPosition(3);
        QCOMPARE(s.AminoFrequency(u'K'), 0.0f);
        QCOMPARE(s.AminoFrequency(u'T'), 2.0f / 3.0f);
        s.reset();
        // The same lines again after a reset. The position has gone from 3 back to 1, so the
        // counts must be those of the first column: T absent, K 2 of 3. It also shows that the
        // StringLines can be parsed twice.
        s.applyParse(AlignmentParser::parse(amino, {}));
        QCOMPARE(s.currentPosition(), 1);
        QCOMPARE(s.AminoFrequency(u'T'), 0.0f);
        QCOMPARE(s.AminoFrequency(u'K'), 2.0f / 3.0f);
    }

    void passesNoise_data() {
        QTest::addColumn<float>("frequency");
        QTest::addColumn<float>("threshold");
        QTest::addColumn<bool>("passes");
        // A threshold of 0 is a case of its own and passes everything, even a frequency of 0.
        // Above 0 the frequency, taken as a percentage, must be strictly greater than the
        // threshold.
        QTest::newRow("0 passes a frequency of 0") << 0.0f << 0.0f << true;
        QTest::newRow("0 passes everything") << 1.0f << 0.0f << true;
        QTest::newRow("equal to 50 does not pass") << 0.5f << 50.0f << false;
        QTest::newRow("above 50") << 0.75f << 50.0f << true;
        QTest::newRow("below 50") << 0.25f << 50.0f << false;
        QTest::newRow("equal to 25 from counts") << 1.0f / 4.0f << 25.0f << false;
        // As a float, one tenth is slightly more than 0.1. The row makes sure that this rounding
        // does not push an equal share over the threshold.
        QTest::newRow("equal to 10 from counts") << 1.0f / 10.0f << 10.0f << false;
        QTest::newRow("a third above 33") << 1.0f / 3.0f << 33.0f << true;
        QTest::newRow("small threshold, zero frequency") << 0.0f << 0.01f << false;
        // As equal is not enough, 100 shuts out even a codon that every line carries. The 99.99
        // rows further down show how it can still pass.
        QTest::newRow("100 passes nothing") << 1.0f << 100.0f << false;
    }
    void passesNoise() {
        QFETCH(float, frequency);
        QFETCH(float, threshold);
        QFETCH(bool, passes);
        QCOMPARE(AlignmentState::passesNoise(frequency, threshold), passes);
    }

    // The Column view: distinct codons of the column that pass, in first-line order.
    void columnCodons_data() {
        QTest::addColumn<QStringList>("sequences");
        QTest::addColumn<float>("threshold");
        QTest::addColumn<QStringList>("codons");
        // Shares at position 1: AUG has 2 of 4, or 50, and GCU and aug have 25 each. A threshold
        // of 50 therefore shows nothing, and 25 leaves AUG alone.
        const QStringList mixed{"AUG", "AUG", "GCU", "aug"};
        QTest::newRow("noise 50 lights nothing") << mixed << 50.0f << QStringList();
        QTest::newRow("noise 0, three codons")
            << mixed << 0.0f << QStringList({"AUG", "GCU", "aug"});
        QTest::newRow("noise 20, all above")
            << mixed << 20.0f << QStringList({"AUG", "GCU", "aug"});
        QTest::newRow("noise 25, AUG only") << mixed << 25.0f << QStringList({"AUG"});
        QTest::newRow("noise 100") << QStringList({"AUG", "AUG"}) << 100.0f << QStringList();
        QTest::newRow("noise 99.99, every line")
            << QStringList({"AUG", "AUG"}) << 99.99f << QStringList({"AUG"});
        // aug and GCU both occur twice and AUG once, but the order follows the first line of each,
        // not the count.
        QTest::newRow("order of the first line") << QStringList({"GCU", "aug", "GCU", "AUG", "aug"})
                                                 << 0.0f << QStringList({"GCU", "aug", "AUG"});
        QTest::newRow("gaps are codons too")
            << QStringList({"A-G", "---"}) << 0.0f << QStringList({"A-G", "---"});
    }
    void columnCodons() {
        QFETCH(QStringList, sequences);
        QFETCH(float, threshold);
        QFETCH(QStringList, codons);
        const AlignmentState s = stateOf(1, sequences);
        QCOMPARE(s.columnCodons(threshold), codons);
    }

    void columnLetters_data() {
        QTest::addColumn<QStringList>("sequences");
        QTest::addColumn<int>("position");
        QTest::addColumn<float>("threshold");
        QTest::addColumn<QString>("letters");
        // Position 1 holds L, t, L, T, L, so L has 0.6 and t and T have 0.2 each. Position 2 holds
        // K four times and A once.
        const QStringList col{"LK", "tK", "LK", "TK", "LA"};
        QTest::newRow("noise 0, every letter in line order") << col << 1 << 0.0f << "LtT";
        QTest::newRow("noise 50, L at 0.6") << col << 1 << 50.0f << "L";
        QTest::newRow("noise 60, equal does not pass") << col << 1 << 60.0f << "";
        QTest::newRow("noise 100") << col << 2 << 100.0f << "";
        QTest::newRow("second position") << col << 2 << 10.0f << "KA";
        // The first line ends before position 2 and adds no entry to the list. L and M remain,
        // each with 1 of 3 lines.
        QTest::newRow("line without a letter skipped")
            << QStringList({"K", "KLL", "KML"}) << 2 << 0.0f << "LM";
    }
    void columnLetters() {
        QFETCH(QStringList, sequences);
        QFETCH(int, position);
        QFETCH(float, threshold);
        QFETCH(QString, letters);
        const AlignmentState s = atPosition(2, sequences, position);
        QCOMPARE(s.columnLetters(threshold), letters);
    }

    // The column counts against a plain recount of the lines, on generated
    // alignments: ragged lines, both cases, gaps, and columns with a few or
    // with hundreds of kinds of codon, visited in an order that goes from
    // many kinds to few and back.
    void columnCountsAgreeWithARecount_data() {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("ragged");
        QTest::newRow("nucleotides") << "ACGUACGUacgu-N" << 400 << false;
        QTest::newRow("ragged nucleotides") << "ACGU-" << 300 << true;
        QTest::newRow("one line") << "ACGU" << 1 << false;
        // Letters the nucleotide parser rejects, such as T and X, are dropped on the way in, so
        // the stored lines are shorter than the generated ones.
        QTest::newRow("many kinds") << "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-" << 3000 << true;
    }
    void columnCountsAgreeWithARecount() {
        QFETCH(QString, letters);
        QFETCH(int, lines);
        QFETCH(bool, ragged);
        // The fixed start value gives the same alignments on every run, so a failure can be
        // repeated.
        quint32 state = 12345;
        // A linear congruential generator that relies on quint32 wrapping around. The lowest 8
        // bits are thrown away because they repeat after short periods. The result lies between 0
        // and n - 1, so n must not be 0.
        auto next = [&state](quint32 n) {
            state = state * 1664525u + 1013904223u;
            return (state >> 8) % n;
        };
        QStringList sequences;
        for (int i = 0; i < lines; ++i) {
            // Ragged lines are generated with 12 to 21 letters, the others with 18.
            const int length = ragged ? 12 + int(next(10)) : 18;
            QString s;
            // Runs of equal codons, as conserved columns have them.
            const bool copy = i > 0 && next(3) == 0;
            // A copied line follows the one above only as far as that one reaches; the rest is
            // filled with new letters. The first line has none to copy, which the i > 0 above
            // rules out.
            for (int k = 0; k < length; ++k)
                s += copy && k < sequences.last().size() ? sequences.last()[k]
                                                         : letters[int(next(quint32(letters.size())))];
            sequences << s;
        }
        AlignmentState s = stateOf(1, sequences);
        // Each generated line is long enough for the parser whatever letters it holds, so none may
        // be missing. The shares below divide by this number.
        QCOMPARE(s.lineCount(), lines);
        // The recount uses the letters the state really holds, not the generated strings, since
        // the parser may have dropped some.
        const std::vector<QByteArray> seqs = s.lineSequences().toVector();
        int mostKinds = 0;
        // No line has more than 21 letters, so the visits include columns that lie past the end of
        // all lines.
        const int last = 24;
        QList<int> positions;
        // Goes up over 1, 3, 5 to 23 and then down from 24 in steps of 3. Full columns thus follow
        // empty ones, and counts left over from an earlier column would show.
        for (int p = 1; p <= last; p += 2) positions << p;
        for (int p = last; p >= 1; p -= 3) positions << p;
        for (int p : positions) {
            s.setCurrentPosition(p);
            QStringList order;
            QHash<QString, int> codonCount;
            QHash<QChar, int> letterCount;
            for (const QByteArray& seq : seqs) {
                // A line ending near the position gives a cut codon, and one ending before it an
                // empty codon. Both are counted as kinds of their own, and the state has to agree.
                const QString codon = AlignmentState::readCodon(seq, p, 3);
                if (!codonCount.contains(codon))
                    order << codon;
                ++codonCount[codon];
                if (!codon.isEmpty())
                    ++letterCount[codon.front()];
            }
            mostKinds = std::max(mostKinds, int(order.size()));
            // Repeats the rule that fewer than two lines give a frequency of 0, which the row with
            // one line relies on.
            auto share = [&](int count) { return lines < 2 ? 0.0f : float(count) / float(lines); };
            for (const QString& codon : order)
                QCOMPARE(s.CodonFrequency(codon), share(codonCount[codon]));
            // UUU may be missing from the column; value() then gives 0 without adding an entry to
            // the hash.
            QCOMPARE(s.CodonFrequency(u"UUU"), share(codonCount.value("UUU")));
            // Letter frequencies are compared on a nucleotide alignment as well. Letters the
            // parser dropped are among those asked for and must come out as 0.
            for (QChar c : letters)
                QCOMPARE(s.AminoFrequency(c), share(letterCount.value(c)));
            for (float threshold : {0.0f, 0.5f, 2.0f, 30.0f}) {
                QStringList passing;
                for (const QString& codon : order)
                    if (AlignmentState::passesNoise(share(codonCount[codon]), threshold))
                        passing << codon;
                // The list must match in its order too: kinds appear as they are first met going
                // down the lines, with those at or below the threshold left out.
                QCOMPARE(s.columnCodons(threshold), passing);
            }
        }
        // Enough kinds in one column that the counts' table grows a few times.
        if (lines > 1000)
            QVERIFY2(mostKinds > 500, qPrintable(QString::number(mostKinds)));
    }

    void letterAt() {
        // Position 3 is past the shortest line, so the second line has no letter to give and
        // returns a null QChar. The argument is a line index from 0; -1 and 3 fall outside the
        // three lines and return the same.
        const AlignmentState s = atPosition(2, {"KLt", "KT", "K-M"}, 3);
        QCOMPARE(s.letterAt(0), QLatin1Char('t'));
        QCOMPARE(s.letterAt(1), QChar());
        QCOMPARE(s.letterAt(2), QLatin1Char('M'));
        QCOMPARE(s.letterAt(-1), QChar());
        QCOMPARE(s.letterAt(3), QChar());
    }
};

QTEST_GUILESS_MAIN(TestAlignmentState)
#include "tst_alignment_state.moc"
