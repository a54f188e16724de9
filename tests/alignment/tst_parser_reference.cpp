// The parser against the plain reading of the same rules, on generated texts
// with long lines and every kind of character.
#include "PlainReading.h"

#include <QTest>
#include <random>

namespace {

using namespace PlainReading;

// ---------------------------------------------------------------- generated texts

class TextGenerator {
public:
    explicit TextGenerator(unsigned startValue) : m_random(startValue) {}

    QString text() {
        const int kind = 1 + pick(2);
        const QString alphabet = QLatin1String(kind == 2 ? AlignmentParser::AminoAlphabet
                                                         : AlignmentParser::NucleotideAlphabet);
        QString t;
        for (int i = pick(3); i > 0; --i) t += noteLine() + lineEnd();
        if (chance(90)) t += startLine(kind) + lineEnd();
        const bool longLines = chance(10);
        for (int i = pick(12); i >= 0; --i) t += dataLine(alphabet, longLines) + lineEnd();
        if (chance(70)) t += keyword("end", chance(15)) + lineEnd();
        for (int i = pick(3); i > 0; --i)
            t += (chance(30) ? startLine(3 - kind) : noteLine()) + lineEnd();
        if (chance(15)) t.chop(1); // sometimes no break after the last line
        if (chance(10)) t += lineEnd();
        return t;
    }

private:
    int pick(int n) { return int(m_random() % unsigned(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    QString lineEnd() {
        static const char* const ends[] = {"\r\n", "\n", "\r"};
        return QLatin1String(ends[pick(3)]);
    }

    // A keyword in any letter case; sometimes with a blank that spoils it.
    QString keyword(const char* word, bool spoilt) {
        QString k;
        for (const char* c = word; *c; ++c)
            k += QLatin1Char(chance(50) ? char(*c - ('a' <= *c && *c <= 'z' ? 32 : 0)) : *c);
        if (spoilt) chance(50) ? k.prepend(QLatin1Char(' ')) : k.append(QLatin1Char('\t'));
        return k;
    }
    QString startLine(int kind) {
        return keyword(kind == 2 ? "begin amino" : "begin code", chance(10));
    }

    QString noteLine() {
        QString l;
        for (int i = pick(30); i > 0; --i) addCharacter(l);
        return l;
    }

    // Adds a character that is never a line break; blanks and controls too
    // unless `visible`.
    void addCharacter(QString& s, bool visible = false) {
        switch (pick(visible ? 5 : 6)) {
        case 0:
            s += QChar(char16_t(33 + pick(94)));
            break; // printable ASCII
        case 1:
            s += QChar(char16_t(128 + pick(128)));
            break; // Latin-1 above ASCII
        case 2:
            s += QChar(char16_t(0x100 + pick(0x1f00)));
            break; // other BMP letters
        case 3:
            s += QStringLiteral("\U0001F9EC");
            break; // a surrogate pair
        case 4:
            s += QChar(char16_t(0x3000 + pick(0x5000)));
            break;
        default:
            s += QLatin1Char(" \t\v\f\x01\x1f\x7f"[pick(7)]);
            break;
        }
    }

    QString name() {
        QString n;
        for (int i = 1 + pick(8); i > 0; --i) addCharacter(n, true);
        return n;
    }

    // Runs of letters of the alphabet broken by single other characters, so
    // that blocks of sixteen are pure, mixed at every place, or short.
    QString data(const QString& alphabet, qsizetype length) {
        QString d;
        d.reserve(length + 200);
        while (d.size() < length) {
            if (chance(60)) {
                for (int i = 1 + pick(chance(20) ? 200 : 40); i > 0; --i)
                    d += alphabet[pick(int(alphabet.size()))];
            } else {
                addCharacter(d);
            }
        }
        return d;
    }

    QString dataLine(const QString& alphabet, bool longLines) {
        if (chance(5)) return noteLine();           // short or without a blank, most likely
        if (chance(3)) return keyword("end", true); // not an end line
        QString l;
        if (chance(10)) l += QLatin1Char(chance(50) ? ' ' : '\t');
        l += name();
        l += QString(1 + pick(3), QLatin1Char(' '));
        const qsizetype length =
            longLines && chance(30) ? 1000 + pick(3000) : pick(chance(50) ? 40 : 200);
        l += data(alphabet, length);
        if (chance(10)) l += QLatin1String(chance(50) ? " " : "\t\v");
        return l;
    }

    std::mt19937 m_random;
};

} // namespace

class TestParserReference : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theParserReadsAsThePlainRulesDo() {
        constexpr unsigned StartValue = 20240611;
        TextGenerator generate(StartValue);
        qsizetype rejected = 0, longLines = 0;
        for (int n = 0; n < 2000; ++n) {
            const QString text = generate.text();
            const Reading plain = PlainReading::read(text);
            const QString d = difference(readByParser(text), plain);
            if (!d.isEmpty())
                QFAIL(qPrintable(
                    QStringLiteral(
                        "text %1 of start value %2: the parser against the plain reading: %3")
                        .arg(n)
                        .arg(StartValue)
                        .arg(d)));
            rejected += plain.rejected.size();
            for (const QByteArray& s : plain.sequences) longLines += s.size() >= 1000;
        }
        // The texts reach what they are made for.
        QVERIFY(rejected > 2000);
        QVERIFY(longLines > 50);
    }
};

QTEST_GUILESS_MAIN(TestParserReference)
#include "tst_parser_reference.moc"
