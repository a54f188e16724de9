/*
 * Tests a command-line program from two sides. Some tests hand an argument list to
 * parseCommandLine and look at the parsed options; others start the built executable as a child
 * process and judge its exit status, its output streams and the files it leaves. The child runs go
 * through runIn, except the closed-output test, which sets up its own process. The expected
 * statuses are 0 for done, 1 for a result that could not be written, 2 for refused options or
 * input and 3 for a start without display or options. One temporary folder serves the whole test
 * object, so files from one test are still there for later ones.
 */
#include "app/command-line/CommandLine.h"
#include "model/ArrangementList.h"
#include "model/PropertyTable.h"
#include "props/PropertyWorkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <sys/stat.h>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// What one run of the program left behind. A default-made value means that the run gave nothing to
// judge, see runIn.
struct Run {
    // The program's exit status from 0 up, or one of two values set on this side: -1 when it did
    // not start or finish in time, -2 when it crashed.
    int code = -1;
    // Decoded from the local 8-bit encoding, so fit for text; a picture sent to standard output
    // has to be read from bytes, as decoding would change it.
    QString out;
    QString err;
    QByteArray bytes; // the standard output as written
};

// Runs the program in `folder`, where it keeps its workbooks; `input` is its
// standard input.
Run runIn(const QString& folder, const QStringList& args, const QByteArray& input = QByteArray()) {
    QProcess p;
    // Relative names among the arguments resolve here too, which the tests use to pass names such
    // as in.txt without a path.
    p.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the export must choose its own platform
    // With both display variables gone the child finds no screen even when the tests run on a
    // desktop. The tests that expect the message about a missing display or a missing result
    // option depend on this.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TESSARON_EXE), args);
    // QProcess keeps the data until the child has started and reads it, so no wait is needed in
    // between. An empty input writes nothing.
    p.write(input);
    // Takes effect once the pending data is written and gives the child its end of file. Without
    // it a child reading "-" would wait for more input until the time limit below.
    p.closeWriteChannel();
    // Two minutes, in milliseconds. The call also returns false when the program could not be
    // started; either way the caller gets code -1 and empty streams, so a comparison with an
    // expected status fails.
    if (!p.waitForFinished(120000))
        return {};
    // Reading empties the channel, so the bytes are taken once and then used for both the decoded
    // text and the raw copy.
    const QByteArray out = p.readAllStandardOutput();
    // exitCode() has a meaning only after a normal exit. The -2 for a crash cannot be mistaken for
    // a status the program chose itself.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, QString::fromLocal8Bit(out),
            QString::fromLocal8Bit(p.readAllStandardError()), out};
}

} // namespace

// One object lives through the whole run, so m_dir and m_files carry over from test to test and
// from row to row. Qt Test calls the private slots in the order of their declaration; a slot
// ending in _data fills the table for the slot of the same name, which then runs once for each
// row.
class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Only builds the name and creates nothing. The folder and its content are removed when the
    // test object is destroyed.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The program runs in the temporary folder, which holds its workbooks.
    Run tessaron(const QStringList& args) const { return runIn(m_dir.path(), args); }
    // Writes the bytes as they are into a new file, a0.txt, a1.txt and so on, and returns its
    // name. There is no text mode, so LF, CR LF, a NUL or a byte such as \xe9 reaches the program
    // unchanged, and several tests rely on that.
    QString alignment(const QByteArray& text) {
        const QString file = path(QStringLiteral("a%1.txt").arg(m_files++));
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        return file;
    }
    // Number of the next alignment file. It grows over the whole run and is not set back, so two
    // calls of alignment() do not share a file.
    int m_files = 0;

