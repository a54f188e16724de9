/*
 * Checks how AlignmentConverter turns the sequences that a reader reports into the program's
 * alignment text, and that AlignmentParser reads this text back. The tests feed a converter
 * through beginSequence, appendResidues and endSequence, then take the text and its counts from
 * finish. The tables pin single rules with results written out by hand. The random test compares
 * with Reference, a second and plain statement of the letter rules, so a changed rule has to be
 * changed there too. The helpers rely on one layout: the note line, the Begin line, a line for
 * each sequence written, the End line.
 */
#include "formats/AlignmentConverter.h"

#include "alignment/AlignmentParser.h"
#include "alignment/TextLines.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// One sequence in raw bytes, as a reader reports it: the name may be empty or not UTF-8, the
// residues may hold blanks, digits and gaps.
struct Input {
    QByteArray name;
    QByteArray residues;
};

// Runs a whole conversion under a fixed file and format name, so that the expected notes can be
// written out in full. A declared kind of 0 stands for none and skips the call; any other is
// declared before the first sequence.
ConvertedAlignment convert(const QList<Input>& in, ImportOptions o = {}, int declared = 0) {
    AlignmentConverter c(o);
    if (declared)
        c.declareKind(declared);
    for (const Input& s : in) {
        c.beginSequence(s.name);
        c.appendResidues(s.residues);
        c.endSequence();
    }
    return c.finish(QStringLiteral("x.fa"), QStringLiteral("FASTA"));
}

QList<QByteArray> lines(const QByteArray& text) {
    QList<QByteArray> l = text.split('\n');
    // A text that ends with a line end splits into one empty piece too many: "a\nb\n" gives "a",
    // "b" and "". Without that piece the size is the number of lines and last() is the End line.
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// The letters of data line i ("name letters").
QByteArray letters(const ConvertedAlignment& c, int i) {
    const QByteArray line = lines(c.text).value(2 + i);
    return line.mid(line.indexOf(' ') + 1);
}

// The rules, one character at a time, as the converter documents them.
struct Reference {
    // This must be the final kind, 1 for nucleotides or 2 for amino acids. The 0 that leaves the
    // choice to the letters is not resolved here: with it every letter would count as unknown.
    int kind;
    bool keep;
    // Both counts add up over all calls on one object, as the converter's totals cover all its
    // sequences.
    qint64 ambiguous = 0, unknown = 0;
    QByteArray operator()(const QByteArray& in) {
        QByteArray out;
        for (const char ch : in) {
            // Where char is signed, a byte above 127 would be negative and pass the test for
            // blanks below; as unsigned it reaches the last branch and counts as unknown.
            const unsigned char c = static_cast<unsigned char>(ch);
            if (c <= 32 || (c >= '0' && c <= '9'))
                continue;
            // Letters are classed by their upper-case form, but nucleotides are written from c and
            // keep their case, while amino acids are written from up. So "acgt" gives "acgu" for
            // kind 1 and "ACGT" for kind 2.
            const char up = char(c >= 'a' && c <= 'z' ? c - 32 : c);
            if (QByteArray("-.~?").contains(char(c))) {
                out += '-';
            } else if (kind == 1 && QByteArray("ACGU").contains(up)) {
                out += char(c);
            } else if (kind == 1 && up == 'T') {
                out += char(c == 'T' ? 'U' : 'u');
            } else if (kind == 1 && QByteArray("RYSWKMBDHVN").contains(up)) {
                ++ambiguous;
                out += keep ? char(c) : '-';
            } else if (kind == 2 && QByteArray("ACDEFGHIKLMNPQRSTVWY").contains(up)) {
                out += up;
            } else if (kind == 2 && c == '*') {
                // Amino acids come out in upper case only, so the lower-case t is free for the
                // terminator and cannot be confused with T, threonine.
                out += 't';
            } else if (kind == 2 && QByteArray("XBZJ").contains(up)) {
                ++ambiguous;
                out += keep ? up : '-';
            } else {
                // Letters foreign to the kind end here as well as signs: E among nucleotides, U
                // and O among amino acids. Each byte gives one "-", so a character of two UTF-8
                // bytes fills two columns.
                ++unknown;
                out += '-';
            }
        }
        return out;
    }
};

} // namespace

