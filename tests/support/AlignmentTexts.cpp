/*
 * Supplies input for tests that read alignment files: a fixed list of small texts built around
 * edge cases, a generator of random texts, and an encoder that turns either kind into the bytes of
 * a file. Texts are built with a bare line feed between lines, and asFile alone puts in other line
 * ends, the encoding and its byte order mark. The random texts depend on nothing but the
 * arguments, so a failing one can be made again from its start value.
 */
#include "AlignmentTexts.h"

#include <QRandomGenerator>

namespace AlignmentTexts {

QStringList parserTexts() {
    QStringList texts = {
        "My notes\nBEGIN code\nSeq1 AUG gcU-Ax\nSeq2 AUGGCUUAA\nEnd\nmore notes",
        "",
        "just notes\nS1 AUGC",
        "Begin CODE \nS1 AUGC\nEnd",
        " Begin CODE\nS1 AUGC\nEnd",
        "Begin\tCODE\nS1 AUGC\nEnd",
        "Begin CODE\nS1 AUGC\nEnd",
        "BEGIN Amino\nS1 KLM\nEnd",
        "begin amino\nS1 KLM\nEnd",
        "notes\nbegin code",
        "begin code\nS1 AUGC",
        "begin code\nS1 AUGC\nEnd",
        "begin code\nS1 AUGC\nS2 GGCC",
        "begin code\nS1 AUGC\nEND\nS2 GGCC",
        "begin code\nS1 AUGC\n end\nS2 GGCC\nend",
        "begin code\nS1 AUGC\nend\nbegin amino\nS2 KLM\nend",
        "begin amino\nA1 KLM\nend\nbegin code\nS1 AUGC\nend",
        "begin code\nS1 AUGC\nBegin AMINO\nend",
        "begin code\n\n\nend",
        "begin code\nL1 xA xUx\nL2 AUG?\nend",
        "begin code\nS1 AxUG\nend",
        "begin code\nA AAAAAAAAAA\nB AAAAAAAAAAAA\nC AAAAAAAAAAA\nend",
        "begin code\nA AA AXA\nB AAAAAA\nend",
        "begin code\nA xxxx\nB AAAAAA\nend",
        "begin code\nA AAAAAA\nB xxxx\nend",
        "begin code\nA AAAAAA\nB AA\nNOBLANK\nend",
        "begin code\nLong " + QStringLiteral("AUGC").repeated(3000) + "x\nShort AUG\nend",
        // A trailing empty line after the last line break is not a line:
        // here it decides whether two lines follow the start line.
        "begin code\nS1 AUGC\n",
        "begin code\nS1 AUGC\n\n",
        "notes\n\n",
    };
    // Each entry is one data line, wrapped below in a block of its own, so one odd line cannot
    // hide the effect of another: "N AA" becomes "begin code\nN AA\nend".
    const QStringList code = {
        "N AAA", "N AA", "NAMEAUGC", "N\tAUGC", "   N AA   ", "\t  S AUG \t", "S ag-U cu",
        "S  AUG", "Sé-1:x/2 AUG", "S AaCcGgUu-", "S AUTG", "S AXUG",
        QStringLiteral("S A\tU\x7f"
                       "G\u00e9\u20ac\u00a0C\U0001F600"),
        QStringLiteral("S A\x01U\x1fG"), "S xyz",
    };
    const QStringList amino = {"N A", "NA", "S TtaK", "S KNRSIMTEDGVAYWCLFQHPt-", "S k-BXZ*"};
    for (const QString& l : code) texts << "begin code\n" + l + "\nend";
    for (const QString& l : amino) texts << "begin amino\n" + l + "\nend";
    return texts;
}

namespace {

// The order matters: madeUp takes just the first nine characters, up to and including the hyphen,
// when it wants the smaller alphabet.
const char16_t Letters[] = u"AaCcGgUu-KNRSIMTEDGVYWLFQHPt";
const char16_t Rejected[] = u"xXTB?1*Z.";
// Holds a real zero character and has no terminator, so its whole size is used, while the two
// string literals above need their size less one.
const char16_t Silent[] = {u'\t', 0x01, 0x1f, 0x7f, 0x00, 0x0b};
// Characters above 127; the first five Windows-1252 holds too.
const char16_t High[] = {0x00e9, 0x20ac, 0x201d, 0x00a0, 0x0081, 0x03b1, 0xfeff,
                         0x2028, 0x2029, 0xfdd0, 0xfdd1, 0xfdd2, 0xfdd5, 0xfdd6};

} // namespace

QString madeUp(quint64 start, bool windows1252Only) {
    // The seed folds 64 bits into 32, so different starts can give the same text: 0x100000002 and
    // 3 both seed with 3. Every later choice draws from this one generator, so adding, removing or
    // moving a draw changes the texts that existing starts produce.
    QRandomGenerator r(quint32(start ^ (start >> 32)));
    const auto pick = [&](const char16_t* from, int n) { return QChar(from[r.bounded(n)]); };
    const int highCount = windows1252Only ? 5 : int(std::size(High));
    const auto high = [&] {
        // With windows1252Only set, the test stops before drawing, so the same start gives
        // unrelated texts for the two values of the flag.
        if (!windows1252Only && r.bounded(8) == 0)
            return QStringLiteral("\U0001F600"); // a surrogate pair
        return QString(pick(High, highCount));
    };
    const auto anyCharacter = [&]() -> QString {
        switch (r.bounded(4)) {
        case 0: return QString(pick(Rejected, int(std::size(Rejected)) - 1));
        case 1: return QString(pick(Silent, int(std::size(Silent))));
        case 2: return high();
        default: return QStringLiteral(" ");
        }
    };
    QStringList lines;
    for (int i = r.bounded(3); i > 0; --i) lines << QStringLiteral("notes ") + high();
    // Kinds 1 and 3 open a code block, 2 and 4 an amino block. From 3 up the runs use the whole of
    // Letters, so kind 3 puts amino letters into a code block.
    const int kind = r.bounded(5); // 0: no start line
    if (kind == 1 || kind == 3)
        lines << (r.bounded(2) ? QStringLiteral("Begin CODE") : QStringLiteral("begin code"));
    else if (kind == 2 || kind == 4)
        lines << QStringLiteral("BEGIN amino");
    const int dataLines = r.bounded(1, 12);
    for (int i = 0; i < dataLines; ++i) {
        QString line;
        // Four draws in twelve give a line without the usual name and letters; their continue goes
        // on to the next data line, skipping the rest of the loop body.
        switch (r.bounded(12)) {
        case 0: lines << QString(); continue;
        case 1: lines << QStringLiteral("  \t "); continue;
        case 2: lines << QStringLiteral("NOBLANK"); continue;
        case 3: lines << QStringLiteral(" end"); continue;
        default: break;
        }
        if (r.bounded(4) == 0)
            line += QChar(Silent[0]);
        line += QStringLiteral("L") + QString::number(i);
        if (r.bounded(3) == 0)
            line += high();
        line += QLatin1Char(' ');
        // Runs of letters long enough for the sixteen-at-a-time reading,
        // broken now and then by something else.
        const int runs = r.bounded(0, 8);
        // Up to seven runs of at most 69 letters, as the upper bound is excluded; no runs leaves a
        // name with nothing after its blank.
        for (int k = 0; k < runs; ++k) {
            const int run = r.bounded(0, 70);
            const int alphabet = kind >= 3 ? int(std::size(Letters)) - 1 : 9;
            for (int m = 0; m < run; ++m) line += pick(Letters, alphabet);
            if (r.bounded(3))
                line += anyCharacter();
        }
        if (r.bounded(4) == 0)
            line += QStringLiteral(" \t");
        lines << line;
    }
    if (r.bounded(2))
        lines << (r.bounded(2) ? QStringLiteral("End") : QStringLiteral("end"));
    for (int i = r.bounded(3); i > 0; --i) lines << QStringLiteral("after ") + high();
    QString text = lines.join(QLatin1Char('\n'));
    // This draw and the next are independent, so zero, one or two line feeds are added.
    if (r.bounded(2))
        text += QLatin1Char('\n');
    if (r.bounded(4) == 0)
        text += QLatin1Char('\n'); // an empty last line
    return text;
}

QByteArray asFile(const QString& text, LineEnd end, TextEncoding encoding) {
    QString t = text;
    // Expects bare line feeds: a text already holding "\r\n" would come out with "\r\r\n".
    if (end == LineEnd::CrLf)
        t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    else if (end == LineEnd::Cr)
        t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    if (encoding == TextEncoding::Windows1252) {
        QByteArray out;
        for (QChar c : t) {
            const int b = AlignmentFile::windows1252Byte(c.unicode());
            // One character without a Windows-1252 byte gives up the whole text. The empty result
            // looks the same as that of an empty text, so callers must tell them apart.
            if (b < 0)
                return QByteArray();
            out.append(char(b));
        }
        return out;
    }
    if (isUtf16(encoding))
        return (encoding == TextEncoding::Utf16Le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF")) +
               AlignmentFile::utf16FromUtf8(t.toUtf8(), encoding);
    return (encoding == TextEncoding::Utf8WithBom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) +
           t.toUtf8();
}

} // namespace AlignmentTexts
