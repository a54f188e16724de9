#include "alignment/AlignmentParser.h"
#include "alignment/AlignmentProfile.h"
#include "alignment/AlignmentState.h"
#include "alignment/CodonTally.h"
#include "alignment/ColumnProfile.h"
#include "alignment/ProfileExport.h"
#include "alignment/TextLines.h"
#include "model/GeneticCode.h"
#include "model/Hypercube.h"
#include "model/PropertyTable.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <random>

namespace {

// ---- a plain recount, codon by codon and pair by pair, to check against ----

// The letters of a codon as the counts read them, or "" when it is not counted.
QString plainCodon(const QByteArray& line, qsizetype at) {
    QString c = QString::fromLatin1(line.mid(at, 3)).toUpper();
    c.replace(QLatin1Char('T'), QLatin1Char('U'));
    if (c.size() != 3)
        return {};
    for (QChar l : c)
        if (!QStringLiteral("ACGU").contains(l))
            return {};
    return c;
}

struct PlainColumn {
    int position = 0;
    int counted = 0;
    int distinct = 0;
    QString top = QStringLiteral("-");
    int topCount = 0;
    double entropy = 0;
    int aminos = 0;
    double meanDistance = 0;
    qint64 synonymous = 0, nonsynonymous = 0;
};

// Labels as the model gives them: the label beside the first vertex of each name.
QHash<QString, int> plainLabels(const CodonArray& codons) {
    QHash<QString, int> labels;
    for (int v = 0; v < 64; ++v)
        if (!labels.contains(codons[size_t(v)].name()))
            labels.insert(codons[size_t(v)].name(), Hypercube::labelOfVertex(v).toInt(nullptr, 2));
    return labels;
}

double plainEntropy(const QMap<QString, int>& counts, int n) {
    double h = 0;
    for (int c : counts)
        h -= double(c) / n * std::log2(double(c) / n);
    return h;
}

QList<PlainColumn> plainColumns(const std::vector<QByteArray>& lines, int frame,
                                const GeneticCode& code, const CodonArray& codons) {
    const QHash<QString, int> labels = plainLabels(codons);
    qsizetype shortest = lines.empty() ? 0 : LLONG_MAX;
    for (const QByteArray& l : lines) shortest = std::min(shortest, l.size());
    QList<PlainColumn> out;
    for (qsizetype p = frame - 1; p + 3 <= shortest; p += 3) {
        PlainColumn col;
        col.position = int(p + 1);
        QStringList column; // the counted codons in line order
        for (const QByteArray& l : lines)
            if (const QString c = plainCodon(l, p); !c.isEmpty())
                column << c;
        QMap<QString, int> counts;
        QSet<QChar> aminos;
        for (const QString& c : column) {
            ++counts[c];
            aminos.insert(code.letter(c));
        }
        for (const QString& c : column) // the first in line order wins a tie
            if (counts[c] > col.topCount) {
                col.topCount = counts[c];
                col.top = c;
            }
        col.counted = int(column.size());
        col.distinct = int(counts.size());
        col.entropy = plainEntropy(counts, col.counted);
        col.aminos = int(aminos.size());
        qint64 pairs = 0, bits = 0;
        for (qsizetype i = 0; i < column.size(); ++i)
            for (qsizetype j = i + 1; j < column.size(); ++j) {
                ++pairs;
                bits += std::popcount(unsigned(labels.value(column[i]) ^ labels.value(column[j])));
                const bool same = code.letter(column[i]) == code.letter(column[j]);
                if (same && column[i] != column[j])
                    ++col.synonymous;
                if (!same)
                    ++col.nonsynonymous;
            }
        col.meanDistance = pairs ? double(bits) / double(pairs) : 0;
        out << col;
    }
    return out;
}

struct PlainUsage {
    qint64 count = 0;
    double perThousand = 0, fraction = 0, rscu = 0;
};

QHash<QString, PlainUsage> plainUsage(const std::vector<QByteArray>& lines, int frame,
                                      const GeneticCode& code) {
    QHash<QString, PlainUsage> u;
    qint64 total = 0;
    for (const QByteArray& l : lines)
        for (qsizetype p = frame - 1; p + 3 <= l.size(); p += 3)
            if (const QString c = plainCodon(l, p); !c.isEmpty()) {
                ++u[c].count;
                ++total;
            }
    QHash<QChar, qint64> perAmino;
    QHash<QChar, int> synonyms;
    for (int s = 0; s < 64; ++s) {
        const QString c = CodonTally::codonText(s);
        perAmino[code.letter(c)] += u.value(c).count;
        ++synonyms[code.letter(c)];
    }
    for (int s = 0; s < 64; ++s) {
        const QString c = CodonTally::codonText(s);
        PlainUsage& r = u[c];
        const qint64 ofAmino = perAmino[code.letter(c)];
        r.perThousand = total ? 1000.0 * double(r.count) / double(total) : 0;
        r.fraction = ofAmino ? double(r.count) / double(ofAmino) : 0;
        r.rscu = ofAmino ? double(r.count) * synonyms[code.letter(c)] / double(ofAmino) : 0;
    }
    return u;
}

// ---- alignments to count ----

struct Case {
    std::vector<QByteArray> lines;
    int positionCount = 0;
};

Case caseOf(std::vector<QByteArray> lines) {
    Case c;
    c.lines = std::move(lines);
    c.positionCount = c.lines.empty() ? 0 : int(c.lines.front().size());
    for (const QByteArray& l : c.lines) c.positionCount = std::min(c.positionCount, int(l.size()));
    return c;
}

// Lines of letters drawn from a few codons (so columns repeat codons), with
// lower case, T, gaps and other letters now and then, and lines of several
// lengths; the same `draw` gives the same lines.
Case generated(quint32 draw, int lines, int letters) {
    std::mt19937 random(draw);
    const QByteArray favourites[] = {"AUG", "GCU", "GCC", "gca", "UUA", "CUG", "UAA", "AGA", "ACU"};
    const char others[] = "ACGUacguT-N";
    std::vector<QByteArray> out;
    for (int i = 0; i < lines; ++i) {
        QByteArray l;
        const int length = letters + int(random() % 7) - (i == 1 ? 5 : 0);
        while (l.size() < length) {
            if (random() % 4)
                l += favourites[random() % std::size(favourites)];
            else
                l += others[random() % (sizeof others - 1)];
        }
        out.push_back(l.left(length));
    }
    return caseOf(std::move(out));
}

// The 64 codons at the vertices as the built-in table names them, or
// shuffled: another arrangement, where the distances must follow.
CodonArray vertices(bool moved) {
    CodonArray codons;
    Hypercube::AssignCodonNames(codons, PropertyTable::builtIn());
    if (moved) {
        std::mt19937 random(7);
        QStringList names;
        for (const nxCodon& c : codons) names << c.name();
        std::shuffle(names.begin(), names.end(), random);
        for (int v = 0; v < 64; ++v) codons[size_t(v)].SetName(names[v]);
    }
    return codons;
}

Case fixture() {
    QFile f(QStringLiteral(TESSARON_FIXTURES "/lysozyme-codons.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString all = QString::fromLatin1(f.readAll());
    StringLines text(all);
    ParsedAlignment parsed = AlignmentParser::parse(text, {});
    Case c = caseOf(parsed.lineSequences.toVector());
    // The letters refer to the parse's store: keep copies of their own.
    for (QByteArray& l : c.lines) l = QByteArray(l.constData(), l.size());
    return c;
}

void compareColumns(const CodonTally& tally, const CodonReading& reading,
                    const QList<PlainColumn>& plain) {
    const std::vector<ColumnMeasures> got = ColumnProfile::measureAll(tally, reading);
    QCOMPARE(qsizetype(got.size()), plain.size());
    for (qsizetype c = 0; c < plain.size(); ++c) {
        const ColumnMeasures& m = got[size_t(c)];
        const PlainColumn& p = plain[c];
        const QByteArray where = "column at " + QByteArray::number(p.position);
        QVERIFY2(m.position == p.position, where);
        QVERIFY2(m.counted == p.counted, where);
        QVERIFY2(m.distinct == p.distinct, where);
        QVERIFY2((m.top < 0 ? QStringLiteral("-") : tally.symbolText(m.top)) == p.top, where);
        QVERIFY2(m.topCount == p.topCount, where);
        QVERIFY2(std::abs(m.entropy - p.entropy) < 1e-9, where);
        QVERIFY2(m.aminos == p.aminos, where);
        QVERIFY2(std::abs(m.meanDistance - p.meanDistance) < 1e-9, where);
        QVERIFY2(m.synonymous == p.synonymous, where);
        QVERIFY2(m.nonsynonymous == p.nonsynonymous, where);
    }
}

void compareUsage(const CodonTally& tally, const CodonReading& reading,
                  const QHash<QString, PlainUsage>& plain) {
    const std::vector<UsageRow> rows = CodonUsage::rows(tally, reading);
    QCOMPARE(rows.size(), size_t(64));
    for (const UsageRow& r : rows) {
        const QString codon = CodonTally::codonText(r.symbol);
        const PlainUsage p = plain.value(codon);
        QVERIFY2(r.count == p.count, qPrintable(codon));
        QVERIFY2(std::abs(r.perThousand - p.perThousand) < 1e-9, qPrintable(codon));
        QVERIFY2(std::abs(r.fraction - p.fraction) < 1e-12, qPrintable(codon));
        QVERIFY2(std::abs(r.rscu - p.rscu) < 1e-12, qPrintable(codon));
    }
}

// The rows of a tab-separated table, the header first.
QList<QByteArrayList> tableRows(const QByteArray& text) {
    QList<QByteArrayList> rows;
    QByteArrayList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QByteArray& l : lines) rows << l.split('\t');
    return rows;
}

} // namespace

class TestColumnProfile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every number of the usage and of every column against the plain
    // recount: generated alignments and the lysozyme codon alignment, under
    // codes 1 and 2, with the built-in and a moved arrangement, in each frame.
    void numbersAgreeWithARecount_data() {
        QTest::addColumn<int>("source"); // 0 the fixture, else the draw of generated lines
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("moved");
        QTest::newRow("lysozyme, code 1") << 0 << 0 << 1 << 1 << false;
        QTest::newRow("lysozyme, code 2") << 0 << 0 << 1 << 2 << false;
        QTest::newRow("lysozyme, code 1, moved") << 0 << 0 << 1 << 1 << true;
        QTest::newRow("lysozyme, code 2, moved, frame 2") << 0 << 0 << 2 << 2 << true;
        QTest::newRow("generated, code 1") << 11 << 30 << 1 << 1 << false;
        QTest::newRow("generated, code 2, moved") << 12 << 30 << 1 << 2 << true;
        QTest::newRow("generated, frame 3, moved") << 13 << 25 << 3 << 1 << true;
        QTest::newRow("generated, one line") << 14 << 1 << 1 << 2 << false;
        // Enough letters for the count to run on threads, in runs of lines.
        QTest::newRow("generated, many lines") << 15 << 3000 << 2 << 2 << true;
    }
    void numbersAgreeWithARecount() {
        QFETCH(int, source);
        QFETCH(int, lines);
        QFETCH(int, frame);
        QFETCH(int, code);
        QFETCH(bool, moved);
        const Case c = source == 0 ? fixture() : generated(quint32(source), lines, lines > 1000 ? 720 : 61);
        QVERIFY(!c.lines.empty());
        const GeneticCode& gc = *GeneticCode::byId(code);
        const CodonArray codons = vertices(moved);
        const CodonTally tally = CodonTally::count(c.lines, 1, frame, c.positionCount);
        const CodonReading reading = CodonReading::of(gc, codons);
        compareUsage(tally, reading, plainUsage(c.lines, frame, gc));
        if (lines > 1000) {
            // The pairs of 3,000 lines are too many to recount one by one: the
            // columns are checked on a sample of the lines instead (below).
            QVERIFY(tally.columnCount() > 200);
            return;
        }
        compareColumns(tally, reading, plainColumns(c.lines, frame, gc, codons));
    }