// QTest runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name without it, which runs once per row; QFETCH finds a column by its name and needs
// the type given to addColumn.
class TestAlignmentConverter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lettersBecomeTheProgramsAlphabet_data() {
        QTest::addColumn<QByteArray>("residues");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<int>("expectedKind");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("ambiguous");
        QTest::addColumn<int>("unknown");
        QTest::newRow("DNA becomes RNA, case kept") << QByteArray("ACGTacgt") << 0 << false << 1 << QByteArray("ACGUacgu") << 0 << 0;
        QTest::newRow("gaps and missing") << QByteArray("AC.G~T-?") << 0 << false << 1 << QByteArray("AC-G-U--") << 0 << 0;
        // Eleven ambiguity letters stand between AC and T. They are counted whether they are
        // replaced, as here, or kept, as in the next row.
        QTest::newRow("ambiguity letters replaced") << QByteArray("ACRYSWKMBDHVNT") << 1 << false << 1 << QByteArray("AC-----------U") << 11 << 0;
        QTest::newRow("ambiguity letters kept") << QByteArray("ACRYSWKMBDHVNT") << 1 << true << 1 << QByteArray("ACRYSWKMBDHVNU") << 11 << 0;
        QTest::newRow("lower-case ambiguity") << QByteArray("acryn") << 1 << false << 1 << QByteArray("ac---") << 3 << 0;
        QTest::newRow("other characters in nucleotides") << QByteArray("AC*XE!") << 1 << false << 1 << QByteArray("AC----") << 0 << 4;
        QTest::newRow("blanks and digits are no residues") << QByteArray("AC GT\t1 2AC\r") << 0 << false << 1 << QByteArray("ACGUAC") << 0 << 0;
        QTest::newRow("bytes above 127") << QByteArray("AC\xC3\xA9G") << 1 << false << 1 << QByteArray("AC--G") << 0 << 2;
        // Only T of the five letters is a nucleotide letter, 20 %, so the open kind becomes amino
        // acids.
        QTest::newRow("amino acids in upper case, * the terminator") << QByteArray("mkvLT*") << 0 << false << 2 << QByteArray("MKVLTt") << 0 << 0;
        QTest::newRow("amino-acid ambiguity replaced") << QByteArray("MXBZJK") << 2 << false << 2 << QByteArray("M----K") << 4 << 0;
        QTest::newRow("amino-acid ambiguity kept") << QByteArray("mxbk") << 2 << true << 2 << QByteArray("MXBK") << 2 << 0;
        QTest::newRow("selenocysteine and pyrrolysine") << QByteArray("MUOK") << 2 << false << 2 << QByteArray("M--K") << 0 << 2;
        // Nine of the ten letters are nucleotide letters, which is just enough; the eight of ten
        // in the next row are not. With the kind settled as nucleotides, the E turns into an
        // unknown character.
        QTest::newRow("90 % nucleotide letters: nucleotides") << QByteArray("ACGTACGTAE") << 0 << false << 1 << QByteArray("ACGUACGUA-") << 0 << 1;
        QTest::newRow("80 %: amino acids") << QByteArray("ACGTACGTEE") << 0 << false << 2 << QByteArray("ACGTACGTEE") << 0 << 0;
        QTest::newRow("N counts as a nucleotide letter") << QByteArray("NNNNNNNNNA") << 0 << false << 1 << QByteArray("---------A") << 9 << 0;
        // One of two letters is a nucleotide letter, 50 %. If the gaps counted in favour of
        // nucleotides, the line would change its kind.
        QTest::newRow("gaps do not count") << QByteArray("A--------E") << 0 << false << 2 << QByteArray("A--------E") << 0 << 0;
        QTest::newRow("only gaps: amino acids, never nucleotides") << QByteArray("----") << 0 << false << 2 << QByteArray("----") << 0 << 0;
        QTest::newRow("DNA read as amino acids when asked") << QByteArray("ACGT") << 2 << false << 2 << QByteArray("ACGT") << 0 << 0;
    }
    void lettersBecomeTheProgramsAlphabet() {
        QFETCH(QByteArray, residues);
        QFETCH(int, kind);
        QFETCH(bool, keep);
        QFETCH(int, expectedKind);
        QFETCH(QByteArray, expected);
        QFETCH(int, ambiguous);
        QFETCH(int, unknown);
        // Whole and in pieces of one byte: the pieces must not matter.
        for (const bool pieces : {false, true}) {
            AlignmentConverter c(ImportOptions{kind, keep});
            c.beginSequence("s");
            // Each view covers the loop variable itself, so the converter has to take the byte
            // during the call and cannot keep the view.
            if (pieces)
                for (const char ch : residues) c.appendResidues(QByteArrayView(&ch, 1));
            else
                c.appendResidues(residues);
            c.endSequence();
            const ConvertedAlignment r = c.finish(QStringLiteral("x"), QStringLiteral("FASTA"));
            QCOMPARE(r.kind, expectedKind);
            QCOMPARE(letters(r, 0), expected);
            QCOMPARE(r.ambiguous, ambiguous);
            QCOMPARE(r.unknown, unknown);
            QCOMPARE(lines(r.text).value(1), QByteArray(expectedKind == 2 ? "Begin AMINO" : "Begin CODE"));
        }
    }

    void theOptionOutweighsTheDeclaredKind() {
        const QList<Input> in{{"a", "MKVL"}};
        // As nucleotides, M, K and V are ambiguity letters and L is unknown, so the line reads
        // "----". The letters alone would have chosen amino acids: none of them is a nucleotide
        // letter.
        QCOMPARE(convert(in, {}, 1).kind, 1);
        QCOMPARE(convert(in, {}, 1).text.contains("a MKVL"), false); // read as nucleotides
        QCOMPARE(convert(in, ImportOptions{2, false}, 1).kind, 2);
        // The declared kind also outweighs the letters, which alone would make ACGT nucleotides.
        QCOMPARE(convert({{"a", "ACGT"}}, {}, 2).kind, 2);
    }

    void namesKeepToOneWord_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("blank") << QByteArray("Homo sapiens") << QByteArray("Homo_sapiens");
        QTest::newRow("tab and control") << QByteArray("a\tb\x01") << QByteArray("a_b_");
        QTest::newRow("empty: numbered") << QByteArray() << QByteArray("seq2");
        // E9 followed by 80 is not valid UTF-8, so the name is taken as Windows-1252, where these
        // are é and the euro sign, and is written as UTF-8.
        QTest::newRow("Windows-1252") << QByteArray("caf\xE9\x80") << QByteArray("caf\xC3\xA9\xE2\x82\xAC");
        QTest::newRow("UTF-8 kept") << QByteArray("caf\xC3\xA9") << QByteArray("caf\xC3\xA9");
        // U+2028 and U+2029 have three bytes each but give one "_" each. The literal is split
        // because the b would otherwise be read as another hex digit of \xA8.
        QTest::newRow("a line separator") << QByteArray("a\xE2\x80\xA8" "b\xE2\x80\xA9") << QByteArray("a_b_");
        QTest::newRow("punctuation kept") << QByteArray("sp|P1|A/1-20") << QByteArray("sp|P1|A/1-20");
    }
    void namesKeepToOneWord() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, expected);
        const ConvertedAlignment r = convert({{"first", "ACGU"}, {name, "ACGU"}});
        QCOMPARE(lines(r.text).value(3), expected + " ACGU");
    }

    void theNoteLineSaysWhatWasDone_data() {
        QTest::addColumn<QList<QByteArray>>("sequences");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QByteArray>("note");
        QTest::newRow("plain") << QList<QByteArray>{"ACGT", "ACGA"} << false
                               << QByteArray("Imported from x.fa (FASTA, 2 sequences)");
        QTest::newRow("one") << QList<QByteArray>{"ACGT"} << false << QByteArray("Imported from x.fa (FASTA, 1 sequence)");
        // The kind comes from both sequences together: 24 of their 26 letters are nucleotide
        // letters, about 92 %. N, R and Y make the three ambiguity letters, * the unknown
        // character.
        QTest::newRow("replaced") << QList<QByteArray>{"ACGTACGTACGTN", "ACGTACGTACGRY*"} << false
                                  << QByteArray("Imported from x.fa (FASTA, 2 sequences, 3 ambiguity letters replaced "
                                                "by -, 1 unknown character replaced by -)");
        QTest::newRow("kept") << QList<QByteArray>{"ACGTN"} << true
                              << QByteArray("Imported from x.fa (FASTA, 1 sequence, 1 ambiguity letter kept)");
        QTest::newRow("empty ones left out") << QList<QByteArray>{"", "ACGT", " "} << false
                                             << QByteArray("Imported from x.fa (FASTA, 1 sequence, 2 empty sequences left out)");
    }
    void theNoteLineSaysWhatWasDone() {
        QFETCH(QList<QByteArray>, sequences);
        QFETCH(bool, keep);
        QFETCH(QByteArray, note);
        QList<Input> in;
        for (const QByteArray& s : sequences) in.append({"n" + QByteArray::number(in.size()), s});
        const ConvertedAlignment r = convert(in, ImportOptions{0, keep});
        QCOMPARE(lines(r.text).value(0), note);
        QCOMPARE(lines(r.text).last(), QByteArray("End"));
        // The three are the note, Begin and End. The sequences left out as empty are not in
        // r.sequences, so the sum holds for them too.
        QCOMPARE(qsizetype(lines(r.text).size()), 3 + r.sequences);
    }

    // A line shorter than the parser reads (name, blank and letters under 5
    // characters for nucleotides, 3 for amino acids) stays in the text and is
    // named in the note, whose count is then the parser's.
    void linesTooShortForTheParserAreNamed_data() {
        QTest::addColumn<QList<QByteArray>>("names");
        QTest::addColumn<QList<QByteArray>>("sequences");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("note");
        // "a AC" has 4 characters, one too few; "c ACG" has exactly 5 and is read.
        QTest::newRow("nucleotides") << QList<QByteArray>{"a", "bb", "c"} << QList<QByteArray>{"AC", "ACG", "ACG"} << 1
            << QByteArray("Imported from x.fa (FASTA, 2 sequences, 1 sequence too short to be read: a)");
        QTest::newRow("amino acids read from three") << QList<QByteArray>{"a", "b"} << QList<QByteArray>{"M", "MK"} << 2
            << QByteArray("Imported from x.fa (FASTA, 2 sequences)");
        // Characters as the parser counts them: é is one, 😀 two (UTF-16).
        QTest::newRow("names of several bytes") << QList<QByteArray>{"\xC3\xA9", "\xF0\x9F\x98\x80"}
            << QList<QByteArray>{"AC", "AC"} << 1
            << QByteArray("Imported from x.fa (FASTA, 1 sequence, 1 sequence too short to be read: \xC3\xA9)");
        QList<QByteArray> many, letters;
        // Lines such as "a A" have 3 characters, so all twelve are too short, and "long ACGT" is
        // the one sequence that the note counts.
        for (int i = 0; i < 12; ++i) {
            many << QByteArray(1, char('a' + i));
            letters << "A";
        }
        many << "long";
        letters << "ACGT";
        QTest::newRow("ten named, the rest counted") << many << letters << 1
            << QByteArray("Imported from x.fa (FASTA, 1 sequence, 12 sequences too short to be read: "
                          "a, b, c, d, e, f, g, h, i, j and 2 more)");
    }
    void linesTooShortForTheParserAreNamed() {
        QFETCH(QList<QByteArray>, names);
        QFETCH(QList<QByteArray>, sequences);
        QFETCH(int, kind);
        QFETCH(QByteArray, note);
        QList<Input> in;
        for (qsizetype i = 0; i < names.size(); ++i) in.append({names[i], sequences[i]});
        const ConvertedAlignment r = convert(in, ImportOptions{kind, false});
        QCOMPARE(lines(r.text).value(0), note);
        QCOMPARE(r.sequences, names.size()); // every line stays in the text
        const QString text = QString::fromUtf8(r.text);
        StringLines source(text);
        const ParsedAlignment p = AlignmentParser::parse(source, [](const DataError&) {});
        QCOMPARE(qint64(p.lineNames.size()), r.sequences - r.tooShort.size());
    }

    void aLongFileNameKeepsTheLinesWhole() {
        AlignmentConverter c;
        c.beginSequence("a");
        c.appendResidues("ACGU");
        c.endSequence();
        // A line end copied into the note would make five lines of four and move the data down by
        // one; it is written as "?".
        const QString name = QString(2000, QLatin1Char('n')) + QStringLiteral("\n.fa");
        const ConvertedAlignment r = c.finish(name, QStringLiteral("FASTA"));
        QCOMPARE(lines(r.text).size(), 4);
        QVERIFY(lines(r.text).value(0).endsWith("n?.fa (FASTA, 1 sequence)"));
        QCOMPARE(lines(r.text).value(2), QByteArray("a ACGU"));
    }

    // The sixteen-at-a-time paths against the rules one character at a time,
    // on long generated lines of every kind of residue, handed over in pieces.
    void fastPathsFollowTheRules() {
        // The fixed seed gives the same rounds in every run, so a failure can be repeated.
        QRandomGenerator random(12);
        // Mostly nucleotides; gaps between letters near the share that decides
        // the kind; amino acids.
        const QByteArray commons[] = {"ACGTACGTACGTUacgtu--", "----------------ACGTACGTE",
                                      "ACDEFGHIKLMNPQRSTVWY-"};
        const QByteArray rare = "NRYXBZJ*.~?EKLMFPWS \t0123456789uoUO\xE9\x80!#";
        for (int round = 0; round < 300; ++round) {
            const int kind = random.bounded(3);
            const bool keep = random.bounded(2);
            // One round in four, on average, draws half its characters from the rare ones, the
            // others 2 %. At 2 %, about 72 of 100 blocks of sixteen hold no rare character; at 50
            // % hardly one does, so both clean and broken blocks are met.
            const int rareShare = random.bounded(4) == 0 ? 50 : 2;
            const QByteArray& common = commons[random.bounded(3)];
            QList<QByteArray> sequences;
            for (int s = random.bounded(1, 5); s > 0; --s) {
                QByteArray r;
                for (int i = random.bounded(0, 300); i > 0; --i)
                    r += random.bounded(100) < rareShare ? rare[random.bounded(int(rare.size()))]
                                                          : common[random.bounded(int(common.size()))];
                sequences << r;
            }
            AlignmentConverter c(ImportOptions{kind, keep});
            for (const QByteArray& s : sequences) {
                c.beginSequence("n");
                // Pieces of 1 to 69 bytes let the blocks of sixteen begin at any place in a
                // sequence. The last piece is cut to what is left, and at may then run past the
                // end, which ends the loop.
                for (qsizetype at = 0; at < s.size();) {
                    const qsizetype n = random.bounded(1, 70);
                    c.appendResidues(QByteArrayView(s).sliced(at, std::min(n, s.size() - at)));
                    at += n;
                }
                c.endSequence();
            }
            const ConvertedAlignment r = c.finish(QStringLiteral("g"), QStringLiteral("FASTA"));

            // The kind the letters say, counted plainly.
            qint64 nucleotides = 0, allLetters = 0;
            for (const QByteArray& s : sequences)
                for (const char ch : s) {
                    const char up = char(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
                    if (up >= 'A' && up <= 'Z') {
                        ++allLetters;
                        nucleotides += QByteArray("ACGTUN").contains(up);
                    }
                }
            const int wantKind = kind ? kind : AlignmentConverter::kindOfLetters(nucleotides, allLetters);
            QCOMPARE(r.kind, wantKind);
            Reference reference{wantKind, keep};
            int line = 0;
            for (const QByteArray& s : sequences) {
                // A sequence that is empty or holds only blanks and digits has no line in the
                // text, so line moves on only for the others. A sequence of gaps alone does have
                // one.
                const QByteArray want = reference(s);
                if (want.isEmpty())
                    continue;
                QCOMPARE(letters(r, line++), want);
            }
            QCOMPARE(r.ambiguous, reference.ambiguous);
            QCOMPARE(r.unknown, reference.unknown);
        }
    }

    // What the converter writes, the program's parser reads without a message,
    // with every residue in its place.
    void theParserReadsItWithoutMessages() {
        // All three have 16 residues. As nucleotides, R, Y and N in the first become "-"; as amino
        // acids they are ordinary letters. Either way no column is lost.
        const QList<Input> in{{"a b", "ACGTRYNacgt-.~AC"}, {"", "ACGTACGTACGTACGT"}, {"end", "acgtacgtacgtacgt"}};
        for (const int kind : {1, 2}) {
            const ConvertedAlignment r = convert(in, ImportOptions{kind, false});
            const QString text = QString::fromUtf8(r.text);
            StringLines source(text);
            int messages = 0;
            const ParsedAlignment p = AlignmentParser::parse(source, [&](const DataError&) { ++messages; });
            QCOMPARE(messages, 0);
            QCOMPARE(p.alignmentKind, kind);
            QCOMPARE(p.lineNames, (QStringList{"a_b", "seq2", "end"}));
            for (const auto& s : p.lineSequences) QCOMPARE(s.size(), 16);
            QCOMPARE(p.positionCount, 16);
        }
    }
};

// The tests need no window, so this main sets up an application without a GUI. The include below
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestAlignmentConverter)
#include "tst_alignment_converter.moc"
