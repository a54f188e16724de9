/*
 * Checks what CodingSequenceFile makes of a sequence file: the names, letters and kind it reads,
 * or the message it refuses with. Expected values come from fixtures, from small texts written
 * into temporary folders, and from a second reading through readThroughImport. The helpers turn a
 * TessaronError into a value, so that a refusal can be compared like a result. Large inputs are
 * drawn from fixed seeds, so a failure can be run again. The last large test hands the read
 * sequences on to threadCodons together with their release function.
 */
#include "formats/CodingSequenceFile.h"

#include "model/GeneticCode.h"

#include <QFile>
#include <QStringEncoder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <random>

namespace {

// TESSARON_FIXTURES must expand to a string literal, since it is joined with the slash at compile
// time.
QString fixture(const QString& name) {
    return QStringLiteral(TESSARON_FIXTURES "/") + name;
}

// The import reads the missing "?" as a gap too.
QByteArray withoutGaps(QByteArray letters) {
    // Case is kept, so "ATG-aaT" becomes "AUGaaU". The parameter is a copy, and the caller's bytes
    // stay as they were.
    letters.replace('T', 'U').replace('t', 'u');
    for (const char gap : {'-', '.', '~', '?'}) letters.replace(QByteArray(1, gap), QByteArray());
    return letters;
}

// The message of the refusal, or an empty string if the file is read. Only TessaronError is
// caught; another exception goes on to the test.
QString refusalOf(const QString& path) {
    try {
        CodingSequenceFile::read(path);
    } catch (const TessaronError& e) {
        return e.message();
    }
    return QString();
}

// What a reading gives: its refusal, or the kind and the sequences.
struct Reading {
    QString refusal;
    int kind = 0;
    std::vector<CodingSequence> sequences;
};

// Runs `read` and keeps its outcome in a form two readings can be compared in. After a refusal the
// kind stays 0 and the sequences stay empty, so two refusals differ in their message alone.
Reading readingOf(const std::function<CodingSequences()>& read) {
    Reading r;
    try {
        CodingSequences found = read();
        r.kind = found.kind;
        // Copied: the letters may stand in bytes the reading keeps.
        for (const CodingSequence& s : found.sequences)
            r.sequences.push_back({s.name, QByteArray(s.letters.constData(), s.letters.size())});
    } catch (const TessaronError& e) {
        r.refusal = e.message();
    }
    return r;
}

// QVERIFY and QCOMPARE return from this helper only: a failed write marks the test as failed, but
// the calling test runs on. The file is closed, and so flushed, when `f` goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// FASTA of a few megabytes, read in parts at once: sequences of every
// shape, lines of several widths and ends, and among the residues lower
// case, ambiguity letters, gaps, digits, blanks, unknown characters and
// bytes of other encodings; empty and nameless records, duplicate names,
// comment lines, names that are not UTF-8.
// `draw` picks which of the files of that kind is made.
QByteArray largeFasta(unsigned draw) {
    // The standard fixes the numbers mt19937 gives for a seed, but not those of its distributions,
    // so the plain remainder is used. The same `draw` then makes the same file everywhere.
    // `below(n)` gives 0 to n - 1, and n must not be 0.
    std::mt19937 random(draw);
    const auto below = [&random](unsigned n) { return unsigned(random() % n); };
    const QByteArray common = "ACGTACGTACGTACGTACGTACGTacgtUu";
    // The literal is broken before "Ee" because E is a hex digit and would be taken into the \x80
    // escape.
    const QByteArray rare = "NnRYKMSWBDHVryk-.~?*X 09\t\xE9\x80" "Ee";
    const char* ends[] = {"\n", "\r\n", "\r"};
    QByteArray out = ";a comment before the first header\n";
    // The size is checked before each record, so the file ends with a whole record, somewhat
    // beyond 6 MiB. `s` counts the nameless and repeated records too, which leaves holes in the
    // numbers of the names.
    for (int s = 0; out.size() < (6 << 20); ++s) {
        const char* end = ends[below(3)];
        switch (below(12)) {
        case 0: out += ">"; break;                         // no name
        case 1: out += "> described only"; break;          // no name either
        case 2: out += ">dup some description"; break;      // a name used again
        case 3: out += ">caf\xE9_" + QByteArray::number(s); break; // Windows-1252
        default: out += ">seq_" + QByteArray::number(s) + " a description"; break;
        }
        out += end;
        // The header is already written, so this leaves a record with no lines of residues.
        if (below(20) == 0) continue; // an empty record
        // A width of 100000 is more than the longest length, 15999, so such a record has its
        // residues on one line.
        const int width = std::array<int, 5>{60, 61, 17, 70, 100000}[below(5)];
        const int length = int(below(16000));
        for (int i = 0; i < length; ++i) {
            out += below(40) == 0 ? rare[below(unsigned(rare.size()))]
                                  : common[below(unsigned(common.size()))];
            // A length that is a multiple of the width gives a blank line after the record: with
            // 120 residues at width 60 the line ends here after the 120th, and once more below.
            if ((i + 1) % width == 0) out += end;
        }
        // The line end in front puts the semicolon at the start of a line, and the ACGT after it
        // still belongs to the same record.
        if (below(30) == 0) out += QByteArray(end) + ";a comment" + end + "ACGT";
        out += end;
    }
    return out;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for the test of
// the same name, which runs once for each row.
class TestCodingSequenceFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Files other programs write, against Biopython's reading of them
    // (the .json beside each): the same sequences, without their gaps, T as U.
    void asBiopythonReadsThem_data() {
        QTest::addColumn<QString>("file");
        for (const char* name :
             {"characters-taxa.nex", "comments-quoted.nex", "crlf-blank-lines.fas",
              "data-block.nex", "interleave.nex", "lowercase-gaps.fna", "muscle-counts.aln",
              "relaxed-interleaved.phy", "rna.stk", "strict-interleaved.phy",
              "strict-sequential.phylip", "unaligned.fa", "wrapped.fasta"})
            QTest::newRow(name) << QStringLiteral("formats/%1").arg(QLatin1String(name));
    }
    void asBiopythonReadsThem() {
        QFETCH(QString, file);
        QFile json(fixture(file + QStringLiteral(".json")));
        QVERIFY(json.open(QIODevice::ReadOnly));
        // Each entry is a pair of name and letters. A missing key gives an empty array, which the
        // comparison of sizes below catches unless nothing was read either.
        const QJsonArray expected =
            QJsonDocument::fromJson(json.readAll())[QStringLiteral("sequences")].toArray();
        const CodingSequences found = CodingSequenceFile::read(fixture(file));
        const std::vector<CodingSequence>& read = found.sequences;
        // The sizes come first: QCOMPARE leaves the test when they differ, so the loop can't index
        // past the end of `read`.
        QCOMPARE(read.size(), size_t(expected.size()));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QJsonArray pair = expected[i].toArray();
            const QString name = pair[0].toString();
            // Names that are empty or hold a blank are passed over, but the letters of those
            // sequences are still compared.
            if (!name.isEmpty() && !name.contains(QLatin1Char(' ')))
                QCOMPARE(read[size_t(i)].name, name);
            QCOMPARE(read[size_t(i)].letters, withoutGaps(pair[1].toString().toLatin1()));
        }
    }