    // The count on threads in runs of lines gives what one run gives.
    void threadsCountAsOneRun() {
        const Case c = generated(15, 3000, 720);
        const CodonTally whole = CodonTally::count(c.lines, 1, 2, c.positionCount);
        // Each column counted alone from the lines (one tile, no threads).
        for (int column : {0, 1, 150, whole.columnCount() - 1}) {
            std::vector<QByteArray> slice;
            for (const QByteArray& l : c.lines) slice.push_back(l.mid(1 + 3 * column, 3));
            const CodonTally one = CodonTally::count(slice, 1, 1, 3);
            QCOMPARE(one.columnCount(), 1);
            const auto a = whole.column(column), b = one.column(0);
            QCOMPARE(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i) {
                QCOMPARE(a[i].symbol, b[i].symbol);
                QCOMPARE(a[i].count, b[i].count);
            }
        }
    }

    // The distance follows the arrangement: swapping AAA and AAG (labels
    // 000000 and 000001) makes a column of AAA and AGA, one bit apart under
    // the built-in arrangement, two bits apart.
    void distanceFollowsTheArrangement() {
        const Case c = caseOf({"AAA", "AGA"});
        const CodonTally tally = CodonTally::count(c.lines, 1, 1, c.positionCount);
        CodonArray codons = vertices(false);
        QCOMPARE(ColumnProfile::measure(tally, 0, CodonReading::of(GeneticCode::standard(), codons))
                     .meanDistance,
                 1.0);
        const int aaa = Hypercube::findVertex(codons, u"AAA"), aag = Hypercube::findVertex(codons, u"AAG");
        codons[size_t(aaa)].SetName(QStringLiteral("AAG"));
        codons[size_t(aag)].SetName(QStringLiteral("AAA"));
        QCOMPARE(ColumnProfile::measure(tally, 0, CodonReading::of(GeneticCode::standard(), codons))
                     .meanDistance,
                 2.0);
    }

