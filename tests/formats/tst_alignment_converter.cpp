#include <QTest>
class TestAlignmentConverter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nothing() {}
};
QTEST_GUILESS_MAIN(TestAlignmentConverter)
#include "tst_alignment_converter.moc"
