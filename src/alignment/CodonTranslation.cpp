/*
 * Turns nucleotide lines into amino-acid lines through a table built once per genetic code. The
 * constructor works out the answer for every combination of three byte kinds, so translating a
 * codon is a single lookup. translateAlignment() passes build() the line lengths from codonCount()
 * and a writer that calls translateLine(), whose return values feed the total of partly gapped
 * codons shown in the note.
 */
#include "alignment/CodonTranslation.h"

#include "alignment/DerivedAlignmentText.h"
#include "model/GeneticCode.h"

namespace {

constexpr quint8 Gap = 4;
constexpr quint8 Other = 5;
// The flag shares a byte with the letter, which relies on amino letters staying below 0x80;
// whoever reads the table has to mask it off.
constexpr quint8 PartlyGapped = 0x80;

} // namespace

CodonTranslation::CodonTranslation(const GeneticCode& code) {
    m_kinds.fill(Other);
    // The code's tables are in TCAG order.
    const char bases[] = "UCAG";
    // U, C, A and G get 0 to 3, so AUG reads as 2 * 16 + 0 * 4 + 3 = 35, its index in code.aminos.
    for (quint8 b = 0; b < 4; ++b) {
        m_kinds[uchar(bases[b])] = b;
        m_kinds[uchar(bases[b] + ('a' - 'A'))] = b;
    }
    m_kinds[uchar('T')] = m_kinds[uchar('U')];
    m_kinds[uchar('t')] = m_kinds[uchar('U')];
    m_kinds[uchar('-')] = Gap;
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b)
            for (int c = 0; c < 6; ++c) {
                // A-G has one gap and stores "-" with the flag; "---" has three and ANG none, so
                // both store a plain "-" and are not counted as partly gapped.
                const int gaps = (a == Gap) + (b == Gap) + (c == Gap);
                quint8 letter = '-';
                if (a < 4 && b < 4 && c < 4) {
                    const char amino = code.aminos[a * 16 + b * 4 + c];
                    letter = amino == '*' ? 't' : quint8(amino);
                }
                m_letters[size_t(a * 36 + b * 6 + c)] =
                    quint8(letter | (gaps == 1 || gaps == 2 ? PartlyGapped : 0));
            }
}

// Ten letters in frame 3 give (10 - 2) / 3 = 2 codons, with two letters dropped at the end.
qsizetype CodonTranslation::codonCount(qsizetype letters, int frame) {
    return letters >= frame - 1 ? (letters - (frame - 1)) / 3 : 0;
}

// `out` needs room for codonCount() bytes; no closing zero is written.
qsizetype CodonTranslation::translateLine(QByteArrayView letters, int frame, char* out) const {
    const qsizetype codons = codonCount(letters.size(), frame);
    const char* in = letters.data() + (frame - 1);
    qsizetype partly = 0;
    for (qsizetype i = 0; i < codons; ++i, in += 3) {
        const quint8 v = m_letters[size_t(key(in[0], in[1], in[2]))];
        out[i] = char(v & 0x7f);
        partly += v >> 7;
    }
    return partly;
}

TranslatedAlignment translateAlignment(const QStringList& names,
                                       const std::vector<QByteArray>& sequences,
                                       const GeneticCode& code, int frame, const QString& source) {
    using namespace DerivedAlignmentText;
    const CodonTranslation translation(code);
    std::vector<qsizetype> lengths;
    lengths.reserve(sequences.size());
    for (const QByteArray& s : sequences)
        lengths.push_back(CodonTranslation::codonCount(s.size(), frame));
    // The lengths and the writer must use the same frame, because translateLine() writes exactly
    // codonCount() bytes.
    Built built = build(
        2, names, lengths,
        [&](int line, char* out) {
            return qint64(translation.translateLine(sequences[size_t(line)], frame, out));
        },
        [&](qint64 partly, qint64 leftOut) -> QString {
            QString note = QStringLiteral("Translated from ") + shownInNote(source) +
                           QStringLiteral(" (frame %1, code %2").arg(frame).arg(code.listName());
            if (partly > 0)
                note += QStringLiteral(", ") +
                        counted(partly, "partly gapped codon", "partly gapped codons") +
                        QStringLiteral(" as -");
            if (leftOut > 0)
                note +=
                    QStringLiteral(", ") +
                    counted(leftOut, "line without a whole codon", "lines without a whole codon") +
                    QStringLiteral(" left out");
            return note + QLatin1Char(')');
        });
    TranslatedAlignment result;
    result.text = std::move(built.text);
    result.partlyGapped = built.total;
    result.linesLeftOut = built.leftOut;
    result.parsed = std::move(built.parsed);
    return result;
}
