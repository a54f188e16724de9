#include "alignment/LineNames.h"
#include "alignment/LineTable.h"

#include <QTest>

// A parse's lines as slices against the same lines as plain strings: names
// found from their letters, names noted apart (letters copied elsewhere, a
// name given as text, one longer than the packed size holds), either
// encoding; the letters as byte arrays, one by one and as a list.
class TestLineTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void slicesAreTheLines() {
        // A text of "name letters" lines, as the parser reads them in place.
        const auto text = std::make_shared<QByteArray>(
            "Seq1 ACGU\r\nn\xe9m AAAA\r\nlong_name_of_a_line GGG\r\nx  CC\r\ntabbed\tUU\r\n");
        const auto copies = std::make_shared<QByteArray>("ACGUCC");
        auto table = std::make_shared<LineTable>();
        table->reserve(2);
        const char* t = text->constData();
        const auto at = [&](const char* what) { return qsizetype(text->indexOf(what)); };
        table->add(QByteArrayView(t, 4), TextEncoding::Utf8, QByteArrayView(t + 5, 4));
        table->add(QByteArrayView(t + at("n\xe9m"), 3), TextEncoding::Windows1252,
                   QByteArrayView(t + at("AAAA"), 4));
        table->add(QByteArrayView(t + at("long"), 19), TextEncoding::Utf8,
                   QByteArrayView(t + at("GGG"), 3));
        // Letters two blanks away, and letters copied elsewhere: the names are noted apart.
        table->add(QByteArrayView(t + at("x "), 1), TextEncoding::Utf8,
                   QByteArrayView(t + at("CC"), 2));
        table->add(QByteArrayView(t + at("tabbed"), 6), TextEncoding::Utf8,
                   QByteArrayView(copies->constData(), 4));
        table->addNamed(QStringLiteral("given \u00e9"), QByteArrayView(copies->constData() + 4, 2));
        table->add(QByteArrayView(t, 4), TextEncoding::Utf8, QByteArrayView()); // no letters
        table->keep(text, copies);

        const LineNames names(table);
        const LineSequences sequences(table);
        const QStringList expectedNames{
            "Seq1", "n\u00e9m", "long_name_of_a_line", "x", "tabbed", "given \u00e9", "Seq1"};
        const std::vector<QByteArray> expectedLetters{"ACGU", "AAAA", "GGG", "CC",
                                                      "ACGU", "CC",   ""};
        QCOMPARE(names, expectedNames);
        QCOMPARE(names.toList(), expectedNames);
        QCOMPARE(names.encoding(1), TextEncoding::Windows1252);
        QCOMPARE(names.encoding(5), TextEncoding::Utf8);
        QCOMPARE(names.bytes(1), QByteArrayView("n\xe9m"));
        QCOMPARE(sequences.size(), expectedLetters.size());
        QCOMPARE(sequences.toVector(), expectedLetters);
        size_t i = 0;
        for (const QByteArray& s : sequences) QCOMPARE(s, expectedLetters[i++]);
        QCOMPARE(i, expectedLetters.size());
        QCOMPARE(sequences.front(), QByteArray("ACGU"));
        QCOMPARE(sequences.view(2), QByteArrayView("GGG"));
        // Copies share the table.
        const LineNames again = names;
        QCOMPARE(again, names);
        QVERIFY(!(LineNames() == names));
    }

    void longNamesComeWhole() {
        const auto text = std::make_shared<QByteArray>(QByteArray(70000, 'n') + " ACGU");
        auto table = std::make_shared<LineTable>();
        table->add(QByteArrayView(text->constData(), 70000), TextEncoding::Utf8,
                   QByteArrayView(text->constData() + 70001, 4));
        table->addNamed(QString(70000, QLatin1Char('m')),
                        QByteArrayView(text->constData() + 70001, 4));
        table->keep(text, {});
        const LineNames names(table);
        QCOMPARE(names.at(0), QString(70000, QLatin1Char('n')));
        QCOMPARE(names.at(1), QString(70000, QLatin1Char('m')));
        QCOMPARE(LineSequences(table)[1], QByteArray("ACGU"));
    }
};

QTEST_GUILESS_MAIN(TestLineTable)
#include "tst_line_table.moc"
