/*
 * Checks TextSearch three ways: against tables of worked positions, against plainFindNext, a slow
 * reading of the find rules, and against Qt's own indexOf and lastIndexOf. Positions count a line
 * break as two characters, so the texts given to plainFindNext are written with CR LF and both
 * sides then speak of the same positions. The findNext table also runs plainFindNext, which holds
 * the reference to the worked cases before the generated texts rely on it. The generators start
 * from constant seeds, so a failing round comes up again on the next run.
 */
#include "alignment/TextSearch.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// An index before the start or past the end counts as no word character, so a match at either edge
// of the text can be a whole word. matchAt relies on this when it asks for p - 1 at p = 0 and for
// p + L at the end of the text.
bool wordCharacter(QStringView text, qsizetype i) {
    return i >= 0 && i < text.size() && (text[i].isLetterOrNumber() || text[i] == u'_');
}

// Find Next read letter by letter from its rules, over the text as it is
// saved (every line break CR LF): down, the first match starting in
// [start, end of text) that lies inside it; up, the positions start,
// start - 1, ... 0 in turn, each tried for a match beginning exactly there,
// where start is one before the selected match, or with nothing selected
// the last position a match can begin at.
qsizetype plainFindNext(QStringView text, QStringView what, const SearchOptions& o,
                        qsizetype selectionStart, qsizetype selectionLength) {
    const qsizetype L = what.size();
    // Without this check an empty find text would match at the first place tried, and one holding
    // CR LF could match across two lines of the text.
    if (L == 0 || what.contains(u'\r') || what.contains(u'\n')) return -1;
    const Qt::CaseSensitivity cs = o.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The bounds are tested first because sliced needs the whole range to lie inside the text. A
    // whole word needs a non-word character or an edge of the text on both sides: abc in abc_d
    // fails on the underscore after it.
    auto matchAt = [&](qsizetype p) {
        if (p < 0 || p + L > text.size() || text.sliced(p, L).compare(what, cs) != 0) return false;
        return !o.wholeWord || (!wordCharacter(text, p - 1) && !wordCharacter(text, p + L));
    };
    const bool selected = selectionLength > 0;
    if (o.down) {
        // The search resumes one past the start of the selection, not past its end, so overlapping
        // matches are found: with aa selected at 0 in aaa the next is at 1.
        for (qsizetype p = selected ? selectionStart + 1 : 0; p + L <= text.size(); ++p)
            if (matchAt(p)) return p;
        return -1;
    }
    // A selected match gives the position just before it: for abc at 10 that is 10 + 3 - 3 - 1 =
    // 9. For the match at 0 the start is -1, the loop does not run and the answer is -1. With
    // nothing selected in a text of 24 the start is 24 - 3 = 21.
    const qsizetype start = selected ? selectionStart + selectionLength - L - 1 : text.size() - L;
    for (qsizetype p = start; p >= 0; --p)
        if (matchAt(p)) return p;
    return -1;
}

SearchOptions options(bool down, bool matchCase = false, bool wholeWord = false) {
    SearchOptions o;
    o.down = down;
    o.matchCase = matchCase;
    o.wholeWord = wholeWord;
    return o;
}

} // namespace

class TestTextSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void positionsCountALineBreakAsTwo() {
        // A lone LF and a CR LF both take two positions. ab is at 0 and 1 with its break at 2 and
        // 3, cd starts at 4, the empty line at 8 has only its break, and ef starts at 10 and ends
        // the text at 12.
        const QString text = QStringLiteral("ab\ncd\r\n\nef");
        StringSearchLines lines(text);
        QCOMPARE(lines.lineCount(), 4);
        QCOMPARE(lines.lineStart(1), 4);
        QCOMPARE(lines.lineStart(2), 8);
        QCOMPARE(lines.lineStart(3), 10);
        QCOMPARE(lines.length(), 12);
        QCOMPARE(lines.lineAt(0), 0);
        QCOMPARE(lines.lineAt(3), 0); // on the line break
        QCOMPARE(lines.lineAt(4), 1);
        QCOMPARE(lines.lineAt(9), 2);
        // The end of the text is a valid position and belongs to the last line.
        QCOMPARE(lines.lineAt(12), 3);
        QCOMPARE(lines.line(3), QStringView(u"ef"));
    }

    void findNext_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<int>("found");
        // Matches of abc begin at 0, 4 (Abc), 10 (in xabc), 15 (in abc_d) and 21.
        QTest::newRow("down, nothing selected: from 0 wherever the caret")
            << "abc" << true << false << false << 9 << 0 << 0;
        QTest::newRow("down from a selected match: the next")
            << "abc" << true << false << false << 0 << 3 << 4;
        QTest::newRow("down, match case") << "abc" << true << true << false << 0 << 3 << 10;
        // From 5 on, 10 fails for the x before it and 15 for the underscore after it; 21 has a
        // blank before it and the end of the text after it.
        QTest::newRow("down, whole word skips xabc and abc_d")
            << "abc" << true << false << true << 4 << 3 << 21;
        QTest::newRow("down, nothing after the last")
            << "abc" << true << false << false << 21 << 3 << -1;
        QTest::newRow("up from a selected match: the one before")
            << "abc" << false << false << false << 10 << 3 << 4;
        QTest::newRow("up finds the match at position 0")
            << "abc" << false << false << false << 4 << 3 << 0;
        QTest::newRow("up from the first: nothing")
            << "abc" << false << false << false << 0 << 3 << -1;
        QTest::newRow("up, nothing selected: from the end")
            << "abc" << false << false << false << 3 << 0 << 21;
        QTest::newRow("up, whole word skips abc_d and xabc")
            << "abc" << false << false << true << 21 << 3 << 4;
        QTest::newRow("up, match case") << "Abc" << false << true << false << 21 << 3 << 4;
        QTest::newRow("a letter of another case") << "X" << true << false << false << 0 << 0 << 9;
        QTest::newRow("not there") << "abd" << true << false << false << 0 << 0 << -1;
        QTest::newRow("an empty find text finds nothing")
            << "" << true << false << false << 0 << 0 << -1;
        QTest::newRow("nor one with a line break")
            << "Abc\nx" << true << false << false << 0 << 0 << -1;
    }
    void findNext() {
        QFETCH(QString, what);
        QFETCH(bool, down);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(int, found);
        // Already in the saved form, with CR LF, so positions in this string and in the searched
        // lines are the same.
        const QString text = QStringLiteral("abc Abc\r\nxabc\r\nabc_d abc");
        StringSearchLines lines(text);
        const SearchOptions o = options(down, matchCase, wholeWord);
        const TextMatch m = TextSearch::findNext(lines, what, o, selectionStart, selectionLength);
        QCOMPARE(m.position, qsizetype(found));
        QCOMPARE(plainFindNext(text, what, o, selectionStart, selectionLength), qsizetype(found));
        // The line and column must lead to the found text as well. Letter case is ignored here
        // because a row may search without it.
        if (m.found())
            QCOMPARE(
                lines.line(m.line).sliced(m.column, what.size()).compare(what, Qt::CaseInsensitive),
                0);
    }

    // Up with nothing selected reaches a match that ends the text.
    void upFindsTheMatchAtTheEndOfTheText() {
        StringSearchLines lines(u"x abc");
        QCOMPARE(TextSearch::findNext(lines, u"abc", options(false), 0, 0).position, 2);
    }

    // The line-by-line search against the letter-by-letter reading, on
    // generated texts, find texts, selections and options.
    void theSearchAgreesWithThePlainReading() {
        QRandomGenerator random(11);
        // Few different letters make matches frequent. The hyphen and the blank are not word
        // characters, so they give whole-word searches their edges.
        const QString letters = QStringLiteral("aAb- ");
        for (int round = 0; round < 3000; ++round) {
            QStringList lines;
            const int count = 1 + random.bounded(5);
            for (int i = 0; i < count; ++i) {
                QString line;
                const int length = random.bounded(9);
                for (int k = 0; k < length; ++k) line += letters[random.bounded(letters.size())];
                lines << line;
            }
            const QString text = lines.join(QStringLiteral("\r\n"));
            QString what;
            const int whatLength = 1 + random.bounded(3);
            // Only the first four letters are drawn, so the blank occurs in lines but not in find
            // texts.
            for (int k = 0; k < whatLength; ++k) what += letters[random.bounded(4)];
            // bounded leaves out its upper limit, hence the + 1: a selection may start at the end
            // of the text or reach it. It need not be a match: one letter selected at 5 and a find
            // text of three start the upward search at 5 + 1 - 3 - 1 = 2.
            const qsizetype start = random.bounded(int(text.size()) + 1);
            const qsizetype length =
                random.bounded(3) == 0 ? 0 : random.bounded(int(text.size() - start) + 1);
            const SearchOptions o =
                options(random.bounded(2), random.bounded(2), random.bounded(2));
            StringSearchLines search(text);
            const qsizetype expected = plainFindNext(text, what, o, start, length);
            const qsizetype actual = TextSearch::findNext(search, what, o, start, length).position;
            // A carriage return is printed as ~ and a line feed as |, so the text stays on one
            // line of the message.
            if (actual != expected)
                QFAIL(qPrintable(
                    QStringLiteral("text '%1' find '%2' selection %3+%4 down %5 case %6 "
                                   "word %7: %8, expected %9")
                        .arg(QString(text).replace(u'\r', u'~').replace(u'\n', u'|'), what)
                        .arg(start)
                        .arg(length)
                        .arg(o.down)
                        .arg(o.matchCase)
                        .arg(o.wholeWord)
                        .arg(actual)
                        .arg(expected)));
        }
    }

    // Without letter case only letters meet their other case: the
    // punctuation that differs from another by the same bit stays apart.
    void caseBlindFindLeavesPunctuationAlone() {
        // The two characters of a pair differ by 0x20, as A and a do: [ is 0x5B and { is 0x7B.
        // Folding case by that bit alone would make them equal.
        for (const char* pair : {"[{", "]}", "@`", "^~", "\\|"}) {
            const QString a = QStringLiteral("x") + QLatin1Char(pair[0]);
            const QString b = QStringLiteral("x") + QLatin1Char(pair[1]);
            QCOMPARE(TextSearch::indexIn(b, a, 0, false), -1);
            QCOMPARE(TextSearch::indexIn(a, b, 0, false), -1);
            QCOMPARE(TextSearch::lastIndexIn(b, a, 1, false), -1);
            // The x still meets X, so letter case is being ignored and it is the punctuation that
            // kept the pair apart.
            QCOMPARE(TextSearch::indexIn(a.toUpper(), a, 0, false), 0);
        }
    }

    // The line search against Qt's own, with and without letter case, on
    // generated lines long enough for several blocks of eight, with letters
    // beyond ASCII that fold to ASCII ones (Kelvin sign, long s) and ones
    // that do not, and punctuation one case bit apart.
    void theLineSearchAgreesWithQt() {
        QRandomGenerator random(23);
        const QString letters = QStringLiteral("aAkKsS-[{\u212A\u017F\u00E9\u00C9");
        for (int round = 0; round < 4000; ++round) {
            QString line;
            const int length = random.bounded(40);
            for (int k = 0; k < length; ++k) line += letters[random.bounded(letters.size())];
            QString what;
            const int whatLength = 1 + random.bounded(3);
            for (int k = 0; k < whatLength; ++k) what += letters[random.bounded(letters.size())];
            const bool matchCase = random.bounded(2);
            const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
            // Each start is tried, the end of the line too, where a forward search has nothing
            // left to find.
            for (qsizetype from = 0; from <= line.size(); ++from) {
                const qsizetype forward = TextSearch::indexIn(line, what, from, matchCase);
                const qsizetype qtForward = QStringView(line).indexOf(what, from, cs);
                const qsizetype backward = TextSearch::lastIndexIn(line, what, from, matchCase);
                const qsizetype qtBackward = QStringView(line).lastIndexOf(what, from, cs);
                if (forward != qtForward || backward != qtBackward)
                    QFAIL(qPrintable(QStringLiteral("line '%1' find '%2' case %3 from %4: %5 and "
                                                    "%6, Qt says %7 and %8")
                                         .arg(line, what)
                                         .arg(matchCase)
                                         .arg(from)
                                         .arg(forward)
                                         .arg(backward)
                                         .arg(qtForward)
                                         .arg(qtBackward)));
            }
        }
    }

    // lastEnd counts in the result, not in the line: in M aug M! the second M ends at 7.
    void replaceAll_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("lastEnd");
        QTest::newRow("every occurrence, letter case counts") << "AUG aug AUG!"
                                                              << "AUG"
                                                              << "M"
                                                              << "M aug M!" << 2 << 7;
        // Scanning the replacement again would find x in xx and not come to an end.
        QTest::newRow("a replacement holding the find text ends") << "x-x"
                                                                  << "x"
                                                                  << "xx"
                                                                  << "xx-xx" << 2 << 5;
        // Taking ab out of aabb leaves a and b side by side. This new ab stays, since the scan
        // goes on behind the replacement, which was empty and stood at 1, so lastEnd is 1.
        QTest::newRow("scanning on from the end of a replacement") << "aabb"
                                                                   << "ab"
                                                                   << ""
                                                                   << "ab" << 1 << 1;
        QTest::newRow("occurrences do not overlap") << "aaa"
                                                    << "aa"
                                                    << "b"
                                                    << "ba" << 1 << 1;
        QTest::newRow("an empty find text replaces nothing") << "abc"
                                                             << ""
                                                             << "z"
                                                             << "abc" << 0 << -1;
        QTest::newRow("not there") << "abc"
                                   << "d"
                                   << "z"
                                   << "abc" << 0 << -1;
    }
    void replaceAll() {
        QFETCH(QString, line);
        QFETCH(QString, what);
        QFETCH(QString, with);
        QFETCH(QString, result);
        QFETCH(int, count);
        QFETCH(int, lastEnd);
        qsizetype n = 0, end = -1;
        QCOMPARE(TextSearch::replaceAll(line, what, with, &n, &end), result);
        QCOMPARE(n, qsizetype(count));
        QCOMPARE(end, qsizetype(lastEnd)); // just after the last replacement
    }
};

QTEST_GUILESS_MAIN(TestTextSearch)
#include "tst_text_search.moc"
