/*
 * Feeds small alignment texts to AlignmentParser and checks what comes out: the kind, the line
 * names, the kept letters, the position count and the message for each reported character. The
 * text takes the path of an opened file, from UTF-8 bytes through ByteText to ByteLines, so line
 * splitting and decoding are tested along with the parser. A helper collects the result and the
 * messages of one parse, and most tests compare both. Table-driven tests keep their rows in a
 * _data slot, which Qt Test calls first; it then runs the slot of the same name once per row.
 */
#include "alignment/AlignmentParser.h"
#include "alignment/ByteText.h"
#include "alignment/TextBytes.h"
#include "alignment/TextLines.h"

#include <QTest>

namespace {

// One parse with the messages it raised, in the order the handler received them.
struct ParseRun {
    ParsedAlignment result;
    QStringList messages;
};

// The text as a file's bytes, read as Open reads them.
ByteText asOpened(const QString& text) { return ByteText(TextBytes::fromBytes(text.toUtf8())); }

ParseRun run(const QString& text) {
    const ByteText bytes = asOpened(text);
    ByteLines lines = bytes.lines();
    ParseRun r;
    // The handler runs during the parse. A failed QCOMPARE in it leaves only the lambda, so the
    // parse goes on and that message is missing from the list.
    r.result = AlignmentParser::parse(lines, [&](const DataError& e) {
        QCOMPARE(e.title(), QStringLiteral("Data error!"));
        r.messages << e.message();
    });
    return r;
}

// Latin-1 maps one byte to one character, so the lengths and positions of the kept letters carry
// over to the strings compared.
QStringList sequencesOf(const ParsedAlignment& p) {
    QStringList out;
    for (const QByteArray& s : p.lineSequences) out << QString::fromLatin1(s);
    return out;
}

} // namespace

