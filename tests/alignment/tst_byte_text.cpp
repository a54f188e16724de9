/*
 * Checks that a text kept as raw file bytes behaves like the same text decoded into a string. Both
 * forms are split into lines and parsed by the same parser, and their lines, results and messages
 * must agree for several line ends and encodings. Further tests append report lines to a ByteText
 * and look at what it saves, measures and hands to the editor in pieces. The last ones take
 * characters to their editor form and back, and read a file large enough to be split between
 * threads.
 */
#include "AlignmentTexts.h"

#include "alignment/AlignmentParser.h"
#include "alignment/ByteText.h"
#include "alignment/EditorCharacters.h"
#include "alignment/TextBytes.h"
#include "alignment/TextLines.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A test data column can hold a type only if Qt's meta-type system knows it.
Q_DECLARE_METATYPE(TextEncoding)

using AlignmentTexts::LineEnd;

namespace {

struct Parse {
    ParsedAlignment result;
    QStringList messages;
};

Parse parseText(const QString& text) {
    StringLines lines(text);
    Parse p;
    // Messages are collected in the order the parser gives them, and sameParse compares that order
    // too.
    p.result = AlignmentParser::parse(lines, [&](const DataError& e) { p.messages << e.message(); });
    return p;
}

Parse parseBytes(const ByteText& text) {
    ByteLines lines = text.lines();
    Parse p;
    p.result = AlignmentParser::parse(lines, [&](const DataError& e) { p.messages << e.message(); });
    return p;
}

// Latin-1 turns each byte into exactly one character, so two lists are equal just when the bytes
// are, whether a sequence lies in the file's bytes or in a copy.
QStringList sequencesOf(const ParsedAlignment& p) {
    QStringList out;
    for (const QByteArray& s : p.lineSequences) out << QString::fromLatin1(s);
    return out;
}

// Both parses found the same alignment and said the same.
bool sameParse(const Parse& a, const Parse& b) {
    return a.result.alignmentKind == b.result.alignmentKind &&
           a.result.linesBuilt == b.result.linesBuilt && a.result.lineNames == b.result.lineNames &&
           sequencesOf(a.result) == sequencesOf(b.result) &&
           a.result.positionCount == b.result.positionCount && a.messages == b.messages;
}

// Walks by has() instead of count(), so the end is found while going through the lines. decode()
// is given the index along with the bytes because the first line differs from the others: a byte
// order mark is dropped there and kept elsewhere.
QStringList byteLines(ByteLines lines) {
    QStringList out;
    for (qsizetype i = 0; lines.has(i); ++i) out << lines.decode(i, lines.line(i));
    return out;
}

QStringList stringLines(const QString& text) {
    StringLines lines(text);
    QStringList out;
    // toString copies the line, so the list stays valid after the local StringLines is gone.
    for (qsizetype i = 0; i < lines.count(); ++i) out << lines.line(i).toString();
    return out;
}

ByteText byteText(const QByteArray& bytes) { return ByteText(TextBytes::fromBytes(bytes)); }

// Each text is tried with every pair from these two lists, up to nine files per text.
const QList<LineEnd> Ends = {LineEnd::Lf, LineEnd::CrLf, LineEnd::Cr};
const QList<TextEncoding> Encodings = {TextEncoding::Utf8, TextEncoding::Utf8WithBom,
                                       TextEncoding::Windows1252};

} // namespace

