// The least a Qt program does to write a picture: start QApplication, draw
// one glyph on a small white picture and write it as PNG. The floor that
// bench/compare sets the start picture beside.
// Usage: tessaron_qt_floor OUT.png [WIDTHxHEIGHT]   (default 64x64)

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: tessaron_qt_floor OUT.png [WIDTHxHEIGHT]\n", stderr);
        return 2;
    }
    int width = 64, height = 64;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2)
        return 2;
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setFont(QFont(QStringLiteral("Arial"), 13));
        painter.drawText(width / 2, height / 2, QStringLiteral("A"));
    }
    return picture.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
