/*
 * Copies the letters of an alignment's current column and pairs them with codons set by the user,
 * shown as grid cells or as report lines. fill() starts each column; the other methods read its
 * copy. Only columnLetters() goes back to an alignment for frequencies, so that one must still
 * stand at the column that was filled.
 */
#include "alignment/AminoDefinition.h"

#include "alignment/AlignmentState.h"

#include <array>

void AminoDefinition::fill(const AlignmentState& alignment, const QString& positionText) {
    m_header = QStringLiteral(" [") + positionText + QLatin1Char(']');
    const int lines = alignment.lineCount();
    m_letters.resize(lines);
    char* out = m_letters.data();
    for (int i = 0; i < lines; ++i) {
        const QChar c = alignment.letterAt(i);
        out[i] = char(c.isNull() ? 0 : c.unicode()); // letters are single bytes
    }
    // Codons are kept by line number alone, so old ones would attach themselves to the new
    // column's letters.
    m_codons.clear();
}

QChar AminoDefinition::letter(int line) const {
    if (line < 0 || line >= lineCount() || m_letters[line] == 0) return QChar();
    // The cast to quint8 keeps codes above 127 from turning negative where char is signed.
    return QChar(char16_t(quint8(m_letters[line])));
}

QString AminoDefinition::cell(int column, int row) const {
    if (row == 0) return column == 0 ? m_header : QStringLiteral("Codon");
    const int line = row - 1;
    // Without lines the grid still has a row 1, which comes out empty here.
    if (line < 0 || line >= lineCount()) return QString();
    if (column == 1) return codon(line);
    const QChar c = letter(line);
    return c.isNull() ? QStringLiteral("  ") : QStringLiteral("  ") + c;
}

void AminoDefinition::setCodon(int line, const QString& codon) {
    if (line < 0 || line >= lineCount()) return;
    // Only defined codons are stored; codon() gives an empty string for the rest.
    if (codon.isEmpty())
        m_codons.remove(line);
    else
        m_codons.insert(line, codon);
}

QString AminoDefinition::columnLetters(float threshold, const AlignmentState& counts) const {
    QString out;
    if (threshold == 100.0f) return out;
    std::array<bool, 256> handled{};
    for (char c : m_letters) {
        const auto l = quint8(c);
        if (l == 0 || handled[l]) continue;
        handled[l] = true;
        const QChar letter(char16_t{l});
        if (AlignmentState::passesNoise(counts.AminoFrequency(letter), threshold))
            out.append(letter);
    }
    return out;
}

QStringList AminoDefinition::report() const {
    QStringList lines{QString(), QString(),
                      QStringLiteral("-----  Analyzed column: ") + m_header +
                          QStringLiteral("  -----"),
                      QStringLiteral("AMINO  CODON")};
    // Runs to lineCount(), not rowCount(), so the blank row of an empty grid is left out.
    for (int r = 1; r <= lineCount(); ++r)
        lines.append(cell(0, r) + QStringLiteral("    ") + cell(1, r));
    lines.append(QString());
    return lines;
}