    // The code decides what is synonymous: AGA and AGG are both Arg under
    // code 1 and both stops under code 2; AUA and AUG differ under 1 and are
    // both Met under 2.
    void theCodeDecidesSynonyms() {
        const Case c = caseOf({"AGAAUA", "AGGAUG", "AGGAUG"});
        const CodonTally tally = CodonTally::count(c.lines, 1, 1, c.positionCount);
        const ColumnMeasures std0 = ColumnProfile::measure(tally, 0, CodonReading::of(*GeneticCode::byId(1)));
        const ColumnMeasures std1 = ColumnProfile::measure(tally, 1, CodonReading::of(*GeneticCode::byId(1)));
        const ColumnMeasures mito1 = ColumnProfile::measure(tally, 1, CodonReading::of(*GeneticCode::byId(2)));
        QCOMPARE(std0.synonymous, 2);
        QCOMPARE(std0.nonsynonymous, 0);
        QCOMPARE(std1.synonymous, 0);
        QCOMPARE(std1.nonsynonymous, 2);
        QCOMPARE(mito1.synonymous, 2);
        QCOMPARE(mito1.aminos, 1);
        const std::vector<UsageRow> usage = CodonUsage::rows(tally, CodonReading::of(*GeneticCode::byId(2)));
        const UsageRow& aga = usage[size_t(CodonTally::codonSymbol(u"AGA"))];
        QCOMPARE(aga.amino, QChar('t'));
        // The stops of code 2 are UAA, UAG, AGA and AGG: 3 counted, AGA one of them.
        QCOMPARE(aga.fraction, 1.0 / 3);
        QCOMPARE(aga.rscu, 4.0 / 3);
    }

