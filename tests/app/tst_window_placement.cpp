// Where the program's own windows open, as functions of the screen: the
// bit-order window beside the work window and clear of the main window's
// menu bar and tool bar, and a dialog kept off another one.

#include "app/widgets/WindowPlacement.h"

#include <QTest>

class TestWindowPlacement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void besideTheWorkWindow_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("keepClear"); // the main window's menu bar and tool bar
        QTest::addColumn<QRect>("work");
        QTest::addColumn<QRect>("expected");
        const QSize size(822, 694);
        const QRect wide(0, 0, 1600, 1000);
        QTest::newRow("maximised: over the work window's right part")
            << wide << QRect(0, 0, 1600, 125) << QRect(0, 125, 1600, 875)
            << QRect(QPoint(778, 125), size);
        QTest::newRow("room to the right of the work window")
            << wide << QRect(0, 0, 1600, 125) << QRect(0, 125, 700, 500)
            << QRect(QPoint(700, 125), size);
        QTest::newRow("room only to the left")
            << wide << QRect(0, 0, 1600, 125) << QRect(900, 125, 700, 500)
            << QRect(QPoint(78, 125), size);
        // The main window restored to 903 x 633 in the middle: the frame would
        // reach below the screen; moved up it would cover the tool bar, so it
        // is a little lower instead.
        QTest::newRow("restored main window")
            << wide << QRect(348, 183, 903, 126) << QRect(349, 309, 901, 526)
            << QRect(428, 309, 822, 691);
        QTest::newRow("beside a narrow main window, to the screen's edge")
            << wide << QRect(0, 183, 700, 126) << QRect(1, 309, 698, 500)
            << QRect(699, 309, 822, 691);
        QTest::newRow("a screen of 903 x 633: as high as there is room")
            << QRect(0, 0, 903, 633) << QRect(0, 0, 903, 125) << QRect(0, 125, 903, 508)
            << QRect(81, 125, 822, 508);
        QTest::newRow("a screen narrower than the window")
            << QRect(0, 0, 640, 480) << QRect(0, 0, 640, 125) << QRect(0, 125, 640, 355)
            << QRect(0, 125, 640, 355);
        QTest::newRow("the second screen")
            << QRect(1600, 0, 1920, 1080) << QRect(1600, 0, 1920, 125)
            << QRect(1600, 125, 1920, 955) << QRect(QPoint(2698, 125), size);
    }
    void besideTheWorkWindow() {
        QFETCH(QRect, available);
        QFETCH(QRect, keepClear);
        QFETCH(QRect, work);
        QFETCH(QRect, expected);
        const QRect placed = WindowPlacement::beside(QSize(822, 694), work, keepClear, available);
        QCOMPARE(placed, expected);
        QVERIFY(available.contains(placed));
        QVERIFY(!placed.intersects(keepClear));
    }

    void offAnotherWindow_data() {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("other");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("apart already")
            << QRect(600, 100, 300, 200) << QRect(100, 100, 300, 200) << QRect(600, 100, 300, 200);
        QTest::newRow("below it") << QRect(450, 130, 300, 200) << QRect(450, 130, 300, 220)
                                  << QRect(450, 350, 300, 200);
        QTest::newRow("above it, at the foot of the screen")
            << QRect(450, 700, 300, 200) << QRect(450, 650, 300, 300) << QRect(450, 450, 300, 200);
        QTest::newRow("beside it on a low screen")
            << QRect(100, 50, 300, 400) << QRect(100, 50, 300, 450) << QRect(400, 50, 300, 400);
    }
    void offAnotherWindow() {
        QFETCH(QRect, wanted);
        QFETCH(QRect, other);
        QFETCH(QRect, expected);
        const QRect screen =
            other.height() == 450 ? QRect(0, 0, 1000, 500) : QRect(0, 0, 1600, 1000);
        const QRect placed = WindowPlacement::clearOf(wanted, other, screen);
        QCOMPARE(placed, expected);
        QVERIFY(!placed.intersects(other));
        QVERIFY(screen.contains(placed));
    }
};

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
