#include "view/PngWriter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// A device that takes so many bytes and then refuses every write.
class RefusingDevice : public QIODevice {
public:
    explicit RefusingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 n) override {
        if (n > m_room) return -1;
        m_room -= n;
        return n;
    }

private:
    qint64 m_room;
};

// Noise, so that every byte counts, with runs of white as the model has them.
QImage madePicture(QSize size, quint32 start) {
    QImage img(size, QImage::Format_RGB32);
    quint32 state = start;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = (state >> 29) < 5 ? 0xffffffffu : 0xff000000u | (state >> 8);
        }
    }
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(2835);
    return img;
}

QByteArray written(const QImage& img, int bands) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return writeFastPng(img, buffer, bands) ? bytes : QByteArray();
}

} // namespace

class TestPngWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What the writer writes reads back, through Qt's own reader, as the
    // pixels and resolution it was given: small and odd sizes, pictures of
    // one band and of several, other formats of opaque pictures.
    void readsBackAsWritten_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("bands");
        QTest::addColumn<int>("format");
        const int rgb32 = int(QImage::Format_RGB32);
        QTest::newRow("one pixel") << QSize(1, 1) << 4 << rgb32;
        QTest::newRow("one row") << QSize(37, 1) << 4 << rgb32;
        QTest::newRow("one column") << QSize(1, 53) << 4 << rgb32;
        QTest::newRow("start picture, one band") << QSize(1200, 800) << 1 << rgb32;
        QTest::newRow("start picture, bands") << QSize(1200, 800) << 4 << rgb32;
        QTest::newRow("odd size, two bands") << QSize(1601, 333) << 2 << rgb32;
        QTest::newRow("large, bands") << QSize(2501, 1999) << 4 << rgb32;
        QTest::newRow("RGB888") << QSize(301, 211) << 4 << int(QImage::Format_RGB888);
        QTest::newRow("grey") << QSize(99, 77) << 4 << int(QImage::Format_Grayscale8);
    }
    void readsBackAsWritten() {
        QFETCH(QSize, size);
        QFETCH(int, bands);
        QFETCH(int, format);
        const QImage source = madePicture(size, quint32(size.width() * 7 + size.height()))
                                  .convertToFormat(QImage::Format(format));
        const QByteArray bytes = written(source, bands);
        QVERIFY(!bytes.isEmpty());
        QImage back;
        QVERIFY(back.loadFromData(bytes, "PNG"));
        QCOMPARE(back.size(), size);
        QVERIFY(!back.hasAlphaChannel());
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32),
                 source.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(back.dotsPerMeterX(), source.dotsPerMeterX());
        QCOMPARE(back.dotsPerMeterY(), source.dotsPerMeterY());
    }

    // A drawn picture comes out as Qt's own writer writes its pixels, and
    // the bands change the file's bytes but not its pixels.
    void drawnPictureAsQtWritesIt() {
        QImage img(1200, 800, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            for (int k = 0; k < 40; ++k) {
                p.setPen(QColor::fromHsv(k * 9, 200, 180));
                p.drawLine(k * 30, 0, 1199 - k * 20, 799);
            }
        }
        QByteArray byQt;
        {
            QBuffer b(&byQt);
            b.open(QIODevice::WriteOnly);
            QVERIFY(img.save(&b, "PNG"));
        }
        QImage fromQt, fromOne, fromBands;
        QVERIFY(fromQt.loadFromData(byQt, "PNG"));
        QVERIFY(fromOne.loadFromData(written(img, 1), "PNG"));
        QVERIFY(fromBands.loadFromData(written(img, 4), "PNG"));
        QCOMPARE(fromOne, fromQt);
        QCOMPARE(fromBands, fromQt);
    }

    // A picture with transparency keeps it (Qt's writer writes it).
    void transparencyKept() {
        QImage img(20, 10, QImage::Format_ARGB32);
        img.fill(0x80ff0000u);
        img.setPixel(3, 4, 0x00000000u);
        QImage back;
        QVERIFY(back.loadFromData(written(img, 4), "PNG"));
        QCOMPARE(back.convertToFormat(QImage::Format_ARGB32), img);
    }

    // A device that stops taking bytes anywhere in the file fails the write.
    void refusedWriteFails() {
        const QImage img = madePicture(QSize(900, 700), 5);
        const qint64 size = written(img, 4).size();
        QVERIFY(size > 0);
        for (qint64 room : {qint64(0), qint64(8), qint64(20), qint64(33), qint64(40), size / 2,
                            size - 13, size - 1}) {
            RefusingDevice device(room);
            QVERIFY2(!writeFastPng(img, device), qPrintable(QString::number(room)));
        }
        RefusingDevice enough(size);
        QVERIFY(writeFastPng(img, enough));
    }
};

QTEST_MAIN(TestPngWriter)
#include "tst_png_writer.moc"