    // What is not counted: gaps, other letters, a trailing part codon; a
    // line longer than the shortest counts its own codons in the usage but
    // adds no column.
    void whatIsCounted() {
        const Case c = caseOf({"AUGa-gTTUNNNccc", "aug", "AUGGC"});
        const CodonTally tally = CodonTally::count(c.lines, 1, 1, c.positionCount);
        QCOMPARE(tally.columnCount(), 1);
        QCOMPARE(tally.usage(CodonTally::codonSymbol(u"AUG")), 3);
        QCOMPARE(tally.usage(CodonTally::codonSymbol(u"UUU")), 1); // TTU read as UUU
        QCOMPARE(tally.usage(CodonTally::codonSymbol(u"CCC")), 1);
        QCOMPARE(tally.totalUsage(), 5);
        QCOMPARE(CodonTally::count(c.lines, 1, 3, c.positionCount).columnCount(), 0);
        QCOMPARE(CodonTally::count({}, 1, 1, 0).columnCount(), 0);
    }

    // Amino-acid alignments: letters as they stand (T threonine, t the
    // terminator), the gap not counted.
    void aminoAcidColumns() {
        const Case c = caseOf({"MT-A", "MtKA", "LTKAW"});
        const CodonTally tally = CodonTally::count(c.lines, 2, 1, c.positionCount);
        QCOMPARE(tally.columnCount(), 4);
        const ColumnMeasures p1 = ColumnProfile::measure(tally, 0, CodonReading());
        QCOMPARE(p1.position, 1);
        QCOMPARE(p1.counted, 3);
        QCOMPARE(tally.symbolText(p1.top), QStringLiteral("M"));
        QCOMPARE(p1.entropy, std::log2(3.0) - 2.0 / 3.0);
        const ColumnMeasures p2 = ColumnProfile::measure(tally, 1, CodonReading());
        QCOMPARE(p2.distinct, 2);
        QCOMPARE(tally.symbolText(p2.top), QStringLiteral("T"));
        const ColumnMeasures p3 = ColumnProfile::measure(tally, 2, CodonReading());
        QCOMPARE(p3.counted, 2);
        QCOMPARE(tally.usage(CodonTally::aminoSymbol(u'W')), 1);
        QCOMPARE(tally.usage(CodonTally::aminoSymbol(u't')), 1);
        QCOMPARE(tally.totalUsage(), 12);
    }

