#include "formats/CodingSequenceFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString fixture(const QString& name) {
    return QStringLiteral(TESSARON_FIXTURES "/") + name;
}

// The import reads the missing "?" as a gap too.
QByteArray withoutGaps(QByteArray letters) {
    letters.replace('T', 'U').replace('t', 'u');
    for (const char gap : {'-', '.', '~', '?'}) letters.replace(QByteArray(1, gap), QByteArray());
    return letters;
}

QString refusalOf(const QString& path) {
    try {
        CodingSequenceFile::read(path);
    } catch (const TessaronError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

class TestCodingSequenceFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Files other programs write, against Biopython's reading of them
    // (the .json beside each): the same sequences, without their gaps, T as U.
    void asBiopythonReadsThem_data() {
        QTest::addColumn<QString>("file");
        for (const char* name :
             {"characters-taxa.nex", "comments-quoted.nex", "crlf-blank-lines.fas",
              "data-block.nex", "interleave.nex", "lowercase-gaps.fna", "muscle-counts.aln",
              "relaxed-interleaved.phy", "rna.stk", "strict-interleaved.phy",
              "strict-sequential.phylip", "unaligned.fa", "wrapped.fasta"})
            QTest::newRow(name) << QStringLiteral("formats/%1").arg(QLatin1String(name));
    }
    void asBiopythonReadsThem() {
        QFETCH(QString, file);
        QFile json(fixture(file + QStringLiteral(".json")));
        QVERIFY(json.open(QIODevice::ReadOnly));
        const QJsonArray expected =
            QJsonDocument::fromJson(json.readAll())[QStringLiteral("sequences")].toArray();
        const CodingSequences found = CodingSequenceFile::read(fixture(file));
        const std::vector<CodingSequence>& read = found.sequences;
        QCOMPARE(read.size(), size_t(expected.size()));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QJsonArray pair = expected[i].toArray();
            const QString name = pair[0].toString();
            if (!name.isEmpty() && !name.contains(QLatin1Char(' ')))
                QCOMPARE(read[size_t(i)].name, name);
            QCOMPARE(read[size_t(i)].letters, withoutGaps(pair[1].toString().toLatin1()));
        }
    }

    // The coding sequences Biopython writes (tests/fixtures/make-translations.py):
    // a description after each name, DNA in lines of 60.
    void biopythonsFasta() {
        const CodingSequences file =
            CodingSequenceFile::read(fixture(QStringLiteral("coding-sequences.fasta")));
        const std::vector<CodingSequence>& read = file.sequences;
        QFile f(fixture(QStringLiteral("translations.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        std::vector<CodingSequence> expected;
        while (!f.atEnd()) {
            const QList<QByteArray> fields = f.readLine().chopped(1).split('\t');
            if (fields[0] == "1" && fields[1] == "1")
                expected.push_back({QString::fromLatin1(fields[2]), withoutGaps(fields[3])});
        }
        QCOMPARE(read.size(), expected.size());
        for (size_t i = 0; i < read.size(); ++i) {
            QCOMPARE(read[i].name, expected[i].name);
            QCOMPARE(read[i].letters, expected[i].letters);
        }
    }

    // Compressed files read as their content does.
    void compressedFiles() {
        const CodingSequences plain =
            CodingSequenceFile::read(fixture(QStringLiteral("compressed/plain.fasta")));
        QVERIFY(!plain.sequences.empty());
        for (const char* ending : {"gz", "bz2", "xz", "zst"}) {
            QString name;
            const CodingSequences packed = CodingSequenceFile::read(
                fixture(QStringLiteral("compressed/plain.fasta.%1").arg(QLatin1String(ending))),
                &name);
            QCOMPARE(name, QStringLiteral("plain.fasta.%1").arg(QLatin1String(ending)));
            QCOMPARE(packed.sequences.size(), plain.sequences.size());
            for (size_t i = 0; i < plain.sequences.size(); ++i) {
                QCOMPARE(packed.sequences[i].name, plain.sequences[i].name);
                QCOMPARE(packed.sequences[i].letters, plain.sequences[i].letters);
            }
        }
    }

    void ownTextAndAmbiguityLetters() {
        QTemporaryDir dir;
        const QString own = dir.filePath(QStringLiteral("cds.txt"));
        QFile o(own);
        QVERIFY(o.open(QIODevice::WriteOnly));
        o.write("My coding sequences\r\nBegin CODE\r\ncds_1 ATG-aaT GGC\r\nEnd\r\n");
        o.close();
        const CodingSequences ownFile = CodingSequenceFile::read(own);
        const std::vector<CodingSequence>& fromOwn = ownFile.sequences;
        QCOMPARE(fromOwn.size(), size_t(1));
        QCOMPARE(fromOwn[0].letters, QByteArray("AUGaaUGGC"));
        // An ambiguity letter keeps its place instead of becoming a gap.
        const CodingSequences fasta =
            CodingSequenceFile::read(fixture(QStringLiteral("formats/lowercase-gaps.fna")));
        QCOMPARE(fasta.sequences[1].letters, QByteArray("ACGUNUGCAAUUGAAACC"));
    }

    void refusals() {
        QTemporaryDir dir;
        QCOMPARE(refusalOf(fixture(QStringLiteral("formats/protein.faa"))),
                 QStringLiteral("protein.faa holds amino acids; the codons to thread come from a "
                                "file of nucleotide sequences."));
        const QString amino = dir.filePath(QStringLiteral("amino.txt"));
        QFile a(amino);
        QVERIFY(a.open(QIODevice::WriteOnly));
        a.write("Begin AMINO\nsp1 MKV\nEnd\n");
        a.close();
        QVERIFY(refusalOf(amino).startsWith(QStringLiteral("amino.txt holds amino acids")));
        QVERIFY(refusalOf(dir.filePath(QStringLiteral("missing.fasta")))
                    .contains(QStringLiteral("missing.fasta")));
    }
};

QTEST_GUILESS_MAIN(TestCodingSequenceFile)
#include "tst_coding_sequence_file.moc"
