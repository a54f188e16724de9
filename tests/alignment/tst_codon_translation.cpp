/*
 * Checks the translation of codons into amino-acid letters, both for one line through
 * CodonTranslation and for a whole alignment with its note through translateAlignment. The
 * expected letters come from a fixture, from short rows written out here and from
 * simpleTranslation, which looks up each codon by itself. The helper translated gives the line
 * call its buffer, so both ways return a QByteArray that can be compared. The number of partly
 * gapped codons is compared beside the letters.
 */
#include "ParseOfText.h"

#include "alignment/CodonTranslation.h"
#include "model/GeneticCode.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

namespace {

// The plain reading the table's translation must agree with: each codon on
// its own through the genetic code.
QByteArray simpleTranslation(QByteArrayView letters, int frame, const GeneticCode& code,
                             qsizetype* partly) {
    QByteArray out;
    // Frames count from 1, and a part codon at the end is not read. For 12 letters in frame 2, p
    // takes 1, 4 and 7; 10 + 3 is past the end, so three codons result.
    for (qsizetype p = frame - 1; p + 3 <= letters.size(); p += 3) {
        const QString codon = QString::fromLatin1(letters.sliced(p, 3)).toUpper();
        const qsizetype gaps = codon.count(QLatin1Char('-'));
        // Adds to the caller's count, which must therefore start at 0 and can run on over many
        // lines. Three gaps make a whole-codon gap and are not counted.
        if (gaps == 1 || gaps == 2) ++*partly;
        const QChar letter = code.letter(codon);
        // A codon the code has no letter for becomes a gap, like a codon with gaps in it.
        out.append(letter.isNull() ? '-' : char(letter.unicode()));
    }
    return out;
}

// codonCount has to size the buffer before translateLine writes into it, one letter for each
// codon. The buffer starts as question marks, so a place left unwritten shows up in the
// comparison.
QByteArray translated(const CodonTranslation& t, QByteArrayView letters, int frame,
                      qsizetype* partly = nullptr) {
    QByteArray out(CodonTranslation::codonCount(letters.size(), frame), '?');
    const qsizetype n = t.translateLine(letters, frame, out.data());
    // Sets the count, where simpleTranslation adds to it.
    if (partly) *partly = n;
    return out;
}

QByteArray randomLetters(QRandomGenerator& random, qsizetype n, const char* alphabet) {
    // qstrlen leaves out the closing null, so that is never drawn. A letter named twice in the
    // alphabet would be drawn twice as often.
    const int size = int(qstrlen(alphabet));
    QByteArray s(n, Qt::Uninitialized);
    for (char& c : s) c = alphabet[random.bounded(size)];
    return s;
}

} // namespace

