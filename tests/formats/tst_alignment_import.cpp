#include <QTest>
class TestAlignmentImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nothing() {}
};
QTEST_GUILESS_MAIN(TestAlignmentImport)
#include "tst_alignment_import.moc"
