#include "FileSizeLimit.h"

#include "model/OutputFile.h"
#include "model/TessaronError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestOutputFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

private Q_SLOTS:
    void init() {
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::System))
            QFile::remove(path(name));
    }

    void aRegularFileIsReplacedWhole_data() {
        QTest::addColumn<bool>("existed");
        QTest::newRow("new file") << false;
        QTest::newRow("older file") << true;
    }
    void aRegularFileIsReplacedWhole() {
        QFETCH(bool, existed);
        const QString file = path(QStringLiteral("out.txt"));
        if (existed)
            OutputFile::writeWhole(file, "an older and longer content");
        OutputFile out(file);
        QVERIFY(out.open());
        QVERIFY(out.write("new "));
        QVERIFY(out.write("text"));
        QVERIFY(out.commit());
        QCOMPARE(readBytes(file), QByteArray("new text"));
        QVERIFY(QFileInfo(file).isFile());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.txt")});
    }

    // A write that fails half way (the file-size limit holds for root too)
    // leaves the older file and no temporary one, and names the reason.
    void aWriteThatFailsKeepsTheOlderFile() {
        const QString file = path(QStringLiteral("out.txt"));
        OutputFile::writeWhole(file, "old");
        {
            FileSizeLimit limit(64);
            QVERIFY(limit.ok());
            OutputFile out(file);
            QVERIFY(out.open());
            // The first writes may only fill the buffer; the failure shows at the latest in commit().
            out.write(QByteArray(100000, 'x'));
            QVERIFY(!out.commit());
            QVERIFY(!out.errorString().isEmpty());
            QVERIFY(!out.errorString().contains(QLatin1String("canceled")));
        }
        QCOMPARE(readBytes(file), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.txt")});
        try {
            FileSizeLimit limit(2);
            OutputFile::writeWhole(file, "longer than two bytes");
            QFAIL("no error raised");
        } catch (const FileError& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot create file ") + file);
            QCOMPARE(e.path(), file);
            QVERIFY(!e.reason().isEmpty());
        }
        QCOMPARE(readBytes(file), QByteArray("old"));
    }

    // A full device reports the failure and stays the device it was.
    void aFullDeviceFailsAndStaysADevice() {
        OutputFile out(QStringLiteral("/dev/full"));
        QVERIFY(out.open());
        out.write(QByteArray(100, 'x'));
        QVERIFY(!out.commit());
        QCOMPARE(out.errorString(), qt_error_string(ENOSPC)); // the reason as Qt's files give it
        struct stat st {};
        QCOMPARE(::stat("/dev/full", &st), 0);
        QVERIFY(S_ISCHR(st.st_mode));
        // With nothing to write, a device takes it.
        OutputFile empty(QStringLiteral("/dev/null"));
        QVERIFY(empty.open());
        QVERIFY2(empty.commit(), qPrintable(empty.errorString()));
    }

    // A pipe gets the bytes and stays a pipe; nothing is made beside it.
    // Nothing to write is no failure either (it once was: opening a pipe to
    // append leaves a failed seek behind).
    void aPipeIsWrittenToNotReplaced_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("some bytes") << QByteArray("through the pipe");
        QTest::newRow("nothing") << QByteArray();
    }
    void aPipeIsWrittenToNotReplaced() {
        QFETCH(QByteArray, content);
        const QString pipe = path(QStringLiteral("pipe.txt"));
        const QByteArray name = QFile::encodeName(pipe);
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        // A reader that is there first lets the writer open; the pipe holds
        // far more than these bytes, so one thread does both ends.
        const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        OutputFile out(pipe);
        QVERIFY(out.open());
        QVERIFY(out.write(content));
        QVERIFY2(out.commit(), qPrintable(out.errorString()));
        char buffer[64] = {};
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        ::close(reader);
        QCOMPARE(QByteArray(buffer, int(std::max<ssize_t>(n, 0))), content);
        struct stat st {};
        QCOMPARE(::stat(name.constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System), QStringList{QStringLiteral("pipe.txt")});
    }
};

QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_output_file.moc"
