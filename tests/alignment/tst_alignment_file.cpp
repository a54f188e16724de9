/*
 * Tests how alignment files pass between bytes on disk and text in memory: the choice of encoding,
 * the line ends, and the reading and safe replacing of files. Pure conversions are checked from
 * tables of rows, and the file tests then run read, decode, encode and write as one chain. The
 * failure tests compare the exact error messages and what is left on disk. All files that the
 * tests create lie in one temporary folder, shared by the whole run.
 */
#include "alignment/AlignmentFile.h"
#include "alignment/AlignmentParser.h"
#include "alignment/TextLines.h"
#include "model/TessaronError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "FileSizeLimit.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

// Lets the encoding be a column type in the test tables and be fetched from them.
Q_DECLARE_METATYPE(TextEncoding)

namespace {

// An unreadable file gives a marker text instead of no bytes, so a missing file cannot pass for an
// empty one where a test expects empty content.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
    return f.readAll();
}

// A failed check returns only from this helper: the test is marked as failed, but its caller runs
// on.
void putFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Every Windows-1252 byte but the line ends, as notes.
QByteArray allWindows1252Notes() {
    // The bytes rise in order, so 0x80 follows 0x7F without a lead byte. That is not valid UTF-8,
    // and a file with these notes has to be taken as Windows-1252.
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        if (i != '\r' && i != '\n') b.append(char(i));
    return b;
}

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name without the ending, which
// runs once for each row. Files stay in the folder from test to test, so a test must create or
// overwrite what it relies on.
class TestAlignmentFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // Runs before the other slots; without the folder the file tests would have no place to write.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The loop proves that the two directions undo each other for all 256 bytes. A wrong but
    // one-to-one table would pass it as well, so known characters are checked by value afterwards.
    void windows1252Table() {
        for (int b = 0; b < 256; ++b) {
            const char16_t c = AlignmentFile::windows1252Char(uchar(b));
            QCOMPARE(AlignmentFile::windows1252Byte(c), b);
        }
        QCOMPARE(AlignmentFile::windows1252Char(0x80), char16_t(0x20AC));
        QCOMPARE(AlignmentFile::windows1252Char(0x93), char16_t(0x201C));
        QCOMPARE(AlignmentFile::windows1252Char(0x9F), char16_t(0x0178));
        QCOMPARE(AlignmentFile::windows1252Char(0xE9), char16_t(0x00E9));
        // The five bytes without a character keep their own value.
        for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
            QCOMPARE(int(AlignmentFile::windows1252Char(uchar(b))), b);
        // Characters without a byte give -1. U+0080 and U+0099 are among them because the bytes
        // 0x80 and 0x99 stand for other characters, and 0xD83D is only half of a surrogate pair.
        for (char16_t c : {char16_t(0x0080), char16_t(0x0099), char16_t(0x0100), char16_t(0x2192),
                           char16_t(0xFEFF), char16_t(0xD83D)})
            QCOMPARE(AlignmentFile::windows1252Byte(c), -1);
    }

    // The rows fix the order of choice: valid UTF-8 is UTF-8, with or without a mark, and one
    // invalid sequence anywhere turns the whole text into Windows-1252. Plain ASCII and empty
    // input count as UTF-8.
    void decode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextEncoding>("encoding");
        const auto utf8 = TextEncoding::Utf8, bom = TextEncoding::Utf8WithBom,
                   cp = TextEncoding::Windows1252;
        QTest::newRow("empty") << QByteArray() << QString() << utf8;
        QTest::newRow("ascii") << QByteArray("begin code\r\n") << "begin code\r\n" << utf8;
        QTest::newRow("utf-8 notes") << QByteArray("caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x98\x80")
                                     << QStringLiteral("café → \U0001F600") << utf8;
        QTest::newRow("noncharacter is valid utf-8")
            << QByteArray("\xEF\xBF\xBE") << QStringLiteral("\uFFFE") << utf8;
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFnotes") << "notes" << bom;
        QTest::newRow("byte order mark only") << QByteArray("\xEF\xBB\xBF") << QString() << bom;
        // Only the first mark is taken off. The second stays in the text as U+FEFF, so that saving
        // can write both back.
        QTest::newRow("doubled byte order mark")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFnotes") << QStringLiteral("\uFEFFnotes") << bom;
        // In UTF-8, 0xE9 opens a sequence of three bytes, but a space follows it here, so the
        // bytes are read one by one.
        QTest::newRow("latin accents")
            << QByteArray("caf\xE9 ni\xF1o") << QStringLiteral("café niño") << cp;
        QTest::newRow("euro and quotes")
            << QByteArray("\x80 \x93x\x94") << QStringLiteral("€ “x”") << cp;
        QTest::newRow("undefined bytes") << QByteArray("\x81\x8D\x8F\x90\x9D")
                                         << QStringLiteral("\u0081\u008D\u008F\u0090\u009D") << cp;
        // A lead byte with nothing after it is invalid too; it must not be dropped or replaced,
        // and becomes the character of 0xC3.
        QTest::newRow("cut utf-8 at the end")
            << QByteArray("abc\xC3") << QStringLiteral("abcÃ") << cp;
        // 0xC0 0xAF would be a slash spelt in two bytes, which UTF-8 forbids.
        QTest::newRow("overlong utf-8") << QByteArray("\xC0\xAF") << QStringLiteral("À¯") << cp;
        // These three bytes would spell U+D800, a lone surrogate, which is not valid in UTF-8
        // either.
        QTest::newRow("encoded surrogate")
            << QByteArray("\xED\xA0\x80") << QStringLiteral("í\u00A0€") << cp;
        // A mark does not force UTF-8: with an invalid byte behind it, its own three bytes become
        // characters as well.
        QTest::newRow("mark then invalid")
            << QByteArray("\xEF\xBB\xBF\xE9") << QStringLiteral("ï»¿é") << cp;
    }
    void decode() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(TextEncoding, encoding);
        const DecodedText d = AlignmentFile::decode(bytes);
        QCOMPARE(d.text, text);
        QCOMPARE(d.encoding, encoding);
    }

    // The encoding column is what is asked for, and the used column is what encode reports. They
    // differ where the text holds a character that Windows-1252 has no byte for.
    void encode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("used");
        const auto utf8 = TextEncoding::Utf8, bom = TextEncoding::Utf8WithBom,
                   cp = TextEncoding::Windows1252;
        QTest::newRow("LF becomes CR LF") << "a\nb\n" << utf8 << QByteArray("a\r\nb\r\n") << utf8;
        QTest::newRow("CR becomes CR LF") << "a\rb" << utf8 << QByteArray("a\r\nb") << utf8;
        QTest::newRow("CR LF stays") << "a\r\nb" << utf8 << QByteArray("a\r\nb") << utf8;
        // Only CR followed by LF is one break; in the other order each of the two becomes a CR LF
        // of its own.
        QTest::newRow("LF CR is two breaks")
            << "a\n\rb" << utf8 << QByteArray("a\r\n\r\nb") << utf8;
        // The byte literals are split because b and c are hex digits and would otherwise be read
        // as part of the escape before them.
        QTest::newRow("separators are characters")
            << QStringLiteral("a\u2029b\u2028c\n") << utf8
            << QByteArray("a\xE2\x80\xA9" "b\xE2\x80\xA8" "c\r\n") << utf8;
        QTest::newRow("utf-8 notes")
            << QStringLiteral("é→\n") << utf8 << QByteArray("\xC3\xA9\xE2\x86\x92\r\n") << utf8;
        QTest::newRow("mark written back") << "a\n"
                                           << bom
                                           << QByteArray("\xEF\xBB\xBF"
                                                         "a\r\n")
                                           << bom;
        QTest::newRow("windows-1252 LF")
            << QStringLiteral("café\nb") << cp << QByteArray("caf\xE9\r\nb") << cp;
        QTest::newRow("windows-1252 upper half")
            << QStringLiteral("€“”\u0081\u009D") << cp << QByteArray("\x80\x93\x94\x81\x9D") << cp;
        // One character that does not fit moves the whole text to UTF-8, so the é is written as
        // two bytes here and not as 0xE9. No mark is added.
        QTest::newRow("arrow does not fit windows-1252")
            << QStringLiteral("café →\n") << cp << QByteArray("caf\xC3\xA9 \xE2\x86\x92\r\n")
            << utf8;
        QTest::newRow("C1 control without a byte")
            << QStringLiteral("\u0080\n") << cp << QByteArray("\xC2\x80\r\n") << utf8;
        // Empty text keeps the encoding asked for, although decoding no bytes reports UTF-8.
        QTest::newRow("empty") << QString() << cp << QByteArray() << cp;
    }
    void encode() {
        QFETCH(QString, text);
        QFETCH(TextEncoding, encoding);
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, used);
        // Starts at a value that no row expects, so an encode that leaves it unset fails the
        // comparison.
        TextEncoding got = TextEncoding(-1);
        QCOMPARE(AlignmentFile::encode(text, encoding, &got), bytes);
        QCOMPARE(got, used);
        // The last argument may be left out, and the bytes must be the same without it.
        QCOMPARE(AlignmentFile::encode(text, encoding), bytes);
    }

    // Opening and saving a CR LF file unchanged writes the same bytes back.
    void unchangedFileRoundTrips_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("encoding");
        const QByteArray alignment("begin code\r\nSeq1 AUGGCU\r\nSeq2 AUGGCA\r\nend\r\n");
        // The added line break ends the notes, so that the alignment's first line starts on its
        // own.
        QTest::newRow("windows-1252, every byte in the notes")
            << allWindows1252Notes() + "\r\n" + alignment << TextEncoding::Windows1252;
        QTest::newRow("windows-1252 accents")
            << QByteArray("Notas de Jos\xE9: \x93pr\xF3xima\x94 versi\xF3n \x80\r\n") + alignment
            << TextEncoding::Windows1252;
        QTest::newRow("utf-8 notes")
            << QByteArray("Notes: caf\xC3\xA9, \xCE\xB1\xCE\xB2, \xE2\x86\x92, \xF0\x9F\x98\x80, "
                          "\xEF\xBF\xBE\r\n") +
                   alignment
            << TextEncoding::Utf8;
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBFNotes \xC3\xA9\r\n") + alignment
                                         << TextEncoding::Utf8WithBom;
        QTest::newRow("utf-8 with doubled mark")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFNotes\r\n") + alignment
            << TextEncoding::Utf8WithBom;
        // The length is given because the array would otherwise end at the NUL. All these bytes
        // are below 0x80, so the file counts as UTF-8.
        QTest::newRow("NUL and controls")
            << QByteArray("a\0b\x01\x7f\r\n", 7) + alignment << TextEncoding::Utf8;
    }
    void unchangedFileRoundTrips() {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        const QString file = path(QStringLiteral("roundtrip.txt"));
        putFile(file, bytes);
        const DecodedText d = AlignmentFile::read(file);
        QCOMPARE(d.encoding, encoding);
        // Parsing the decoded text shows that odd characters in the notes do not keep the
        // alignment below them from being found.
        StringLines lines(d.text);
        QCOMPARE(AlignmentParser::parse(lines, {}).lineNames, QStringList({"Seq1", "Seq2"}));
        TextEncoding used = encoding;
        AlignmentFile::write(file, AlignmentFile::encode(d.text, d.encoding, &used));
        QCOMPARE(used, encoding);
        QCOMPARE(fileBytes(file), bytes);
    }

    // The 0xE9 makes this file Windows-1252. Each of its four LF gains a CR, while the accent
    // keeps its single byte.
    void lfFileIsSavedWithCrLf() {
        const QString file = path(QStringLiteral("lf.txt"));
        putFile(file, QByteArray("Jos\xE9\nbegin code\nS AUG\nend\n"));
        const DecodedText d = AlignmentFile::read(file);
        QCOMPARE(d.encoding, TextEncoding::Windows1252);
        AlignmentFile::write(file, AlignmentFile::encode(d.text, d.encoding));
        QCOMPARE(fileBytes(file), QByteArray("Jos\xE9\r\nbegin code\r\nS AUG\r\nend\r\n"));
    }

    void writeReplacesTheWholeFile() {
        const QString file = path(QStringLiteral("replace.txt"));
        putFile(file, QByteArray("a much longer old content\r\n"));
        // The new content is shorter than the old, so a write that did not cut the file would
        // leave a tail. The empty write after it must really empty the file.
        AlignmentFile::write(file, QByteArray("new\r\n"));
        QCOMPARE(fileBytes(file), QByteArray("new\r\n"));
        AlignmentFile::write(file, QByteArray());
        QCOMPARE(fileBytes(file), QByteArray());
    }

    // Only regular files are read; the message says why another is not.
    void unreadableFileRaises_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message"); // after "Cannot open file <path>"
        QTest::addColumn<QString>("reason");
        // The system's reasons in the system's words, in the user's language.
        const QString missing = QString::fromLocal8Bit(std::strerror(ENOENT));
        QTest::newRow("missing file") << path("missing.txt") << "" << missing;
        QTest::newRow("in a missing folder") << path("nowhere/file.txt") << "" << missing;
        QTest::newRow("a file as a folder")
            << path("plain.txt/file.txt") << "" << QString::fromLocal8Bit(std::strerror(ENOTDIR));
        QTest::newRow("folder") << path(".") << ": it is a folder" << "it is a folder";
        // Reading this device to its end would never finish, so it has to be refused for its kind.
        QTest::newRow("device that never ends")
            << "/dev/zero" << ": it is not a regular file" << "it is not a regular file";
        // A blocking open for reading would wait here for a writer, so the test also shows that
        // read comes back at all.
        QTest::newRow("pipe without a writer")
            << path("pipe") << ": it is not a regular file" << "it is not a regular file";
    }
    void unreadableFileRaises() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(QString, reason);
        // The rows only name their paths; the plain file and the pipe are made here, before read
        // is called, and again for each row.
        putFile(path(QStringLiteral("plain.txt")), "text");
        // mkfifo fails when the name exists, which it does from the second row on.
        QFile::remove(path(QStringLiteral("pipe")));
        QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), 0600), 0);
        try {
            AlignmentFile::read(file);
            QFAIL("no error raised");
        } catch (const FileError& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot open file ") + file + message);
            QCOMPARE(e.reason(), reason);
            QCOMPARE(e.path(), file);
        }
    }

    // Files that say they are empty and yet have bytes, as the system's own
    // do, are read to their end; this one is larger than one look ahead.
    void aFileLargerThanItSaysIsReadWhole() {
        const QString file = QStringLiteral("/proc/self/smaps");
        if (!QFileInfo(file).isFile() || QFileInfo(file).size() != 0)
            QSKIP("no system file that says it is empty");
        const DecodedText d = AlignmentFile::read(file);
        if (d.text.size() <= 65536)
            QSKIP("the system file is too small to grow the room");
        // The content changes while the process runs, so it is not compared with a second reading.
        // Known pieces are looked for instead; the stack's entry comes late in the list, where a
        // reading cut short would miss it.
        QVERIFY(d.text.endsWith(QLatin1Char('\n')));
        QVERIFY(d.text.contains(QLatin1String("\nRss:")));
        QVERIFY(d.text.contains(QLatin1String("[stack]")));
    }

    // Neither target can become a file: one lacks its folder, the other is a folder itself. The
    // message must end with the path, without a reason.
    void uncreatableFileRaises_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("in a missing folder") << "nowhere/file.txt";
        QTest::newRow("folder") << ".";
    }
    void uncreatableFileRaises() {
        QFETCH(QString, name);
        const QString file = path(name);
        try {
            AlignmentFile::write(file, QByteArray("text\r\n"));
            QFAIL("no error raised");
        } catch (const TessaronError& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot create file ") + file);
        }
    }

    // A save that fails half way (here: the disk takes no more than 8 bytes)
    // leaves the old file as it was and no temporary file behind.
    void failedSaveKeepsTheOldFile() {
        const QString file = path(QStringLiteral("keep.txt"));
        const QByteArray old("old notes\r\nbegin code\r\nS AUG\r\nend\r\n");
        putFile(file, old);
        // Earlier tests have left files in the folder, so its content is noted now and compared
        // afterwards, not checked against a fixed list.
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        bool raised = false;
        {
            // The limit object lives only in this block, so the checks below run after its end.
            // The 4096 bytes written are far beyond the 8 allowed.
            FileSizeLimit limit(8);
            QVERIFY(limit.ok());
            try {
                AlignmentFile::write(file, QByteArray(4096, 'A'));
            } catch (const TessaronError& e) {
                // Stays false when nothing is thrown and also when the message is another one, so
                // the check below covers both.
                raised = e.message() == QStringLiteral("Cannot create file ") + file;
            }
        }
        QVERIFY(raised);
        QCOMPARE(fileBytes(file), old);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
    }
};

// Runs the tests without a graphical application, so they need no display.
QTEST_GUILESS_MAIN(TestAlignmentFile)
#include "tst_alignment_file.moc"
