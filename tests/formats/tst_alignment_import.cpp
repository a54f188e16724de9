/*
 * Tests the import of alignment files from end to end: recognising the format, reading files,
 * bytes, packed files and pipes, the messages for bad input, and the way back through FastaExport.
 * Most checks hand the imported text to AlignmentParser or compare two ways to the same result,
 * such as one reader against several parts. The first line of an imported text names its source,
 * so comparisons between different sources leave that line out. Files are written to temporary
 * folders, and the fixtures are only read.
 */
#include "formats/AlignmentImport.h"
#include "formats/FastaExport.h"

#include "alignment/AlignmentParser.h"
#include "alignment/Compression.h"
#include "alignment/TextBytes.h"
#include "alignment/TextLines.h"
#include "model/TessaronError.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Lets the enum be the type of a column in the test tables, which handle their values through Qt's
// meta-type system.
Q_DECLARE_METATYPE(AlignmentFormat)

namespace {

// The macro has to expand to a string literal, as it is joined with "/formats" at compile time.
QString fixtures() { return QStringLiteral(TESSARON_FIXTURES "/formats"); }

// A file that cannot be opened gives the same empty array as an empty file, so a wrong path shows
// up only in the caller's comparison.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces what the file held before. The file is closed on return, so the caller can read it at
// once. A failed check in here marks the test as failed but returns only from this helper, not
// from the test that called it.
void putFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// What the parser made of a text, with its messages in the order they came; an empty list means
// that it had nothing to report.
struct Parsed {
    ParsedAlignment alignment;
    QStringList messages;
};

Parsed parseText(const QByteArray& utf8) {
    Parsed p;
    const QString text = QString::fromUtf8(utf8);
    StringLines lines(text);
    p.alignment = AlignmentParser::parse(lines, [&](const DataError& e) { p.messages << e.message(); });
    return p;
}

// Gives the message of a failed import, or an empty string if the import succeeds, so a comparison
// with an expected message also fails when nothing was thrown. Exceptions of other types pass
// through.
QString importMessage(const QString& path, const ImportOptions& o = {}) {
    try {
        AlignmentImport::importFile(path, o);
    } catch (const TessaronError& e) {
        return e.message();
    }
    return QString();
}

// A FASTA text made up for comparing the import in parts with the one
// reader: `count` records of random residues from `alphabet`, in lines of
// random width, with the things that meet at a part's edge: empty names,
// headers without residues, ";" comments, a ">" inside a description, and the
// given line end.
QByteArray madeUpFasta(quint32 start, int count, const QByteArray& alphabet, const QByteArray& eol,
                       bool byteOrderMark) {
    // The same start gives the same bytes on every platform, as unsigned arithmetic wraps at 32
    // bits. The lowest bits of such a generator repeat after a few steps, so next() drops eight of
    // them before taking the remainder; n must not be 0.
    quint32 state = start;
    const auto next = [&state](quint32 n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    QByteArray out = byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    // A comment stands before the first header. Where several of these texts are joined, this line
    // also follows the residues of the record before it.
    out += "; made up" + eol;
    for (int i = 0; i < count; ++i) {
        // One record in twelve, on average, gets each special shape: 0 has no name, 1 has no
        // residues, 2 has a comment after its header. The shapes 3 to 11 are plain records.
        const quint32 shape = next(12);
        out += '>';
        if (shape != 0)
            out += "s" + QByteArray::number(i) + " description > not a header";
        out += eol;
        if (shape == 1)
            continue; // no residues
        if (shape == 2)
            out += "; a comment" + eol;
        // From 0 to 299 letters, so a record that is not of shape 1 can be without residues too.
        const int letters = int(next(300));
        for (int k = 0; k < letters;) {
            // Widths run from 1 to 80, and the last line is cut short when the letters run out, so
            // line ends do not fall at regular distances.
            const int width = 1 + int(next(80));
            for (int j = 0; j < width && k < letters; ++j, ++k) out += alphabet[int(next(quint32(alphabet.size())))];
            out += eol;
        }
    }
    return out;
}

} // namespace

class TestAlignmentImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recognisesTheFormat_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("name");
        QTest::addColumn<AlignmentFormat>("format");
        QTest::newRow("FASTA") << QByteArray("\n>a\nAC\n") << "x.txt" << AlignmentFormat::Fasta;
        QTest::newRow("FASTA after comments") << QByteArray(";c\n;d\n>a\nAC\n") << "x" << AlignmentFormat::Fasta;
        QTest::newRow("FASTA with a byte-order mark") << QByteArray("\xEF\xBB\xBF>a\nAC\n") << "x" << AlignmentFormat::Fasta;
        // From here on several names carry the extension of another format: the content outweighs
        // the name.
        QTest::newRow("NEXUS") << QByteArray("#nexus\nbegin data;") << "x.fa" << AlignmentFormat::Nexus;
        QTest::newRow("Stockholm") << QByteArray("# STOCKHOLM 1.0\n") << "x.aln" << AlignmentFormat::Stockholm;
        QTest::newRow("Clustal") << QByteArray("CLUSTAL W (1.83) multiple sequence alignment\n") << "x.phy" << AlignmentFormat::Clustal;
        QTest::newRow("MUSCLE's Clustal") << QByteArray("MUSCLE (3.8) multiple sequence alignment\n") << "x" << AlignmentFormat::Clustal;
        QTest::newRow("PHYLIP") << QByteArray("  4 120\nabc ACGT\n") << "x.nex" << AlignmentFormat::Phylip;
        QTest::newRow("PAML by its layout") << QByteArray("  2 6  I\nhuman\nrat\n1\nACG TAC\n... ..G\n") << "x.txt" << AlignmentFormat::Paml;
        // The header of two numbers would suit PHYLIP too; the extension decides here. In the row
        // before, the layout is enough under a neutral name.
        QTest::newRow("PAML by its name") << QByteArray(" 2 6\nhuman ACGTAC\nrat ....G.\n") << "brown.nuc" << AlignmentFormat::Paml;
        QTest::newRow("PAML's amino acids by their name") << QByteArray(" 2 3\nhuman MKV\n") << "stewart.aa" << AlignmentFormat::Paml;
        // A name alone on its line does not make the text PAML.
        QTest::newRow("PHYLIP, names alone then letters") << QByteArray("2 6\nhuman\nACGTAC\nrat\nACGTAA\n") << "x" << AlignmentFormat::Phylip;
        // The line before Begin is free text, and the .fa does not turn the program's own text
        // into FASTA.
        QTest::newRow("the program's own text") << QByteArray("notes\nBegin CODE\na ACGU\nEnd\n") << "x.fa" << AlignmentFormat::Tessaron;
        QTest::newRow("compressed") << QByteArray("\x1F\x8B\x08\x00") << "x.fa.gz" << AlignmentFormat::Compressed;
        QTest::newRow("the extension when the content says nothing") << QByteArray("a ACGT\n") << "x.phy" << AlignmentFormat::Phylip;
        QTest::newRow("headerless Clustal by its blocks") << QByteArray("a ACGT\nb ACGA\n   ** *\n\na TT\nb TA\n") << "x" << AlignmentFormat::Clustal;
        QTest::newRow("none") << QByteArray("Dear colleague,\nplease find\n") << "letter.txt" << AlignmentFormat::Unknown;
        QTest::newRow("empty") << QByteArray() << "x" << AlignmentFormat::Unknown;
    }
    void recognisesTheFormat() {
        QFETCH(QByteArray, head);
        QFETCH(QString, name);
        QFETCH(AlignmentFormat, format);
        QCOMPARE(AlignmentImport::detectFormat(head, name), format);
    }

    // Every fixture imports into a text that the parser reads without a
    // message, with Biopython's names and every residue in its column.
    void fixturesImportWithTheirFrame_data() {
        QTest::addColumn<QString>("file");
        // Each expectation is named after its fixture with .json added, so cutting five characters
        // off "wrapped.fasta.json" leaves the file to import. A new fixture joins the test as soon
        // as its .json file lies beside it.
        for (const QString& json : QDir(fixtures()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(json.chopped(5))) << json.chopped(5);
    }
    void fixturesImportWithTheirFrame() {
        QFETCH(QString, file);
        const QString path = fixtures() + QLatin1Char('/') + file;
        const ImportedAlignment imported = AlignmentImport::importFile(path);
        const Parsed p = parseText(imported.converted.text);
        QCOMPARE(p.messages, QStringList());
        // The note opens with the file's name without its folder, then the format's name; the
        // counts after the comma are left open.
        const QByteArray note = "Imported from " + file.toUtf8() + " (" +
                                AlignmentImport::formatName(imported.format).toUtf8() + ", ";
        QVERIFY(imported.converted.text.startsWith(note));
        // The .json holds under "sequences" a list of pairs, each a name and its residues.
        const QJsonArray expected =
            QJsonDocument::fromJson(fileBytes(path + QStringLiteral(".json"))).object()[QStringLiteral("sequences")].toArray();
        QCOMPARE(p.alignment.lineNames.size(), expected.size());
        const bool amino = p.alignment.alignmentKind == 2;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QJsonArray pair = expected[i].toArray();
            const QString name = pair[0].toString();
            // The converter's rules for names: an empty one gets its place counted from one, so
            // the third becomes "seq3", and blanks become "_".
            QCOMPARE(p.alignment.lineNames[i], name.isEmpty() ? QStringLiteral("seq%1").arg(i + 1)
                                                              : QString(name).replace(QLatin1Char(' '), QLatin1Char('_')));
            // Latin-1 gives one byte per character, so index k is the same column in both arrays.
            const QByteArray theirs = pair[1].toString().toLatin1();
            const QByteArray& ours = p.alignment.lineSequences[size_t(i)];
            QCOMPARE(ours.size(), theirs.size());
            for (qsizetype k = 0; k < theirs.size(); ++k) {
                // A letter of the alphabet stays in its column (T as U, amino
                // acids in upper case); anything else is a "-" there.
                char want = theirs[k];
                // The expected letter goes through the same change as the imported one. For
                // nucleotides, adding 1 turns T into U and t into u. For amino acids, other
                // letters become upper case, so a t can only come from "*".
                if (amino)
                    want = want == '*' ? 't' : QChar::toUpper(char16_t(want));
                else if (want == 'T' || want == 't')
                    want = char(want + 1);
                const char* alphabet = amino ? AlignmentParser::AminoAlphabet : AlignmentParser::NucleotideAlphabet;
                // Ambiguity letters end as "-" here as well, because the import ran with its
                // default options, which replace them.
                if (!std::strchr(alphabet, want))
                    want = '-';
                QCOMPARE(ours[k], want);
            }
        }
    }

    void theKindCanBeChosen() {
        const QString path = fixtures() + QStringLiteral("/wrapped.fasta");
        QCOMPARE(AlignmentImport::importFile(path).converted.kind, 1);
        const ImportedAlignment amino = AlignmentImport::importFile(path, ImportOptions{2, false});
        QCOMPARE(amino.converted.kind, 2);
        // The T in "ATGACC" shows that the letters were really read as amino acids: as nucleotides
        // it would have become U.
        QVERIFY(amino.converted.text.contains("\nBegin AMINO\nseq1 ATGACC"));
        QCOMPARE(AlignmentImport::importFile(fixtures() + QStringLiteral("/protein.faa")).converted.kind, 2);
    }

    void ambiguityLettersCanBeKept() {
        const QString path = fixtures() + QStringLiteral("/ambiguity.mfa");
        const Parsed replaced = parseText(AlignmentImport::importFile(path, ImportOptions{1, false}).converted.text);
        QCOMPARE(replaced.messages, QStringList());
        // Eleven gaps stand where the ambiguity letters R to N were, so the ACGU behind them keeps
        // its columns.
        QCOMPARE(replaced.alignment.lineSequences[0], QByteArray("ACGU-----------ACGU"));
        const ImportedAlignment kept = AlignmentImport::importFile(path, ImportOptions{1, true});
        QVERIFY(kept.converted.text.contains("amb1 ACGURYSWKMBDHVNACGU\n"));
        QVERIFY(kept.converted.text.startsWith("Imported from ambiguity.mfa (FASTA, 2 sequences, 11 ambiguity letters kept)\n"));
        // The parser then drops each with its message, as for any text.
        QCOMPARE(parseText(kept.converted.text).messages.size(), 11);
    }

    void unalignedInputIsAcceptedAsItIs() {
        const ImportedAlignment u = AlignmentImport::importFile(fixtures() + QStringLiteral("/unaligned.fa"));
        const Parsed p = parseText(u.converted.text);
        // The parser counts as many positions as the shortest sequence has, 10 here, although the
        // longest has 16. The import neither pads the short ones nor refuses the file.
        QCOMPARE(p.alignment.positionCount, 10);
        QCOMPARE(u.converted.shortest, 10);
        QCOMPARE(u.converted.longest, 16);
    }

    void badFilesGetAClearMessage_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("none of the formats") << "letter.txt" << QByteArray("Dear colleague,\n")
            << "Cannot import letter.txt: it is none of the formats Import reads (FASTA, Clustal, PHYLIP, NEXUS, Stockholm).";
        QTest::newRow("damaged NEXUS") << "broken.nex" << QByteArray("#NEXUS\nBEGIN DATA;\nMATRIX\na AC\n;\n")
            << "Cannot import broken.nex (NEXUS): line 2: the DATA block that begins here has no END";
        // Sequence b has 4 letters, one fewer than announced. Both lines are named: the one with
        // the sequence and the header that it disagrees with.
        QTest::newRow("PHYLIP counts") << "counts.phy" << QByteArray("2 5\na ACGTA\nb ACGT\n")
            << "Cannot import counts.phy (PHYLIP): line 3: sequence \"b\" has 4 letters where the header on line 1 announces 5";
        QTest::newRow("only empty sequences") << "empty.fa" << QByteArray(">a\n>b\n")
            << "Cannot import empty.fa (FASTA): its sequences hold no residues.";
        // "a AC" has 4 characters and "b A" has 3, both under 5. As long as one sequence can be
        // read, short ones are only named in the note; with none left the import fails.
        QTest::newRow("every sequence too short") << "short.fa" << QByteArray(">a\nAC\n>b\nA\n")
            << "Cannot import short.fa (FASTA): every sequence is too short to be read (a name, a blank and its "
               "letters make fewer than 5 characters).";
        QTest::newRow("our own text") << "mine.txt" << QByteArray("Begin AMINO\na MKV\nEnd\n")
            << "mine.txt is already an alignment text of Tessaron: open it with Open.";
    }
    void badFilesGetAClearMessage() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        putFile(dir.filePath(name), bytes);
        // The expected messages give the bare file name, although the import was handed the full
        // path.
        QCOMPARE(importMessage(dir.filePath(name)), message);
    }

    // A large FASTA file is converted in parts on threads: the same text and
    // counts as the one reader gives, wherever the parts begin.
    void fastaInPartsIsTheOneReadersResult_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("keep");
        const QByteArray dna("ACGTACGTACGTNacgt-.RYK");
        // Only agreement is tested in this table: the one reader's result is the expected value,
        // so no row has to state the kind that the letters lead to.
        QTest::newRow("dna LF, the letters decide") << madeUpFasta(1, 400, dna, "\n", false) << 0 << false;
        QTest::newRow("dna CR LF, mark") << madeUpFasta(2, 400, dna, "\r\n", true) << 0 << false;
        QTest::newRow("dna CR, kept ambiguity") << madeUpFasta(3, 400, dna, "\r", false) << 1 << true;
        QTest::newRow("protein") << madeUpFasta(4, 400, "ACDEFGHIKLMNPQRSTVWYXBZ*-", "\n", false) << 0 << false;
        QTest::newRow("chosen amino acids") << madeUpFasta(5, 400, dna, "\n", false) << 2 << false;
        // Near the edge of the choice: each part alone may choose differently.
        QTest::newRow("mixed") << madeUpFasta(6, 400, "ACGTACGTACGTACGTACGTACGTACGTAEQ", "\n", false) << 0 << false;
        // A single record leaves nothing to divide, even when 64 parts are asked for.
        QTest::newRow("one record") << madeUpFasta(7, 1, dna, "\n", false) << 0 << false;
        // Only letters that are copied sixteen at a time, so line ends fall
        // inside such blocks and are closed up there.
        const QByteArray plain("ACGTacgtU-");
        QTest::newRow("plain dna LF, the letters decide") << madeUpFasta(9, 400, plain, "\n", false) << 0 << false;
        QTest::newRow("plain dna CR LF, chosen nucleotides") << madeUpFasta(10, 400, plain, "\r\n", false) << 1 << false;
        QTest::newRow("plain dna CR, chosen nucleotides") << madeUpFasta(11, 400, plain, "\r", true) << 1 << false;
        QTest::newRow("plain dna CR LF, chosen amino acids") << madeUpFasta(12, 400, plain, "\r\n", false) << 2 << false;
        // The length is given because the bytes are no plain text. Byte 1 is dropped like a blank;
        // E9, 80 and "!" each become "-" and count as unknown.
        QTest::newRow("unknown bytes") << madeUpFasta(8, 200, QByteArray("ACGT\x01\xe9\x80!", 8), "\n", false) << 0 << false;
    }
    void fastaInPartsIsTheOneReadersResult() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(bool, keep);
        const ImportOptions o{kind, keep};
        const ImportedAlignment one = AlignmentImport::importBytes(bytes, QStringLiteral("x.fa"), o);
        // With 64 parts, 400 records come to about 6 for each, so the letters of a single part can
        // point to another kind than the whole. The kind, the counts and the note must still come
        // from all parts together.
        for (const int parts : {2, 3, 8, 64}) {
            const ImportedAlignment inParts = AlignmentImport::importFastaInParts(bytes, QStringLiteral("x.fa"), o, parts);
            QCOMPARE(inParts.format, AlignmentFormat::Fasta);
            QCOMPARE(inParts.converted.text, one.converted.text);
            QCOMPARE(inParts.converted.kind, one.converted.kind);
            QCOMPARE(inParts.converted.sequences, one.converted.sequences);
            QCOMPARE(inParts.converted.emptyLeftOut, one.converted.emptyLeftOut);
            QCOMPARE(inParts.converted.ambiguous, one.converted.ambiguous);
            QCOMPARE(inParts.converted.unknown, one.converted.unknown);
            // A part knows only its own shortest and longest sequence, so these have to be
            // combined over the parts and not taken from one of them.
            QCOMPARE(inParts.converted.shortest, one.converted.shortest);
            QCOMPARE(inParts.converted.longest, one.converted.longest);
        }
    }

    // The whole file read in pieces at once gives the same import as the
    // streaming reader; a file without a header is reported as before.
    void aLargeFastaFileIsReadInParts() {
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.fasta"));
        QByteArray bytes;
        // Adds texts of 2000 records, each from another start, until the file has at least 5 MiB.
        for (quint32 k = 1; bytes.size() < (5 << 20); ++k)
            bytes += madeUpFasta(k, 2000, "ACGTTGCAN-", "\n", false);
        putFile(path, bytes);
        const ImportedAlignment fromFile = AlignmentImport::importFile(path);
        // One part is the plain reader. It gets the full path as its name, and the texts can be
        // equal down to the note because only the file name is written there.
        const ImportedAlignment oneReader = AlignmentImport::importFastaInParts(bytes, path, {}, 1);
        QCOMPARE(fromFile.converted.text, oneReader.converted.text);
        QVERIFY(fromFile.converted.text.startsWith("Imported from large.fasta (FASTA, "));
        // Puts 5 MiB without any header in place of the FASTA text under the same name.
        putFile(path, QByteArray(5 << 20, 'A'));
        QVERIFY(importMessage(path).contains(QStringLiteral("there is no \">\" header line")));
    }

    // Parts that report the bytes they have gone past, piece by piece, give
    // the same import as one reader; the pieces cover the bytes once, in
    // whole records, also around a record longer than a piece. The bytes a
    // file's reading gives back read as zeros, the others as they were.
    void bytesPassedAreGivenBackAndTheImportIsTheSame() {
        QByteArray bytes;
        // The starts alternate between LF and CR LF, so the line end changes within the bytes.
        for (quint32 k = 1; bytes.size() < (3 << 20); ++k)
            bytes += madeUpFasta(k, 2000, "ACGTTGCAN-", k % 2 ? "\n" : "\r\n", false);
        // This record of 3 MiB has no header inside where a piece could end, so the piece that
        // holds it has to grow beyond the usual size.
        bytes += ">long one\n" + QByteArray(3 << 20, 'A') + "\n";
        // Ordinary records follow up to 8 MiB, from other starts than before, so parts also begin
        // behind the long record.
        for (quint32 k = 100; bytes.size() < (8 << 20); ++k)
            bytes += madeUpFasta(k, 2000, "ACGTTGCAN-", "\n", false);
        const ImportedAlignment one = AlignmentImport::importFastaInParts(bytes, QStringLiteral("x.fa"), {}, 1);
        for (const int parts : {2, 3, 8}) {
            // The callback runs on the threads of the parts, possibly at the same time, so the
            // lock guards the shared list.
            std::mutex lock;
            std::vector<std::pair<qsizetype, qsizetype>> passed;
            const ImportedAlignment inParts = AlignmentImport::importFastaInParts(
                bytes, QStringLiteral("x.fa"), {}, parts, [&](qsizetype from, qsizetype to) {
                    const std::lock_guard<std::mutex> hold(lock);
                    passed.emplace_back(from, to);
                });
            QCOMPARE(inParts.converted.text, one.converted.text);
            QCOMPARE(inParts.converted.sequences, one.converted.sequences);
            // The parts report in no fixed order; sorted by their beginnings, the pieces can be
            // checked as one chain.
            std::sort(passed.begin(), passed.end());
            // More pieces than parts means that some part reported while still at work, not just
            // once at its end.
            QVERIFY(passed.size() > size_t(parts));
            qsizetype at = 0;
            for (const auto& [from, to] : passed) {
                // Each piece has to begin where the one before ended. Together with the start at 0
                // and the final check against the size, this rules out gaps and overlaps.
                QCOMPARE(from, at);
                QVERIFY(to > from);
                QVERIFY(to == bytes.size() || bytes[to] == '>');
                at = to;
            }
            QCOMPARE(at, bytes.size());
        }

        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("read.fasta"));
        putFile(path, bytes);
        const std::shared_ptr<TextBytes> read = TextBytes::read(path);
        // Both ends lie inside a page on purpose if the data begins on a page: 1000 is in page 0,
        // and 3 MiB + 5 is five bytes into page 768.
        const qsizetype from = 1000, to = (3 << 20) + 5;
        read->giveBack(from, to);
        const QByteArrayView all = read->all();
        QCOMPARE(all.size(), bytes.size());
        // Pages are counted by address, not by index, because the data need not begin on a page
        // boundary.
        const auto page = [&](qsizetype i) { return quintptr(all.data() + i) / 4096; };
        for (qsizetype i = 0; i < all.size(); ++i) {
            // Only pages that lie wholly inside the range are given back; those shared with bytes
            // outside must keep their content. For data that begins on a page, pages 1 to 767 read
            // as zeros, the bytes 4096 to 3145727. Asking for the page of from - 1 lets a range
            // that starts exactly on a page include that page.
            const bool inside = i >= from && i < to && page(i) > page(from - 1) && page(i) < page(to);
            if (inside ? all[i] != 0 : all[i] != bytes[i])
                QFAIL(qPrintable(QStringLiteral("byte %1").arg(i)));
        }
        // The import of the file (which gives its bytes back) is the one
        // reader's, but for the file's name in the note.
        const QByteArray fromFile = AlignmentImport::importFile(path).converted.text;
        QCOMPARE(fromFile.sliced(fromFile.indexOf('\n')),
                 one.converted.text.sliced(one.converted.text.indexOf('\n')));
    }

    // A compressed file imports as its content would; a damaged one names
    // the file and the reason, read from a file or from bytes.
    void compressedFilesImportAsTheirContent_data() {
        QTest::addColumn<QString>("file");
        for (const char* f : {"plain.fasta.gz", "plain.fasta.bz2", "plain.fasta.xz", "plain.fasta.zst",
                              "gzip-without-suffix.txt", "members.fasta.gz", "utf16le.txt", "utf16be.txt"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void compressedFilesImportAsTheirContent() {
        QFETCH(QString, file);
        const QString dir = QStringLiteral(TESSARON_FIXTURES "/compressed/");
        const bool utf16 = file.startsWith(QLatin1String("utf16"));
        if (utf16) {
            // The program's own text: Import says to open it, as for UTF-8.
            QCOMPARE(AlignmentImport::detectFileFormat(dir + file), AlignmentFormat::Tessaron);
            return;
        }
        const ImportedAlignment plain = AlignmentImport::importFile(dir + QStringLiteral("plain.fasta"));
        const ImportedAlignment packed = AlignmentImport::importFile(dir + file);
        // Drops the note, which names the source and so differs between the packed and the plain
        // file.
        const auto body = [](const QByteArray& t) { return t.mid(t.indexOf('\n')); };
        QCOMPARE(body(packed.converted.text), body(plain.converted.text));
        QVERIFY(packed.converted.text.startsWith(QByteArray("Imported from " + file.toUtf8() + " (FASTA, 2 sequences)")));
        const ImportedAlignment fromBytes = AlignmentImport::importBytes(fileBytes(dir + file), file);
        // The same name is passed with the bytes, so even the note has to agree.
        QCOMPARE(fromBytes.converted.text, packed.converted.text);
        QVERIFY(packed.compression != Compression::Kind::None);
    }

    void damagedArchivesAreNamed() {
        const QString path = QStringLiteral(TESSARON_FIXTURES "/compressed/cut-short.fasta.xz");
        // The message for a file gives the full path, the one for bytes the name that came with
        // them; the reason is the same.
        QCOMPARE(importMessage(path), QStringLiteral("Cannot open file ") + path + QStringLiteral(": its xz data is cut short"));
        // If nothing is thrown, the function gives an empty string and the comparison fails.
        QCOMPARE([&] {
            try {
                AlignmentImport::importBytes(fileBytes(path), QStringLiteral("x.xz"));
            } catch (const TessaronError& e) {
                return e.message();
            }
            return QString();
        }(),
                 QStringLiteral("Cannot import x.xz: its xz data is cut short"));
    }

    // A FIFO and standard input are read once: the format is found from the
    // bytes in memory and the import reads the same bytes.
    void pipesAreReadOnce() {
        const QByteArray plain = fileBytes(QStringLiteral(TESSARON_FIXTURES "/compressed/plain.fasta"));
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Opening a FIFO waits until the other end is opened too. Writing on the same thread would
        // wait for a reader that never comes, so the writer has a thread of its own. Its QFile
        // closes at the end, which is how the reader learns that the data is complete.
        std::thread writer([&] {
            QFile f(fifo);
            if (f.open(QIODevice::WriteOnly))
                f.write(plain);
        });
        const ImportSource source = AlignmentImport::openSource(fifo);
        writer.join();
        // The pipe is empty by now, so both calls below can work only from the bytes kept in the
        // source.
        QVERIFY(source.bytes);
        QCOMPARE(AlignmentImport::detectFormat(source), AlignmentFormat::Fasta);
        QVERIFY(AlignmentImport::importSource(source).converted.text.startsWith("Imported from pipe (FASTA, 2 sequences)"));

        // Standard input, made a pipe for the while.
        int ends[2];
        QCOMPARE(::pipe(ends), 0);
        // A copy of the real standard input, put back after the import; without it later code
        // would read from the used-up pipe.
        const int kept = ::dup(STDIN_FILENO);
        QVERIFY(::dup2(ends[0], STDIN_FILENO) >= 0);
        ::close(ends[0]);
        std::thread feeder([&] {
            const QByteArray packed = fileBytes(QStringLiteral(TESSARON_FIXTURES "/compressed/plain.fasta.gz"));
            qsizetype done = 0;
            // A pipe may take fewer bytes than offered, so the loop goes on from where the last
            // write stopped. Closing the end afterwards gives the reader its end of file; while it
            // is open, the reader would keep waiting.
            while (done < packed.size()) {
                const ssize_t n = ::write(ends[1], packed.constData() + done, size_t(packed.size() - done));
                if (n <= 0)
                    break;
                done += n;
            }
            ::close(ends[1]);
        });
        ImportSource in;
        QString failure;
        // The error is kept as text and not let out: leaving the function now would destroy the
        // feeder thread before it is joined, which ends the program, and standard input would stay
        // replaced.
        try {
            in = AlignmentImport::openSource(QStringLiteral("-"));
        } catch (const TessaronError& e) {
            failure = e.message();
        }
        feeder.join();
        ::dup2(kept, STDIN_FILENO);
        ::close(kept);
        // Checked only after the thread is joined and standard input is back, because a failed
        // QCOMPARE leaves the function at once.
        QCOMPARE(failure, QString());
        QCOMPARE(in.name, QStringLiteral("standard input"));
        QVERIFY(AlignmentImport::importSource(in).converted.text.startsWith(
            "Imported from standard input (FASTA, 2 sequences)"));
    }

    void anUnreadableFileIsNamed() {
        QTemporaryDir dir;
        putFile(dir.filePath(QStringLiteral("file")), "x");
        // A folder under a file cannot be, whoever runs the test.
        const QString path = dir.filePath(QStringLiteral("file/x.fa"));
        QCOMPARE(importMessage(path), QStringLiteral("Cannot open file ") + path);
        // A folder cannot be imported either; only the opening word of the message is fixed here.
        QCOMPARE(importMessage(dir.path()).startsWith(QStringLiteral("Cannot")), true);
    }

    // Import, export as FASTA, import again: the same text. A name that ends
    // as a packed file does is written packed so.
    void exportThenImportGivesTheSameText_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("ending");
        for (const char* f : {"wrapped.fasta", "clustalw.aln", "strict-interleaved.phy", "comments-quoted.nex",
                              "pfam.sto", "unaligned.fa", "protein.faa", "lowercase-gaps.fna"})
            QTest::newRow(f) << QString::fromLatin1(f) << QStringLiteral("fa");
        // The same protein fixture for each packing, since here only the ending of the file name
        // matters.
        for (const char* e : {"fa.gz", "fa.bz2", "fa.xz", "fa.zst"})
            QTest::addRow("protein.faa as .%s", e) << QStringLiteral("protein.faa") << QString::fromLatin1(e);
    }
    void exportThenImportGivesTheSameText() {
        QFETCH(QString, file);
        QFETCH(QString, ending);
        const ImportedAlignment first = AlignmentImport::importFile(fixtures() + QLatin1Char('/') + file);
        const Parsed p = parseText(first.converted.text);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("exported.") + ending);
        FastaExport::write(out, p.alignment.lineNames, p.alignment.lineSequences.toVector(), p.alignment.alignmentKind);
        // The packing found in the first bytes has to be the one that the name promises, so a file
        // named .gz but written plain would fail.
        QCOMPARE(Compression::detect(fileBytes(out).left(16)), Compression::fromName(out));
        // The kind is given and not left to the letters: after ambiguity letters have become "-",
        // the share of nucleotide letters may lead to another choice.
        const ImportedAlignment again =
            AlignmentImport::importFile(out, ImportOptions{p.alignment.alignmentKind, false});
        const auto body = [](const QByteArray& t) { return t.mid(t.indexOf('\n')); };
        QCOMPARE(again.format, AlignmentFormat::Fasta);
        QCOMPARE(body(again.converted.text), body(first.converted.text));
    }

    void fastaIsWrittenInLinesOfSixty() {
        const QByteArray f = FastaExport::fasta({QStringLiteral("a"), QStringLiteral("caf\u00e9")},
                                                {QByteArray(130, 'A'), QByteArray("ACGUt")}, 1);
        // 130 letters make lines of 60, 60 and 10. The t in the second sequence stays, as the kind
        // is nucleotides, and the name is written in UTF-8.
        QCOMPARE(f, ">a\n" + QByteArray(60, 'A') + '\n' + QByteArray(60, 'A') + "\nAAAAAAAAAA\n>caf\xC3\xA9\nACGUt\n");
        // A sequence without residues is a header alone, with no blank line after it.
        QCOMPARE(FastaExport::fasta({QStringLiteral("e")}, {QByteArray()}, 1), QByteArray(">e\n"));
        // For amino acids the t is the terminator and goes out as "*", which the import turns back
        // into t.
        QCOMPARE(FastaExport::fasta({QStringLiteral("p")}, {QByteArray("MKtT-")}, 2), QByteArray(">p\nMK*T-\n"));
    }

    void aFailedExportLeavesTheOldFile() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("old.fa"));
        putFile(target, ">old\nACGU\n");
        putFile(dir.filePath(QStringLiteral("file")), "x");
        try {
            // The path leads below a regular file, so the new file cannot be created, whatever
            // rights the user has.
            FastaExport::write(dir.filePath(QStringLiteral("file/new.fa")), {QStringLiteral("a")}, {QByteArray("AC")}, 1);
            QFAIL("no error");
        } catch (const TessaronError& e) {
            QVERIFY(e.message().startsWith(QStringLiteral("Cannot create file ")));
        }
        QCOMPARE(fileBytes(target), QByteArray(">old\nACGU\n"));
        // The two are old.fa and the file named "file".
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left
    }
};

QTEST_GUILESS_MAIN(TestAlignmentImport)
#include "tst_alignment_import.moc"