// codons_data is not a test itself: it fills the rows that codons is run on.
class TestCodonTranslation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Codes 1, 2, 5 and 12, and the three with context codons, in frames 1
    // to 3, against Biopython's translation (tests/fixtures/make-translations.py):
    // lines with every codon, either case, whole-codon gaps, part codons at the end.
    void asBiopythonTranslates() {
        QFile f(QStringLiteral(TESSARON_FIXTURES "/translations.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        QSet<int> codes, frames;
        int rows = 0;
        while (!f.atEnd()) {
            const QList<QByteArray> fields = f.readLine().chopped(1).split('\t');
            // The fields are the code, the frame, the name, the nucleotides and the expected amino
            // acids.
            QCOMPARE(fields.size(), 5);
            const int id = fields[0].toInt();
            const int frame = fields[1].toInt();
            QByteArray expected = fields[4];
            // The fixture marks a stop with an asterisk, the translation with t.
            expected.replace('*', 't');
            const GeneticCode* code = GeneticCode::byId(id);
            QVERIFY(code);
            const QByteArray where = fields[0] + " frame " + fields[1] + " " + fields[2];
            // Starts at a value no count can have, so a count that was never set fails the check
            // against 0.
            qsizetype partly = -1;
            QVERIFY2(translated(CodonTranslation(*code), fields[3], frame, &partly) == expected,
                     where.constData());
            QCOMPARE(partly, 0);
            codes << id;
            frames << frame;
            ++rows;
        }
        // An empty or shortened fixture would pass the loop without a failure; these checks demand
        // that each code and frame was met.
        QCOMPARE(codes, (QSet<int>{1, 2, 5, 12, 27, 28, 31}));
        QCOMPARE(frames, (QSet<int>{1, 2, 3}));
        QVERIFY(rows > 80);
    }

    void codons_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QByteArray>("letters");
        QTest::addColumn<QByteArray>("aminos");
        QTest::addColumn<int>("partlyGapped");
        QTest::newRow("whole gap") << 1 << 1 << QByteArray("AUG---UUU") << QByteArray("M-F") << 0;
        QTest::newRow("one gap") << 1 << 1 << QByteArray("AU-GGG") << QByteArray("-G") << 1;
        QTest::newRow("two gaps") << 1 << 1 << QByteArray("-U-GGG") << QByteArray("-G") << 1;
        // Read as AAU, G--, -UU and a rest of UA. A gap of three out of step with the codons thus
        // makes two partly gapped ones.
        QTest::newRow("gaps across the codons")
            << 1 << 1 << QByteArray("AAUG---UUUA") << QByteArray("N--") << 2;
        QTest::newRow("lower case") << 2 << 1 << QByteArray("ugaaua") << QByteArray("WM") << 0;
        QTest::newRow("T as U") << 1 << 1 << QByteArray("TGG") << QByteArray("W") << 0;
        // A letter that is no base gives a gap too, but the codon does not count as partly gapped.
        QTest::newRow("another letter") << 1 << 1 << QByteArray("AXGUUU") << QByteArray("-F") << 0;
        // Frame 3 skips GG, reads UAA and leaves the last G.
        QTest::newRow("stop") << 1 << 3 << QByteArray("GGUAAG") << QByteArray("t") << 0;
        // Stops only by context read as their sense amino acid.
        QTest::newRow("context 27") << 27 << 1 << QByteArray("UGAUAA") << QByteArray("WQ") << 0;
        QTest::newRow("context 28") << 28 << 1 << QByteArray("UAGUGA") << QByteArray("QW") << 0;
        QTest::newRow("context 31") << 31 << 1 << QByteArray("UAAUGA") << QByteArray("EW") << 0;
        QTest::newRow("no whole codon") << 1 << 3 << QByteArray("AUGG") << QByteArray() << 0;
        // Frame 3 skips two letters and there is only one, so the codon count, which sizes the
        // buffer, must still come out as 0.
        QTest::newRow("shorter than the frame") << 1 << 3 << QByteArray("A") << QByteArray() << 0;
    }
    void codons() {
        QFETCH(int, code);
        QFETCH(int, frame);
        QFETCH(QByteArray, letters);
        QFETCH(QByteArray, aminos);
        QFETCH(int, partlyGapped);
        qsizetype partly = -1;
        QCOMPARE(translated(CodonTranslation(*GeneticCode::byId(code)), letters, frame, &partly),
                 aminos);
        QCOMPARE(partly, qsizetype(partlyGapped));
    }

    // The table against each codon read on its own, over every code and frame.
    void tableAgainstTheCodeCodonByCodon() {
        QRandomGenerator random(21);
        for (const GeneticCode& code : GeneticCode::all()) {
            const CodonTranslation t(code);
            for (int frame = 1; frame <= 3; ++frame) {
                // 3001 letters end differently in each frame: 1000 codons and one letter over,
                // 1000 and none, 999 and two.
                const QByteArray letters = randomLetters(random, 3001, "ACGUacguT-x");
                qsizetype partly = 0, simplePartly = 0;
                const QByteArray fast = translated(t, letters, frame, &partly);
                QCOMPARE(fast, simpleTranslation(letters, frame, code, &simplePartly));
                QCOMPARE(partly, simplePartly);
            }
        }
    }

    void alignmentText() {
        // Frame 2 skips the first letter. seq_1 reads AUG, UGA and the partly gapped -AA, short
        // has only UG left and is dropped, and the third line reads AUA, --- and GGC.
        const TranslatedAlignment t = translateAlignment(
            {QStringLiteral("seq_1"), QStringLiteral("short"), QStringLiteral("s\u00e9q_2")},
            {QByteArray("AAUGUGA-AAGC"), QByteArray("AUG"), QByteArray("AAUA---GGCU")},
            *GeneticCode::byId(2), 2, QStringLiteral("Tessaron work[3]"));
        QCOMPARE(t.text, QByteArray("Translated from Tessaron work[3] (frame 2, code 2 Vertebrate "
                                    "Mitochondrial, 1 partly gapped codon as -, 1 line without a "
                                    "whole codon left out)\n"
                                    "Begin AMINO\n"
                                    "seq_1 MW-\n"
                                    "s\xc3\xa9q_2 M-G\n"
                                    "End\n"));
        QCOMPARE(t.partlyGapped, 1);
        QCOMPARE(t.linesLeftOut, 1);
        // A name beyond printable ASCII leaves the text to the parser.
        QVERIFY(!t.parsed);
        // The line break in the source's name becomes a question mark, which keeps the note on one
        // line. Counts of zero are not mentioned in the note.
        const TranslatedAlignment plain =
            translateAlignment({QStringLiteral("a")}, {QByteArray("UUU")}, GeneticCode::standard(),
                               1, QStringLiteral("work[0]\ncytb.fasta"));
        QCOMPARE(plain.text, QByteArray("Translated from work[0]?cytb.fasta (frame 1, code 1 "
                                        "Standard)\nBegin AMINO\na F\nEnd\n"));
        QVERIFY(sameAsTheParser(plain.parsed, plain.text));
        // UU has no whole codon, so no line remains and no parse comes with the text.
        QVERIFY(!translateAlignment({QStringLiteral("a")}, {QByteArray("UU")},
                                    GeneticCode::standard(), 1, QStringLiteral("w"))
                     .parsed);
    }

    // An alignment large enough to be written a few stretches of lines at
    // once gives the lines the plain reading gives, in their order.
    void largeAlignmentInStretches() {
        QRandomGenerator random(7);
        QStringList names;
        std::vector<QByteArray> lines;
        QByteArray expected = "Begin AMINO\n";
        // Runs on over all the lines, since the result gives one count for the whole alignment.
        qsizetype expectedPartly = 0;
        const GeneticCode& code = *GeneticCode::byId(5);
        for (int i = 0; i < 1500; ++i) {
            names << QStringLiteral("line%1").arg(i);
            // Lengths from 9000 to 9029 let lines end with a whole codon or with one or two
            // letters over.
            lines.push_back(randomLetters(random, 9000 + random.bounded(30), "ACGUacgu-"));
            expected += names.back().toLatin1() + ' ' +
                        simpleTranslation(lines.back(), 3, code, &expectedPartly) + '\n';
        }
        expected += "End\n";
        const TranslatedAlignment t =
            translateAlignment(names, lines, code, 3, QStringLiteral("w"));
        QCOMPARE(t.partlyGapped, qint64(expectedPartly));
        // endsWith alone would allow extra lines before the block; the size check after it leaves
        // room for a single note line.
        QVERIFY(t.text.endsWith(expected));
        QCOMPARE(t.text.size(), t.text.indexOf('\n') + 1 + expected.size());
        // The parse it comes with, against the parser's.
        QVERIFY(sameAsTheParser(t.parsed, t.text));
    }
};

// The tests run without an application object.
QTEST_APPLESS_MAIN(TestCodonTranslation)
#include "tst_codon_translation.moc"