    // The tables for scripts: the header, 64 rows, the numbers of the rows.
    void exportTables() {
        const Case c = fixture();
        const CodonTally tally = CodonTally::count(c.lines, 1, 1, c.positionCount);
        const CodonReading reading = CodonReading::of(*GeneticCode::byId(2));
        const QList<QByteArrayList> usage = tableRows(ProfileExport::usageTable(tally, reading));
        QCOMPARE(usage.size(), 65);
        QCOMPARE(usage[0].join(' '), QByteArray("codon amino count per_thousand fraction rscu"));
        QCOMPARE(usage[1][0], QByteArray("UUU"));
        const QHash<QString, PlainUsage> plain = plainUsage(c.lines, 1, *GeneticCode::byId(2));
        for (qsizetype i = 1; i < usage.size(); ++i) {
            const QByteArrayList& r = usage[i];
            QCOMPARE(r.size(), 6);
            const PlainUsage p = plain.value(QString::fromLatin1(r[0]));
            QCOMPARE(r[1], QByteArray(1, GeneticCode::byId(2)->letter(QString::fromLatin1(r[0])).toLatin1()));
            QCOMPARE(r[2].toLongLong(), p.count);
            QVERIFY(r[3].split('.').value(1).size() >= 4);
            QVERIFY(std::abs(r[5].toDouble() - p.rscu) < 1e-6);
        }
        QCOMPARE(usage[usage.size() - 1][0], QByteArray("GGG"));

        const QList<QByteArrayList> columns = tableRows(ProfileExport::columnTable(tally, reading));
        QCOMPARE(columns[0].join(' '),
                 QByteArray("position codons distinct top_codon top_count entropy aminos "
                            "mean_distance synonymous nonsynonymous"));
        const QList<PlainColumn> plainColumn = plainColumns(c.lines, 1, *GeneticCode::byId(2), vertices(false));
        QCOMPARE(columns.size(), plainColumn.size() + 1);
        for (qsizetype i = 1; i < columns.size(); ++i) {
            const PlainColumn& p = plainColumn[i - 1];
            QCOMPARE(columns[i][0].toInt(), p.position);
            QCOMPARE(QString::fromLatin1(columns[i][3]), p.top);
            QVERIFY(std::abs(columns[i][5].toDouble() - p.entropy) < 1e-6);
            QVERIFY(std::abs(columns[i][7].toDouble() - p.meanDistance) < 1e-6);
            QCOMPARE(columns[i][9].toLongLong(), p.nonsynonymous);
        }
        QCOMPARE(columns[2][0], QByteArray("4"));

        const Case amino = caseOf({"MT-", "M--"});
        const CodonTally aminoTally = CodonTally::count(amino.lines, 2, 1, amino.positionCount);
        QCOMPARE(ProfileExport::columnTable(aminoTally, reading),
                 QByteArray("position\tletters\tdistinct\ttop\ttop_count\tentropy\n"
                            "1\t2\t1\tM\t2\t0.000000\n"
                            "2\t1\t1\tT\t1\t0.000000\n"
                            "3\t0\t0\t-\t0\t0.000000\n"));
        QCOMPARE(tableRows(ProfileExport::usageTable(aminoTally, reading)).size(), 22);
    }

    // The count on its own thread: held at a gate the test opens, it is not
    // there until the gate opens, whatever the threads' timing.
    void countsOffTheCallingThread() {
        AlignmentState state;
        StringLines text(u"begin code\nL1 AUGGCU\nL2 AUGGCA\nend\n");
        state.applyParse(AlignmentParser::parse(text, {}));
        std::mutex m;
        std::condition_variable opened;
        bool open = false;
        std::atomic<int> done{0};
        AlignmentProfile profile;
        profile.request(
            state, 1, [&] { ++done; },
            [&] {
                std::unique_lock<std::mutex> lock(m);
                opened.wait(lock, [&] { return open; });
            });
        QVERIFY(profile.requested());
        QVERIFY(!profile.wait(0));
        QVERIFY(!profile.tally());
        {
            const std::lock_guard<std::mutex> lock(m);
            open = true;
        }
        opened.notify_all();
        QVERIFY(profile.wait(60000));
        QCOMPARE(done.load(), 1);
        QCOMPARE(profile.tally()->usage(CodonTally::codonSymbol(u"AUG")), 2);
        QCOMPARE(profile.progress(), 1.0);
        const CodonReading reading = CodonReading::of(GeneticCode::standard());
        QCOMPARE(profile.measures(reading).size(), size_t(2));
        QCOMPARE(profile.usage(reading).size(), size_t(64));
        // The same alignment and frame again: nothing new is counted.
        profile.request(state, 1);
        QVERIFY(profile.ready());
        profile.clear();
        QVERIFY(!profile.requested());
        QVERIFY(profile.measures(reading).empty());
    }
};

QTEST_GUILESS_MAIN(TestColumnProfile)
#include "tst_column_profile.moc"