class TestAlignmentParser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splitsLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // A text without bytes has no line at all, not one empty line.
        QTest::newRow("empty text") << "" << QStringList();
        QTest::newRow("no break") << "abc" << QStringList({"abc"});
        QTest::newRow("LF") << "a\nb" << QStringList({"a", "b"});
        QTest::newRow("CR LF") << "a\r\nb" << QStringList({"a", "b"});
        QTest::newRow("lone CR") << "a\rb" << QStringList({"a", "b"});
        // Only CR directly followed by LF is one break. Here LF ends "a", and the CR after it ends
        // an empty line.
        QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList({"a", "", "b"});
        // The first CR stands alone and ends "a"; the second pairs with the LF and ends the empty
        // line between.
        QTest::newRow("CR CR LF is two breaks") << "a\r\r\nb" << QStringList({"a", "", "b"});
        // A break ends a line and does not open the next one, so nothing follows the last break.
        // With two breaks at the end, the second one ends an empty line, which does count.
        QTest::newRow("trailing break is no line") << "a\r\n" << QStringList({"a"});
        QTest::newRow("two trailing breaks") << "a\n\n" << QStringList({"a", ""});
        QTest::newRow("leading empty line") << "\nb" << QStringList({"", "b"});
        // U+2029 and U+2028 are paragraph and line separators in Unicode, but here they stay
        // inside the line as ordinary characters.
        QTest::newRow("separators are no line ends")
            << QStringLiteral("a\u2029b\u2028c") << QStringList({QStringLiteral("a\u2029b\u2028c")});
    }
    void splitsLines() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        const ByteText bytes = asOpened(text);
        ByteLines l = bytes.lines();
        QStringList got;
        // The loop walks by has() alone and count() is asked only afterwards, so the two ways of
        // finding the end are checked against each other.
        for (qsizetype i = 0; l.has(i); ++i) got << l.decode(i, l.line(i));
        QCOMPARE(got, lines);
        QCOMPARE(l.count(), lines.size());
    }

    // Seq1 keeps A, U, G, g, c, U, - and A; the blank is dropped without a message. The x would
    // have been the 9th letter, hence position 9. Seq2 keeps 9 letters, so the shorter Seq1 sets
    // the position count to 8.
    void workedExample() {
        const ParseRun r = run(QStringLiteral(
            "My notes\nBEGIN code\nSeq1 AUG gcU-Ax\nSeq2 AUGGCUUAA\nEnd\nmore notes"));
        QVERIFY(r.result.linesBuilt);
        QCOMPARE(r.result.alignmentKind, 1);
        QCOMPARE(r.result.lineNames, QStringList({"Seq1", "Seq2"}));
        QCOMPARE(sequencesOf(r.result), QStringList({"AUGgcU-A", "AUGGCUUAA"}));
        QCOMPARE(r.messages, QStringList({"The simbol: x  at position:9  in Seq1 was ignored. "
                                          "It represents lose of data."}));
        QCOMPARE(r.result.positionCount, 8);
    }

    // Which line starts the alignment, where it ends, and when there is none.
    void startAndEndLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        // False only when a start line is found with fewer than two lines after it. A text with no
        // start line, or with one but no usable data line, still gives true with kind 0.
        QTest::addColumn<bool>("linesBuilt");
        QTest::addColumn<QStringList>("names");
        const QStringList none;
        QTest::newRow("empty text") << "" << 0 << true << none;
        QTest::newRow("notes only") << "just notes\nS1 AUGC" << 0 << true << none;
        // The start line must match as a whole, apart from case: a blank at either end or a tab
        // between the words is enough to miss it.
        QTest::newRow("blank after start line") << "Begin CODE \nS1 AUGC\nEnd" << 0 << true << none;
        QTest::newRow("blank before start line")
            << " Begin CODE\nS1 AUGC\nEnd" << 0 << true << none;
        QTest::newRow("tab between the words") << "Begin\tCODE\nS1 AUGC\nEnd" << 0 << true << none;
        QTest::newRow("Begin CODE") << "Begin CODE\nS1 AUGC\nEnd" << 1 << true << QStringList{"S1"};
        QTest::newRow("BEGIN Amino")
            << "BEGIN Amino\nS1 KLM\nEnd" << 2 << true << QStringList{"S1"};
        QTest::newRow("begin amino")
            << "begin amino\nS1 KLM\nEnd" << 2 << true << QStringList{"S1"};
        QTest::newRow("start line last") << "notes\nbegin code" << 0 << false << none;
        // The last line counts towards the two that must follow the start line, so adding "End" to
        // this same text, as in the next row, makes it an alignment.
        QTest::newRow("one line after the start line")
            << "begin code\nS1 AUGC" << 0 << false << none;
        QTest::newRow("one data line and End")
            << "begin code\nS1 AUGC\nEnd" << 1 << true << QStringList{"S1"};
        // Two data lines meet the need for two following lines, so a missing end line does no
        // harm.
        QTest::newRow("no end line runs to the end")
            << "begin code\nS1 AUGC\nS2 GGCC" << 1 << true << QStringList({"S1", "S2"});
        QTest::newRow("END in capitals")
            << "begin code\nS1 AUGC\nEND\nS2 GGCC" << 1 << true << QStringList{"S1"};
        // The indented " end" does not close the block. Read as a data line it has no blank after
        // trimming, so it is dropped and S2 is still read.
        QTest::newRow("indented end is no end line")
            << "begin code\nS1 AUGC\n end\nS2 GGCC\nend" << 1 << true << QStringList({"S1", "S2"});
        QTest::newRow("second block ignored")
            << "begin code\nS1 AUGC\nend\nbegin amino\nS2 KLM\nend" << 1 << true
            << QStringList{"S1"};
        QTest::newRow("first start line wins")
            << "begin amino\nA1 KLM\nend\nbegin code\nS1 AUGC\nend" << 2 << true
            << QStringList{"A1"};
        // Once the block is open, a second start line is split like other data: the name is
        // "Begin" and the kind stays 1. The row checks the names, not the letters kept from
        // "AMINO".
        QTest::newRow("start line inside is a data line")
            << "begin code\nS1 AUGC\nBegin AMINO\nend" << 1 << true << QStringList({"S1", "Begin"});
        // The start line names a kind, but without one accepted data line the kind goes back to 0.
        QTest::newRow("no data lines") << "begin code\n\n\nend" << 0 << true << none;
    }
    void startAndEndLines() {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(bool, linesBuilt);
        QFETCH(QStringList, names);
        const ParseRun r = run(text);
        QCOMPARE(r.result.alignmentKind, kind);
        QCOMPARE(r.result.linesBuilt, linesBuilt);
        QCOMPARE(r.result.lineNames, names);
        QCOMPARE(int(r.result.lineSequences.size()), int(names.size()));
        // With no lines there is no shortest one, so the count has to be 0.
        if (names.isEmpty()) QCOMPARE(r.result.positionCount, 0);
    }

    // One data line after the start line of its kind (1 code, 2 amino).
    void dataLines_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name"); // empty: the line is ignored
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("messages");
        // The length limit is on the trimmed line, name and blank included: for nucleotides 5
        // characters pass, as here, and the 4 of "N AA" do not. For amino acids 3 are enough, as
        // "N A" shows.
        QTest::newRow("N AAA accepted") << 1 << "N AAA"
                                        << "N"
                                        << "AAA" << 0;
        QTest::newRow("N AA ignored") << 1 << "N AA"
                                      << ""
                                      << "" << 0;
        QTest::newRow("no blank ignored") << 1 << "NAMEAUGC"
                                          << ""
                                          << "" << 0;
        // Long enough with 6 characters, but only a blank ends the name, so a tab leaves the line
        // without one.
        QTest::newRow("tab is not the blank") << 1 << "N\tAUGC"
                                              << ""
                                              << "" << 0;
        QTest::newRow("amino N A accepted") << 2 << "N A"
                                            << "N"
                                            << "A" << 0;
        QTest::newRow("amino two characters ignored") << 2 << "NA"
                                                      << ""
                                                      << "" << 0;
        // Trimming comes before the length check: 10 characters as typed, 4 after trimming, so the
        // line is ignored.
        QTest::newRow("short after trimming") << 1 << "   N AA   "
                                              << ""
                                              << "" << 0;
        QTest::newRow("trimmed around") << 1 << "\t  S AUG \t"
                                        << "S"
                                        << "AUG" << 0;
        QTest::newRow("blanks inside data") << 1 << "S ag-U cu"
                                            << "S"
                                            << "ag-Ucu" << 0;
        // The name ends at the first blank. The second one belongs to the data, where blanks are
        // skipped.
        QTest::newRow("two blanks after the name") << 1 << "S  AUG"
                                                   << "S"
                                                   << "AUG" << 0;
        QTest::newRow("name takes any character") << 1 << "Sé-1:x/2 AUG"
                                                  << "Sé-1:x/2"
                                                  << "AUG" << 0;
        QTest::newRow("all nucleotide letters") << 1 << "S AaCcGgUu-"
                                                << "S"
                                                << "AaCcGgUu-" << 0;
        QTest::newRow("T in nucleotides reported") << 1 << "S AUTG"
                                                   << "S"
                                                   << "AUG" << 1;
        QTest::newRow("X in nucleotides reported") << 1 << "S AXUG"
                                                   << "S"
                                                   << "AUG" << 1;
        // Control characters, DEL and everything above ASCII are dropped without a message, while
        // rejected printable ASCII such as T or X is reported. The emoji is a surrogate pair in
        // UTF-16 and must not leave a message either.
        QTest::newRow("tab, DEL and high characters silent")
            << 1
            << QStringLiteral("S A\tU\x7f"
                              "G\u00e9\u20ac\u00a0C\U0001F600")
            << "S"
            << "AUGC" << 0;
        QTest::newRow("control characters silent") << 1 << QStringLiteral("S A\x01U\x1fG") << "S"
                                                   << "AUG" << 0;
        // T and t are two different amino letters and both are kept as typed; for the other
        // letters only the capital counts, so a is reported.
        QTest::newRow("amino T and t accepted, a reported") << 2 << "S TtaK"
                                                            << "S"
                                                            << "TtK" << 1;
        QTest::newRow("all amino letters") << 2 << "S KNRSIMTEDGVAYWCLFQHPt-"
                                           << "S"
                                           << "KNRSIMTEDGVAYWCLFQHPt-" << 0;
        // Five characters are reported: k, B, X, Z and *. The gap between them is the one that
        // stays.
        QTest::newRow("amino lower case and gap letters") << 2 << "S k-BXZ*"
                                                          << "S"
                                                          << "-" << 5;
        // Acceptance is decided before the letters are filtered, so a line can end up with a name
        // and an empty sequence. Names and sequences stay paired that way.
        QTest::newRow("every character rejected keeps the line") << 1 << "S xyz"
                                                                 << "S"
                                                                 << "" << 3;
    }
    void dataLines() {
        QFETCH(int, kind);
        QFETCH(QString, line);
        QFETCH(QString, name);
        QFETCH(QString, sequence);
        QFETCH(int, messages);
        const QString start =
            kind == 1 ? QStringLiteral("begin code") : QStringLiteral("begin amino");
        // The closing "end" also supplies the second line that a start line needs; without it no
        // row would build an alignment.
        const ParseRun r = run(start + u'\n' + line + QStringLiteral("\nend"));
        // An ignored line leaves the whole alignment empty, as it is the only one. The message
        // count below is checked in both cases, and ignored lines expect 0.
        if (name.isEmpty()) {
            QVERIFY(r.result.lineNames.isEmpty());
            QCOMPARE(r.result.alignmentKind, 0);
        } else {
            QCOMPARE(r.result.alignmentKind, kind);
            QCOMPARE(r.result.lineNames, QStringList{name});
            QCOMPARE(sequencesOf(r.result), QStringList{sequence});
        }
        QCOMPARE(r.messages.size(), messages);
    }

    // Each rejected character is named with the count of letters kept before it, plus one.
    void errorMessagesCountKeptLetters() {
        // In "xA xUx" the first x has no kept letter before it and gets 1, the second follows A
        // and gets 2, the third follows A and U and gets 3. The blank does not count, and L2
        // starts over: three letters, then ? at 4.
        const ParseRun r = run(QStringLiteral("begin code\nL1 xA xUx\nL2 AUG?\nend"));
        QCOMPARE(r.messages,
                 QStringList({
                     "The simbol: x  at position:1  in L1 was ignored. It represents lose of data.",
                     "The simbol: x  at position:2  in L1 was ignored. It represents lose of data.",
                     "The simbol: x  at position:3  in L1 was ignored. It represents lose of data.",
                     "The simbol: ?  at position:4  in L2 was ignored. It represents lose of data.",
                 }));
        QCOMPARE(sequencesOf(r.result), QStringList({"AU", "AUG"}));
    }

    // An empty handler is allowed: the x is still dropped, just not reported.
    void parsesWithoutErrorHandler() {
        const ByteText bytes = asOpened(QStringLiteral("begin code\nS1 AxUG\nend"));
        ByteLines lines = bytes.lines();
        const ParsedAlignment p = AlignmentParser::parse(lines, {});
        QCOMPARE(sequencesOf(p), QStringList{"AUG"});
    }

    void positionCountIsTheShortestLine_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("positionCount");
        QTest::newRow("10, 12 and 11 letters")
            << QStringList({"A AAAAAAAAAA", "B AAAAAAAAAAAA", "C AAAAAAAAAAA"}) << 10;
        QTest::newRow("shortest first") << QStringList({"A AAA", "B AAAAAA"}) << 3;
        // Line A keeps AA, A and A, so 4. Its raw data also has 6 characters, like line B, so
        // counting before filtering would give 6.
        QTest::newRow("blanks and rejected letters do not count")
            << QStringList({"A AA AXA", "B AAAAAA"}) << 4;
        // A count of 0 is a real minimum, not a sign that no line was seen yet. The 6 letters that
        // follow must not raise it, and in the next row the 0 must replace the 6.
        QTest::newRow("empty sequence first") << QStringList({"A xxxx", "B AAAAAA"}) << 0;
        QTest::newRow("empty sequence last") << QStringList({"A AAAAAA", "B xxxx"}) << 0;
        // "B AA" is too short and "NOBLANK" has no name, so neither becomes a line that could
        // lower the count.
        QTest::newRow("ignored lines do not count")
            << QStringList({"A AAAAAA", "B AA", "NOBLANK"}) << 6;
    }
    void positionCountIsTheShortestLine() {
        QFETCH(QStringList, lines);
        QFETCH(int, positionCount);
        const ParseRun r =
            run(QStringLiteral("begin code\n") + lines.join(u'\n') + QStringLiteral("\nend"));
        QCOMPARE(r.result.positionCount, positionCount);
    }

    // The x comes after 12,000 kept letters, so its position 12001 shows that nothing was cut or
    // lost before it. The short second line still sets the position count.
    void longLinesAreReadWhole() {
        const QString letters = QStringLiteral("AUGC").repeated(3000); // 12,000 letters
        const ParseRun r = run(QStringLiteral("begin code\nLong ") + letters +
                               QStringLiteral("x\nShort AUG\nend"));
        QCOMPARE(r.result.lineSequences.front().size(), 12000);
        QCOMPARE(QString::fromLatin1(r.result.lineSequences.front()), letters);
        QCOMPARE(r.messages, QStringList({"The simbol: x  at position:12001  in Long was ignored. "
                                          "It represents lose of data."}));
        QCOMPARE(r.result.positionCount, 3);
    }

    // Codes up to and including the blank go, among them \x01 and \x1f, which QString::trimmed
    // would keep. The no-break space stays, which QString::trimmed would remove. Blanks inside the
    // text are untouched.
    void trimsCodesUpToBlank() {
        QCOMPARE(AlignmentParser::trimmed(u"\x01\t  ab c\r\x1f ").toString(),
                 QStringLiteral("ab c"));
        QCOMPARE(AlignmentParser::trimmed(u"\u00a0ab\u00a0").toString(),
                 QStringLiteral("\u00a0ab\u00a0"));
        QCOMPARE(AlignmentParser::trimmed(u"   ").toString(), QString());
    }
};

// Makes a main() with a QCoreApplication, so no display is needed. The moc include has to follow
// the class, because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAlignmentParser)
#include "tst_alignment_parser.moc"