// Qt Test runs each method once per row of the method with the same name and _data at its end. The
// QFETCH names and types must match the columns declared there, or the test aborts.
class TestByteText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The lines of the bytes are the file's own: CR LF, LF and CR end them,
    // a trailing empty line is not a line, and nothing else breaks a line.
    void linesAreTheFileLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("no break") << QByteArray("abc") << QStringList({"abc"});
        QTest::newRow("LF") << QByteArray("a\nb") << QStringList({"a", "b"});
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << QStringList({"a", "b"});
        QTest::newRow("CR") << QByteArray("a\rb") << QStringList({"a", "b"});
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList({"a", "", "b"});
        // The first CR is not followed by LF and ends a line by itself; CR LF then ends an empty
        // one. Hence a, an empty line and b.
        QTest::newRow("CR CR LF is two breaks")
            << QByteArray("a\r\r\nb") << QStringList({"a", "", "b"});
        QTest::newRow("trailing CR LF is no line") << QByteArray("a\r\n") << QStringList({"a"});
        QTest::newRow("trailing CR is no line") << QByteArray("a\r") << QStringList({"a"});
        QTest::newRow("two trailing breaks") << QByteArray("a\n\n") << QStringList({"a", ""});
        QTest::newRow("only a break") << QByteArray("\r\n") << QStringList({""});
        QTest::newRow("leading empty line") << QByteArray("\nb") << QStringList({"", "b"});
        // The literal is cut before b because a hex escape runs on over hex digits: \xA8b would be
        // read as one number.
        QTest::newRow("separators stay in the line")
            << QByteArray("a\xE2\x80\xA8"
                          "b\xE2\x80\xA9"
                          "c\xEF\xB7\x90\n")
            << QStringList({QStringLiteral("a\u2028b\u2029c\ufdd0")});
        QTest::newRow("mark, then a mark inside a line")
            << QByteArray("\xEF\xBB\xBFx\n\xEF\xBB\xBFy")
            << QStringList({QStringLiteral("x"), QStringLiteral("\ufeffy")});
        // E9 followed by CR is not valid UTF-8, so the whole text is read as Windows-1252, where
        // 80 is the euro sign.
        QTest::newRow("windows-1252") << QByteArray("Jos\xE9\r\n\x80")
                                      << QStringList({QStringLiteral("José"), QStringLiteral("€")});
        QTest::newRow("a long line")
            << QByteArray(70000, 'A') + "\r\nB" << QStringList({QString(70000, u'A'), "B"});
    }
    void linesAreTheFileLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(byteLines(byteText(bytes).lines()), lines);
        // The text path splits the decoded text the same way.
        QCOMPARE(stringLines(AlignmentFile::decode(bytes).text), lines);
        // A fresh ByteLines, so the count is asked for before any line has been looked up.
        ByteLines l = byteText(bytes).lines();
        QCOMPARE(l.count(), qsizetype(lines.size()));
    }

    // Lines asked for out of order, far back, and past the end.
    void linesCanBeAskedForInAnyOrder() {
        QByteArray bytes;
        for (int i = 0; i < 40; ++i) bytes += "line" + QByteArray::number(i) + "\n";
        ByteLines lines = byteText(bytes).lines();
        // The order matters: a jump ahead, far back, ahead again, then one line back. Each must
        // give the right line whatever was found before, and has(40) must not disturb the later
        // line(0).
        QCOMPARE(lines.line(30), QByteArrayView("line30"));
        QCOMPARE(lines.line(2), QByteArrayView("line2"));
        QCOMPARE(lines.line(25), QByteArrayView("line25"));
        QCOMPARE(lines.line(24), QByteArrayView("line24"));
        QVERIFY(lines.has(39));
        QVERIFY(!lines.has(40));
        QCOMPARE(lines.line(0), QByteArrayView("line0"));
        QCOMPARE(lines.count(), qsizetype(40));
    }

    // The byte path and the text path parse every text alike: the parser
    // tests' texts and made-up ones with long lines and every kind of
    // character, in both encodings, with each kind of line end.
    void bytesParseAsTheText_data() {
        QTest::addColumn<QString>("text");
        const QStringList texts = AlignmentTexts::parserTexts();
        for (int i = 0; i < texts.size(); ++i) QTest::addRow("parser text %d", i) << texts[i];
        // Too short a line is counted in characters, not in bytes.
        QTest::newRow("short lines of characters above 127")
            << QStringLiteral("Begin CODE\nname\u00e9 AU\nUG \u0085\nA \u00e9\u00e9\nB \U0001F600\n"
                              "C \U0001F600G\nD AU\u00e9\nEnd\n");
        // The seed is part of the row name, so a failing text can be run again by itself.
        for (quint64 s = 1; s <= 400; ++s)
            QTest::addRow("made up %llu", s) << AlignmentTexts::madeUp(s, s % 3 == 0);
    }
    void bytesParseAsTheText() {
        QFETCH(QString, text);
        for (LineEnd end : Ends)
            for (TextEncoding encoding : Encodings) {
                const QByteArray bytes = AlignmentTexts::asFile(text, end, encoding);
                // An empty text is not skipped: its file is rightly empty and still has to parse
                // alike both ways.
                if (bytes.isEmpty() && !text.isEmpty())
                    continue; // the code page cannot hold it
                const ByteText t = byteText(bytes);
                const Parse fromBytes = parseBytes(t);
                // The text path starts from the same bytes, not from the text of the row, so line
                // ends and byte order mark go through decode as they would for a real file.
                const Parse fromText = parseText(AlignmentFile::decode(bytes).text);
                if (!sameParse(fromBytes, fromText)) {
                    qWarning() << "bytes" << bytes.toHex(' ');
                    qWarning() << fromBytes.result.lineNames << sequencesOf(fromBytes.result)
                               << fromBytes.messages;
                    qWarning() << fromText.result.lineNames << sequencesOf(fromText.result)
                               << fromText.messages;
                    QFAIL("the byte path and the text path disagree");
                }
            }
    }

    // The longest line in characters, not bytes, reports appended included.
    void longestLineCountsCharacters_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("longest");
        QTest::newRow("ASCII, CR LF") << QByteArray("ab\r\nabcd\r\nabc") << qint64(4);
        QTest::newRow("two bytes a letter") << QByteArray("ab\r\n\xC3\xA9\xC3\xA9\xC3\xA9") << qint64(3);
        // Length is counted in UTF-16 units: these four bytes are one character stored as a
        // surrogate pair, so the line counts 2.
        QTest::newRow("a pair of units") << QByteArray("a\n\xF0\x9F\x98\x80") << qint64(2);
        QTest::newRow("Windows-1252") << QByteArray("ab\r\xE9\xE9\xE9") << qint64(3);
        QTest::newRow("empty") << QByteArray() << qint64(0);
    }
    void longestLineCountsCharacters() {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, longest);
        ByteText text = byteText(bytes);
        QCOMPARE(text.longestLine(), longest);
        // longestLine has already been called here, so a length remembered from that call must not
        // hide the longer report line.
        text.appendLines({QStringLiteral("a report line of 28 letters.")});
        QCOMPARE(text.longestLine(), qint64(28));
    }

    // Lines of letters only are taken in place, the others are copied.
    void cleanLinesAreTakenInPlace() {
        const QByteArray bytes("begin code\r\nA " + QByteArray(100, 'G') + "\r\nB AU GC\r\nend\r\n");
        const ByteText t = byteText(bytes);
        const Parse p = parseBytes(t);
        const QByteArrayView all = t.bytes()->all();
        // Compares addresses, not contents: a sequence taken in place starts within the file's
        // bytes. constData is used because it never detaches, which would move the data.
        const auto inside = [&](const QByteArray& s) {
            return s.constData() >= all.data() && s.constData() < all.data() + all.size();
        };
        QVERIFY(inside(p.result.lineSequences[0]));
        QVERIFY(!inside(p.result.lineSequences[1]));
        // The blank between AU and GC has to go, and the file's bytes cannot be changed for it, so
        // the joined letters need memory of their own.
        QCOMPARE(p.result.lineSequences[1], QByteArray("AUGC"));
        QVERIFY(p.result.source); // keeps the bytes
    }

    // Report lines go after the last line; the text then ends with a line break.
    void appendedLinesAreLinesOfTheirOwn_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("saved");
        // An open last line gets a break before R1, a closed one gets no second break, and an
        // empty text gets none in front. The second append must continue after the first in the
        // same way.
        QTest::newRow("last line open") << QByteArray("a") << QByteArray("a\r\nR1\r\nR2\r\n");
        QTest::newRow("last line closed") << QByteArray("a\n") << QByteArray("a\r\nR1\r\nR2\r\n");
        QTest::newRow("ends with CR") << QByteArray("a\r") << QByteArray("a\r\nR1\r\nR2\r\n");
        QTest::newRow("empty") << QByteArray() << QByteArray("R1\r\nR2\r\n");
        QTest::newRow("empty last line")
            << QByteArray("a\r\n\r\n") << QByteArray("a\r\n\r\nR1\r\nR2\r\n");
    }
    void appendedLinesAreLinesOfTheirOwn() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        ByteText t = byteText(bytes);
        QVERIFY(!t.isModified());
        t.appendLines({QStringLiteral("R1")});
        t.appendLines({QStringLiteral("R2")});
        QVERIFY(t.isModified());
        QCOMPARE(t.savedBytes(), saved);
        QCOMPARE(byteLines(t.lines()), stringLines(QString::fromLatin1(saved)));
    }

    // Save writes every line end as CR LF and every other byte as it was.
    void saveKeepsTheBytesButLineEnds_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("appended");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<TextEncoding>("used");
        const auto utf8 = TextEncoding::Utf8, cp = TextEncoding::Windows1252;
        QTest::newRow("CR LF as it is")
            << QByteArray("a\r\nb\r\n") << QStringList() << QByteArray("a\r\nb\r\n") << utf8;
        // The last line stays open: d gets no break, although appendLines is called with an empty
        // list before saving.
        QTest::newRow("LF and CR become CR LF")
            << QByteArray("a\nb\rc\n\rd") << QStringList() << QByteArray("a\r\nb\r\nc\r\n\r\nd")
            << utf8;
        // The lengths are given because the data starts with a zero byte, at which a plain C
        // string would end. The 14th byte is the CR added before LF.
        QTest::newRow("every other byte kept")
            << QByteArray("\x00\x01\x7f\xE2\x80\xA8\xEF\xB7\x90\xEF\xBB\xBF\n", 13) << QStringList()
            << QByteArray("\x00\x01\x7f\xE2\x80\xA8\xEF\xB7\x90\xEF\xBB\xBF\r\n", 14) << utf8;
        QTest::newRow("mark kept") << QByteArray("\xEF\xBB\xBFx\n") << QStringList()
                                   << QByteArray("\xEF\xBB\xBFx\r\n") << TextEncoding::Utf8WithBom;
        QTest::newRow("windows-1252 kept")
            << QByteArray("Jos\xE9\n") << QStringList({QStringLiteral("caf\u00e9")})
            << QByteArray("Jos\xE9\r\ncaf\xE9\r\n") << cp;
        // One encoding holds for the whole file, so the old bytes are converted as well: E9
        // becomes C3 A9 and 80 becomes E2 82 AC.
        QTest::newRow("a line the code page cannot hold makes all UTF-8")
            << QByteArray("Jos\xE9\n\x80") << QStringList({QStringLiteral("\u03b1")})
            << QByteArray("Jos\xC3\xA9\r\n\xE2\x82\xAC\r\n\xCE\xB1\r\n") << utf8;
    }
    void saveKeepsTheBytesButLineEnds() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, appended);
        QFETCH(QByteArray, saved);
        QFETCH(TextEncoding, used);
        ByteText t = byteText(bytes);
        t.appendLines(appended);
        // Starts as a value no row expects, so the comparison fails if savedBytes leaves it unset.
        TextEncoding got = TextEncoding(-1);
        QCOMPARE(t.savedBytes(&got), saved);
        QCOMPARE(got, used);
        // A write that fails is told.
        QVERIFY(!t.save([](QByteArrayView) { return false; }));
    }

    // The editor's pieces add up to the text as the editor holds it; none
    // ends between CR and LF or inside a character.
    void piecesForTheEditor_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9\r\n\xE2\x86\x92\r\n\xF0\x9F\x98\x80 x\r\nl");
        QTest::newRow("separators and stand-ins")
            << QByteArray("a\xE2\x80\xA8\xE2\x80\xA9\xEF\xB7\x90\xEF\xB7\x91\xEF\xB7\x92\xEF\xB7\x96z");
        // The first mark belongs to the encoding and is dropped; the second and the one on the
        // next line are characters of the text.
        QTest::newRow("marks") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFnotes\n\xEF\xBB\xBFx");
        QTest::newRow("windows-1252") << QByteArray("Jos\xE9\r\n\x93x\x94\r\r\n\x81");
        // Wherever a piece would end at an odd unit, it would fall between CR and LF.
        QTest::newRow("CR LF everywhere") << QByteArray("\r\n").repeated(40);
        QTest::newRow("empty") << QByteArray();
    }
    void piecesForTheEditor() {
        QFETCH(QByteArray, bytes);
        ByteText t = byteText(bytes);
        // Windows-1252 has no U+2029, so for the Windows-1252 row the saved bytes are UTF-8, while
        // the pieces must still give the same text.
        t.appendLines({QStringLiteral("report \u2029")});
        QString expected;
        EditorCharacters::appendForEditor(AlignmentFile::decode(t.savedBytes()).text, expected);
        // The size is a goal, not a limit: with size 1 a piece still has to hold a whole surrogate
        // pair or CR LF.
        for (qsizetype size : {1, 2, 3, 5, 16, 1000}) {
            QStringList pieces;
            QVERIFY(t.decodeForEditor(size, [&](const QString& p) { pieces << p; }));
            QString joined = pieces.join(QString());
            // The pieces may carry the file's own line ends, while the expected text comes from
            // saved bytes with CR LF. Both are brought to LF, pairs before single CRs, or each CR
            // LF would become two breaks.
            joined.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            QCOMPARE(joined, expected);
            for (const QString& p : pieces) QVERIFY(!p.isEmpty() && !p.back().isHighSurrogate());
            for (qsizetype k = 0; k + 1 < pieces.size(); ++k)
                QVERIFY(!(pieces[k].endsWith(u'\r') && pieces[k + 1].startsWith(u'\n')));
        }
        // Progress that answers false stops the decoding.
        int calls = 0;
        // Progress answers true once and then false. A text decoded with fewer than two reports
        // runs to its end, hence the comparison with calls instead of a plain false.
        const bool complete =
            t.decodeForEditor(16, [](const QString&) {}, [&](qint64, qint64) { return ++calls < 2; });
        QCOMPARE(complete, calls < 2);
    }

    // Taking a text into the editor and back gives every character again.
    void standInsGoBackAsTheyCame_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QStringLiteral("plain text");
        QTest::newRow("separators") << QStringLiteral("a\u2028b\u2029c\ufdd0d\ufdd1");
        // Characters used as replacements can also occur in the text itself and must come back as
        // themselves, not as what they replace.
        QTest::newRow("the stand-ins themselves")
            << QStringLiteral("\ufdd2\ufdd3\ufdd4\ufdd5\ufdd6x\ufdd6");
        QTest::newRow("escape at the end") << QStringLiteral("x\ufdd6");
    }
    void standInsGoBackAsTheyCame() {
        QFETCH(QString, text);
        QString editor;
        EditorCharacters::appendForEditor(text, editor);
        // Qt's text documents give these four a meaning of their own: line separator, paragraph
        // separator, and start and end of a frame.
        for (QChar c : editor)
            QVERIFY(c != QChar(0x2028) && c != QChar(0x2029) && c != QChar(0xfdd0) && c != QChar(0xfdd1));
        QCOMPARE(EditorCharacters::fromEditor(editor), text);
    }

    // A file is read in pieces of 8 MB on several threads; the UTF-8 check
    // sees the characters across the pieces' borders.
    void encodingAcrossPieceBorders_data() {
        QTest::addColumn<QByteArray>("atBorder"); // put at 8 MB - 2
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<bool>("last"); // the file ends there
        const auto utf8 = TextEncoding::Utf8, cp = TextEncoding::Windows1252;
        QTest::newRow("ascii") << QByteArray("ab") << utf8 << false;
        // The border falls after the second byte of each row: here a and C3 lie before it and A9
        // after it. Neither piece is valid UTF-8 alone, yet the file is.
        QTest::newRow("2-byte character across") << QByteArray("a\xC3\xA9") << utf8 << false;
        QTest::newRow("3-byte character across") << QByteArray("\xE2\x86\x92") << utf8 << false;
        QTest::newRow("4-byte character 1|3") << QByteArray("a\xF0\x9F\x98\x80") << utf8 << false;
        QTest::newRow("4-byte character 2|2") << QByteArray("\xF0\x9F\x98\x80") << utf8 << false;
        QTest::newRow("lead without its end") << QByteArray("a\xC3z") << cp << false;
        QTest::newRow("continuation without a lead") << QByteArray("ab\x80") << cp << false;
        // A UTF-8 character has at most three continuation bytes, so four at the start of a piece
        // cannot all be the rest of a character begun before it.
        QTest::newRow("four continuations at the start") << QByteArray("ab\x80\x80\x80\x80") << cp << false;
        QTest::newRow("cut at the end of the file") << QByteArray("a\xE2\x86") << cp << true;
    }
    void encodingAcrossPieceBorders() {
        QFETCH(QByteArray, atBorder);
        QFETCH(TextEncoding, encoding);
        QFETCH(bool, last);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("big.txt"));
        QByteArray bytes(qsizetype(8) << 20, 'A');
        // Overwrites the last two letters; what is longer runs on past 8 MB.
        bytes.replace(bytes.size() - 2, atBorder.size(), atBorder);
        if (last)
            bytes.truncate(bytes.size() - 2 + atBorder.size());
        else
            bytes += QByteArray(1000, 'C');
        {
            // The inner block closes the file, so all bytes are written out before it is read.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), bytes.size());
        }
        qint64 lastDone = 0;
        // A wrong total answers false, which cancels the read and makes the check of the result
        // fail.
        const auto read = TextBytes::read(file, [&](qint64 done, qint64 total) {
            lastDone = done;
            return total == bytes.size();
        });
        QVERIFY(read);
        QCOMPARE(read->encoding(), encoding);
        QCOMPARE(read->all(), QByteArrayView(bytes));
        // Reading in pieces must come to the same encoding as looking at all bytes at once.
        QCOMPARE(read->encoding(), AlignmentFile::detectEncoding(bytes));
        // However the reader threads ran, the last report is the whole file.
        QCOMPARE(lastDone, qint64(bytes.size()));
        // Cancelling keeps nothing.
        QVERIFY(!TextBytes::read(file, [](qint64, qint64) { return false; }));
    }
};

// The .moc file is included because a Q_OBJECT class defined in a source file needs its generated
// code in the same unit.
QTEST_GUILESS_MAIN(TestByteText)
#include "tst_byte_text.moc"
