/*
 * Reads an alignment text into a `Reading` in two ways, by hand in `read` and through
 * AlignmentParser in `readByParser`, so that `difference` can name the first place where they
 * disagree. `read` splits the text into lines, finds the start line, then gathers names, letters
 * and rejected characters up to the end line. The functions share no state. The alphabets are
 * borrowed from AlignmentParser, so the comparison does not test the alphabets themselves.
 */
#pragma once

// A plain reading of the alignment rules, one character at a time, to check
// the parser (with its sixteen-letters-at-a-time path) against.

#include "alignment/AlignmentParser.h"
#include "alignment/TextLines.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace PlainReading {

// The position counts from 1 and is the place the next accepted letter would take. Rejected
// letters do not advance it: two of them after four accepted letters both get position 5.
struct Rejected {
    QChar symbol;
    int position = 0;
    QString lineName;
    bool operator==(const Rejected&) const = default;
};

// Kind is 1 after "begin code", 2 after "begin amino" and 0 when no data line was read. `names`
// and `sequences` run in parallel, and `positionCount` is the length of the shortest sequence.
struct Reading {
    int kind = 0;
    bool linesBuilt = false;
    QStringList names;
    QList<QByteArray> sequences;
    int positionCount = 0;
    QList<Rejected> rejected;
};

// Lines end at CR LF, LF or CR; a trailing empty line after the last break is no line.
inline QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            // CR LF is one break; taken as two it would add an empty line and change the line
            // count that `read` tests.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines << text.mid(start);
    return lines;
}

// The whole line is the keyword, in any case of its (ASCII) letters.
inline bool isKeyword(const QString& line, QLatin1StringView keyword) {
    if (line.size() != keyword.size()) return false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        char16_t c = line[i].unicode();
        // Only the line is folded, so the keyword must be given in small letters.
        if (c >= 'A' && c <= 'Z') c += 32;
        if (c != char16_t(keyword[i].unicode())) return false;
    }
    return true;
}

// Cuts blanks and control characters up to 32 only. QString::trimmed would also cut a no-break
// space and would leave controls such as U+0001.
inline QString trimmed(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32) ++b;
    while (e > b && s[e - 1].unicode() <= 32) --e;
    return s.mid(b, e - b);
}

inline Reading read(const QString& text) {
    const QStringList lines = splitLines(text);
    Reading r;
    qsizetype start = -1;
    // The first start line wins. A later "begin amino" is read as a data line named "begin".
    for (qsizetype i = 0; i < lines.size() && start < 0; ++i) {
        if (isKeyword(lines[i], QLatin1StringView("begin code")))
            r.kind = 1;
        else if (isKeyword(lines[i], QLatin1StringView("begin amino")))
            r.kind = 2;
        if (r.kind) start = i;
    }
    // At least two lines must follow the start line: with it at index 0, two lines in total give
    // up here and three go on. This is the only way out that leaves `linesBuilt` false.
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
        // Tested before trimming, so "end" with a blank beside it does not stop the reading.
        if (isKeyword(lines[i], QLatin1StringView("end"))) break;
        const QString l = trimmed(lines[i]);
        if (l.size() < (r.kind == 2 ? 3 : 5)) continue;
        // Only U+0020 ends the name; a line with just a tab between its parts is skipped. After
        // trimming the blank cannot come first or last, so the name is never empty.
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
        // The first line sets the count, since a minimum with the initial 0 would stay 0. Lengths
        // 12, 9 and 10 give 12, 9 and 9.
        r.positionCount =
            anyLine ? std::min(r.positionCount, int(sequence.size())) : int(sequence.size());
        r.sequences << sequence;
        anyLine = true;
    }
    // Without a data line the kind falls back to 0, but `linesBuilt` stays true.
    if (!anyLine) r.kind = 0;
    return r;
}

inline Reading readByParser(const QString& text) {
    StringLines lines(text);
    Reading r;
    ParsedAlignment p = AlignmentParser::parse(lines, [&](const DataError& e) {
        r.rejected.append({e.symbol, e.position, e.lineName});
    });
    r.kind = p.alignmentKind;
    r.linesBuilt = p.linesBuilt;
    r.names = p.lineNames.toList();
    // This constructor copies the letters, so the Reading keeps its own after `p` is gone.
    for (const QByteArray& s : p.lineSequences) r.sequences << QByteArray(s.constData(), s.size());
    r.positionCount = p.positionCount;
    return r;
}

inline QString describe(const Reading& r) {
    QString s = QStringLiteral("kind %1, built %2, %3 lines, %4 positions, %5 rejected")
                    .arg(r.kind)
                    .arg(r.linesBuilt)
                    .arg(r.sequences.size())
                    .arg(r.positionCount)
                    .arg(r.rejected.size());
    return s;
}

// The first difference between two readings, or nothing.
inline QString difference(const Reading& a, const Reading& b) {
    // Sizes are compared first because the loops below index both readings by the counts of `a`.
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
            // Stops at the end of the shorter sequence too: "ACGT" against "ACG" is reported from
            // letter 4. Letters count from 1 here, lines from 0.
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

} // namespace PlainReading
