// Files that are not plain text on a disk: compressed ones, UTF-16 text,
// pipes, and a file that changes while it is read.

#include "alignment/ByteText.h"
#include "alignment/Compression.h"
#include "alignment/TextBytes.h"
#include "model/TessaronError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

Q_DECLARE_METATYPE(Compression::Kind)
Q_DECLARE_METATYPE(TextEncoding)

namespace {

QString fixture(const QString& name) { return QStringLiteral(TESSARON_FIXTURES "/compressed/") + name; }

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void putFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QString readMessage(const QString& path) {
    try {
        TextBytes::read(path);
    } catch (const FileError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

class TestFileSources : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each kind, known by its first bytes whatever the name, is its content;
    // members, streams and frames one after another are read one after another.
    void compressedFilesAreTheirContent_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Compression::Kind>("kind");
        QTest::newRow("gzip") << "plain.fasta.gz" << Compression::Kind::Gzip;
        QTest::newRow("bzip2") << "plain.fasta.bz2" << Compression::Kind::Bzip2;
        QTest::newRow("xz") << "plain.fasta.xz" << Compression::Kind::Xz;
        QTest::newRow("Zstandard") << "plain.fasta.zst" << Compression::Kind::Zstd;
        QTest::newRow("gzip named .txt") << "gzip-without-suffix.txt" << Compression::Kind::Gzip;
        QTest::newRow("gzip members") << "members.fasta.gz" << Compression::Kind::Gzip;
        QTest::newRow("bzip2 streams") << "streams.fasta.bz2" << Compression::Kind::Bzip2;
        QTest::newRow("xz streams") << "streams.fasta.xz" << Compression::Kind::Xz;
        QTest::newRow("Zstandard frames") << "frames.fasta.zst" << Compression::Kind::Zstd;
    }
    void compressedFilesAreTheirContent() {
        QFETCH(QString, file);
        QFETCH(Compression::Kind, kind);
        const QByteArray plain = fileBytes(fixture(QStringLiteral("plain.fasta")));
        const auto read = TextBytes::read(fixture(file));
        QCOMPARE(read->compression(), kind);
        QCOMPARE(read->all().toByteArray(), plain);
        QCOMPARE(read->encoding(), TextEncoding::Utf8);
        // The same from bytes in memory.
        const auto inMemory = TextBytes::fromBytes(fileBytes(fixture(file)));
        QCOMPARE(inMemory->all().toByteArray(), plain);
        QCOMPARE(TextBytes::read(fixture(QStringLiteral("plain.fasta")))->compression(), Compression::Kind::None);
    }

    // A damaged or cut archive, and one that would unpack past its bound, is
    // refused with the file and the reason; nothing of it is taken.
    void damagedArchivesAreRefused_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("gzip cut short") << "cut-short.fasta.gz" << "its gzip data is damaged or cut short";
        QTest::newRow("gzip damaged") << "damaged.fasta.gz" << "its gzip data is damaged or cut short";
        QTest::newRow("bytes after the gzip data") << "trailing.fasta.gz" << "14 bytes follow the end of the gzip data";
        QTest::newRow("bzip2 cut short") << "cut-short.fasta.bz2" << "its bzip2 data is cut short";
        QTest::newRow("xz cut short") << "cut-short.fasta.xz" << "its xz data is cut short";
        QTest::newRow("Zstandard cut short") << "cut-short.fasta.zst" << "its Zstandard data is cut short";
        QTest::newRow("more than 16 times its size") << "bomb.fasta.gz"
            << "it unpacks to more than 33088 bytes (16 times its own size, at most 4 GiB), which is more "
               "than is read from a compressed file";
    }
    void damagedArchivesAreRefused() {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        const QString path = fixture(file);
        QCOMPARE(readMessage(path), QStringLiteral("Cannot open file ") + path + QStringLiteral(": ") + reason);
    }

