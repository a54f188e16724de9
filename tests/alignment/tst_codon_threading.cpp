/*
 * Checks threadCodons, which writes the codons of coding sequences in place of the letters of an
 * amino-acid alignment, and readCodingSequences, which reads such sequences from a text. The
 * expected results are written out by hand, rebuilt from a codon alignment that is translated and
 * threaded back, or made by simpleThreading, a slow reference run on random alignments. A refusal
 * arrives as a ThreadingError, so a test either compares the returned text and counts or catches
 * the error and compares its line, position or message. The parse that comes with a result is held
 * against the parser's own reading of the text.
 */
#include "ParseOfText.h"

#include "alignment/ByteText.h"
#include "alignment/CodonThreading.h"
#include "alignment/CodonTranslation.h"
#include "alignment/TextBytes.h"
#include "model/GeneticCode.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTest>

#include <optional>

namespace {

// Each step is kept in a named local, so the text outlives the reading of its lines.
CodingSequences codingSequencesOf(const QByteArray& text) {
    const ByteText bytes(TextBytes::fromBytes(text));
    ByteLines lines = bytes.lines();
    return readCodingSequences(lines);
}

// The data lines of an alignment text, without the note.
QByteArray linesOf(const QByteArray& text) {
    // Without a line break indexOf gives -1, and -1 + 1 = 0 keeps the whole text.
    return text.mid(text.indexOf('\n') + 1);
}

// The plain threading the fast one must agree with: codon by codon through
// the genetic code; the first refusal's line and position, or the lines.
struct SimpleThreading {
    QByteArray lines;
    // Summed over the lines threaded so far, so it is a full total only when nothing was refused.
    qint64 leftOver = 0;
    // The line is an index into names from 0; the position counts alignment columns from 1, gaps
    // included, which leaves 0 free for a missing sequence.
    std::optional<std::pair<int, int>> refused; // line, position (0: no sequence)
};

// Takes the lines in order, and each amino line from left to right with a cursor into its
// sequence. It returns at the first refusal, so lines then lacks its End and must not be compared.
// amino needs an entry for each name.
SimpleThreading simpleThreading(const QStringList& names, const std::vector<QByteArray>& amino,
                                const std::vector<CodingSequence>& sequences,
                                const GeneticCode& code) {
    SimpleThreading r;
    r.lines = "Begin CODE\n";
    for (int i = 0; i < names.size(); ++i) {
        const CodingSequence* s = nullptr;
        // The search stops at the first match, so of two sequences with one name the earlier is
        // used.
        for (const CodingSequence& c : sequences)
            if (c.name == names[i]) {
                s = &c;
                break;
            }
        if (!s) {
            r.refused = {{i, 0}};
            return r;
        }
        QByteArray line;
        // Counts letters taken from the sequence, while p counts columns. In -M--K- the K stands
        // at p = 4, but its codon starts at used = 3.
        qsizetype used = 0;
        for (qsizetype p = 0; p < amino[size_t(i)].size(); ++p) {
            const char letter = amino[size_t(i)][p];
            if (letter == '-') {
                line += "---";
                continue;
            }
            // Near the end of the sequence mid gives fewer than three letters, or none; the size
            // check below turns that into a refusal.
            const QString codon = QString::fromLatin1(s->letters.mid(used, 3));
            const QChar reads = code.letter(codon.toUpper());
            // A codon can be a stop and still read as an amino acid: under code 27 UGA gives W,
            // yet it may also stand under t.
            const bool stop = reads == QLatin1Char('t') || code.stopByContext(codon.toUpper());
            if (codon.size() < 3 || (reads != QLatin1Char(letter) && !(letter == 't' && stop))) {
                r.refused = {{i, int(p + 1)}};
                return r;
            }
            // The codon goes in as it was written; only the lookups above use upper case.
            line += codon.toLatin1();
            used += 3;
        }
        // For AUGUAAC under the single letter M this adds 7 - 3 = 4.
        r.leftOver += s->letters.size() - used;
        // The line is empty only when the amino line has no columns; the name is then not written
        // either.
        if (!line.isEmpty()) r.lines += names[i].toUtf8() + ' ' + line + '\n';
    }
    r.lines += "End\n";
    return r;
}

// Draws upper and lower case alike but no T, so an upper-cased codon is always one of the 64
// spelled with U.
QByteArray randomCodons(QRandomGenerator& random, int codons) {
    static const char bases[] = "ACGUacgu";
    QByteArray s(3 * codons, Qt::Uninitialized);
    for (char& c : s) c = bases[random.bounded(8)];
    return s;
}

} // namespace

