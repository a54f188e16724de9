/*
 * Runs the alignment readers over text held in memory or in files and compares the names,
 * residues, notes and error messages they produce with expected ones. Most tests take one path: a
 * row's format name is turned into a reader, the reader takes its lines from a MemoryLines and
 * fills a RecordingSink, and the sink is flattened to "name=residues" strings for comparison. The
 * line sources underneath are tested first, on their own, since the readers and their line numbers
 * rest on them. Expected values come from rows written by hand or from JSON files beside the
 * fixtures. The tests share no state, so their order does not matter.
 */
#include "RecordingSink.h"

#include "formats/AlignmentImport.h"
#include "formats/FormatReaders.h"
#include "formats/LineSource.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Reader = void (*)(LineSource&, SequenceSink&);

// A format outside the six cases, Unknown among them, gives a null pointer. A caller that did not
// pick the format itself has to test for that before calling through the result, as
// agreesWithBiopython does.
Reader readerOf(AlignmentFormat f) {
    switch (f) {
    case AlignmentFormat::Fasta:
        return FormatReaders::readFasta;
    case AlignmentFormat::Clustal:
        return FormatReaders::readClustal;
    case AlignmentFormat::Phylip:
        return FormatReaders::readPhylip;
    case AlignmentFormat::Paml:
        return FormatReaders::readPaml;
    case AlignmentFormat::Nexus:
        return FormatReaders::readNexus;
    case AlignmentFormat::Stockholm:
        return FormatReaders::readStockholm;
    default:
        return nullptr;
    }
}