    void theBoundIsSixteenTimesTheFileUpToFourGiB() {
        QCOMPARE(Compression::unpackedLimit(1000), 16000);
        QCOMPARE(Compression::unpackedLimit(qint64(1) << 30), qint64(4) << 30);
        QCOMPARE(Compression::unpackedLimit(qint64(1) << 28), qint64(4) << 30);
    }

    // UTF-16 with its mark is held as UTF-8 and saved back as UTF-16, lines
    // ending CR LF, report lines included.
    void utf16IsReadAndWrittenAsUtf16_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::newRow("little-endian") << "utf16le.txt" << TextEncoding::Utf16Le;
        QTest::newRow("big-endian") << "utf16be.txt" << TextEncoding::Utf16Be;
    }
    void utf16IsReadAndWrittenAsUtf16() {
        QFETCH(QString, file);
        QFETCH(TextEncoding, encoding);
        const QByteArray utf8 = fileBytes(fixture(QStringLiteral("utf16.txt")));
        const QByteArray utf16 = fileBytes(fixture(file));
        ByteText text(TextBytes::read(fixture(file)));
        QCOMPARE(text.encoding(), encoding);
        QCOMPARE(text.bytes()->text().toByteArray(), utf8);
        QCOMPARE(text.savedBytes(), utf16);
        // Lines as the parser gets them: the file's lines in UTF-8.
        ByteLines lines = text.lines();
        QCOMPARE(lines.line(2).toByteArray(), QByteArray("seq\xC3\xA9" "1 AUGACCCCAAUA"));
        text.appendLines({QStringLiteral("report \u00e9")});
        TextEncoding used = TextEncoding::Utf8;
        const QByteArray saved = text.savedBytes(&used);
        QCOMPARE(used, encoding);
        const QString again = AlignmentFile::decode(saved).text;
        QCOMPARE(again, QString::fromUtf8(utf8) + QStringLiteral("report \u00e9\r\n"));
        QCOMPARE(AlignmentFile::encode(QString::fromUtf8(utf8), encoding), utf16);
    }

    void brokenUtf16IsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("an odd byte") << QByteArray("\xFF\xFE>\x00" "a\x00\n", 7);
        QTest::newRow("a lone surrogate") << QByteArray("\xFF\xFE>\x00" "a\x00\x00\xD8\n\x00", 10);
    }
    void brokenUtf16IsRefused() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("u.txt"));
        putFile(path, bytes);
        QCOMPARE(readMessage(path),
                 QStringLiteral("Cannot open file ") + path + QStringLiteral(": it begins as UTF-16 but is no UTF-16 text"));
    }

    // A file cut while it is read is never taken as its first part.
    void aFileThatShrinksWhileReadIsReported() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shrinking.txt"));
        putFile(path, QByteArray(3 << 20, 'A'));
        try {
            TextBytes::read(path, [&](qint64, qint64) {
                QFile(path).resize(1000);
                return true;
            });
            QFAIL("no error");
        } catch (const FileError& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot open file ") + path +
                                      QStringLiteral(": the file changed while it was read"));
        }
    }

    // A FIFO is read once, whole, when pipes are asked for, and only then;
    // it waits for its writer and for the writer's end.
    void aPipeIsReadOnceWhole() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const QByteArray plain = fileBytes(fixture(QStringLiteral("plain.fasta")));
        const QByteArray packed = fileBytes(fixture(QStringLiteral("plain.fasta.xz")));
        std::thread writer([&] {
            // Opening for writing waits for the reader; the bytes then come in two parts.
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return;
            f.write(packed.left(100));
            f.flush();
            f.write(packed.mid(100));
        });
        const auto read = TextBytes::read(path, {}, TextBytes::Sources::AlsoPipes);
        writer.join();
        QVERIFY(read->fromPipe());
        QCOMPARE(read->compression(), Compression::Kind::Xz);
        QCOMPARE(read->all().toByteArray(), plain);
        QCOMPARE(readMessage(path), QStringLiteral("Cannot open file ") + path + QStringLiteral(": it is not a regular file"));
    }
};

QTEST_GUILESS_MAIN(TestFileSources)
#include "tst_file_sources.moc"
