/*
 * Checks the codon property table: its stored texts, lookups by codon name, the values computed
 * along a cube edge, and the number parsing and formatting beneath them. One cube is linked and
 * named from the built-in table before the first test, and edge tests find the slot between two
 * codons in it by name. Tests that change a table work on a copy or a fresh one, so the shared
 * table keeps its built-in content. Formatting depends on the process-wide default locale, which
 * is set back after each test.
 */
#include "model/Hypercube.h"
#include "model/NumberFormat.h"
#include "model/PropertyTable.h"

#include <QFile>
#include <QTest>

class TestPropertyTable : public QObject {
    Q_OBJECT

    CodonArray m_codons;
    // Also the table that names m_codons, so the two must stay in step for the edge tests.
    PropertyTable m_table = PropertyTable::builtIn();

    const nxCodon& codon(const QString& name) const {
        return m_codons[size_t(Hypercube::findVertex(m_codons, name))];
    }
    // Gives the slot 0 to 5 of the link between two codons, or -1 when they are not neighbours, as
    // with AAA and AAC, whose labels differ in two bits.
    int slotTowards(const QString& from, const QString& to) const {
        for (int k = 0; k < 6; ++k)
            if (codon(from).GetNeighbour(k)->name() == to)
                return k;
        return -1;
    }

private Q_SLOTS:
    void initTestCase() {
        Hypercube::LinkNeighbours(m_codons);
        Hypercube::AssignCodonNames(m_codons, m_table);
    }
    // Runs after each test, so a German or US default locale set for one data row cannot leak into
    // the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void builtInTextsAreStoredAsWritten_data() {
        QTest::addColumn<QString>("codon");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("mass") << "AAA" << 7 << "128.17";
        QTest::newRow("no digit before the point") << "AAA" << 11 << "-.99";
        QTest::newRow("trailing zero") << "AUU" << 8 << "21.40";
        QTest::newRow("single decimal") << "AGC" << 6 << "4.3";
        // Terminators have no amino acid values, and their cells hold different fillers by column:
        // a blank, a dash or a plain 0. The texts must come back exactly, since the fillers decide
        // whether an edge has a value.
        QTest::newRow("terminator blank") << "UAA" << 8 << " ";
        QTest::newRow("terminator kln") << "UGA" << 4 << " ";
        QTest::newRow("terminator hydrophobic") << "UAG" << 3 << "-";
        QTest::newRow("terminator mass") << "UAA" << 7 << "0";
        QTest::newRow("terminator letter") << "UGA" << 1 << "t";
        QTest::newRow("gray code") << "CCC" << 5 << "111111";
        QTest::newRow("gray code of GAA") << "GAA" << 5 << "010000";
        QTest::newRow("names") << "GAU" << 12 << "Aspartic Acid";
        QTest::newRow("spanish") << "UGG" << 13 << "Triptofano";
        // A column outside 0 to 13 or a codon the table lacks gives one blank, the same text as a
        // terminator's blank cell, so the result alone does not tell the cases apart.
        QTest::newRow("negative column") << "AAA" << -1 << " ";
        QTest::newRow("column past the last") << "AAA" << 14 << " ";
        QTest::newRow("unknown codon") << "XYZ" << 0 << " ";
        QTest::newRow("lower case is another name") << "aaa" << 0 << " ";
    }
    void builtInTextsAreStoredAsWritten() {
        QFETCH(QString, codon);
        QFETCH(int, column);
        QFETCH(QString, text);
        QCOMPARE(m_table.LookupProperty(codon, column), text);
    }

    void shape() {
        QCOMPARE(m_table.columnCount(), 14);
        QCOMPARE(m_table.headings().front(), QStringLiteral("Codon"));
        QCOMPARE(m_table.headings().back(), QStringLiteral("Spanish Names"));
        // cell() takes the column first, then the row. Row 0 holds the headings and rows 1 to 64
        // the codons.
        QCOMPARE(m_table.cell(0, 1), QStringLiteral("AAA"));
        QCOMPARE(m_table.cell(0, 64), QStringLiteral("CCC"));
        QCOMPARE(PropertyTable::grayLabel(0), QStringLiteral("Gray Code"));
        // The label is the row number less one in six binary digits: row 6 gives 5, written
        // 000101.
        QCOMPARE(PropertyTable::grayLabel(6), QStringLiteral("000101"));
        QCOMPARE(PropertyTable::grayLabel(64), QStringLiteral("111111"));
        for (int r = 1; r <= 64; ++r) QCOMPARE(m_table.cell(5, r), PropertyTable::grayLabel(r));
    }

    // Every cell of the built-in table against a transcription kept apart
    // from the program, so a typo in either shows.
    void builtInTableMatchesTheTranscription() {
        QFile file(QStringLiteral(TESSARON_FIXTURES "/builtin-property-table.tsv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QList<QStringList> rows;
        // Lines are split on tabs without trimming, because a cell of one blank is a real value.
        // Empty lines and those starting with # are skipped, leaving the headings and 64 codon
        // rows.
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty() && !line.startsWith('#'))
                rows.append(QString::fromUtf8(line).split(QLatin1Char('\t')));
        QCOMPARE(rows.size(), PropertyTable::RowCount);
        QCOMPARE(m_table.columnCount(), 14);
        for (int r = 0; r < PropertyTable::RowCount; ++r) {
            // Checked before the inner loop so that a short line fails here instead of being
            // indexed past its end.
            QCOMPARE(rows[r].size(), 14);
            for (int c = 0; c < 14; ++c) {
                if (m_table.cell(c, r) != rows[r][c])
                    QFAIL(qPrintable(QStringLiteral("row %1 (%2), column %3 (%4): the table has "
                                                    "\"%5\", the transcription \"%6\"")
                                         .arg(r)
                                         .arg(rows[r][0])
                                         .arg(c)
                                         .arg(rows[0][c], m_table.cell(c, r), rows[r][c])));
            }
        }
    }

    void edgeValues_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("value");
        // The two marks separate the three numbers of a specification: column, operation, absolute
        // flag. Spelling it out here, not through EdgeSpec::build, ties these rows to the format
        // itself.
        const QString m = QString(EdgeSpec::Masculine), f = QString(EdgeSpec::Feminine);
        auto spec = [&](int c, int op, int abs) -> QString {
            return QString::number(c) + m + QString::number(op) + f + QString::number(abs);
        };
        // AAA has mass 128.17, and the average of 121.140 puts AAU at 114.11. Their product is
        // 14625.4787, shown with three decimals and the locale's own marks in the next two rows.
        QTest::newRow("mass average") << "en_US" << "AAA" << "AAU" << spec(7, 0, 0) << "121.140";
        QTest::newRow("mass product, grouped") << "en_US" << "AAA" << "AAU" << spec(7, 3, 0) << "14,625.479";
        QTest::newRow("mass product, German") << "de_DE" << "AAA" << "AAU" << spec(7, 3, 0) << "14.625,479";
        QTest::newRow("klump difference") << "en_US" << "AAA" << "AAU" << spec(6, 2, 0) << "0.660";
        // The difference changes sign with the direction of travel; the absolute flag in the next
        // row removes it.
        QTest::newRow("klump difference back") << "en_US" << "AAU" << "AAA" << spec(6, 2, 0) << "-0.660";
        QTest::newRow("klump absolute") << "en_US" << "AAU" << "AAA" << spec(6, 2, 1) << "0.660";
        QTest::newRow("terminator blank") << "en_US" << "AAA" << "UAA" << spec(8, 0, 0) << "Error";
        QTest::newRow("codon column") << "en_US" << "AAA" << "AAU" << spec(0, 0, 0) << "Error";
        // The gray code cells are read as decimal numbers: (000000 + 000001) / 2 = 0.5.
        QTest::newRow("gray code average") << "en_US" << "AAA" << "AAG" << spec(5, 0, 0) << "0.500";
        QTest::newRow("addition") << "en_US" << "AAA" << "AAG" << spec(6, 1, 0) << "4.330";
        QTest::newRow("two-digit column") << "en_US" << "AAA" << "AAU" << spec(11, 1, 0) << "-1.590";
        QTest::newRow("column past the last") << "en_US" << "AAA" << "AAU" << spec(20, 0, 0) << "Error";
        QTest::newRow("malformed") << "en_US" << "AAA" << "AAU" << QStringLiteral("7x0") << "Error";
        QTest::newRow("unknown operation") << "en_US" << "AAA" << "AAU" << spec(7, 7, 0) << "Error";
    }
    void edgeValues() {
        QFETCH(QString, locale);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, spec);
        QFETCH(QString, value);
        QLocale::setDefault(QLocale(locale));
        const int k = slotTowards(from, to);
        QVERIFY(k >= 0);
        QCOMPARE(m_table.EdgeValue(codon(from), k, spec), value);
    }

    // A cell beyond the range of a double has no value to combine.
    void anEdgeOfACellTooLargeForADoubleIsAnError() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        PropertyTable table = m_table;
        // NumberFormat::parse reads this text as infinity and reports success, so EdgeValue has to
        // turn down the value itself. The cell is tried at both ends of the edge, once as the
        // start and once as the target.
        table.setCell(7, table.findRow(u"AAA"), QStringLiteral("1e999"));
        const int k = slotTowards(QStringLiteral("AAA"), QStringLiteral("AAU"));
        QCOMPARE(table.EdgeValue(codon(QStringLiteral("AAA")), k, EdgeSpec::build(7, 2, false)),
                 QStringLiteral("Error"));
        QCOMPARE(table.EdgeValue(codon(QStringLiteral("AAU")),
                                 slotTowards(QStringLiteral("AAU"), QStringLiteral("AAA")),
                                 EdgeSpec::build(7, 0, false)),
                 QStringLiteral("Error"));
    }

    void edgeSpecificationRoundTrip() {
        const QString s = EdgeSpec::build(12, 0, false);
        QCOMPARE(s, QStringLiteral("12") + EdgeSpec::Masculine + QStringLiteral("0") +
                        EdgeSpec::Feminine + QStringLiteral("0"));
        // The flag goes in as a bool and comes out as the number 1.
        const EdgeSpec::Parts p = EdgeSpec::parse(EdgeSpec::build(13, 3, true));
        QVERIFY(p.valid);
        QCOMPARE(p.column, 13);
        QCOMPARE(p.operation, 3);
        QCOMPARE(p.absolute, 1);
        QVERIFY(!EdgeSpec::parse(QStringLiteral(" ")).valid);
    }

    void lookupsFollowNamesNotRows() {
        PropertyTable t = PropertyTable::builtIn();
        // CCC moves from the last row to the first, and then another row to the second place. Each
        // codon's gray code cell travels with its row, so column 5 also matches when looked up by
        // name.
        t.moveRow(64, 1);
        t.moveRow(30, 2);
        QCOMPARE(t.cell(0, 1), QStringLiteral("CCC"));
        for (int r = 1; r <= 64; ++r) {
            const QString c = m_table.cell(0, r);
            for (int col = 0; col < 14; ++col) QCOMPARE(t.LookupProperty(c, col), m_table.LookupProperty(c, col));
        }
    }

    void aminoGroups() {
        // The codons come in table order, which is the order of their labels: UUA is 101000 and
        // CUC is 111011. The letter t gathers the three terminators.
        QCOMPARE(m_table.codonsStartingWithAmino(QLatin1Char('L')),
                 QStringList({"UUA", "UUG", "CUA", "CUG", "CUU", "CUC"}));
        QCOMPARE(m_table.codonsStartingWithAmino(QLatin1Char('t')), QStringList({"UAA", "UAG", "UGA"}));
        QCOMPARE(m_table.codonsOfAmino(u"R").size(), 6);
        QCOMPARE(m_table.aminoOfCodon(u"GCU"), QLatin1Char('A'));
        // Names are matched with their case here, and an unknown codon yields an asterisk.
        QCOMPARE(m_table.aminoOfCodon(u"gcu"), QLatin1Char('*'));
    }

    void numberTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<double>("value");
        QTest::newRow("no digit before the point") << "-.99" << true << -0.99;
        // Leading zeros do not make the text binary or octal: 000101 is one hundred and one.
        QTest::newRow("leading zeros") << "000101" << true << 101.0;
        QTest::newRow("blanks around") << " 2.5 " << true << 2.5;
        QTest::newRow("exponent") << "1e3" << true << 1000.0;
        // Well-formed text beyond the range of a double still reads, as infinity or, at the small
        // end, as zero. Only text that is no number gives an empty result.
        QTest::newRow("too large for a double") << "1e999" << true << qInf();
        QTest::newRow("too large, negative") << "-1e999" << true << -qInf();
        QTest::newRow("too many digits for a double")
            << QString(400, QLatin1Char('9')) << true << qInf();
        QTest::newRow("too small for a double") << "1e-999" << true << 0.0;
        QTest::newRow("too small, in many digits")
            << "0." + QString(400, QLatin1Char('0')) + "1e-5" << true << 0.0;
        // The digit 1 stands at decimal place 401, so the value is 10 to the power 390 - 401 =
        // -11. Neither the long fraction nor the large exponent may be judged alone.
        QTest::newRow("large exponent, small mantissa")
            << "0." + QString(400, QLatin1Char('0')) + "1e390" << true << 1e-11;
        QTest::newRow("one blank") << " " << false << 0.0;
        QTest::newRow("dash") << "-" << false << 0.0;
        QTest::newRow("code") << "A=4DATK" << false << 0.0;
        QTest::newRow("grouping") << "1,000" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }
    void numberTexts() {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QFETCH(double, value);
        const std::optional<double> v = NumberFormat::parse(text);
        QCOMPARE(v.has_value(), reads);
        if (reads)
            QCOMPARE(*v, value);
    }

    // One rounding, half away from zero, at the significant digits or the
    // decimals, whichever keeps fewer digits.
    void numberFormatting_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("precision");
        QTest::addColumn<int>("digits");
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << 0.5 << 4 << 2 << true << "0.50";
        QTest::newRow("an eighth rounds up") << 0.125 << 4 << 2 << true << "0.13";
        // As a float 0.145 lies slightly below the tie, and rounding the exact value gives 0.14;
        // rounding first to 0.145 would wrongly give 0.15.
        QTest::newRow("a float just below a tie") << double(29.0f / 200.0f) << 4 << 2 << true << "0.14";
        // Four significant digits turn 1234.5 into 1235, and the two decimals are then filled with
        // zeros.
        QTest::newRow("significant digits first") << 1234.5 << 4 << 2 << true << "1,235.00";
        // A value that rounds to zero loses its minus sign.
        QTest::newRow("tiny negative shows as zero") << -0.0001 << 8 << 3 << true << "0.000";
        QTest::newRow("half a unit rounds up") << 0.0005 << 8 << 3 << true << "0.001";
        QTest::newRow("carry into a new digit") << 999.9996 << 8 << 3 << true << "1,000.000";
        // Nine digits before the point exceed the precision of 8, so the number switches to
        // exponent form.
        QTest::newRow("too many digits") << 123456789.0 << 8 << 3 << true << "1.2345679E8";
        QTest::newRow("negative") << -0.66 << 8 << 3 << true << "-0.660";
        QTest::newRow("fixed") << 100.0 << 5 << 2 << false << "100.00";
        QTest::newRow("fixed without grouping") << 1234.5 << 5 << 2 << false << "1234.50";
    }
    void numberFormatting() {
        QFETCH(double, value);
        QFETCH(int, precision);
        QFETCH(int, digits);
        QFETCH(bool, grouping);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The grouping column picks the function: number() writes the locale's group marks,
        // fixed() leaves them out.
        QCOMPARE(grouping ? NumberFormat::number(value, precision, digits)
                          : NumberFormat::fixed(value, precision, digits),
                 text);
    }
};

QTEST_GUILESS_MAIN(TestPropertyTable)
#include "tst_property_table.moc"