// The spelling comes from AlignmentImport::formatName and case is ignored, so a row may say
// "Clustal" or "CLUSTAL". A name that matches none of the six ends as Unknown, which has no
// reader, so the format column of a new row must use one of these names.
AlignmentFormat formatNamed(const QString& name) {
    for (AlignmentFormat f : {AlignmentFormat::Fasta, AlignmentFormat::Clustal, AlignmentFormat::Phylip,
                              AlignmentFormat::Paml, AlignmentFormat::Nexus, AlignmentFormat::Stockholm})
        if (AlignmentImport::formatName(f).compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return AlignmentFormat::Unknown;
}

// The format must be one that readerOf knows, because the pointer is called without a test. An
// exception from the reader passes straight through and the partly filled sink is lost with it;
// damagedFilesNameTheLine relies on that to see the message.
RecordingSink readText(AlignmentFormat f, const QByteArray& text) {
    RecordingSink sink;
    MemoryLines lines(text);
    readerOf(f)(lines, sink);
    return sink;
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller that needs
// the difference must check what it gets.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The macro is joined to "/formats" by literal concatenation at compile time, so the build must
// define it as a quoted string.
QString fixtures() { return QStringLiteral(TESSARON_FIXTURES "/formats"); }

// "name=residues" pairs, the way the tables below write what is expected.
QStringList pairs(const RecordingSink& s) {
    QStringList out;
    // Names and residues are parallel lists: entry i of one belongs to entry i of the other. A
    // sequence without residues still needs its empty entry and comes out as "a=".
    for (qsizetype i = 0; i < s.names.size(); ++i)
        out << QString::fromUtf8(s.names[i] + '=' + s.residues[i]);
    return out;
}

// Latin-1 turns each byte into exactly one character, so no byte is lost or replaced in decoding
// and two equal lists mean equal bytes.
QStringList allLines(LineSource& source) {
    QStringList out;
    QByteArrayView l;
    while (source.next(&l)) out << QString::fromLatin1(l.toByteArray());
    return out;
}

} // namespace

class TestFormatReaders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ------------------------------------------------------------ lines

    void linesEndAtLfCrLfAndCr_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        // Traced: CR LF ends "a", the lone CR ends an empty line, LF ends "b", the next LF ends
        // another empty line, and "c" has no end. That makes five lines, and the CR LF must count
        // once.
        QTest::newRow("mixed, blank lines kept") << QByteArray("a\r\n\rb\n\nc") << QStringList{"a", "", "b", "", "c"};
        QTest::newRow("no end after the last line") << QByteArray("a\nb") << QStringList{"a", "b"};
        QTest::newRow("a trailing empty line is no line") << QByteArray("a\n") << QStringList{"a"};
        // The three bytes of the mark must not reach the first line, or ">" would no longer be its
        // first character. In the literal, a hex escape takes in every hex digit that follows, so
        // text beginning with A to F or a digit could not stand directly after "\xBF".
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF>x\nAC\n") << QStringList{">x", "AC"};
        // No bytes means no lines at all, not one empty line.
        QTest::newRow("empty") << QByteArray() << QStringList{};
    }
    void linesEndAtLfCrLfAndCr() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        MemoryLines memory(bytes);
        QCOMPARE(allLines(memory), lines);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes what QFile still buffers. FileLines opens the same path by itself and
        // would otherwise find a short or empty file.
        f.close();
        FileLines file(path, 2); // pieces of two bytes split every CR LF somewhere
        QCOMPARE(allLines(file), lines);
    }

    // The file read in pieces of every size gives the lines of the bytes in memory.
    void fileLinesAgreeWithMemoryLines() {
        // The fixed seed gives the same 200 files on each run, so a failing round can be repeated.
        QRandomGenerator random(7);
        QTemporaryDir dir;
        const char* ends[] = {"\n", "\r\n", "\r"};
        for (int round = 0; round < 200; ++round) {
            QByteArray bytes;
            // The upper bound is exclusive: 0 to 29 lines. With 0 lines and no tail the file is
            // empty, which is a case worth keeping.
            const int lines = random.bounded(0, 30);
            for (int i = 0; i < lines; ++i) {
                // Lengths run from 0 to 39, and the letter changes with i so that swapped or
                // merged lines show up. A line ended by CR followed by an empty one ended by LF
                // makes a single CR LF, so the file can hold fewer lines than were appended. That
                // is why the expected lines come from MemoryLines and not from this loop.
                bytes.append(QByteArray(random.bounded(0, 40), char('a' + i % 26)));
                bytes.append(ends[random.bounded(3)]);
            }
            // About half of the files end in a line without a line end.
            if (random.bounded(2))
                bytes.append("tail");
            const QString path = dir.filePath(QStringLiteral("f%1").arg(round));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            f.close();
            MemoryLines memory(bytes);
            // Piece sizes run from 1 to 63 bytes, on both sides of the longest line, so line ends
            // fall inside pieces, at their edges and across them.
            FileLines file(path, random.bounded(1, 64));
            QCOMPARE(allLines(file), allLines(memory));
        }
    }

    void lineNumbersCountEveryLine() {
        const QByteArray bytes("a\r\n\r\nb\rc");
        MemoryLines lines(bytes);
        QByteArrayView l;
        QStringList seen;
        while (lines.next(&l)) seen << QStringLiteral("%1:%2").arg(lines.lineNumber()).arg(QString::fromLatin1(l.toByteArray()));
        // The number is read after next() and belongs to the line just returned, counting from 1.
        // The empty second line counts too, and CR LF counts once. The parentheses round the list
        // keep the macro from splitting it at its commas.
        QCOMPARE(seen, (QStringList{"1:a", "2:", "3:b", "4:c"}));
    }

    // A file cut while it is read (a program writing it anew) is reported,
    // never taken as its first part.
    void aFileThatShrinksWhileReadIsReported() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Each round writes 8 bytes, 800 in all. Read 16 bytes at a time, the file is far from
        // used up when it is cut after the first line.
        for (int i = 0; i < 100; ++i) f.write(">s\nACGT\n");
        f.close();
        FileLines lines(path, 16);
        QByteArrayView l;
        QVERIFY(lines.next(&l));
        // The cut goes through a second QFile while the reader is still in use. With 20 bytes left
        // of 800, the reader must run into the missing part.
        QVERIFY(QFile(path).resize(20));
        try {
            // The lines themselves do not matter here: the loop has to end by an exception from
            // next(), and reaching a normal end of file is the failure.
            while (lines.next(&l)) {
            }
            QFAIL("no error");
        } catch (const TessaronError& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot read file ") + path + QStringLiteral(": the file changed while it was read"));
        }
    }

    void aMissingFileIsNamed() {
        try {
            // No line is asked for, so the error has to come from the constructor.
            FileLines lines(QStringLiteral("/nonexistent/x.fa"));
            QFAIL("no error");
        } catch (const TessaronError& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot open file /nonexistent/x.fa"));
        }
    }

    // ------------------------------------------------------------ against Biopython

    // Every fixture file, read by our reader, gives the names and residues
    // Biopython read from it (stored beside it by make-expected).
    void agreesWithBiopython_data() {
        QTest::addColumn<QString>("file");
        const QStringList files = QDir(fixtures()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        // A missing or half-empty fixture folder fails here instead of leaving a test with few
        // rows or none that seems to pass.
        QVERIFY(files.size() >= 20);
        for (const QString& json : files) {
            // The five characters are ".json": "x.fa.json" stands for the fixture "x.fa". A
            // fixture without its JSON file gets no row and is not tested.
            const QString file = json.chopped(5);
            QTest::newRow(qPrintable(file)) << file;
        }
    }
    void agreesWithBiopython() {
        QFETCH(QString, file);
        const QByteArray bytes = fileBytes(fixtures() + QLatin1Char('/') + file);
        const QJsonArray expected =
            QJsonDocument::fromJson(fileBytes(fixtures() + QLatin1Char('/') + file + QStringLiteral(".json")))
                .object()[QStringLiteral("sequences")]
                .toArray();
        // A JSON file that is missing, malformed or without "sequences" ends as an empty array
        // through Qt's defaults. Without this check it would be compared as if no sequences were
        // expected.
        QVERIFY(!expected.isEmpty());
        // The format is detected and not given by the table, so each fixture tests the detection
        // as well as the reader.
        const AlignmentFormat format = AlignmentImport::detectFormat(bytes, file);
        // Must come before readText, which calls the reader without looking at the pointer.
        QVERIFY(readerOf(format));
        const RecordingSink sink = readText(format, bytes);
        QStringList want;
        for (const QJsonValue& v : expected) {
            // Each entry is an array of two strings, the name and then the residues.
            const QJsonArray pair = v.toArray();
            QString residues = pair[1].toString();
            want << pair[0].toString() + QLatin1Char('=') + residues;
        }
        QStringList got = pairs(sink);
        // Stockholm's "." gaps, which Biopython writes as "-".
        if (format == AlignmentFormat::Stockholm)
            for (QString& g : got) {
                // Only the part after the first "=" is changed, so a dot in a name survives:
                // "a.1=AC.." becomes "a.1=AC--".
                const qsizetype eq = g.indexOf(QLatin1Char('='));
                g = g.left(eq + 1) + g.mid(eq + 1).replace(QLatin1Char('.'), QLatin1Char('-'));
            }
        QCOMPARE(got, want);
    }

    // ------------------------------------------------------------ variants by hand

    void readsTheVariantsOfEachFormat_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("expected");

        // FASTA
        QTest::newRow("FASTA: the name is the header's first word") << "FASTA"
            << QByteArray(">gi|123|ref|NM_1.1| some gene\nACGT\nAC GT\n>  spaced\tname\nTT\n")
            << QStringList{"gi|123|ref|NM_1.1|=ACGTACGT", "spaced=TT"};
        QTest::newRow("FASTA: text before the first header and ; comments") << "FASTA"
            << QByteArray("notes\n;old comment\n>a\n;inside\nAC\n>b\nGG\n")
            << QStringList{"a=AC", "b=GG"};
        // Digits and blanks are dropped, so "1 ACGTA 6" and "11 CC" give ACGTA and CC.
        QTest::newRow("FASTA: numbered lines") << "FASTA"
            << QByteArray(">a\n1 ACGTA 6\n11 CC\n") << QStringList{"a=ACGTACC"};
        QTest::newRow("FASTA: a header without residues") << "FASTA"
            << QByteArray(">a\n>b\nAC\n") << QStringList{"a=", "b=AC"};

        // Clustal
        QTest::newRow("Clustal: header, consensus, counts") << "Clustal"
            << QByteArray("CLUSTAL W (1.82) multiple sequence alignment\n\n\nA  AC-GT 4\nB  ACTGT 5\n   ** **\n\n"
                          "A  TT 6\nB  T- 6\n   * \n")
            << QStringList{"A=AC-GTTT", "B=ACTGTT-"};
        QTest::newRow("Clustal: no header, no consensus") << "Clustal"
            << QByteArray("A  ACGT\nB  ACGA\n\nA  TT\nB  TA\n") << QStringList{"A=ACGTTT", "B=ACGATA"};
        QTest::newRow("Clustal: a second alignment is not read") << "Clustal"
            << QByteArray("CLUSTAL\n\nA ACGT\n\nCLUSTAL\n\nA GGGG\n") << QStringList{"A=ACGT"};
        // Rows are matched by their place in the block, not by name alone: the first A takes AC
        // and TT, the second GG and CC. Joining by name would run all four together.
        QTest::newRow("Clustal: a repeated name stays its own line") << "Clustal"
            << QByteArray("CLUSTAL\n\nA AC\nA GG\n\nA TT\nA CC\n") << QStringList{"A=ACTT", "A=GGCC"};

        // PHYLIP
        QTest::newRow("PHYLIP: relaxed sequential over several lines") << "PHYLIP"
            << QByteArray("2 12\nlong_name_one ACGTAC\nGTACGT\nshort ACGTACGTACGA\n")
            << QStringList{"long_name_one=ACGTACGTACGT", "short=ACGTACGTACGA"};
        // The third and fourth lines carry no names and go to a and b in turn, each reaching the 8
        // letters announced.
        QTest::newRow("PHYLIP: interleaved without blank lines, option letter") << "PHYLIP"
            << QByteArray(" 2 8 I\na         ACGT\nb         ACGA\nTTTT\nCCCC\n")
            << QStringList{"a=ACGTTTTT", "b=ACGACCCC"};
        // The first ten characters are the name, and trailing blanks are cut from "Pan t". Ending
        // names at the first blank would give "Homo" 11 letters where the header announces 6.
        QTest::newRow("PHYLIP: strict names of ten characters with blanks") << "PHYLIP"
            << QByteArray("2 6\nHomo sapieACGTAC\nPan t     ACGTAA\n")
            << QStringList{"Homo sapie=ACGTAC", "Pan t=ACGTAA"};
        QTest::newRow("PHYLIP: strict sequential, blanks and digits ignored") << "PHYLIP"
            << QByteArray("2 10\nalpha     ACGTA\n  CGTAC 10\nbeta      ACGTACGTAA\n")
            << QStringList{"alpha=ACGTACGTAC", "beta=ACGTACGTAA"};
        QTest::newRow("PHYLIP: a second data set is not read") << "PHYLIP"
            << QByteArray("1 4\na ACGT\n1 4\na GGGG\n") << QStringList{"a=ACGT"};
        // A line that begins with a blank has no name, so a fragment such as
        // FLEFQDKFNK never becomes one (read as interleaved, it would be).
        QTest::newRow("PHYLIP: relaxed sequential, indented lines go on with the sequence") << "PHYLIP"
            << QByteArray("3 24\nCYS1_DICDI MKVILLFV\n  FLEFQDKFNK KYSHEE\nALEU_HORVU MAHARVLL\n"
                          "  LALAVLATAA VAVASS\nCATH_HUMAN MWATLPLL\n  CAGAWLLGVP VCGAAE\n")
            << QStringList{"CYS1_DICDI=MKVILLFVFLEFQDKFNKKYSHEE", "ALEU_HORVU=MAHARVLLLALAVLATAAVAVASS",
                           "CATH_HUMAN=MWATLPLLCAGAWLLGVPVCGAAE"};
        QTest::newRow("PHYLIP: strict sequential, indented lines go on with the sequence") << "PHYLIP"
            << QByteArray("2 12\nalpha     ACGTAC\n          GTACGT\nbeta      ACGTAC\n          GTACGA\n")
            << QStringList{"alpha=ACGTACGTACGT", "beta=ACGTACGTACGA"};
        // With no letters beside the name, the 8 announced must all come from the line below.
        QTest::newRow("PHYLIP: a name alone on its line, the letters below") << "PHYLIP"
            << QByteArray("2 8\nHuman\nACGTACGT\nChimpanzee\nACGTACGA\n")
            << QStringList{"Human=ACGTACGT", "Chimpanzee=ACGTACGA"};
        // A dot copies the first sequence's letter in the same column: "..Y..." over KIFERC gives
        // KIYERC. The "-" in the third sequence stays a gap.
        QTest::newRow("PHYLIP: dots of a dotted alignment are the first sequence's letters") << "PHYLIP"
            << QByteArray("3 6\nLangur KIFERC\nBaboon ..Y...\nHuman  .V..-.\n")
            << QStringList{"Langur=KIFERC", "Baboon=KIYERC", "Human=KVFE-C"};
        // The dot in the first sequence has no letter to copy, and it settles the matter for the
        // whole alignment: the dot in column 2 of b stays as well, though a has a C there.
        QTest::newRow("PHYLIP: dots where the first sequence has them too are gaps") << "PHYLIP"
            << QByteArray("2 4\na AC.T\nb A..T\n") << QStringList{"a=AC.T", "b=A..T"};

        // PAML
        QTest::newRow("PAML: the names alone, then blocks headed by their position") << "PAML"
            << QByteArray("  3   12   I\n\nhuman\ngoat-cow\nrat\n1\nGTG CTG\n... ..A\n.A. G..\n"
                          "7      \t\t\nTCT CCT\n..C ...\n... ..G\n")
            << QStringList{"human=GTGCTGTCTCCT", "goat-cow=GTGCTATCCCCT", "rat=GAGGTGTCTCCG"};
        QTest::newRow("PAML: a name line, its letters on the lines below") << "PAML"
            << QByteArray("2 6\nHsa_Human\t\t\nAAG GTC\n\t\t\nHla_gibbon\t\nAAG ATC\n")
            << QStringList{"Hsa_Human=AAGGTC", "Hla_gibbon=AAGATC"};
        QTest::newRow("PAML: notes after the sequences") << "PAML"
            << QByteArray("2 4\na ACGT\nb .C..\n\nLYSOZYME c DATA of a paper\n")
            << QStringList{"a=ACGT", "b=ACGT"};

        // NEXUS
        QTest::newRow("NEXUS: GAP=. and MISSING=N") << "NEXUS"
            << QByteArray("#NEXUS\nbegin data; dimensions ntax=2 nchar=4;\nformat datatype=dna gap=. missing=N;\n"
                          "matrix\na AC.N\nb ACGT\n;\nend;\n")
            << QStringList{"a=AC-?", "b=ACGT"};
        // A set in braces or parentheses is one position and becomes "?", so AC{AG}T(CT) counts as
        // 5 and fits NCHAR.
        QTest::newRow("NEXUS: sets of states, ENDBLOCK, lower-case keywords") << "NEXUS"
            << QByteArray("#nexus\nBegin Characters;\nDimensions nchar=5;\nFormat datatype=dna;\nMatrix\n"
                          "x AC{AG}T(CT)\ny ACGTC\n;\nendblock;\n")
            << QStringList{"x=AC?T?", "y=ACGTC"};
        QTest::newRow("NEXUS: a sequence over several lines") << "NEXUS"
            << QByteArray("#NEXUS\nBEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=8;\nFORMAT DATATYPE=DNA;\nMATRIX\n"
                          "a ACGT\n  ACGT\nb ACGTACGA;\nEND;\n")
            << QStringList{"a=ACGTACGT", "b=ACGTACGA"};
        // The match character looks at the same column of the whole alignment, not of the first
        // block: "..C" under TTA gives TTC, and b becomes ATG plus TTC.
        QTest::newRow("NEXUS: interleaved, match character in the second block") << "NEXUS"
            << QByteArray("#NEXUS\nBEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=6;\n"
                          "FORMAT DATATYPE=DNA INTERLEAVE=YES MATCHCHAR=.;\nMATRIX\n"
                          "a ACG\nb .T.\n\na TTA\nb ..C\n;\nEND;\n")
            << QStringList{"a=ACGTTA", "b=ATGTTC"};
        // The quoted 'matrix;' holds both a keyword and a semicolon. Neither may take effect
        // inside quotes or in a block that is passed over.
        QTest::newRow("NEXUS: blocks before the data are passed over") << "NEXUS"
            << QByteArray("#NEXUS\nBEGIN ASSUMPTIONS; options deftype=unord 'matrix;'; END;\n"
                          "BEGIN DATA; DIMENSIONS NTAX=1 NCHAR=2; MATRIX a AC; END;\n")
            << QStringList{"a=AC"};
        // The first "]" closes only the inner comment. The whole comment vanishes without breaking
        // the sequence, so AC and GT join to the 4 letters of NCHAR.
        QTest::newRow("NEXUS: comments nest") << "NEXUS"
            << QByteArray("#NEXUS\nBEGIN DATA; DIMENSIONS NTAX=1 NCHAR=4;\n"
                          "MATRIX a AC[an [inner] comment]GT; END;\n")
            << QStringList{"a=ACGT"};
        // 't1 the first' and t1_the_first are one taxon, so their parts join to ACGT. The spelling
        // met first is the one kept, as both expected names show.
        QTest::newRow("NEXUS: an underscore and a blank are one character of a name") << "NEXUS"
            << QByteArray("#NEXUS\nBEGIN DATA; DIMENSIONS NTAX=2 NCHAR=4; FORMAT INTERLEAVE;\nMATRIX\n"
                          "'t1 the first' AC\nt2_second AC\nt1_the_first GT\n't2 second' GA\n;\nEND;\n")
            << QStringList{"t1 the first=ACGT", "t2_second=ACGA"};
        QTest::newRow("NEXUS: the declared protein kind") << "NEXUS"
            << QByteArray("#NEXUS\nBEGIN DATA; DIMENSIONS NTAX=1 NCHAR=3; FORMAT DATATYPE=PROTEIN;\n"
                          "MATRIX p MKV; END;\n")
            << QStringList{"p=MKV"};

        // Stockholm
        QTest::newRow("Stockholm: blocks joined by name, annotation skipped") << "Stockholm"
            << QByteArray("# STOCKHOLM 1.0\n#=GF ID x\n\nb/1-4 AC..\na     AAAA\n#=GC SS_cons ....\n\n"
                          "a     CC\nb/1-4 GG\n//\n")
            << QStringList{"b/1-4=AC..GG", "a=AAAACC"};
        QTest::newRow("Stockholm: a second alignment is not read") << "Stockholm"
            << QByteArray("# STOCKHOLM 1.0\na AC\n//\n# STOCKHOLM 1.0\na GG\n//\n") << QStringList{"a=AC"};
    }
    // The lists are compared in order, so a reader must also hand over the sequences in the order
    // the row expects.
    void readsTheVariantsOfEachFormat() {
        QFETCH(QString, format);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        QCOMPARE(pairs(readText(formatNamed(format), text)), expected);
    }

    // What the note line will say of a PHYLIP or PAML reading.
    void phylipSaysHowItWasRead_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("one reading") << "PHYLIP" << QByteArray("2 4\na ACGT\nb ACGA\n") << QStringList{};
        // Names cut at ten characters and names ended by a blank give the same sequences here. A
        // note is due only when the readings differ.
        QTest::newRow("readings that agree") << "PHYLIP" << QByteArray("2 4\nalpha     ACGT\nbeta      ACGA\n")
            << QStringList{};
        // Names and letters fit both readings equally: the one taken is named.
        QTest::newRow("interleaved and sequential fit alike") << "PHYLIP" << QByteArray("2 6\nAC AC\nGT GT\nAC AC\nGT GT\n")
            << QStringList{"read as interleaved with blank-ended names; it reads as sequential with blank-ended names as well"};
        // Same lines as the row above, but the S tips the choice. Read sequentially, the first AC
        // takes AC, GT and GT, 6 letters, and the third line starts another sequence named AC;
        // interleaved, the names would be AC and GT.
        QTest::newRow("the header asks for sequential") << "PHYLIP" << QByteArray("2 6 S\nAC AC\nGT GT\nAC AC\nGT GT\n")
            << QStringList{"read as sequential with blank-ended names; it reads as interleaved with blank-ended names as well"};
        QTest::newRow("dotted PHYLIP") << "PHYLIP" << QByteArray("2 4\na ACGT\nb ..G.\n")
            << QStringList{"\".\" read as the letter of the first sequence"};
        // The same text as the PHYLIP row, yet without a note: for PAML the dots are an ordinary
        // part of the format.
        QTest::newRow("dotted PAML") << "PAML" << QByteArray("2 4\na ACGT\nb ..G.\n") << QStringList{};
        QTest::newRow("a further data set") << "PHYLIP" << QByteArray("1 4\na ACGT\n\n1 4\na GGGG\n")
            << QStringList{"the data sets from line 4 on not read"};
        QTest::newRow("PAML's closing notes") << "PAML" << QByteArray("1 4\na ACGT\n\n// end of file\n\nby me\n")
            << QStringList{"lines 4 to 6, after the sequences, not read"};
    }
    void phylipSaysHowItWasRead() {
        QFETCH(QString, format);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, notes);
        QCOMPARE(readText(formatNamed(format), text).notes, notes);
    }

    // Kind 2 is amino acids and kind 1 nucleotides. Only the sink's declaredKind is compared here;
    // the residues of these fixtures are checked by agreesWithBiopython.
    void nexusDeclaresItsKind() {
        QCOMPARE(readText(AlignmentFormat::Nexus, fileBytes(fixtures() + QStringLiteral("/protein.nex"))).declaredKind, 2);
        QCOMPARE(readText(AlignmentFormat::Nexus, fileBytes(fixtures() + QStringLiteral("/data-block.nex"))).declaredKind, 1);
    }

    // ------------------------------------------------------------ damaged files

    void damagedFilesNameTheLine_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("NEXUS: unterminated block") << "NEXUS"
            << QByteArray("#NEXUS\n\nBEGIN DATA;\nDIMENSIONS NTAX=1 NCHAR=2;\nMATRIX\na AC\n;\n")
            << "line 3: the DATA block that begins here has no END";
        QTest::newRow("NEXUS: matrix without its semicolon") << "NEXUS"
            << QByteArray("#NEXUS\nBEGIN DATA;\nDIMENSIONS NTAX=1 NCHAR=2;\nMATRIX\na AC\n")
            << "line 2: the DATA block that begins here has no END";
        QTest::newRow("NEXUS: unclosed comment") << "NEXUS"
            << QByteArray("#NEXUS\nBEGIN DATA;\n[ never closed\nMATRIX a AC; END;\n")
            << "line 3: the comment that begins here has no \"]\"";
        QTest::newRow("NEXUS: unclosed quote") << "NEXUS"
            << QByteArray("#NEXUS\nBEGIN DATA; DIMENSIONS NTAX=1 NCHAR=2;\nMATRIX\n'a AC\n")
            << "line 4: the quoted name that begins here has no closing quote";
        // The line named is that of MATRIX, not that of DIMENSIONS, and both counts appear in the
        // message.
        QTest::newRow("NEXUS: taxa counted wrong") << "NEXUS"
            << QByteArray("#NEXUS\nBEGIN DATA; DIMENSIONS NTAX=3 NCHAR=2;\nMATRIX\na AC\nb AG\n;\nEND;\n")
            << "line 3: the MATRIX holds 2 taxa where DIMENSIONS announces 3";
        // Nothing in the text can be pointed at when a block is absent, so this message has no
        // line number.
        QTest::newRow("NEXUS: no data block") << "NEXUS"
            << QByteArray("#NEXUS\nBEGIN TREES; TREE t = (a,b); END;\n") << "there is no DATA or CHARACTERS block";
        QTest::newRow("NEXUS: standard data") << "NEXUS"
            << QByteArray("#NEXUS\nBEGIN DATA; DIMENSIONS NTAX=1 NCHAR=2;\nFORMAT DATATYPE=STANDARD;\nMATRIX a 01; END;\n")
            << "line 3: DATATYPE=STANDARD is no nucleotide or amino-acid data";
        QTest::newRow("PHYLIP: too few sequences") << "PHYLIP"
            << QByteArray("3 4\na ACGT\nb ACGT\n") << "line 3: the file ends after 2 of the 3 sequences the header on line 1 announces";
        // The last line with a sequence is named. The blank lines before it are counted but do not
        // count as sequences.
        QTest::newRow("PHYLIP: the file ends early") << "PHYLIP"
            << QByteArray("3 4\na ACGT\n\n\nb ACGT\n") << "line 5: the file ends after 2 of the 3 sequences the header on line 1 announces";
        QTest::newRow("PHYLIP: a sequence of the wrong length") << "PHYLIP"
            << QByteArray("\n2 5\na ACGTA\nb ACGT\n") << "line 4: sequence \"b\" has 4 letters where the header on line 2 announces 5";
        QTest::newRow("PHYLIP: more sequences than announced") << "PHYLIP"
            << QByteArray("2 4\na ACGT\nb ACGT\nc ACGT\n")
            << "line 4: there are more lines than the 2 sequences of 4 letters the header on line 1 announces";
        QTest::newRow("PHYLIP: a first line without a name") << "PHYLIP"
            << QByteArray("1 4\n  ACGT\n") << "line 2: the line of sequence 1 begins with a blank, so it has no name";
        // The S makes the indented line a continuation, but alpha already has its 4 letters. It is
        // refused with the name of the sequence it would have lengthened.
        QTest::newRow("PHYLIP: an indented line after a whole sequence") << "PHYLIP"
            << QByteArray("2 4 S\nalpha     ACGT\n  ACGT\nbeta      ACGT\n")
            << "line 3: this line begins with a blank, so it goes on with sequence \"alpha\", which has its 4 letters already";
        // Digits are skipped as position numbers, so 110110 leaves 0 letters of 6. The message
        // adds why, since the count alone would puzzle someone who sees six characters there.
        QTest::newRow("PHYLIP: discrete characters") << "PHYLIP"
            << QByteArray("2 6\nAlpha     110110\nBeta      110000\n")
            << "line 2: sequence \"Alpha\" has 0 letters where the header on line 1 announces 6; its digits are "
               "no residues (discrete characters are not read)";
        QTest::newRow("PHYLIP: no header") << "PHYLIP"
            << QByteArray("a ACGT\n") << "line 1: the header should give the number of sequences and of letters, both from 1";
        QTest::newRow("Clustal: names out of order") << "Clustal"
            << QByteArray("CLUSTAL\n\nA AC\nB AC\n\nB GG\nA GG\n") << "line 6: \"B\" stands where \"A\" was expected";
        // The short block is named by the line it starts on, not by the blank line where the
        // missing sequence is noticed.
        QTest::newRow("Clustal: a block short of a sequence") << "Clustal"
            << QByteArray("CLUSTAL\n\nA AC\nB AC\n\nA GG\n\n") << "line 6: the block starting here has 1 of the 2 sequences of the first block";
        // The line is that of the first sequence too many, and the number in parentheses is the
        // size of the first block.
        QTest::newRow("Clustal: a block with one too many") << "Clustal"
            << QByteArray("CLUSTAL\n\nA AC\n\nA GG\nB GG\n") << "line 6: this block has more sequences than the first (1)";
        QTest::newRow("FASTA: no header") << "FASTA" << QByteArray("ACGT\n") << "there is no \">\" header line";
        QTest::newRow("Stockholm: no sequence") << "Stockholm"
            << QByteArray("# STOCKHOLM 1.0\n#=GF ID x\n//\n") << "there are no sequence lines";
    }
    void damagedFilesNameTheLine() {
        QFETCH(QString, format);
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        try {
            // The result is dropped on purpose, as a return without an exception is already the
            // failure.
            readText(formatNamed(format), text);
            QFAIL("no error");
        } catch (const FormatError& e) {
            QCOMPARE(e.message(), message);
        }
    }
};

// The guiless main runs the tests under QCoreApplication, so no display is needed. Because the
// class with Q_OBJECT is defined in a .cpp, the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestFormatReaders)
#include "tst_format_readers.moc"