private Q_SLOTS:
    // Each row is an argument list and whether the parser takes it. The files named here need not
    // exist, since the program is not started.
    void parsing_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("good");
        QTest::newRow("nothing") << QStringList{} << true;
        // The "-5" and "-4" after --zoom and --shift-y must be read as values, not as options,
        // although they begin with a dash.
        QTest::newRow("everything") << QStringList{"--export-image", "x.png", "--size", "640x480", "--layout", "hypercube",
                                                   "--projection", "perspective", "--nodes", "Mass", "--edges", "7,2,abs",
                                                   "--more", "amino", "--frequency", "--no-lines", "--teta", "10", "--fi", "20",
                                                   "--zoom", "-5", "--shift-x", "3", "--shift-y", "-4", "--open", "a.txt",
                                                   "--line", "2", "--position", "5", "--view", "column", "--neighbours", "12",
                                                   "--noise", "2.5", "--fix", "--to-column", "--to-line",
                                                   "--save-text", "x.txt", "--arrangement", "Morvane"}
                                    << true;
        QTest::newRow("unknown option") << QStringList{"--colour"} << false;
        QTest::newRow("missing value") << QStringList{"--export-image"} << false;
        QTest::newRow("bad size") << QStringList{"--size", "640"} << false;
        // The form is right, but a width of 0 is no picture size; "640" above fails for its form
        // alone.
        QTest::newRow("zero size") << QStringList{"--size", "0x10"} << false;
        QTest::newRow("bad layout") << QStringList{"--layout", "sphere"} << false;
        // Operations 0, 2 and 3 are accepted elsewhere in these tests; 4 lies beyond them.
        QTest::newRow("bad operation") << QStringList{"--edges", "7,4"} << false;
        QTest::newRow("bad edges") << QStringList{"--edges", "7"} << false;
        QTest::newRow("bad abs") << QStringList{"--edges", "7,1,absolute"} << false;
        QTest::newRow("bad bar") << QStringList{"--teta", "ten"} << false;
        QTest::newRow("line zero") << QStringList{"--line", "0"} << false;
        // Eight digits are refused with no alignment at hand. Whether a shorter number lies inside
        // the alignment can be judged only after one is loaded, see
        // valuesTheFieldWouldCorrectAreRefused.
        QTest::newRow("long position") << QStringList{"--position", "12345678"} << false;
        // The value lies between 0 and 100, the bounds tested further down, so it is refused for
        // its length and not for its range.
        QTest::newRow("long noise") << QStringList{"--noise", "12.345"} << false;
        // A 3 is what the parser stores for "12", both switches on, but it is not a way to write
        // them; neighbourSwitches_data has the full table.
        QTest::newRow("bad neighbours") << QStringList{"--neighbours", "3"} << false;
        QTest::newRow("save text without a name") << QStringList{"--save-text"} << false;
        // The list "1,4, 2" shows that a space after a comma is allowed, and --bit-order given
        // twice shows that these actions may repeat.
        QTest::newRow("bit-order actions") << QStringList{"--bit-order", "3", "--sequences", "1,4, 2", "--copy-order",
                                                          "--copy-sequences", "--bit-order", "1"}
                                           << true;
        // Columns count from 1, so 0 is refused here without knowing the alignment.
        QTest::newRow("bit order column 0") << QStringList{"--bit-order", "0"} << false;
        // --bit-order works on one column; a list belongs to --sequences.
        QTest::newRow("bit order of two columns") << QStringList{"--bit-order", "2,3"} << false;
        QTest::newRow("bit order without a column") << QStringList{"--bit-order"} << false;
        QTest::newRow("sequences with an empty column") << QStringList{"--sequences", "1,,2"} << false;
        QTest::newRow("sequences of a name") << QStringList{"--sequences", "x"} << false;
        QTest::newRow("arrangement without a name") << QStringList{"--arrangement"} << false;
        // 33 is the highest id accepted. The ids have gaps, so the check cannot be a plain range:
        // 7 in the next row is below 33 and still refused.
        QTest::newRow("genetic code") << QStringList{"--genetic-code", "33", "--show-changes"} << true;
        QTest::newRow("genetic code NCBI skips") << QStringList{"--genetic-code", "7"} << false;
        QTest::newRow("genetic code by name") << QStringList{"--genetic-code", "Standard"} << false;
        QTest::newRow("genetic code without an id") << QStringList{"--genetic-code"} << false;
        // --profile is given twice, the second time with "none", and both are accepted. "Pairs"
        // has a capital while later tests write "distance" and "entropy" in lower case.
        QTest::newRow("usage and profile") << QStringList{"--view", "usage", "--profile", "Pairs", "--profile", "none",
                                                          "--export-usage", "u.tsv", "--export-columns", "c.tsv"}
                                           << true;
        QTest::newRow("bad measure") << QStringList{"--profile", "variance"} << false;
        QTest::newRow("profile without a measure") << QStringList{"--profile"} << false;
        QTest::newRow("usage without a file") << QStringList{"--export-usage"} << false;
        QTest::newRow("translation and threading")
            << QStringList{"--frame", "3", "--translate", "--more", "amino", "--thread-codons", "c.fa", "--no-lines"}
            << true;
        // Frames run from 1 to 3, one for each place a codon can start at; the row above takes 3.
        QTest::newRow("frame 4") << QStringList{"--frame", "4"} << false;
        QTest::newRow("thread codons without a file") << QStringList{"--thread-codons"} << false;
        // A display option after --translate is checked as well as before it.
        QTest::newRow("bad layout after translate") << QStringList{"--translate", "--layout", "sphere"} << false;
        // The same id is refused before --translate in a row above; this row makes sure that the
        // check is not lost for options meant for the new window.
        QTest::newRow("genetic code NCBI skips after translate")
            << QStringList{"--translate", "--genetic-code", "7"} << false;
        QTest::newRow("missing value after translate") << QStringList{"--translate", "--nodes"} << false;
    }
    // Looks only at whether there is an error. The wording is compared in filesByName and
    // importOptionsAreChecked.
    void parsing() {
        QFETCH(QStringList, args);
        QFETCH(bool, good);
        const CommandLineParse p = parseCommandLine(args);
        // An empty error is the parser's sign of success, so its emptiness has to equal the
        // expected flag in both directions: a good line refused fails as well as a bad line taken.
        QCOMPARE(p.error.isEmpty(), good);
    }

    // Checks the values behind an accepted line. "12,3" is split at the comma into the column "12"
    // and the operation 3; without a third part "abs" the absolute flag stays false.
    void parsedValues() {
        const CommandLineParse p = parseCommandLine({"--size", "640x480", "--edges", "12,3", "--neighbours", "2", "--view", "selected"});
        QVERIFY(p.error.isEmpty());
        QCOMPARE(p.options.size, QSize(640, 480));
        // The column is kept as text because it may be a number, as here, or a name such as Mass.
        // The dereference needs a value to be present, which the accepted --edges provides.
        QCOMPARE(*p.options.edgeColumn, QStringLiteral("12"));
        QCOMPARE(*p.options.edgeOperation, 3);
        QVERIFY(!p.options.edgeAbsolute);
        // The default that applies when --size is not given; exportsThePicture expects the same
        // 1200 by 800 from a real run.
        QCOMPARE(parseCommandLine({}).options.size, QSize(1200, 800));
        // None of the options above asks for a result, so the run is not headless. One result
        // option, --save-text in the next line, is enough to make it so.
        QVERIFY(!p.options.headless());
        QVERIFY(parseCommandLine({"--save-text", "x.txt"}).options.headless());
    }

    // Actions are kept as a list and not as one setting per option. A later --position must not
    // replace the earlier one, because the --fix between them works on the position set before it.
    void actionsKeepTheirOrderAndRepeat() {
        const CommandLineParse p = parseCommandLine({"--position", "3", "--fix", "--neighbours", "2", "--position",
                                                     "7", "--fix", "--view", "selected", "--to-column", "--line", "2"});
        QVERIFY(p.error.isEmpty());
        QStringList seen;
        // Joining option and value lets one comparison cover order, repeats and values. An action
        // without a value leaves nothing after the sign, as in "--fix=".
        for (const CommandLineAction& a : p.options.actions) seen << a.option + QLatin1Char('=') + a.value;
        // The values are stored as the parser understood them and not as typed: "selected" becomes
        // 1. The "2" of --neighbours looks unchanged only because the two-bit switch has the value
        // 2.
        QCOMPARE(seen, (QStringList{"--position=3", "--fix=", "--neighbours=2", "--position=7", "--fix=",
                                    "--view=1", "--to-column=", "--line=2"}));
    }

    // The switches add up: "12" gives 1 + 2 = 3 and "12m" gives 1 + 2 + 4 = 7.
    void neighbourSwitches_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("switches"); // 1 one-bit, 2 two-bit, 4 mutations; -1 refused
        // The parts must come in the order 1, 2, m and at most once each, so "21", "m1" and "mm"
        // are refused. The letter may be a capital. No switch at all has to be written as "none";
        // an empty value is refused.
        const struct {
            const char* value;
            int switches;
        } rows[] = {{"none", 0}, {"1", 1}, {"2", 2}, {"12", 3}, {"m", 4}, {"1m", 5}, {"2m", 6},
                    {"12m", 7},  {"M", 4}, {"21", -1}, {"3", -1}, {"", -1}, {"mm", -1}, {"m1", -1}};
        // The row name is made in printf style. The quotes keep the row with the empty value
        // recognisable in the test output.
        for (const auto& r : rows) QTest::addRow("'%s'", r.value) << r.value << r.switches;
    }
    void neighbourSwitches() {
        QFETCH(QString, value);
        QFETCH(int, switches);
        const CommandLineParse p = parseCommandLine({"--neighbours", value});
        QCOMPARE(p.error.isEmpty(), switches >= 0);
        // A refused line need not have an action, so front() is read for accepted rows only. The
        // value is the sum as decimal text: "2m" gives "6".
        if (switches >= 0)
            QCOMPARE(p.options.actions.front().value, QString::number(switches));
    }

    // Vector figures by the name's ending; the actions run first, Fit among them.
    void exportsVectorFigures_data() {
        // The file's name alone picks the kind of figure, and "figure.PDF" shows that capitals in
        // the ending do not matter. The second column holds the bytes such a file begins with.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("starts");
        QTest::newRow("svg") << "figure.svg" << QByteArray("<?xml");
        QTest::newRow("pdf") << "figure.PDF" << QByteArray("%PDF");
    }
    void exportsVectorFigures() {
        QFETCH(QString, file);
        QFETCH(QByteArray, starts);
        const QString text = alignment("Begin CODE\nA AUGGCU\nB AUGGCC\nEnd\n");
        // The size is unlike the default on purpose of the check below: 900 by 300 has to turn up
        // in the SVG's own header.
        const Run r = tessaron({"--export-image", path(file), "--size", "900x300", "--open", text, "--neighbours",
                                "1m", "--fit"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile f(path(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray content = f.readAll();
        QVERIFY(content.startsWith(starts));
        // An SVG is plain text, so the requested size can be read from its viewBox. The PDF row is
        // checked by its first bytes only.
        if (starts == "<?xml")
            QVERIFY(content.contains("viewBox=\"0 0 900 300\""));
        // A figure that cannot be written is an error, for root too.
        const Run bad = tessaron({"--export-image", text + QLatin1Char('/') + file});
        // The target lies below a regular file, and no permission can make that a folder. The
        // input was fine and only the writing failed, so the status is 1 and not 2.
        QCOMPARE(bad.code, 1);
        QVERIFY2(bad.err.contains(QLatin1String("cannot write the picture")), qPrintable(bad.err));
    }

    // A picture for a device or a pipe goes there, and the name is never
    // replaced by a file: straight to /dev/stdout, and through links whose
    // names give the kind of picture.
    void exportsToADeviceOrAPipe_data() {
        // An empty link means that /dev/stdout itself is given. Otherwise the link's name carries
        // the ending that picks the kind of picture, while the data still goes to standard output.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QByteArray>("starts");
        QTest::addColumn<QByteArray>("ends");
        // "/dev/stdout" has no ending, which gives a bitmap. The empty third value matches any
        // end; the size check in the test covers this row instead.
        QTest::newRow("bitmap to /dev/stdout") << QString() << QByteArray("BM") << QByteArray();
        // A PNG closes with its IEND chunk and that chunk's checksum, so a picture cut short in
        // the pipe would not pass.
        QTest::newRow("png") << "picture.png" << QByteArray("\x89PNG") << QByteArray("IEND\xAE\x42\x60\x82");
        QTest::newRow("svg") << "figure.svg" << QByteArray("<?xml") << QByteArray("</svg>");
        QTest::newRow("pdf") << "figure.pdf" << QByteArray("%PDF") << QByteArray("%%EOF");
    }
    void exportsToADeviceOrAPipe() {
        QFETCH(QString, link);
        QFETCH(QByteArray, starts);
        QFETCH(QByteArray, ends);
        QString target = QStringLiteral("/dev/stdout");
        if (!link.isEmpty()) {
            target = path(link);
            // QFile::link fails where the name is taken, and exportsVectorFigures has already left
            // a figure.svg in the same folder.
            QFile::remove(target);
            // The link is followed inside the child, where /dev/stdout is the pipe that QProcess
            // reads. The picture therefore arrives in r.bytes.
            QVERIFY(QFile::link(QStringLiteral("/dev/stdout"), target));
        }
        const Run r = tessaron({"--export-image", target, "--size", "400x300"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.bytes.startsWith(starts));
        // trimmed() drops a line end after "</svg>" or "%%EOF", so the mark has to be the last
        // visible content.
        QVERIFY(r.bytes.trimmed().endsWith(ends));
        // Decoding the bitmap shows that its header and size are right, which the two letters "BM"
        // alone do not.
        if (starts == "BM")
            QCOMPARE(QImage::fromData(r.bytes, "BMP").size(), QSize(400, 300));
        // A program that writes a temporary file and renames it over the target would leave a
        // regular file here. That the link is still a link shows that the data went through it.
        if (!link.isEmpty())
            QVERIFY(QFileInfo(target).isSymLink());
    }

    // The help goes to standard output with status 0, as it was asked for.
    // aClosedStandardOutputIsTold covers the same text when nobody can read it.
    void help() {
        const Run r = tessaron({"--help"});
        QCOMPARE(r.code, 0);
        // The names are written out by hand, so an option added to the program is checked here
        // only after its name is added too. On failure the missing option is the message.
        for (const char* option : {"--export-image", "--size", "--save-text", "--open", "--line", "--position", "--view",
                                   "--neighbours", "--noise", "--fix", "--to-column", "--to-line", "--fit", "--layout", "--projection", "--nodes", "--edges", "--more",
                                   "--frequency", "--no-lines", "--teta", "--zoom", "--shift-x",
                                   "--bit-order", "--sequences", "--copy-order", "--copy-sequences", "--arrangement",
                                   "--genetic-code", "--show-changes", "--version", "[FILE...]", "--frame",
                                   "--translate", "--thread-codons"})
            QVERIFY2(r.out.contains(QLatin1String(option)), option);
    }

    void version() {
        const Run r = tessaron({"--version"});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.trimmed().split(QLatin1Char('\n'));
        // A failed QCOMPARE returns from the test, so the two lines read below are sure to exist.
        QCOMPARE(lines.size(), 2);
        // The version number stands in three strings of this test, and a new version has to change
        // them all.
        QCOMPARE(lines[0], QStringLiteral("Tessaron 2.1"));
        // With git's description of the commit when built from a clone.
        QVERIFY2(lines[1] == QLatin1String("Build 2.1") || lines[1].startsWith(QLatin1String("Build 2.1 (git ")),
                 qPrintable(lines[1]));
    }

    // ------------------------------------------------------------ files by name

    void filesByName_data() {
        // The error text is compared exactly, and the files only where it is empty. Refused rows
        // therefore carry an empty list that is not looked at.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("error");
        QTest::newRow("among the options") << QStringList{"a.fa", "--layout", "cubes", "b.txt"}
                                           << QStringList{"a.fa", "b.txt"} << "";
        // Whatever follows "--" is a file name, so even "--help" after it names a file and does
        // not ask for the help.
        QTest::newRow("after --, even with a dash") << QStringList{"--fit", "--", "-odd.fa", "--help"}
                                                    << QStringList{"-odd.fa", "--help"} << "";
        // --import-as normally goes with --import. A bare FILE may take that place, as this row
        // shows.
        QTest::newRow("one for a result") << QStringList{"--save-text", "x.txt", "a.fa", "--import-as", "amino"}
                                          << QStringList{"a.fa"} << "";
        // Several names are fine for a run without a result, as in the first row. A run that
        // writes results works on one alignment, so two are refused, and the text says what to
        // give.
        QTest::newRow("two for a result") << QStringList{"--export-image", "x.png", "a.fa", "b.fa"} << QStringList{}
                                          << "a run that writes results reads one alignment; give one FILE";
        QTest::newRow("one beside --open for a result")
            << QStringList{"--save-text", "x.txt", "--open", "a.txt", "b.fa"} << QStringList{}
            << "a FILE takes the place of --open or --import; give one of them";
        // An empty argument, such as an unset shell variable in quotes leaves, is an error of its
        // own and is not passed over.
        QTest::newRow("an empty name") << QStringList{""} << QStringList{} << "an empty argument names no file";
    }
    void filesByName() {
        QFETCH(QStringList, args);
        QFETCH(QStringList, files);
        QFETCH(QString, error);
        const CommandLineParse p = parseCommandLine(args);
        QCOMPARE(p.error, error);
        if (error.isEmpty())
            QCOMPARE(p.options.files, files);
    }

    // With a result, the one FILE is read as --open reads an alignment text
    // and as --import reads any other format.
    void aFileOfAResultIsReadAsOpenOrImportWouldReadIt_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("saved");
        // The Begin line makes this an alignment text. The notes before it are kept, and the LF
        // line ends come back as CR LF.
        QTest::newRow("an alignment text") << "own.txt" << QByteArray("notes\nBegin CODE\nA AUG\nEnd\n") << QStringList{}
                                           << QByteArray("notes\r\nBegin CODE\r\nA AUG\r\nEnd\r\n");
        // A text that no import format claims is still opened as a text and saved. The same kind
        // of content given to --import is refused, see aFileThatCannotBeImportedEndsWithStatus2.
        QTest::newRow("a text no format claims") << "notes.txt" << QByteArray("just notes\n") << QStringList{}
                                                 << QByteArray("just notes\r\n");
        // Read as nucleotides, each T becomes U, so ATGGCT is saved as AUGGCU. A heading line
        // naming file, format and count is put before the alignment.
        QTest::newRow("FASTA") << "in.fa" << QByteArray(">a\nATGGCT\n") << QStringList{}
                               << QByteArray("Imported from in.fa (FASTA, 1 sequence)\r\nBegin CODE\r\na AUGGCU\r\nEnd\r\n");
        // The letters are the same as in the row above, but as amino acids T is a letter of its
        // own and stays.
        QTest::newRow("FASTA as amino acids") << "aa.fa" << QByteArray(">a\nATGGCT\n") << QStringList{"--import-as", "amino"}
                                              << QByteArray("Imported from aa.fa (FASTA, 1 sequence)\r\nBegin AMINO\r\na ATGGCT\r\nEnd\r\n");
    }
    void aFileOfAResultIsReadAsOpenOrImportWouldReadIt() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, saved);
        QFile in(path(name));
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write(bytes);
        // Closing flushes the buffered bytes. Without it the child could find an empty or partial
        // file.
        in.close();
        // The result needs a name different from the input, since a result over its own input is
        // refused.
        const QString out = path(QStringLiteral("out-") + name);
        // The name is passed without its folder, which works because the child runs in the
        // temporary folder. That is also where the plain name in the expected heading comes from.
        const Run r = tessaron(QStringList{name, "--save-text", out} + options);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), saved);
    }

    void aMissingFileOfAResultSaysWhy() {
        const Run r = tessaron({"/nonexistent/x.fa", "--save-text", path(QStringLiteral("never.txt"))});
        // Input that cannot be read has the same status as a refused option; 1 is left for results
        // that cannot be written.
        QCOMPARE(r.code, 2);
        // The expected reason is asked from strerror and not spelled out, so the test follows the
        // C library's own wording for ENOENT.
        QVERIFY2(r.err.contains("'/nonexistent/x.fa': " + QString::fromLocal8Bit(std::strerror(ENOENT))),
                 qPrintable(r.err));
    }

    // Its own status, so that a script tells it from a refused option (2).
    void withoutADisplayItSaysSoInOneLine() {
        // No arguments and, through runIn, no display: a plain start that would need a window.
        const Run r = tessaron({});
        QCOMPARE(r.code, 3);
        const QStringList lines = r.err.trimmed().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 1);
        // The message has to show a way out that works without a display, so it must name a result
        // option.
        QVERIFY(lines.front().contains(QLatin1String("--export-image")));
    }

    void exportsThePicture_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        // No --size is given, so the default size that parsedValues checks has to reach the
        // finished picture.
        QTest::newRow("bmp, default size") << "start.bmp" << QStringList{} << QByteArray("bmp") << QSize(1200, 800);
        QTest::newRow("png") << "start.PNG" << QStringList{"--size", "640x400"} << QByteArray("png") << QSize(640, 400);
        QTest::newRow("other extension is bmp") << "start.img" << QStringList{"--size", "300x200"} << QByteArray("bmp")
                                                << QSize(300, 200);
        // --nodes takes a column by number and --edges takes one by name, so both ways of naming a
        // column go through a whole run. The settings have to be accepted together; how they look
        // is not compared.
        QTest::newRow("display settings") << "set.png"
                                          << QStringList{"--size", "500x300", "--layout", "minimal", "--projection",
                                                         "perspective", "--nodes", "7", "--edges", "Mass,0,abs", "--more",
                                                         "codon", "--no-lines", "--teta", "120", "--zoom", "-20"}
                                          << QByteArray("png") << QSize(500, 300);
    }
    void exportsThePicture() {
        QFETCH(QString, file);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        const Run r = tessaron(QStringList{"--export-image", path(file)} + args);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QImageReader reader(path(file));
        // QImageReader looks into the content, so start.img is recognised as a bitmap although its
        // ending names no format.
        QCOMPARE(reader.format(), format);
        const QImage image = reader.read();
        QCOMPARE(image.size(), size);
        // The corner has to be the white background. The mask drops the alpha byte, so only red,
        // green and blue are compared, whatever the format says about opacity.
        QCOMPARE(image.pixel(0, 0) & 0xffffff, 0xffffffu);
    }

    // The two tables and the pictures with the usage and the strip; a table
    // of no alignment stops the run with status 2 and writes nothing.
    void usageAndProfile() {
        const QString fixture = QStringLiteral(TESSARON_FIXTURES "/lysozyme-codons.txt");
        const QString usage = path(QStringLiteral("usage.tsv")), columns = path(QStringLiteral("columns.tsv"));
        const QString png = path(QStringLiteral("usage.png")), svg = path(QStringLiteral("strip.svg"));
        // One run writes two tables and a picture. The code is picked before the file is opened,
        // and both the usage table and the picture then depend on it.
        Run r = tessaron({"--genetic-code", "2", "--open", fixture, "--export-usage", usage, "--export-columns",
                          columns, "--view", "usage", "--nodes", "usage rscu", "--profile", "distance",
                          "--export-image", png, "--size", "600x400"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile u(usage), c(columns);
        QVERIFY(u.open(QIODevice::ReadOnly) && c.open(QIODevice::ReadOnly));
        const QByteArrayList ul = u.readAll().split('\n');
        // split() gives one piece more than there are line ends, so 66 pieces mean 65 closed
        // lines. The column table below is counted by its line ends directly.
        QCOMPARE(ul.size(), 66);
        // The last two numbers belong together. Code 2 has four stop codons, UAA, UAG, AGA and
        // AGG, and 0.56 times 4 is 2.24, the relative synonymous usage. Under the standard code
        // AGA is one of six arginine codons and the row would differ.
        QVERIFY(ul.contains("AGA\tt\t28\t30.769231\t0.560000\t2.240000")); // a stop under code 2
        QCOMPARE(c.readAll().count('\n'), 131);
        QCOMPARE(QImage(png).size(), QSize(600, 400));
        // The strip is exported as SVG because its caption can then be searched as text.
        r = tessaron({"--open", fixture, "--profile", "entropy", "--export-image", svg, "--size", "600x400"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile s(svg);
        QVERIFY(s.open(QIODevice::ReadOnly));
        QVERIFY(s.readAll().contains("Entropy of the codons (bits)"));

        // As FASTA of no alignment is.
        const QString none = path(QStringLiteral("none.tsv"));
        // Both options get a run of their own without an alignment. The same output name serves
        // for both, which works because neither may create it.
        for (const char* option : {"--export-columns", "--export-fasta"}) {
            r = tessaron({QLatin1String(option), none});
            QCOMPARE(r.code, 2);
            QVERIFY2(r.err.contains(QLatin1String("no alignment")), qPrintable(r.err));
            QVERIFY(!QFile::exists(none));
        }
    }

    void anAlignmentAsAUserWouldStepThroughIt() {
        // The x is the seventh letter of line A, which is the position the message has to name.
        const QString file = alignment("Begin CODE\nA AUGGCUx\nB AUGGCC\nC GCUAAA\nEnd\n");
        const QString picture = path(QStringLiteral("aligned.png"));
        // The options after --open are run one after the other on the opened alignment, like steps
        // taken in the window: first the line and position, then the view, the neighbours and the
        // noise, and last --fix.
        const Run r = tessaron({"--export-image", picture, "--size", "400x300", "--open", file, "--line", "2",
                                "--position", "2", "--view", "column", "--neighbours", "12", "--noise", "10", "--fix"});
        // An ignored letter is reported but does not stop the run, so the status is still 0 and
        // the picture is written.
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The message is compared letter for letter, double spaces included, so any change to the
        // program's wording has to be made here too.
        QVERIFY(r.err.contains(QLatin1String("The simbol: x  at position:7  in A was ignored. It represents lose of data.")));
        QCOMPARE(QImage(picture).size(), QSize(400, 300));
    }

    // Each action runs as the button would, in the order given; the saved
    // text carries the reports in CR LF lines, in the file's own encoding.
    void repeatedActionsWriteTheirReportsIntoTheSavedText() {
        // The byte \xe9 is an é in Latin-1 but not valid UTF-8 in this place. Saved in another
        // encoding it would become different bytes, and the comparison below would show that.
        const QString file = alignment("Notes \xe9\r\nBegin CODE\r\nA AUGGCUAAA\r\nB AUGGCCAAG\r\nEnd\r\n");
        const QString saved = path(QStringLiteral("saved.txt"));
        // Three codons are fixed: AUG at 1 and GCU at 4 from the first line, then AAG at 7 from
        // the second. The fixed line is thus AUGGCUAAG, which is neither A nor B and shows that
        // each --fix used the line and position set just before it.
        const Run r = tessaron({"--open", file, "--position", "1", "--fix", "--position", "4", "--fix", "--line", "2",
                                "--position", "7", "--fix", "--to-column", "--to-line", "--save-text", saved});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // The original text has to stand unchanged in front; the reports are added behind it.
        QVERIFY2(text.startsWith("Notes \xe9\r\nBegin CODE\r\nA AUGGCUAAA\r\nB AUGGCCAAG\r\nEnd\r\n"), text.constData());
        // The column report comes before the line report because --to-column was given before
        // --to-line. The same three codons appear first one by one and then joined.
        QVERIFY2(text.endsWith("\r\n\r\n-----  A column from fixed list  -----\r\nPos1 AUG\r\nPos2 GCU\r\nPos3 AAG\r\n"
                               "\r\n\r\n\r\n\r\n-----  A line from fixed list  -----\r\nPos1 AUGGCUAAG\r\n\r\n\r\n"),
                 text.constData());
        QVERIFY(!text.contains("\n\n")); // every line end is CR LF
    }

    void savingTheTextNeedsNoDisplayAndReportsAFailure() {
        const QString file = alignment("Begin CODE\nA AUG\nEnd\n");
        const QString saved = path(QStringLiteral("plain.txt"));
        // A text result alone needs no picture, and runIn has removed the display, so the run has
        // to manage without either.
        Run r = tessaron({"--open", file, "--save-text", saved});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The content is the input with CR LF line ends and nothing added, as no action wrote a
        // report.
        QCOMPARE(f.readAll(), QByteArray("Begin CODE\r\nA AUG\r\nEnd\r\n"));

        // A parent that is a file cannot hold the text, for root too.
        r = tessaron({"--open", file, "--save-text", file + QStringLiteral("/x.txt")});
        // The alignment was read without trouble and only the writing failed, hence 1.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.startsWith(QLatin1String("tessaron: ")) && r.err.contains(file + QStringLiteral("/x.txt")),
                 qPrintable(r.err));
    }

    // The arrangement is picked from the list before anything else; an
    // unknown one lists the known ones.
    void anArrangementIsPickedFromTheList() {
        // A folder of its own, because the program reads its workbooks from where it runs. A
        // changed arrangements workbook in the shared folder would reach other tests.
        const QString folder = path(QStringLiteral("arranged"));
        QVERIFY(QDir().mkpath(folder));
        // The built-in list as a grid of texts: row 0 has the names, and rows 1 to 64 have one
        // codon for each place. A new arrangement is one more column.
        std::vector<QStringList> grid = ArrangementList::builtIn().toGrid();
        // The first column of this table supplies the codons, also in rows 1 to 64. Its row 1 is
        // AAA and its row 2 is AAG.
        const PropertyTable table = PropertyTable::builtIn();
        grid[0].append(QStringLiteral("Reverse"));
        // Place r gets the codon of row 65 - r: place 1 gets row 64 and place 64 gets row 1. Each
        // codon is still named once, so the arrangement is valid.
        for (int r = 1; r < 65; ++r) grid[size_t(r)].append(table.cell(0, 65 - r));
        grid[0].append(QStringLiteral("Twice")); // AAA where AAG belongs
        // Place 2 repeats row 1, so AAA is named twice and AAG not at all. The other places are as
        // in the table.
        for (int r = 1; r < 65; ++r) grid[size_t(r)].append(table.cell(0, r == 2 ? 1 : r));
        // The workbook has to have this name, without an ending, in the folder the program runs
        // in; the program finds it there by itself.
        PropertyWorkbook::write(QDir(folder).filePath(QStringLiteral("TsrArrangements")),
                                {WorkbookSheet::fromTexts(QStringLiteral("Data"), grid)});
        // The codons are written on the nodes, so a different arrangement has to give a different
        // picture.
        const QStringList shown{"--size", "400x300", "--nodes", "Codon"};
        const QString plain = path(QStringLiteral("plain.png")), picked = path(QStringLiteral("picked.png"));
        Run r = runIn(folder, QStringList{"--export-image", plain} + shown);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The workbook says "Reverse" and the option "reverse": upper and lower case do not matter
        // when the name is looked up.
        r = runIn(folder, QStringList{"--export-image", picked, "--arrangement", "reverse"} + shown);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(QImage(plain) != QImage(picked));
        // Naming Morvane has to give the same picture as naming nothing, which makes it the
        // arrangement in use without the option. It also overwrites the reversed picture, so a
        // failed write would show as a difference.
        r = runIn(folder, QStringList{"--export-image", picked, "--arrangement", "Morvane"} + shown);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(QImage(picked), QImage(plain));

        r = runIn(folder, {"--export-image", picked, "--arrangement", "Gamow"});
        QCOMPARE(r.code, 2);
        // The known names come in the order of the workbook's columns, so the two added here
        // follow the built-in one.
        QCOMPARE(r.err.trimmed(),
                 QStringLiteral("tessaron: --arrangement: no arrangement 'Gamow' (known: \"Morvane\", \"Reverse\", \"Twice\")"));
        // One that does not name each codon once is refused, and the run stops.
        r = runIn(folder, {"--export-image", picked, "--arrangement", "Twice"});
        // The runs above used the same workbook and succeeded. A faulty arrangement therefore
        // stops a run only when it is the one picked.
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.startsWith("tessaron: --arrangement: ") && r.err.contains("AAA is named more than once"),
                 qPrintable(r.err));
    }

    // The standard code draws what no code option draws; another code
    // changes the amino labels, and Show changes marks what it changed.
    void aGeneticCodeIsPickedById() {
        // The amino labels have to be shown, because they are where one genetic code differs from
        // another in the picture.
        const QStringList shown{"--size", "400x300", "--more", "amino"};
        const QString plain = path(QStringLiteral("code-plain.png"));
        const QString standard = path(QStringLiteral("code-1.png"));
        const QString mito = path(QStringLiteral("code-2.png"));
        const QString marked = path(QStringLiteral("code-2-marked.png"));
        const QString unmarked = path(QStringLiteral("code-1-marked.png"));
        // Five pictures with the same size and labels that differ only in the code options, so any
        // difference between two of them comes from those options.
        for (const auto& [file, args] : std::initializer_list<std::pair<QString, QStringList>>{
                 {plain, {}},
                 {standard, {"--genetic-code", "1"}},
                 {mito, {"--genetic-code", "2"}},
                 {marked, {"--genetic-code", "2", "--show-changes"}},
                 {unmarked, {"--show-changes"}}}) {
            const Run r = tessaron(QStringList{"--export-image", file} + shown + args);
            QVERIFY2(r.code == 0, qPrintable(r.err));
        }
        // Code 1 is the standard code, so naming it changes nothing.
        QCOMPARE(QImage(standard), QImage(plain));
        // Show changes marks differences from the standard code, and under that code there are
        // none to mark.
        QCOMPARE(QImage(unmarked), QImage(plain));
        QVERIFY(QImage(mito) != QImage(plain));
        // The labels are the same in both pictures, so the difference has to come from the marks.
        QVERIFY(QImage(marked) != QImage(mito));
        // A vector figure carries the marks and the code's labels too.
        const QString figure = path(QStringLiteral("code-2-marked.svg"));
        const Run svg = tessaron(QStringList{"--export-image", figure, "--genetic-code", "2", "--show-changes"} + shown);
        QVERIFY2(svg.code == 0, qPrintable(svg.err));
        QFile f(figure);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray content = f.readAll();
        // The colour is looked for as a sign of the marks, and the label below as a sign of the
        // code: UGA is a stop in the standard code and W, tryptophan, in code 2.
        QVERIFY(content.contains("#00963c"));
        QVERIFY(content.contains("UGA  W"));

        const Run r = tessaron({"--export-image", plain, "--genetic-code", "7"});
        QCOMPARE(r.code, 2);
        // The whole list is compared, gaps included (7, 8 and 17 to 20 are missing), so a code
        // added to the program has to be added here as well.
        QCOMPARE(r.err.trimmed(),
                 QStringLiteral("tessaron: bad value '7' for --genetic-code (expected one of NCBI's ids 1, 2, 3, "
                                "4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, "
                                "31, 32, 33)"));
    }

    // One line of ours, never a library's, and the start goes on; a pipe in
    // the workbook's place is refused at once rather than waited on.
    void anUnreadableWorkbookIsKeptAsideWithOneLine_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // The file begins like a ZIP archive and then breaks off, so it looks like a workbook
        // until it is read.
        QTest::newRow("damaged") << "damaged" << "cut short";
        QTest::newRow("a pipe") << "pipe" << "it is not a regular file";
    }
    void anUnreadableWorkbookIsKeptAsideWithOneLine() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // Each row has its own folder, so the search for the file kept aside finds one from this
        // run only.
        const QString folder = path(QStringLiteral("damaged-") + kind);
        QVERIFY(QDir().mkpath(folder));
        const QString file = QDir(folder).filePath(QStringLiteral("TsrProperties"));
        if (kind == QLatin1String("pipe")) {
            // Nobody ever writes to this FIFO. Opening it for reading would block, the run would
            // end at runIn's time limit, and the status would be -1.
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else {
            QFile bad(file);
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write("PK\x03\x04 not quite");
        }
        const Run r = runIn(folder, {"--export-image", path(QStringLiteral("damaged.png")), "--size", "200x100"});
        // The bad workbook costs a message but not the run; the picture is still made.
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The end of the new name is not fixed, hence the pattern. QDir::System is needed for the
        // FIFO row, as a FIFO is neither a file nor a folder to QDir and would not be listed
        // without it.
        const QStringList aside = QDir(folder).entryList({QStringLiteral("TsrProperties.unreadable-*")},
                                                         QDir::AllEntries | QDir::System);
        QCOMPARE(aside.size(), 1);
        const QStringList lines = r.err.trimmed().split(QLatin1Char('\n'));
        // A ZIP or spreadsheet library that printed its own complaint would add a line and fail
        // here.
        QCOMPARE(lines.size(), 1);
        // The line has to give the workbook's full name, the reason and the full name it was moved
        // to, so that a user can find the old content.
        QVERIFY2(lines[0].startsWith(QStringLiteral("tessaron: ") + file) && lines[0].contains(reason) &&
                     lines[0].contains(QStringLiteral("; it is kept as ") + QDir(folder).filePath(aside[0])),
                 qPrintable(lines[0]));
    }

    void badInputGivesAClearMessageAndAnErrorCode_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "unknown option";
        // Each unreadable alignment says why, in the system's words or ours.
        QTest::newRow("missing alignment")
            << QStringList{"--open", "/nonexistent/x.txt"}
            << "'/nonexistent/x.txt': " + QString::fromLocal8Bit(std::strerror(ENOENT));
        QTest::newRow("alignment is a folder") << QStringList{"--open", "/"} << "'/': it is a folder";
        // /dev/zero never ends, so a program that read it to its end would not come back. The
        // refusal has to come from the kind of file.
        QTest::newRow("alignment is a device")
            << QStringList{"--open", "/dev/zero"} << "'/dev/zero': it is not a regular file";
        QTest::newRow("line out of range") << QStringList{"--open", "@", "--line", "9"} << "--line 9";
        QTest::newRow("no such column") << QStringList{"--nodes", "Weight"} << "Weight";
        QTest::newRow("bar out of range") << QStringList{"--teta", "401"} << "--teta 401";
        // This row brings its own --export-image, so the test does not put another one in front.
        QTest::newRow("unwritable picture") << QStringList{"--export-image", "/nonexistent/dir/x.png"} << "/nonexistent/dir/x.png";
    }
    void badInputGivesAClearMessageAndAnErrorCode() {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        const QString file = alignment("Begin CODE\nA AUG\nB AUG\nEnd\n");
        // The list is changed in place before the run; a row without an "@" stays as it is.
        args.replaceInStrings(QStringLiteral("@"), file);
        // Without a result option the child would stop for want of a display or a result, and the
        // message under test would not appear.
        if (!args.contains(QLatin1String("--export-image")))
            args = QStringList{"--export-image", path(QStringLiteral("bad.png"))} + args;
        const Run r = tessaron(args);
        // The rows mix refused input with a failed write, so no single status fits. Excluding -1
        // and -2 makes sure that the program ended by itself and neither hung nor crashed.
        QVERIFY(r.code != 0 && r.code != -1 && r.code != -2);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        QVERIFY(r.err.startsWith(QLatin1String("tessaron: ")));
    }

    // ------------------------------------------------------------ mistakes never pass quietly

    // A value the field would correct is refused, naming the option, and
    // nothing is written; the values at the edges are taken.
    void valuesTheFieldWouldCorrectAreRefused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says"); // empty: taken
        QTest::newRow("position a word") << QStringList{"--position", "abc"} << "'abc' for --position";
        QTest::newRow("position negative") << QStringList{"--position", "-1"} << "'-1' for --position";
        QTest::newRow("position zero") << QStringList{"--position", "0"} << "'0' for --position";
        // The alignment's line has nine letters and a codon takes three, so the last codon starts
        // at 9 - 3 + 1 = 7. Position 8 is refused and position 7, in the next row, is taken.
        QTest::newRow("position past the end")
            << QStringList{"--position", "8"} << "--position 8 is past the end (the alignment's positions are 1 to 7)";
        QTest::newRow("last position") << QStringList{"--position", "7"} << "";
        QTest::newRow("noise a word") << QStringList{"--noise", "abc"} << "'abc' for --noise";
        QTest::newRow("noise NaN") << QStringList{"--noise", "NaN"} << "'NaN' for --noise";
        // 1e999 is too large for a double and turns into infinity or a failed conversion; either
        // way it must not end up as the largest allowed noise.
        QTest::newRow("noise too large for a number") << QStringList{"--noise", "1e999"} << "'1e999' for --noise";
        QTest::newRow("noise negative") << QStringList{"--noise", "-1"} << "'-1' for --noise";
        QTest::newRow("noise above 100") << QStringList{"--noise", "100.5"} << "'100.5' for --noise";
        QTest::newRow("noise 0") << QStringList{"--noise", "0"} << "";
        // The upper bound itself, written with an exponent, is a valid number: 1e2 is 100.
        QTest::newRow("noise 100") << QStringList{"--noise", "1e2"} << "";
    }
    void valuesTheFieldWouldCorrectAreRefused() {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        const QString saved = path(QStringLiteral("corrected.txt"));
        // The rows share this name, and an accepted row leaves the file behind. Without the
        // removal a later refused row could fail its check for absence.
        QFile::remove(saved);
        const Run r = tessaron(QStringList{"--open", alignment("Begin CODE\nA AUGGCUAAA\nEnd\n")} + args +
                               QStringList{"--save-text", saved});
        // An accepted row has no more to prove than that the run went through.
        if (says.isEmpty()) {
            QVERIFY2(r.code == 0, qPrintable(r.err));
            return;
        }
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.startsWith(QLatin1String("tessaron: ")) && r.err.contains(says), qPrintable(r.err));
        // The value is refused before the result is written, so a script cannot pick up a text
        // made with a corrected value.
        QVERIFY(!QFile::exists(saved));
    }

    // A result that would write over an input, or over another result, is
    // refused before anything is written: the workbooks of a first start included.
    void resultsThatWouldWriteOverAFileAreRefused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        QTest::newRow("picture over the alignment")
            << QStringList{"--open", "in.txt", "--export-image", "in.txt"} << "--export-image in.txt would write over the file given to --open";
        // The folder "sub" exists, so this path leads back to in.txt. Comparing the names as typed
        // would not notice it.
        QTest::newRow("the same file by another name")
            << QStringList{"--open", "in.txt", "--save-text", "./sub/../in.txt"} << "would write over the file given to --open";
        // link.txt is a symbolic link to in.txt, so writing through it would change the input.
        QTest::newRow("through a link") << QStringList{"--open", "in.txt", "--export-fasta", "link.txt"}
                                        << "--export-fasta link.txt would write over";
        QTest::newRow("over the imported file")
            << QStringList{"--import", "in.fasta", "--save-text", "in.fasta"} << "given to --import";
        QTest::newRow("over the coding sequences")
            << QStringList{"--open", "in.txt", "--thread-codons", "in.fasta", "--save-text", "in.fasta"}
            << "--save-text in.fasta would write over the file given to --thread-codons";
        // out.txt does not exist yet, so there is no file to compare; the two paths have to be
        // recognised as one place by their names.
        QTest::newRow("two results into a new file")
            << QStringList{"--open", "in.txt", "--save-text", "out.txt", "--export-image", "sub/../out.txt"}
            << "--export-image and --save-text both write to out.txt";
        QTest::newRow("usage table over the alignment")
            << QStringList{"--open", "in.txt", "--export-usage", "in.txt"}
            << "--export-usage in.txt would write over the file given to --open";
        QTest::newRow("column table over the coding sequences")
            << QStringList{"--open", "in.txt", "--thread-codons", "in.fasta", "--export-columns", "in.fasta"}
            << "--export-columns in.fasta would write over the file given to --thread-codons";
        // The alignment is given as a bare FILE, so no option can be named and the message says
        // "the file to open" instead.
        QTest::newRow("column table over a file to open")
            << QStringList{"--export-columns", "link.txt", "in.txt"}
            << "--export-columns link.txt would write over the file to open";
        // The message quotes the name as it was typed, here "./out.tsv".
        QTest::newRow("both tables into one file")
            << QStringList{"--open", "in.txt", "--export-usage", "out.tsv", "--export-columns", "./out.tsv"}
            << "--export-usage and --export-columns both write to ./out.tsv";
        QTest::newRow("a table into the picture's file")
            << QStringList{"--open", "in.txt", "--export-columns", "out.png", "--export-image", "out.png"}
            << "--export-image and --export-columns both write to out.png";
        // The workbooks are the program's own inputs, there or still to be made.
        QTest::newRow("over the property table of a first start")
            << QStringList{"--open", "in.txt", "--save-text", "TsrProperties"}
            << "--save-text TsrProperties would write over the program's property table";
        QTest::newRow("over the arrangements by another name")
            << QStringList{"--open", "in.txt", "--export-usage", "sub/../TsrArrangements"}
            << "--export-usage sub/../TsrArrangements would write over the program's arrangements workbook";
    }
    void resultsThatWouldWriteOverAFileAreRefused() {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        // A new folder for each row, so no row sees what another one left and the lists before and
        // after the run can be compared.
        QTemporaryDir folder;
        const QByteArray text = "Begin CODE\nA AUGGCU\nEnd\n";
        // All three get the same text, which lets one value check them afterwards. TsrProperties
        // is not among them: the row about a first start needs a folder where it has still to be
        // made.
        const char* const inputs[] = {"in.txt", "in.fasta", "TsrArrangements"};
        for (const char* name : inputs) {
            QFile f(folder.filePath(QLatin1String(name)));
            // A short write would make the later comparison meaningless, so the number of bytes is
            // checked too.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
        }
        // The system resolves "sub/.." only if the folder exists.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("in.txt")), folder.filePath(QStringLiteral("link.txt"))));
        // Taken just before the run. QDir::System adds links that lead nowhere and other special
        // files, so those would be noticed as well.
        const QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::System);
        const Run r = runIn(folder.path(), args);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.startsWith(QLatin1String("tessaron: ")) && r.err.contains(says), qPrintable(r.err));
        // Nothing was added or removed: no result, no half-written file and no workbook of a first
        // start.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::System), before);
        for (const char* name : inputs) {
            QFile f(folder.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The list of names would not show a file that was overwritten, so the contents are
            // compared as well.
            QCOMPARE(f.readAll(), text);
        }
    }

    // Every kind of result that cannot be written says why, in the system's words.
    void aFailedWriteGivesTheSystemsReason_data() {
        // The second column is how the message names the kind of result. Bare "full" as a picture
        // gives a bitmap; the other pictures are picked by their endings.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("what");
        QTest::newRow("text") << QStringList{"--save-text", "full"} << "the alignment text";
        QTest::newRow("FASTA") << QStringList{"--export-fasta", "full"} << "the FASTA file";
        QTest::newRow("bitmap") << QStringList{"--export-image", "full"} << "the picture";
        QTest::newRow("PNG") << QStringList{"--export-image", "full.png"} << "the picture";
        QTest::newRow("SVG") << QStringList{"--export-image", "full.svg"} << "the picture";
        QTest::newRow("PDF") << QStringList{"--export-image", "full.pdf"} << "the picture";
        QTest::newRow("usage table") << QStringList{"--export-usage", "full"} << "the codon usage";
        QTest::newRow("column table") << QStringList{"--export-columns", "full"} << "the column profile";
    }
    void aFailedWriteGivesTheSystemsReason() {
        QFETCH(QStringList, args);
        QFETCH(QString, what);
        // Links to the full device: the name gives the kind of result.
        const QString link = path(args[1]);
        // Several rows use the name "full", and a link cannot be made where the last row's link
        // still is.
        QFile::remove(link);
        // /dev/full can be opened like any file, but each write to it fails with "no space left".
        // The failure thus comes during writing, which a check at opening would miss.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), link));
        args[1] = link;
        const Run r = tessaron(QStringList{"--open", alignment("Begin CODE\nA AUGGCU\nEnd\n")} + args);
        QCOMPARE(r.code, 1);
        // The three values are put in by one call, so a percent sign and digit inside a path would
        // not be taken for another place to fill.
        const QString expected = QStringLiteral("tessaron: cannot write %1 to '%2': %3")
                                     .arg(what, link, QString::fromLocal8Bit(strerror(ENOSPC)));
        // The last line (libpng says "Write Error" on its own before).
        QVERIFY2(r.err.trimmed().split(QLatin1Char('\n')).last() == expected, qPrintable(r.err));
    }

    // A reader of the standard output that went away is told of, with
    // status 1, whatever was to be written there; not a silent end by SIGPIPE.
    void aClosedStandardOutputIsTold_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("picture") << QStringList{"--export-image", "/dev/stdout"};
        // The name stands for a link that the test makes, because only an ending can ask for an
        // SVG on standard output.
        QTest::newRow("figure") << QStringList{"--export-image", "stdout.svg"};
        QTest::newRow("text") << QStringList{"--save-text", "/dev/stdout"};
        QTest::newRow("usage table") << QStringList{"--export-usage", "/dev/stdout"};
        QTest::newRow("column table") << QStringList{"--export-columns", "/dev/stdout"};
        QTest::newRow("help") << QStringList{"--help"};
    }
    void aClosedStandardOutputIsTold() {
        QFETCH(QStringList, args);
        // The size is checked first because the help row has a single argument.
        if (args.size() > 1 && args[1] == QLatin1String("stdout.svg")) {
            args[1] = path(args[1]);
            QFile::remove(args[1]);
            QVERIFY(QFile::link(QStringLiteral("/dev/stdout"), args[1]));
        }
        // The program's standard output is a pipe whose reader is closed before it starts.
        int ends[2];
        QCOMPARE(::pipe(ends), 0);
        ::close(ends[0]);
        // runIn cannot serve here, since it connects standard output to a pipe that it reads
        // itself.
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        // Closed on this side only after the child has ended, so that the descriptor is still
        // valid when the child is started.
        const int writeEnd = ends[1];
        // Runs in the child after QProcess has set up its channels and just before the program is
        // loaded, so this pipe replaces the one from QProcess. Only calls that are allowed between
        // fork and exec may be made here; dup2 and signal are.
        p.setChildProcessModifier([writeEnd] {
            ::dup2(writeEnd, STDOUT_FILENO);
            ::signal(SIGPIPE, SIG_DFL); // as a shell starts it
        });
        p.start(QStringLiteral(TESSARON_EXE),
                QStringList{"--open", alignment("Begin CODE\nA AUGGCU\nEnd\n")} + args);
        // Kept in a variable instead of checked at once: a failed QVERIFY returns from the test
        // and would leave the descriptor open.
        const bool finished = p.waitForFinished(120000);
        ::close(writeEnd);
        QVERIFY(finished);
        // A process ended by SIGPIPE counts as a crash for QProcess, so this line tells a handled
        // write error from a silent end.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        // The whole error output is compared, so no second message about the failed result may
        // follow.
        QCOMPARE(QString::fromLocal8Bit(p.readAllStandardError()).trimmed(),
                 QStringLiteral("tessaron: standard output was closed"));
    }

    // A data error about a line whose name holds a NUL is printed whole.
    void aDataErrorIsPrintedWhole() {
        // The length is given because a C string would end at the NUL. The 26 bytes are 11 for the
        // Begin line, 12 for the sequence line and 3 for "End", without its line end.
        const QString file = alignment(QByteArray("Begin CODE\nA\0B AUGxGCU\nEnd\n", 26));
        const Run r = tessaron({"--open", file, "--save-text", path(QStringLiteral("nul.txt"))});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The expected text carries the NUL in the middle as a QChar. Output written as a C string
        // would break off after "in A".
        QVERIFY2(r.err.contains(QStringLiteral("in A") + QChar(0) +
                                QStringLiteral("B was ignored. It represents lose of data.")),
                 qPrintable(r.err));
    }

    // Without a display, options that ask for no result say that a result
    // option is missing, and name every result option.
    void optionsWithoutAResultSaySo() {
        const QString file = alignment("Begin AMINO\nA KE\nB EE\nEnd\n");
        const Run r = tessaron({"--open", file, "--bit-order", "1"});
        // Status 2 and not 3: options were given, so the fault is in the command and not only in
        // the missing display.
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.startsWith(QLatin1String("tessaron: a result option is missing")) &&
                     r.err.contains(QLatin1String("--bit-order")) && !r.err.contains(QLatin1String("display could")),
                 qPrintable(r.err));
        // The names come from the program's own list of result options, so a new one is covered
        // here without a change.
        for (const CommandLineResult& result : commandLineResults())
            QVERIFY2(r.err.contains(QLatin1String(result.option) + QStringLiteral(" FILE")), qPrintable(r.err));
        // The last option in the list has to close the sentence after "or", which depends on the
        // order of commandLineResults().
        QVERIFY2(r.err.trimmed().endsWith(QStringLiteral(" or %1 FILE").arg(QLatin1String(commandLineResults().back().option))),
                 qPrintable(r.err));
    }

    // ------------------------------------------------------------ bit order

    // The README's example: reorder by a column, find two sequences, save.
    // The bit-order actions read the codons with the code picked before them:
    // under code 2 AGA and AGG are stops, so R loses t as a neighbour and W goes first.
    // After --translate the actions and the results act on the new window;
    // a result given before it is written from the window it was given in.
    void translateActsOnTheNewWindow() {
        const QString file = alignment("Begin CODE\r\nL1 AGAUGGUAA\r\nL2 UGAUGG---\r\nL3 AGGUGGUAG\r\nEnd\r\n");
        const QString saved = path(QStringLiteral("translated.txt"));
        const QString fasta = path(QStringLiteral("source.fasta"));
        // The order matters twice. --export-fasta stands before --translate and gets the codons,
        // while --bit-order and --save-text stand after it and get the amino acids.
        const Run r = tessaron({"--genetic-code", "2", "--open", file, "--export-fasta", fasta, "--translate",
                                "--bit-order", "1", "--copy-order", "--save-text", saved});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // Under code 2 AGA, AGG, UAA and UAG are stops, written t, and UGA is W. So AGA UGG UAA
        // becomes tWt and UGA UGG --- becomes WW-, with one dash for the gap codon.
        QVERIFY2(text.startsWith("Translated from Tessaron work[0] (frame 1, code 2 Vertebrate Mitochondrial)\r\n"
                                 "Begin AMINO\r\nL1 tWt\r\nL2 WW-\r\nL3 tWt\r\nEnd\r\n"),
                 text.constData());
        // Both lines with t in column 1 come before the one with W and keep their order from the
        // file, L1 and then L3.
        QVERIFY2(text.contains("=====  Order according to the column: 1  =====\r\nL1 \t tWt\r\nL3 \t tWt\r\n"
                               "L2 \t WW-\r\n"),
                 text.constData());
        QFile source(fasta);
        QVERIFY(source.open(QIODevice::ReadOnly));
        // The export given before --translate still has the nucleotides, so the translation did
        // not replace the source alignment.
        QVERIFY(source.readAll().startsWith(">L1\nAGAUGGUAA\n"));
    }

    // Display options after --translate set the new window up; before it,
    // the source window. The translated picture is the opened one's.
    void displayOptionsAfterTranslateActOnTheNewWindow() {
        const QString file = alignment("Begin CODE\nA AUGGCUAAAUGG\nB AUGGCCAAGUGA\nEnd\n");
        const QString aminos = path(QStringLiteral("aminos.txt"));
        // The translated text is saved first, so that it can be opened as an ordinary amino-acid
        // alignment and serve as the model for the pictures below.
        Run r = tessaron({"--open", file, "--frame", "1", "--translate", "--save-text", aminos});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QStringList look{"--size", "400x300", "--layout", "hypercube", "--more", "amino"};
        const QString opened = path(QStringLiteral("opened.png"));
        const QString translated = path(QStringLiteral("translated.png"));
        const QString before = path(QStringLiteral("before.png"));
        const QString plain = path(QStringLiteral("plain.png"));
        // Four runs: the look on the opened amino acids, the look after --translate, the look
        // before it, and no look at all. The look includes --size, and the plain run has the same
        // size, so the pictures can be compared.
        for (const QStringList& args :
             {QStringList{"--open", aminos} + look + QStringList{"--export-image", opened},
              QStringList{"--open", file, "--translate"} + look + QStringList{"--export-image", translated},
              look + QStringList{"--open", file, "--translate", "--export-image", before},
              QStringList{"--open", aminos, "--size", "400x300", "--export-image", plain}}) {
            r = tessaron(args);
            QVERIFY2(r.code == 0, qPrintable(r.err));
        }
        QCOMPARE(QImage(translated), QImage(opened));
        // Layout and labels given before --translate do not reach the new window. The size does,
        // as both pictures have 400 by 300: it belongs to the run and not to a window.
        QCOMPARE(QImage(before), QImage(plain));
        // Guards the two comparisons above: if the look changed nothing, they would hold whatever
        // window it was applied to.
        QVERIFY(QImage(before) != QImage(opened));
    }

    // Threading the coding sequences Biopython wrote onto the amino acids it
    // translated; under the standard code it is refused with its message.
    void threadCodonsOrStopWithItsMessage() {
        const QString protein = QStringLiteral(TESSARON_FIXTURES "/translated-protein.fasta");
        const QString coding = QStringLiteral(TESSARON_FIXTURES "/coding-sequences.fasta");
        const QString saved = path(QStringLiteral("threaded.txt"));
        // The protein is imported and the codons are threaded onto it under code 2. The code has
        // to match the one used for the translation, as the run without it further down shows.
        Run r = tessaron({"--genetic-code", "2", "--import", protein, "--thread-codons", coding, "--save-text", saved});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // The dashes stand in threes, the width of a codon, so the threaded line keeps its codon
        // grid. The mixed case of the letters has to come through as it is written here.
        QVERIFY2(text.startsWith("Threaded codons of coding-sequences.fasta onto Tessaron work[0] "
                                 "translated-protein.fasta (imported) (code 2 "
                                 "Vertebrate Mitochondrial)\r\nBegin CODE\r\ngapped_1 ------cAG---GCGAcC"),
                 text.constData());
        f.close();
        // Removed so that the next run cannot pass on the file left by this one. It has to be
        // closed before that, also because the same QFile is opened again below.
        QVERIFY(f.remove());
        // The coding sequences from standard input, as --import reads it.
        QFile cds(coding);
        QVERIFY(cds.open(QIODevice::ReadOnly));
        r = runIn(m_dir.path(), {"--genetic-code", "2", "--import", protein, "--thread-codons", "-",
                                 "--save-text", saved},
                  cds.readAll());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("Threaded codons of standard input onto Tessaron work[0] "
                                       "translated-protein.fasta (imported) (code 2 "));
        f.close();
        // Gone before the refused runs, so the check for absence after the first of them proves
        // that it wrote nothing.
        QVERIFY(f.remove());
        r = tessaron({"--import", protein, "--thread-codons", coding, "--save-text", saved});
        QCOMPARE(r.code, 2);
        // UGA is W under code 2 but a stop, t, under the standard code. The codon no longer gives
        // the amino acid in the protein, so the run is refused at that place.
        QCOMPARE(r.err, QStringLiteral("tessaron: --thread-codons: Cannot thread the codons of "
                                       "coding-sequences.fasta onto the line gapped_1: at position 11 the "
                                       "codon uga gives t, not W, under code 1 Standard.\n"));
        QVERIFY(!QFile::exists(saved));
        // The file's own refusal, from the reading begun while the windows are built.
        r = tessaron({"--import", protein, "--thread-codons", protein, "--save-text", saved});
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err, QStringLiteral("tessaron: --thread-codons: translated-protein.fasta holds "
                                       "amino acids; the codons to thread come from a file of "
                                       "nucleotide sequences.\n"));
        // Here the coding sequences are imported as the alignment itself. They are nucleotides, so
        // there are no amino acids to thread onto.
        r = tessaron({"--import", coding, "--thread-codons", coding, "--save-text", saved});
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err, QStringLiteral("tessaron: --thread-codons: Tessaron work[0] coding-sequences.fasta "
                                       "(imported) holds no amino-acid alignment to thread codons onto.\n"));
        // The opposite case: --translate needs nucleotides and finds the protein.
        r = tessaron({"--import", protein, "--translate", "--save-text", saved});
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err, QStringLiteral("tessaron: --translate: Tessaron work[0] translated-protein.fasta "
                                       "(imported) holds no nucleotide alignment to translate.\n"));
    }

    void bitOrderActionsFollowTheCode_data() {
        // The alignment is the same in both rows and only the code changes, so a different order
        // can come only from the code.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("order");
        // With the standard code R leads. Under code 2, in the next row, W moves to the front, and
        // t is last in both.
        QTest::newRow("standard") << "1" << QByteArray("L1 \t R\r\nL2 \t W\r\nL3 \t t\r\n");
        QTest::newRow("vertebrate mitochondrial") << "2" << QByteArray("L2 \t W\r\nL1 \t R\r\nL3 \t t\r\n");
    }
    void bitOrderActionsFollowTheCode() {
        QFETCH(QString, code);
        QFETCH(QByteArray, order);
        const QString file = alignment("Begin AMINO\r\nL1 R\r\nL2 W\r\nL3 t\r\nEnd\r\n");
        const QString saved = path(QStringLiteral("coded-%1.txt").arg(code));
        // The code stands before --bit-order because the action reads the codons with the code
        // that is set when it runs.
        const Run r = tessaron({"--genetic-code", code, "--open", file, "--bit-order", "1", "--copy-order",
                                "--save-text", saved});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // The heading names the column, and the lines follow in their new order, each with its
        // name, a tab and its letters.
        const QByteArray report = QByteArray("=====  Order according to the column: 1  =====\r\n") + order;
        QVERIFY2(text.contains(report), text.constData());
    }

    void bitOrderActionsWriteTheirReports() {
        const QString file = alignment("Begin AMINO\r\nL1 KAE\r\nL2 EAE\r\nL3 -AE\r\nL4 DAD\r\nL5 EAW\r\n"
                                       "L6 EA-\r\nL7 EAK\r\nEnd\r\n");
        const QString saved = path(QStringLiteral("bit-order.txt"));
        // The first two options compute and the two copies write, so the reports follow the order
        // of the copies. The columns are asked for as 3,1 but appear in the table in their own
        // places, 1 and 3.
        const Run r = tessaron({"--open", file, "--bit-order", "1", "--sequences", "3,1", "--copy-order",
                                "--copy-sequences", "--save-text", saved});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // E leads in column 1, then K, D and the gap. The four lines with E keep their order from
        // the file: L2, L5, L6, L7. Column 2 was not asked for and stays empty in the table.
        QByteArray expected = "End\r\n\r\n\r\n=====  Order according to the column: 1  =====\r\n"
                              "L2 \t EAE\r\nL5 \t EAW\r\nL6 \t EA-\r\nL7 \t EAK\r\nL1 \t KAE\r\nL4 \t DAD\r\n"
                              "L3 \t -AE\r\n\r\n\r\n\r\n*** Sequences of neighbours by column:\r\n"
                              " 1\t2\t3\t\r\n E\t\tE\t\r\n [1]\t\t[1]\t\r\n K\t\tK\t\r\n D\t\tD\t\r\n"
                              " [2]\t\t[2]\t\r\n [+]\t\t[+]\t\r\n \t\tW\t\r\n";
        // The table has a fixed height. Rows 1 to 7 are written out above, and this loop adds the
        // empty rows 8 to 23, sixteen of them.
        for (int row = 8; row < 24; ++row) expected += " \t\t\t\r\n";
        expected += "\r\n";
        // endsWith also shows that nothing is written behind the second report.
        QVERIFY2(text.endsWith(expected), text.constData());
    }

    void bitOrderMistakesEndWithStatus2_data() {
        QTest::addColumn<QByteArray>("alignment");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        // Two columns, so column 3 is the first one out of range in the rows below.
        const QByteArray amino = "Begin AMINO\nA KE\nB EE\nEnd\n";
        const QByteArray code = "Begin CODE\nA AUG\nEnd\n";
        QTest::newRow("nucleotides") << code << QStringList{"--bit-order", "1"} << "needs an amino-acid alignment";
        QTest::newRow("copy from nucleotides") << code << QStringList{"--copy-order"} << "needs an amino-acid alignment";
        // The text has no Begin line and therefore no alignment at all, which gives another
        // message than one of the wrong kind.
        QTest::newRow("no alignment") << QByteArray("notes") << QStringList{"--sequences", "1"} << "no amino-acid alignment";
        QTest::newRow("column out of range") << amino << QStringList{"--bit-order", "3"} << "columns 1 to 2";
        // Column 1 is valid and 3 is not; one bad column in the list is enough to refuse the
        // action, and the message names it.
        QTest::newRow("one of the sequences") << amino << QStringList{"--sequences", "1,3"} << "column 3 is out of range";
    }
    void bitOrderMistakesEndWithStatus2() {
        QFETCH(QByteArray, alignment);
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        const QString saved = path(QStringLiteral("never.txt"));
        // The fetched value has the same name as the helper and hides it, hence the this->.
        const Run r = tessaron(QStringList{"--open", this->alignment(alignment)} + args +
                               QStringList{"--save-text", saved});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.startsWith(QLatin1String("tessaron: ")) && r.err.contains(says), qPrintable(r.err));
        // Other tests use never.txt too, and none of them may create it; a run that did would make
        // this check fail for later rows as well.
        QVERIFY(!QFile::exists(saved));
    }

    // ------------------------------------------------------------ import and export

    void importOptionsAreChecked_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        // The only accepted row. Its options are checked in more detail at the end of the test.
        QTest::newRow("all of them") << QStringList{"--import", "a.fa", "--import-as", "amino", "--keep-ambiguous",
                                                    "--export-fasta", "b.fa"} << "";
        QTest::newRow("import and open") << QStringList{"--open", "a.txt", "--import", "a.fa"}
                                         << "--import takes the place of --open; give one of them";
        // Both options say how a file is imported, so without --import or a FILE there is nothing
        // they could apply to.
        QTest::newRow("a kind without import") << QStringList{"--import-as", "code"}
                                               << "--import-as and --keep-ambiguous go with --import or a FILE";
        QTest::newRow("keep without import") << QStringList{"--keep-ambiguous"}
                                             << "--import-as and --keep-ambiguous go with --import or a FILE";
        QTest::newRow("bad kind") << QStringList{"--import", "a.fa", "--import-as", "dna"}
                                  << "bad value 'dna' for --import-as (expected code or amino)";
        QTest::newRow("export without a name") << QStringList{"--export-fasta"} << "option --export-fasta needs a value";
    }
    void importOptionsAreChecked() {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        const CommandLineParse p = parseCommandLine(args);
        // The full text is compared, so a changed wording in the parser has to be changed here
        // too.
        QCOMPARE(p.error, error);
        if (error.isEmpty()) {
            // 2 is how the parser stores "amino". The accepted row also has --keep-ambiguous and
            // --export-fasta, and the latter makes the run headless.
            QCOMPARE(p.options.importAs, 2);
            QVERIFY(p.options.keepAmbiguous && p.options.headless());
        }
    }

    // --import converts a file as the Import command does; every other
    // option then works on it, and --export-fasta writes it back.
    void importConvertsAndWorksWithEveryOption() {
        const QString fasta = path(QStringLiteral("in.fasta"));
        QFile in(fasta);
        QVERIFY(in.open(QIODevice::WriteOnly));
        // Two things to convert: the header "a first" has a word after the name, and the R in b
        // stands for A or G and is no plain nucleotide.
        in.write(">a first\nATGGCTAAA\n>b\nATGRCCAAG\n");
        in.close();
        const QString saved = path(QStringLiteral("imported.txt"));
        const QString out = path(QStringLiteral("out.fa"));
        const QString picture = path(QStringLiteral("imported.png"));
        // The actions work on the imported alignment as on an opened one, and one run then writes
        // a text, a FASTA file and a picture.
        const Run r = tessaron({"--import", fasta, "--line", "2", "--position", "4", "--fix", "--to-line",
                                "--save-text", saved, "--export-fasta", out, "--export-image", picture, "--size", "300x200"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err)); // the replaced letter gives no message
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The name is cut at the space, T becomes U, and ATGRCCAAG becomes AUG-CCAAG with a dash
        // for the R. The heading counts that replacement.
        QVERIFY2(f.readAll().startsWith("Imported from in.fasta (FASTA, 2 sequences, 1 ambiguity letter replaced by -)\r\n"
                                        "Begin CODE\r\na AUGGCUAAA\r\nb AUG-CCAAG\r\nEnd\r\n\r\n"),
                 "the text as saved");
        QFile e(out);
        QVERIFY(e.open(QIODevice::ReadOnly));
        // The FASTA file has LF line ends, unlike the saved text. It keeps the U and the dash, so
        // it holds the alignment as converted and not the file as it was read.
        QCOMPARE(e.readAll(), QByteArray(">a\nAUGGCUAAA\n>b\nAUG-CCAAG\n"));
        QCOMPARE(QImage(picture).size(), QSize(300, 200));
    }

    void importTakesTheChosenKindAndKeepsAmbiguityLetters() {
        const QString fasta = path(QStringLiteral("kind.fa"));
        QFile in(fasta);
        QVERIFY(in.open(QIODevice::WriteOnly));
        // N is an amino acid, asparagine, but stands for any base among nucleotides, so the chosen
        // kind decides what happens to it.
        in.write(">p\nACGTN\n");
        in.close();
        const QString out = path(QStringLiteral("kind.txt"));
        // As amino acids all five letters are valid, and T stays T.
        Run r = tessaron({"--import", fasta, "--import-as", "amino", "--save-text", out});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("Begin AMINO\r\np ACGTN\r\n"));
        // Kept, the parser drops the N with its message, as in any text.
        r = tessaron({"--import", fasta, "--keep-ambiguous", "--save-text", out});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The N is the fifth letter of p. Without --keep-ambiguous the import would have put a
        // dash there, and the parser would have had nothing to report.
        QVERIFY2(r.err.contains(QLatin1String("The simbol: N  at position:5  in p was ignored.")), qPrintable(r.err));
    }

    // "-" is standard input; a FIFO is read once (it used to wait forever
    // for a second writer); a compressed file is its content, and a name
    // ending .gz is saved compressed.
    void standardInputPipesAndCompressedFiles() {
        const QString fixtures = QStringLiteral(TESSARON_FIXTURES "/compressed/");
        QFile packed(fixtures + QStringLiteral("plain.fasta.gz"));
        QVERIFY(packed.open(QIODevice::ReadOnly));
        const QString out = path(QStringLiteral("from-stdin.txt"));
        // The compressed bytes are sent as they are. There is no file name to go by, so the
        // program has to recognise gzip by its content.
        Run r = runIn(m_dir.path(), {"--import", "-", "--save-text", out}, packed.readAll());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile saved(out);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray imported = saved.readAll();
        QVERIFY(imported.startsWith("Imported from standard input (FASTA, 2 sequences)\r\nBegin CODE\r\nseq1 AUGACC"));

        const QString fifo = path(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Opening a FIFO for writing waits until a reader opens it, so the writer needs its own
        // thread beside the child. Leaving the lambda closes the file, which gives the child its
        // end of file.
        std::thread writer([&] {
            QFile f(fifo);
            QFile plain(fixtures + QStringLiteral("plain.fasta"));
            if (f.open(QIODevice::WriteOnly) && plain.open(QIODevice::ReadOnly))
                f.write(plain.readAll());
        });
        const QString gz = path(QStringLiteral("from-pipe.txt.gz"));
        r = tessaron({"--import", fifo, "--save-text", gz});
        // Joined before any check, because a failed QVERIFY returns and destroying a thread that
        // is still joinable ends the whole test program.
        writer.join();
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile g(gz);
        QVERIFY(g.open(QIODevice::ReadOnly));
        // The two bytes with which a gzip file begins.
        QVERIFY(g.read(2) == "\x1F\x8B");

        // The saved .gz opens as its text, from a file and from standard input.
        const QString again = path(QStringLiteral("again.txt"));
        r = tessaron({"--open", gz, "--save-text", again});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile a(again);
        QVERIFY(a.open(QIODevice::ReadOnly));
        // Drops the first line, the heading that names where the import came from. The two texts
        // were read from standard input and from a pipe, so only what follows can be equal.
        const auto body = [](const QByteArray& t) { return t.mid(t.indexOf('\n')); };
        QCOMPARE(body(a.readAll()), body(imported));
        // Two bytes were already read for the check above; the whole archive is needed for
        // standard input.
        g.seek(0);
        r = runIn(m_dir.path(), {"--open", "-", "--line", "2", "--save-text", again}, g.readAll());
        QVERIFY2(r.code == 0, qPrintable(r.err));

        // A damaged archive stops the run with the file and the reason.
        const QString cut = QFileInfo(fixtures + QStringLiteral("cut-short.fasta.zst")).absoluteFilePath();
        // The child runs in another folder than the test, so the damaged file is given by its
        // absolute path. The message has to repeat that path.
        r = tessaron({"--import", cut, "--save-text", again});
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err.trimmed(), QStringLiteral("tessaron: Cannot open file ") + cut +
                                      QStringLiteral(": its Zstandard data is cut short"));
    }

    // UTF-16 opens as UTF-16 and is saved back so, byte for byte.
    void utf16IsSavedAsUtf16() {
        const QString file = QStringLiteral(TESSARON_FIXTURES "/compressed/utf16be.txt");
        const QString out = path(QStringLiteral("utf16.txt"));
        const Run r = tessaron({"--open", file, "--save-text", out});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile a(file), b(out);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // This also holds for the line ends: saving writes CR LF, so the fixture has to have them
        // already for the bytes to be equal.
        QCOMPARE(b.readAll(), a.readAll());
    }

    void aFileThatCannotBeImportedEndsWithStatus2_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("says");
        QTest::newRow("none of the formats") << QByteArray("hello\n") << "none of the formats Import reads";
        // The header announces two sequences of five letters and only one follows. The message has
        // to name the format, the line and how many were found.
        QTest::newRow("damaged") << QByteArray("2 5\na ACGTA\n") << "(PHYLIP): line 2: the file ends after 1 of the 2";
    }
    void aFileThatCannotBeImportedEndsWithStatus2() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        const QString file = alignment(bytes);
        const QString saved = path(QStringLiteral("never.txt"));
        const Run r = tessaron({"--import", file, "--save-text", saved});
        QCOMPARE(r.code, 2);
        // "hello" is refused by --import although --open would take it as a text. The start of the
        // message is the same for an unknown format and a damaged file, and the rest tells them
        // apart.
        QVERIFY2(r.err.startsWith(QLatin1String("tessaron: Cannot import ")) && r.err.contains(says), qPrintable(r.err));
        QVERIFY(!QFile::exists(saved));
    }
};

// Supplies main() with a QCoreApplication, so the test program itself needs no display. The moc
// file included below is needed because the Q_OBJECT class stands in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