    // The coding sequences Biopython writes (tests/fixtures/make-translations.py):
    // a description after each name, DNA in lines of 60.
    void biopythonsFasta() {
        const CodingSequences file =
            CodingSequenceFile::read(fixture(QStringLiteral("coding-sequences.fasta")));
        const std::vector<CodingSequence>& read = file.sequences;
        QFile f(fixture(QStringLiteral("translations.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        std::vector<CodingSequence> expected;
        while (!f.atEnd()) {
            // Text mode turns CR LF into a single line feed, so cutting one character takes off
            // the whole line end. The last line needs its line end too, or it would lose a letter.
            const QList<QByteArray> fields = f.readLine().chopped(1).split('\t');
            // Only rows with 1 in both of the first fields give an expected sequence, in the order
            // of the file, which must be the order of the FASTA.
            if (fields[0] == "1" && fields[1] == "1")
                expected.push_back({QString::fromLatin1(fields[2]), withoutGaps(fields[3])});
        }
        QCOMPARE(read.size(), expected.size());
        for (size_t i = 0; i < read.size(); ++i) {
            QCOMPARE(read[i].name, expected[i].name);
            QCOMPARE(read[i].letters, expected[i].letters);
        }
    }

    // Compressed files read as their content does.
    void compressedFiles() {
        const CodingSequences plain =
            CodingSequenceFile::read(fixture(QStringLiteral("compressed/plain.fasta")));
        // Without this, two empty readings would agree and the test would pass having compared
        // nothing.
        QVERIFY(!plain.sequences.empty());
        for (const char* ending : {"gz", "bz2", "xz", "zst"}) {
            QString name;
            const CodingSequences packed = CodingSequenceFile::read(
                fixture(QStringLiteral("compressed/plain.fasta.%1").arg(QLatin1String(ending))),
                &name);
            // The name handed back keeps the compression ending and leaves out the folder.
            QCOMPARE(name, QStringLiteral("plain.fasta.%1").arg(QLatin1String(ending)));
            QCOMPARE(packed.sequences.size(), plain.sequences.size());
            for (size_t i = 0; i < plain.sequences.size(); ++i) {
                QCOMPARE(packed.sequences[i].name, plain.sequences[i].name);
                QCOMPARE(packed.sequences[i].letters, plain.sequences[i].letters);
            }
        }
    }

    void ownTextAndAmbiguityLetters() {
        QTemporaryDir dir;
        const QString own = dir.filePath(QStringLiteral("cds.txt"));
        QFile o(own);
        QVERIFY(o.open(QIODevice::WriteOnly));
        o.write("My coding sequences\r\nBegin CODE\r\ncds_1 ATG-aaT GGC\r\nEnd\r\n");
        // Closed before the reading, since the written bytes may still stand in the buffer of `o`.
        o.close();
        const CodingSequences ownFile = CodingSequenceFile::read(own);
        const std::vector<CodingSequence>& fromOwn = ownFile.sequences;
        QCOMPARE(fromOwn.size(), size_t(1));
        // From "ATG-aaT GGC" the gap and the blank are gone, T is U, and the lower case stays.
        QCOMPARE(fromOwn[0].letters, QByteArray("AUGaaUGGC"));
        // An ambiguity letter keeps its place instead of becoming a gap.
        const CodingSequences fasta =
            CodingSequenceFile::read(fixture(QStringLiteral("formats/lowercase-gaps.fna")));
        QCOMPARE(fasta.sequences[1].letters, QByteArray("ACGUNUGCAAUUGAAACC"));
    }

    // The reading straight from FASTA bytes against the reading of the
    // import's converted text: the same sequences, or the same refusal.
    void asThroughTheImport_data() {
        QTest::addColumn<QString>("file"); // a fixture, or a name for `bytes`
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("refused");
        // A fixture row carries a null QByteArray, by which the test knows to take the file from
        // the fixtures. Its name must not begin with "cds", the mark of a row with bytes of its
        // own.
        const auto fixtureRow = [](const char* name, bool refused = false) {
            QTest::newRow(name) << QString::fromLatin1(name) << QByteArray() << refused;
        };
        fixtureRow("coding-sequences.fasta"); // Biopython's
        fixtureRow("seqkit-cds-rna.fasta");
        fixtureRow("seqkit-cds-one-line.fasta");
        for (const char* name : {"formats/crlf-blank-lines.fas", "formats/lowercase-gaps.fna",
                                 "formats/unaligned.fa", "formats/wrapped.fasta",
                                 "formats/empty-names.fasta",
                                 "compressed/plain.fasta", "compressed/plain.fasta.gz",
                                 "compressed/members.fasta.gz", "compressed/plain.fasta.bz2",
                                 "compressed/plain.fasta.xz", "compressed/plain.fasta.zst"})
            fixtureRow(name);
        fixtureRow("formats/protein.faa", true);
        fixtureRow("formats/ambiguity.mfa", true); // too few nucleotides among its letters
        fixtureRow("compressed/damaged.fasta.gz", true);
        const auto row = [](const char* tag, const QByteArray& bytes, bool refused = false) {
            QTest::newRow(tag) << QStringLiteral("cds.fasta") << bytes << refused;
        };
        row("CR LF", ">a one\r\nACGT\r\nacgu\r\n>b\r\nGGGCCC\r\n");
        row("CR alone", ">a\rACGT\racgu\r>b\rGGGCCC");
        // Padding that keeps a file of many ambiguity letters from being refused for too few
        // nucleotides. In the "ambiguity letters" row only 7 of the first 30 letters are A, C, G
        // or T; with these it is 207 of 230.
        const QByteArray bases(200, 'A');
        row("lower case", ">a\nacgtacgtnnry\n>B\nuuuttt\n>c\n" + bases.toLower() + "\n");
        row("ambiguity letters",
            ">a\nACGNRYKMSWBDHVN\n>b\nacgtnrykmswbdhv\n>c\n" + bases + "\n");
        row("gaps, digits, blanks", ">a\n1 ACG-T.A~C?G 60\n\tAC GT\n>b\n---\n");
        // The literal is broken before the last A because A is a hex digit and would run into the
        // escape before it.
        row("unknown characters", ">a\nACG*TXAEC\xE9" "GT\xC3\xA9" "A\n>b\n" + bases + "\n");
        row("empty records", ">a\n>b\nACGT\n>c\n\n>d\n12 34\n");
        row("duplicate names", ">a\nAAAA\n>a\nCCCC\n>b\nGGGG\n>a x\nUUUU\n");
        row("no names", ">\nACGT\n> only words\nACGU\n>\t\nGG\n>x\nA\n");
        row("names of other kinds",
            ">caf\xE9\nACGT\n>na\xE2\x80\xA8me\nACGT\n>\xC3\xA9t\x7F\x01" "e\nACGT\n");
        row("byte order mark", "\xEF\xBB\xBF>a\nACGT\n>b\nACGT\n");
        row("lines before the header", "\n\n  \n>a\nACGT\n");
        row("comment lines", ";first\n>a\nAC\n;between\nGT\n>b\n;only a comment\n>c\nGG\n");
        row("a header in the middle of a line", ">a\nAC>GT\n>b\nAA\n");
        row("gaps only", ">a\n----\n>b\nACGU\n");
        // Two letters and one make no codon, and the file is refused. In the next row a single
        // sequence of eight letters is enough for the file to be read.
        row("every sequence too short", ">a\nAC\n>b\nG\n", true);
        row("one too short", ">a\nAC\n>bb\nACGTACGT\n");
        row("only gaps", ">a\n----\n>b\n..\n", true);
        row("amino acids", ">p\nMKVLAAGIVW\n>q\nMKVLEEGIVW\n", true);
        row("no header", "", true);
        row("no residues", ">a\n>b\n\n", true);
        row("large", largeFasta(21));
        // Every CR LF becomes a line holding a lone gap, so gaps fall between the lines of those
        // records that were drawn with that line end.
        row("large, gaps between", largeFasta(5).replace("\r\n", "\n-\n"));
        // L and E are not nucleotide codes, and nearly a quarter of the common letters turn into
        // them. The replacement also changes the headers and comment lines, which does no harm
        // here.
        row("large amino acids", largeFasta(7).replace('A', 'L').replace('a', 'E'), true);
    }
    void asThroughTheImport() {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        QStringList paths;
        // The check of the name keeps a row with empty text, such as "no header", from being
        // looked up among the fixtures.
        if (bytes.isNull() && !file.startsWith(QLatin1String("cds"))) {
            paths << fixture(file);
        } else {
            paths << dir.filePath(file);
            writeFile(paths.back(), bytes);
            // The same text in UTF-16, which is read whole before it is read.
            paths << dir.filePath(QStringLiteral("utf16-") + file);
            // fromLatin1 makes one character of each byte, so bytes above 0x7F stand in the UTF-16
            // file as the characters of the same value.
            QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
            writeFile(paths.back(), utf16.encode(QString::fromLatin1(bytes)));
        }
        for (const QString& path : paths) {
            const Reading fast = readingOf([&] { return CodingSequenceFile::read(path); });
            const Reading simple =
                readingOf([&] { return CodingSequenceFile::readThroughImport(path); });
            QCOMPARE(fast.refusal, simple.refusal);
            // Agreement alone is not enough, as both readings could be wrong in the same way. The
            // row says which outcome is right: an empty refusal with `refused` false passes, and
            // so does a message with `refused` true.
            QVERIFY2(fast.refusal.isEmpty() != refused, qPrintable(fast.refusal));
            QCOMPARE(fast.kind, simple.kind);
            QCOMPARE(fast.sequences.size(), simple.sequences.size());
            for (size_t i = 0; i < fast.sequences.size(); ++i) {
                QCOMPARE(fast.sequences[i].name, simple.sequences[i].name);
                QCOMPARE(fast.sequences[i].letters, simple.sequences[i].letters);
            }
        }
    }

    // Threading the sequences of a large file, whose letters' memory goes
    // back as each is passed, gives the text a threading of kept copies of
    // them gives; lines share a sequence, and one sequence no line takes.
    void threadingAsTheLettersGoBack() {
        std::mt19937 random(3);
        const GeneticCode& code = GeneticCode::standard();
        QByteArray fasta;
        QStringList names;
        std::vector<QByteArray> amino;
        for (int s = 0; s < 420; ++s) {
            QByteArray dna;
            // 20001 is 3 times 6667, so each sequence is whole codons. The 420 sequences make
            // about 8.4 million letters.
            for (int i = 0; i < 20001; ++i) dna += "ACGTacgt"[random() % 8];
            const QByteArray name = s == 200 ? QByteArray("unused") : "s" + QByteArray::number(s);
            fasta += ">" + name + " a description\n";
            for (qsizetype i = 0; i < dna.size(); i += 60) fasta += dna.mid(i, 60) + "\n";
            QByteArray line;
            for (qsizetype c = 0; c + 3 <= dna.size(); c += 3) {
                // About one codon in nine gets a gap in front of it, so columns and codons do not
                // run in step.
                if (random() % 9 == 0) line += '-';
                const QByteArray codon = dna.mid(c, 3).toUpper().replace('T', 'U');
                const QChar letter = code.letter(QString::fromLatin1(codon));
                // Where the genetic code gives an asterisk, the amino acid line holds a lower-case
                // t.
                line += letter == QLatin1Char('*') ? 't' : char(letter.unicode());
            }
            // By now the sequence is in the FASTA text; leaving here keeps it out of the lines to
            // thread.
            if (s == 200) continue;
            names << QString::fromLatin1(name);
            amino.push_back(line);
            // True for s = 7, 57 and so on up to 407, nine times. The second line is the first 100
            // columns of the first, so it needs the start of letters that the line before has
            // already used.
            if (s % 50 == 7) { // a second line of the same name
                names << QString::fromLatin1(name);
                amino.push_back(line.left(100));
            }
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cds.fasta"));
        writeFile(path, fasta);
        const CodingSequences read = CodingSequenceFile::read(path);
        // The release function must be set, or the threading below would have nothing to give
        // memory back with.
        QVERIFY(read.release);
        // Deep copies, taken before the threading that releases: afterwards the letters in `read`
        // may be zeros.
        std::vector<CodingSequence> kept;
        for (const CodingSequence& c : read.sequences)
            kept.push_back({c.name, QByteArray(c.letters.constData(), c.letters.size())});
        const ThreadedAlignment expected = threadCodons(names, amino, kept, code,
                                                        QStringLiteral("w"), QStringLiteral("f"));
        const ThreadedAlignment threaded =
            threadCodons(names, amino, read.sequences, code, QStringLiteral("w"),
                         QStringLiteral("f"), read.release);
        QCOMPARE(threaded.text, expected.text);
        QCOMPARE(threaded.lettersLeftOver, expected.lettersLeftOver);
        // The memory went back: the letters of sequences now read as zeros.
        qsizetype cleared = 0;
        // Each true comparison adds 1. An empty sequence would count as cleared, but here each one
        // has 20001 letters.
        for (const CodingSequence& c : read.sequences)
            cleared += c.letters.count('\0') == c.letters.size();
        QVERIFY(cleared > 100);
    }

    // refusalOf gives an empty string for a file that is read, so an accepted file fails each of
    // these comparisons.
    void refusals() {
        QTemporaryDir dir;
        QCOMPARE(refusalOf(fixture(QStringLiteral("formats/protein.faa"))),
                 QStringLiteral("protein.faa holds amino acids; the codons to thread come from a "
                                "file of nucleotide sequences."));
        const QString amino = dir.filePath(QStringLiteral("amino.txt"));
        QFile a(amino);
        QVERIFY(a.open(QIODevice::WriteOnly));
        a.write("Begin AMINO\nsp1 MKV\nEnd\n");
        a.close();
        QVERIFY(refusalOf(amino).startsWith(QStringLiteral("amino.txt holds amino acids")));
        QVERIFY(refusalOf(dir.filePath(QStringLiteral("missing.fasta")))
                    .contains(QStringLiteral("missing.fasta")));
    }
};

// Runs the tests under a QCoreApplication, without a display. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCodingSequenceFile)
#include "tst_coding_sequence_file.moc"
