// The parser (with its sixteen-letters-at-a-time path) against a plain reading
// of the same rules, one character at a time, on generated texts with long
// lines and every kind of character.
#include "alignment/AlignmentParser.h"
#include "alignment/TextLines.h"

#include <QTest>
#include <random>

namespace {

struct Rejected {
    QChar symbol;
    int position = 0;
    QString lineName;
    bool operator==(const Rejected&) const = default;
};

struct Reading {
    int kind = 0;
    bool linesBuilt = false;
    QStringList names;
    QList<QByteArray> sequences;
    int positionCount = 0;
    QList<Rejected> rejected;
};

// ---------------------------------------------------------------- the plain reading

// Lines end at CR LF, LF or CR; a trailing empty line after the last break is no line.
QStringList plainLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines << text.mid(start);
    return lines;
}

// The whole line is the keyword, in any case of its (ASCII) letters.
bool isKeyword(const QString& line, QLatin1StringView keyword) {
    if (line.size() != keyword.size()) return false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        char16_t c = line[i].unicode();
        if (c >= 'A' && c <= 'Z') c += 32;
        if (c != char16_t(keyword[i].unicode())) return false;
    }
    return true;
}

QString plainTrimmed(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32) ++b;
    while (e > b && s[e - 1].unicode() <= 32) --e;
    return s.mid(b, e - b);
}

Reading plainReading(const QString& text) {
    const QStringList lines = plainLines(text);
    Reading r;
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size() && start < 0; ++i) {
        if (isKeyword(lines[i], QLatin1StringView("begin code")))
            r.kind = 1;
        else if (isKeyword(lines[i], QLatin1StringView("begin amino")))
            r.kind = 2;
        if (r.kind) start = i;
    }
    if (start >= 0 && start + 2 >= lines.size()) {
        r.kind = 0;
        return r;
    }
    r.linesBuilt = true;
    if (start < 0) return r;
    const QString alphabet = QLatin1String(r.kind == 2 ? AlignmentParser::AminoAlphabet
                                                       : AlignmentParser::NucleotideAlphabet);
    bool anyLine = false;
    for (qsizetype i = start + 1; i < lines.size(); ++i) {
        if (isKeyword(lines[i], QLatin1StringView("end"))) break;
        const QString l = plainTrimmed(lines[i]);
        if (l.size() < (r.kind == 2 ? 3 : 5)) continue;
        const qsizetype blank = l.indexOf(QLatin1Char(' '));
        if (blank < 0) continue;
        const QString name = l.left(blank);
        QByteArray sequence;
        sequence.reserve(l.size());
        for (const QChar c : l.mid(blank + 1)) {
            const char16_t u = c.unicode();
            if (alphabet.contains(c))
                sequence += char(u);
            else if (u > 32 && u < 127)
                r.rejected.append({c, int(sequence.size()) + 1, name});
        }
        r.names << name;
        r.positionCount =
            anyLine ? std::min(r.positionCount, int(sequence.size())) : int(sequence.size());
        r.sequences << sequence;
        anyLine = true;
    }
    if (!anyLine) r.kind = 0;
    return r;
}

Reading programReading(const QString& text) {
    StringLines lines(text);
    Reading r;
    ParsedAlignment p = AlignmentParser::parse(lines, [&](const DataError& e) {
        r.rejected.append({e.symbol, e.position, e.lineName});
    });
    r.kind = p.alignmentKind;
    r.linesBuilt = p.linesBuilt;
    r.names = p.lineNames;
    for (const QByteArray& s : p.lineSequences) r.sequences << QByteArray(s.constData(), s.size());
    r.positionCount = p.positionCount;
    return r;
}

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
        if (chance(30)) t.chop(chance(50) ? 1 : 0); // sometimes no break after the last line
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

QString describe(const Reading& r) {
    QString s = QStringLiteral("kind %1, built %2, %3 lines, %4 positions, %5 rejected")
                    .arg(r.kind)
                    .arg(r.linesBuilt)
                    .arg(r.sequences.size())
                    .arg(r.positionCount)
                    .arg(r.rejected.size());
    return s;
}

// The first difference between two readings, or nothing.
QString difference(const Reading& a, const Reading& b) {
    if (a.kind != b.kind || a.linesBuilt != b.linesBuilt || a.positionCount != b.positionCount ||
        a.names.size() != b.names.size() || a.sequences.size() != b.sequences.size() ||
        a.rejected.size() != b.rejected.size())
        return describe(a) + QStringLiteral(" against ") + describe(b);
    for (qsizetype i = 0; i < a.names.size(); ++i) {
        if (a.names[i] != b.names[i])
            return QStringLiteral("name of line %1: %2 against %3")
                .arg(i)
                .arg(a.names[i], b.names[i]);
        if (a.sequences[i] != b.sequences[i]) {
            qsizetype k = 0;
            while (k < a.sequences[i].size() && k < b.sequences[i].size() &&
                   a.sequences[i][k] == b.sequences[i][k])
                ++k;
            return QStringLiteral(
                       "letters of line %1 (%2 against %3 letters) differ from letter %4")
                .arg(i)
                .arg(a.sequences[i].size())
                .arg(b.sequences[i].size())
                .arg(k + 1);
        }
    }
    for (qsizetype i = 0; i < a.rejected.size(); ++i)
        if (!(a.rejected[i] == b.rejected[i]))
            return QStringLiteral("rejected letter %1: U+%2 at %3 in %4 against U+%5 at %6 in %7")
                .arg(i)
                .arg(a.rejected[i].symbol.unicode(), 4, 16, QLatin1Char('0'))
                .arg(a.rejected[i].position)
                .arg(a.rejected[i].lineName)
                .arg(b.rejected[i].symbol.unicode(), 4, 16, QLatin1Char('0'))
                .arg(b.rejected[i].position)
                .arg(b.rejected[i].lineName);
    return {};
}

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
            const Reading plain = plainReading(text);
            const QString d = difference(programReading(text), plain);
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