// Qt Test runs each private slot as a test, except that threading_data only fills the table whose
// rows threading is run on.
class TestCodonThreading : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void codingSequencesOfATextInTheProgramsFormat() {
        // The block has a note before it, keywords in mixed case and CRLF line ends. One line is
        // indented and ends in blanks and a tab, no_blank has no sequence, and the last line
        // stands after END, so two sequences remain.
        const CodingSequences found =
            codingSequencesOf("Notes\r\nbegin CODE\r\n  first AUG-TG.a~cc NNt \t\r\nno_blank\r\n"
                              "caf\xc3\xa9 ACGU\r\nEND\r\nlast UUU\r\n");
        // The kind is 1 for a CODE block, 2 for an AMINO block and 0 when no block begins.
        QCOMPARE(found.kind, 1);
        QCOMPARE(found.sequences.size(), size_t(2));
        QCOMPARE(found.sequences[0].name, QStringLiteral("first"));
        // Gaps and blanks go; T becomes U; every other letter keeps its place.
        QCOMPARE(found.sequences[0].letters, QByteArray("AUGUGaccNNu"));
        QCOMPARE(found.sequences[1].name, QStringLiteral("caf\u00e9"));
        QCOMPARE(codingSequencesOf("Begin AMINO\nsp1 MKV\nEnd\n").kind, 2);
        QCOMPARE(codingSequencesOf("no alignment here\n").kind, 0);
    }

    // Translating a codon alignment and threading its own sequences back
    // gives the alignment again wherever its gaps were whole codons; the
    // letters after the last whole codon are left over.
    void translatedAndThreadedBack() {
        QFile f(QStringLiteral(TESSARON_FIXTURES "/translations.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList names;
        std::vector<QByteArray> nucleotides;
        while (!f.atEnd()) {
            // chopped(1) takes off the line break, so the last row of the fixture must end in one
            // too or it loses a letter.
            const QList<QByteArray> fields = f.readLine().chopped(1).split('\t');
            // The rows of code 1 in frame 1 supply names and nucleotides only; the translation is
            // made anew below under each code.
            if (fields[0] == "1" && fields[1] == "1") {
                names << QString::fromLatin1(fields[2]);
                nucleotides.push_back(fields[3]);
            }
        }
        QVERIFY(names.contains(QStringLiteral("gapped_1")));
        for (int id : {1, 2, 5, 12, 27}) {
            const GeneticCode& code = *GeneticCode::byId(id);
            const QByteArray amino =
                translateAlignment(names, nucleotides, code, 1, QStringLiteral("w")).text;
            // Skips the note and Begin AMINO. Taking one line per name holds only while each
            // sequence has a whole codon, since translateAlignment leaves out a line without one
            // and the rest would shift.
            const QList<QByteArray> aminoLines = amino.split('\n').mid(2, names.size());
            std::vector<QByteArray> aminoSequences;
            for (const QByteArray& l : aminoLines)
                aminoSequences.push_back(l.mid(l.indexOf(' ') + 1));
            std::vector<CodingSequence> coding;
            QByteArray expected = "Begin CODE\n";
            qint64 leftOver = 0;
            for (int i = 0; i < names.size(); ++i) {
                // replace works in place, so it is given a copy: the gapped line is still needed
                // for the expected text.
                coding.push_back({names[i], QByteArray(nucleotides[size_t(i)]).replace("-", "")});
                // Integer division rounds down to whole codons: 14 columns give 14 / 3 * 3 = 12
                // and leave 2. Gaps are counted as well, so this equals the letters left over only
                // if the tail has no gap.
                const qsizetype whole = nucleotides[size_t(i)].size() / 3 * 3;
                expected += names[i].toLatin1() + ' ' + nucleotides[size_t(i)].left(whole) + '\n';
                leftOver += nucleotides[size_t(i)].size() - whole;
            }
            expected += "End\n";
            // "short" has one whole codon; two lines end in a part codon.
            QCOMPARE(leftOver, 4);
            const ThreadedAlignment t =
                threadCodons(names, aminoSequences, coding, code,
                             QStringLiteral("Tessaron work[1]"), QStringLiteral("cds.fasta"));
            QCOMPARE(linesOf(t.text), expected);
            QCOMPARE(
                t.text.left(t.text.indexOf('\n')),
                QStringLiteral("Threaded codons of cds.fasta onto Tessaron work[1] (code %1, 4 "
                               "letters left over in 3 sequences)")
                    .arg(code.listName())
                    .toUtf8());
            QCOMPARE(t.lettersLeftOver, 4);
            QCOMPARE(t.linesWithLeftOver, 3);
            QVERIFY(sameAsTheParser(t.parsed, t.text));
        }
    }

    // The last column holds either the codons expected after the name or the full message of the
    // refusal; threading tells them apart by whether threadCodons returns or throws.
    void threading_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("amino");
        QTest::addColumn<QByteArray>("nucleotides");
        QTest::addColumn<QByteArray>("codons"); // or the refusal
        QTest::newRow("gaps") << 1 << QByteArray("-M--K-") << QByteArray("AUGaag")
                              << QByteArray("---AUG------aag---");
        // UAA, UAG and UGA are the stops of code 1, one for each t.
        QTest::newRow("any stop for t") << 1 << QByteArray("WtttW") << QByteArray("UGGUAAUAGUGAUGG")
                                        << QByteArray("UGGUAAUAGUGAUGG");
        // Code 2 reads AGA as a stop and UGA as W, where code 1 has R and a stop.
        QTest::newRow("the code's own stops")
            << 2 << QByteArray("tW") << QByteArray("AGAUGA") << QByteArray("AGAUGA");
        // A stop only by context gives its amino acid and is a stop too.
        QTest::newRow("context codon as stop")
            << 27 << QByteArray("tW") << QByteArray("UGAUGA") << QByteArray("UGAUGA");
        // Letters behind the last amino acid are no refusal, even when more than a stop codon
        // remains.
        QTest::newRow("letters left over")
            << 1 << QByteArray("M") << QByteArray("AUGUAAC") << QByteArray("AUG");
        // The gap fills position 2 without taking a codon, so the second codon, GAU, meets K at
        // position 3.
        QTest::newRow("wrong amino acid")
            << 1 << QByteArray("M-K") << QByteArray("AUGGAU")
            << QByteArray("Cannot thread the codons of cds.fasta onto the line sp1: at position 3 "
                          "the codon GAU gives D, not K, under code 1 Standard.");
        QTest::newRow("a sense codon for t")
            << 1 << QByteArray("t") << QByteArray("UGG")
            << QByteArray("Cannot thread the codons of cds.fasta onto the line sp1: at position 1 "
                          "the codon UGG gives W, not t, under code 1 Standard.");
        // The message quotes the codon in the case it was written in.
        QTest::newRow("a stop for its letter under another code")
            << 2 << QByteArray("MR") << QByteArray("AUGaga")
            << QByteArray("Cannot thread the codons of cds.fasta onto the line sp1: at position 2 "
                          "the codon aga gives t, not R, under code 2 Vertebrate Mitochondrial.");
        // GCN would be A whichever base N stood for, but a codon with such a letter is refused
        // without working that out.
        QTest::newRow("an ambiguity letter")
            << 1 << QByteArray("MA") << QByteArray("AUGGCN")
            << QByteArray("Cannot thread the codons of cds.fasta onto the line sp1: at position 2 "
                          "the codon GCN holds a letter other than A, C, G and U, so it cannot "
                          "give A.");
        // readCodingSequences turns T into U, but this row hands its letters straight to
        // threadCodons, where a T is refused.
        QTest::newRow("a T, which the sequences read as U")
            << 1 << QByteArray("W") << QByteArray("UGT")
            << QByteArray("Cannot thread the codons of cds.fasta onto the line sp1: at position 1 "
                          "the codon UGT holds a letter other than A, C, G and U, so it cannot "
                          "give W.");
        // AUG and AAA serve M and the first K, the gap is position 3, and the K at position 4
        // finds only AA of the eight letters.
        QTest::newRow("runs out in a codon")
            << 1 << QByteArray("MK-K") << QByteArray("AUGAAAAA")
            << QByteArray("Cannot thread the codons of cds.fasta onto the line sp1: its sequence "
                          "runs out at position 4, where K needs a codon and AA is left.");
        QTest::newRow("runs out at a codon's end")
            << 1 << QByteArray("MK") << QByteArray("AUG")
            << QByteArray("Cannot thread the codons of cds.fasta onto the line sp1: its sequence "
                          "runs out at position 2, where K needs a codon and no letter is left.");
    }
    // A row that ends the wrong way fails too: a message never equals a line of codons, and codons
    // never equal a message.
    void threading() {
        QFETCH(int, code);
        QFETCH(QByteArray, amino);
        QFETCH(QByteArray, nucleotides);
        QFETCH(QByteArray, codons);
        const QStringList names{QStringLiteral("sp1")};
        try {
            const ThreadedAlignment t = threadCodons(
                names, {amino}, {{QStringLiteral("sp1"), nucleotides}}, *GeneticCode::byId(code),
                QStringLiteral("w"), QStringLiteral("cds.fasta"));
            QCOMPARE(linesOf(t.text), "Begin CODE\nsp1 " + codons + "\nEnd\n");
            // The letters used are the written line without its dashes. For "gaps" that is 6 - 18
            // + 12 = 0 left over, for "letters left over" 7 - 3 + 0 = 4.
            QCOMPARE(t.lettersLeftOver, nucleotides.size() - codons.size() + codons.count('-'));
        } catch (const ThreadingError& e) {
            QCOMPARE(e.message(), QString::fromLatin1(codons));
            QCOMPARE(e.line(), QStringLiteral("sp1"));
        }
    }

    // The first line in line order is the one refused; a name without a
    // sequence, and the first of two sequences of one name.
    void refusalOfTheFirstLine() {
        const QStringList names{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        // Line a threads only with its first sequence, as UUU gives F and not M. Line c would be
        // refused as well, GGG being G and not K, so the error has to name b, the earlier of the
        // two.
        const std::vector<CodingSequence> coding{{QStringLiteral("a"), "AUG"},
                                                 {QStringLiteral("a"), "UUU"},
                                                 {QStringLiteral("c"), "GGG"}};
        try {
            threadCodons(names, {"M", "M", "K"}, coding, GeneticCode::standard(),
                         QStringLiteral("w"), QStringLiteral("cds.fasta"));
            // Without this, a call that throws nothing would pass the test.
            QFAIL("threaded");
        } catch (const ThreadingError& e) {
            QCOMPARE(e.kind(), ThreadingError::Kind::NoSequence);
            QCOMPARE(e.message(),
                     QStringLiteral("Cannot thread the codons of cds.fasta onto the "
                                    "line b: the file holds no sequence of that name."));
        }
    }

    // Each sequence is passed once: after the last line that takes it, or
    // at the start when none takes it (a second one of a name, an unknown one).
    void sequencesPassedOnce() {
        const QStringList names{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")};
        // Sequence 0 serves the first and third lines and sequence 1 the second; no line takes
        // sequences 2 and 3.
        const std::vector<CodingSequence> coding{{QStringLiteral("a"), "AUGAUG"},
                                                 {QStringLiteral("b"), "UUU"},
                                                 {QStringLiteral("a"), "GGG"},
                                                 {QStringLiteral("x"), "GGG"}};
        std::vector<int> passed(coding.size(), 0);
        const ThreadedAlignment t =
            threadCodons(names, {"MM", "F", "-M"}, coding, GeneticCode::standard(),
                         QStringLiteral("w"), QStringLiteral("f"),
                         [&passed](size_t s) { ++passed[s]; });
        // Sequence 0 would show 2 if it were passed at each line that takes it, and sequences 2
        // and 3 would show 0 if unused ones were forgotten.
        QCOMPARE(passed, std::vector<int>(coding.size(), 1));
        QCOMPARE(linesOf(t.text), "Begin CODE\na AUGAUG\nb UUU\na ---AUG\nEnd\n");
    }

    // Random alignments, mostly threadable, some with a wrong codon or a
    // sequence too short, one large enough to be written in stretches of
    // lines: the same lines, or the same first refusal, as the plain threading.
    void againstThePlainThreading() {
        // The fixed seed draws the same alignments in each run, so a failure can be repeated.
        QRandomGenerator random(5);
        for (const int id : {1, 2, 31}) {
            const GeneticCode& code = *GeneticCode::byId(id);
            QHash<QByteArray, char> letters; // for making the amino lines
            // Three positions over four bases fill the map with all 64 codons, in upper case and
            // with U.
            for (const char* a = "UCAG"; *a; ++a)
                for (const char* b = "UCAG"; *b; ++b)
                    for (const char* c = "UCAG"; *c; ++c) {
                        const QByteArray codon = QByteArray(1, *a) + *b + *c;
                        const char letter = char(code.letter(QString::fromLatin1(codon)).unicode());
                        letters.insert(codon, letter);
                    }
            for (int round = 0; round < 4; ++round) {
                QStringList names;
                std::vector<QByteArray> amino;
                std::vector<CodingSequence> coding;
                // Two large ones: one threadable, one refused in its later stretches.
                const bool large = round == 0 && id != 31;
                // A large alignment has 600 * 1000 = 600,000 codons in its lines, a small one 60 *
                // 200 = 12,000.
                const int lines = large ? 600 : 60;
                const int codons = large ? 1000 : 200;
                for (int i = 0; i < lines; ++i) {
                    const QString name = QStringLiteral("s%1").arg(i);
                    // Up to three codons more than the line needs, so an undamaged line leaves 0,
                    // 3, 6 or 9 letters over.
                    QByteArray nucleotides = randomCodons(random, codons + random.bounded(4));
                    QByteArray line;
                    for (qsizetype c = 0; c < codons; ++c) {
                        // A gap takes no nucleotides, so c keeps counting codons and not columns.
                        if (random.bounded(5) == 0) line += '-';
                        line += letters.value(nucleotides.mid(3 * c, 3).toUpper(), '?');
                    }
                    const bool damage = round > 0 || (large && id == 2 && i >= lines / 2);
                    // The amino line is already built, so the new letter can contradict it. It
                    // need not: a U may replace a U, give a synonymous codon or fall in the spare
                    // letters.
                    if (damage && random.bounded(40) == 0)
                        nucleotides[random.bounded(int(nucleotides.size()))] = 'U';
                    // With no spare codon or one, losing four letters breaks into the last codon
                    // needed and the line is refused. With two spare, 6 - 4 = 2 letters are merely
                    // left over.
                    if (damage && random.bounded(60) == 0) nucleotides.chop(4);
                    names << name;
                    amino.push_back(line);
                    coding.push_back({name, nucleotides});
                }
                const SimpleThreading expected = simpleThreading(names, amino, coding, code);
                try {
                    const ThreadedAlignment t = threadCodons(
                        names, amino, coding, code, QStringLiteral("w"), QStringLiteral("f"));
                    QVERIFY2(!expected.refused, qPrintable(QStringLiteral("round %1").arg(round)));
                    QCOMPARE(linesOf(t.text), expected.lines);
                    QCOMPARE(t.lettersLeftOver, expected.leftOver);
                    QVERIFY(sameAsTheParser(t.parsed, t.text));
                } catch (const ThreadingError& e) {
                    // Has to come before the next two checks, which read the optional; a failed
                    // QVERIFY leaves the test.
                    QVERIFY(expected.refused);
                    QCOMPARE(e.line(), names[expected.refused->first]);
                    QCOMPARE(e.position(), expected.refused->second);
                }
            }
        }
    }
};

// Needs no application object. The .moc file included after it holds the meta-object code of the
// Q_OBJECT class defined in this .cpp.
QTEST_APPLESS_MAIN(TestCodonThreading)
#include "tst_codon_threading.moc"
