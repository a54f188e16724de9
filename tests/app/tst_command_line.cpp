#include "app/CommandLine.h"

#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run tessaron(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the export must choose its own platform
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TESSARON_EXE), args);
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2,
            QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString alignment(const QByteArray& text) {
        const QString file = path(QStringLiteral("a%1.txt").arg(m_files++));
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        return file;
    }
    int m_files = 0;

private Q_SLOTS:
    void parsing_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("good");
        QTest::newRow("nothing") << QStringList{} << true;
        QTest::newRow("everything") << QStringList{"--export-image", "x.png", "--size", "640x480", "--layout", "hypercube",
                                                   "--projection", "perspective", "--nodes", "Mass", "--edges", "7,2,abs",
                                                   "--more", "amino", "--frequency", "--no-lines", "--teta", "10", "--fi", "20",
                                                   "--zoom", "-5", "--shift-x", "3", "--shift-y", "-4", "--open", "a.txt",
                                                   "--line", "2", "--position", "5", "--view", "column", "--neighbours", "12",
                                                   "--noise", "2.5", "--fix"}
                                    << true;
        QTest::newRow("unknown option") << QStringList{"--colour"} << false;
        QTest::newRow("missing value") << QStringList{"--export-image"} << false;
        QTest::newRow("bad size") << QStringList{"--size", "640"} << false;
        QTest::newRow("zero size") << QStringList{"--size", "0x10"} << false;
        QTest::newRow("bad layout") << QStringList{"--layout", "sphere"} << false;
        QTest::newRow("bad operation") << QStringList{"--edges", "7,4"} << false;
        QTest::newRow("bad edges") << QStringList{"--edges", "7"} << false;
        QTest::newRow("bad abs") << QStringList{"--edges", "7,1,absolute"} << false;
        QTest::newRow("bad bar") << QStringList{"--teta", "ten"} << false;
        QTest::newRow("line zero") << QStringList{"--line", "0"} << false;
        QTest::newRow("long position") << QStringList{"--position", "12345678"} << false;
        QTest::newRow("long noise") << QStringList{"--noise", "12.345"} << false;
        QTest::newRow("bad neighbours") << QStringList{"--neighbours", "3"} << false;
    }
    void parsing() {
        QFETCH(QStringList, args);
        QFETCH(bool, good);
        const CommandLineParse p = parseCommandLine(args);
        QCOMPARE(p.error.isEmpty(), good);
    }

    void parsedValues() {
        const CommandLineParse p = parseCommandLine({"--size", "640x480", "--edges", "12,3", "--neighbours", "2", "--view", "selected"});
        QVERIFY(p.error.isEmpty());
        QCOMPARE(p.options.size, QSize(640, 480));
        QCOMPARE(*p.options.edgeColumn, QStringLiteral("12"));
        QCOMPARE(*p.options.edgeOperation, 3);
        QVERIFY(!p.options.edgeAbsolute);
        QCOMPARE(*p.options.neighbours, 2);
        QCOMPARE(*p.options.view, 1);
        QCOMPARE(parseCommandLine({}).options.size, QSize(1200, 800));
    }

    void help() {
        const Run r = tessaron({"--help"});
        QCOMPARE(r.code, 0);
        for (const char* option : {"--export-image", "--size", "--open", "--line", "--position", "--view", "--neighbours",
                                   "--noise", "--fix", "--layout", "--projection", "--nodes", "--edges", "--more",
                                   "--frequency", "--no-lines", "--teta", "--zoom", "--shift-x"})
            QVERIFY2(r.out.contains(QLatin1String(option)), option);
    }

    void withoutADisplayItSaysSoInOneLine() {
        const Run r = tessaron({});
        QCOMPARE(r.code, 2);
        const QStringList lines = r.err.trimmed().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.front().contains(QLatin1String("--export-image")));
    }

    void exportsThePicture_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::newRow("bmp, default size") << "start.bmp" << QStringList{} << QByteArray("bmp") << QSize(1200, 800);
        QTest::newRow("png") << "start.PNG" << QStringList{"--size", "640x400"} << QByteArray("png") << QSize(640, 400);
        QTest::newRow("other extension is bmp") << "start.img" << QStringList{"--size", "300x200"} << QByteArray("bmp")
                                                << QSize(300, 200);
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
        QCOMPARE(reader.format(), format);
        const QImage image = reader.read();
        QCOMPARE(image.size(), size);
        QCOMPARE(image.pixel(0, 0) & 0xffffff, 0xffffffu);
    }

    void anAlignmentAsAUserWouldStepThroughIt() {
        const QString file = alignment("Begin CODE\nA AUGGCUx\nB AUGGCC\nC GCUAAA\nEnd\n");
        const QString picture = path(QStringLiteral("aligned.png"));
        const Run r = tessaron({"--export-image", picture, "--size", "400x300", "--open", file, "--line", "2",
                                "--position", "2", "--view", "column", "--neighbours", "12", "--noise", "10", "--fix"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.err.contains(QLatin1String("The simbol: x  at position:7  in A was ignored. It represents lose of data.")));
        QCOMPARE(QImage(picture).size(), QSize(400, 300));
    }

    void badInputGivesAClearMessageAndAnErrorCode_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "unknown option";
        QTest::newRow("missing alignment") << QStringList{"--open", "/nonexistent/x.txt"} << "/nonexistent/x.txt";
        QTest::newRow("line out of range") << QStringList{"--open", "@", "--line", "9"} << "--line 9";
        QTest::newRow("no such column") << QStringList{"--nodes", "Weight"} << "Weight";
        QTest::newRow("bar out of range") << QStringList{"--teta", "401"} << "--teta 401";
        QTest::newRow("unwritable picture") << QStringList{"--export-image", "/nonexistent/dir/x.png"} << "/nonexistent/dir/x.png";
    }
    void badInputGivesAClearMessageAndAnErrorCode() {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        const QString file = alignment("Begin CODE\nA AUG\nB AUG\nEnd\n");
        args.replaceInStrings(QStringLiteral("@"), file);
        if (!args.contains(QLatin1String("--export-image")))
            args = QStringList{"--export-image", path(QStringLiteral("bad.png"))} + args;
        const Run r = tessaron(args);
        QVERIFY(r.code != 0 && r.code != -1 && r.code != -2);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        QVERIFY(r.err.startsWith(QLatin1String("tessaron: ")));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
