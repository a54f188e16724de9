/*
 * Holds an alignment as a grid of texts and works on it with plain nested loops, giving results
 * the tests compare with the faster classes. The constructor fills the grid in input order;
 * reorder then rewrites its line rows, grouped by the letters of one column and ranked through
 * OneBitNeighbourLetters. FindSequence reads the grid in whatever order it now has, but takes
 * neighbours from the fixed table, so codon names and the property table don't affect it.
 */
#include "ReferenceBitOrder.h"

#include "model/PropertyTable.h"

namespace {

// The fixed neighbour table, typed in again here so a slip in either copy shows.
const char* const NeighbourRows[21][3] = {
    {"A", "GPTV", "DEGILMPRSTV"},
    {"C", "RStWY", "FGHNPRSTtWY"},
    {"D", "EGHNV", "AEGHIKLNQRSVY"},
    {"E", "DGKQV", "ADGHIKLMNQRtV"},
    {"F", "ILSY", "CHILMNPSTtVY"},
    {"G", "ADERS", "ACDEHKNPQRSTtVW"},
    {"H", "DLQRY", "CDEFGLNPQRtVY"},
    {"I", "FKLMNTV", "ADEFKLMNRSTtVY"},
    {"K", "EIMNRt", "DEGILMNQRSTtVWY"},
    {"L", "FHIMPQStV", "ADEFHIKMPQRStTVWY"},
    {"M", "IKLTV", "AEFIKLNRSTtV"},
    {"N", "DIKSY", "CDEFGHIKMRSTVYt"},
    {"P", "ALRS", "ACFGHLQRSTtVW"},
    {"Q", "EHLRt", "DEGHKLPRtVWY"},
    {"R", "CGHKPQStTW", "ACDEGHIKLMNPQStTWY"},
    {"S", "CFGLNPRTtW", "ACDFGIKLMNPRTtWY"},
    {"T", "AIMRS", "ACFGIKLMNPRStVW"},
    {"V", "ADEILM", "ADEFGHIKLMNPQT"},
    {"W", "CRSt", "CGKLPQRSTtY"},
    {"Y", "CFHNt", "CDFHIKLNQRStW"},
    {"t", "CKLQRSWY", "CEFGHIKLMNPQRSTWY"},
};

QChar firstOf(const QString& s) {
    return s.isEmpty() ? QChar() : s.front();
}

} // namespace

// Codons and table are held by reference, so both must outlive this object, and later changes to
// them show in the neighbour lists. There must be at least as many rows as names.
ReferenceBitOrder::ReferenceBitOrder(const QStringList& names, const QStringList& rows, int columns,
                                     const CodonArray& codons, const PropertyTable& table)
    : m_inputNames(names), m_inputRows(rows), m_n(int(names.size())), m_m(columns),
      m_codons(codons), m_table(table) {
    // Building the grids.
    m_grid.assign(size_t(m_n + 1), QStringList());
    for (auto& row : m_grid)
        for (int c = 0; c <= m_m; ++c) row << QString();
    m_grid[0][0] = QStringLiteral("Line name");
    for (int r = 1; r <= m_n; ++r) m_grid[size_t(r)][0] = m_inputNames[r - 1];
    for (int c = 1; c <= m_m; ++c) {
        m_grid[0][c] = QString::number(c);
        for (int r = 1; r <= m_n; ++r) m_grid[size_t(r)][c] = m_inputRows[r - 1].mid(c - 1, 1);
    }
}

// Letters come in the order in which the table's codons, and then their six neighbours, first
// yield them, each once and without the letter itself. A codon name found on no vertex adds
// nothing.
QString ReferenceBitOrder::OneBitNeighbourLetters(QChar letter) const {
    QString result;
    for (int j = 1; j <= 64; ++j) {
        if (firstOf(m_table.cell(1, j)) != letter) continue;
        const QString codon = m_table.cell(0, j);
        int v = -1;
        for (int i = 0; i < 64 && v < 0; ++i)
            if (m_codons[size_t(i)].name() == codon) v = i;
        if (v < 0) continue;
        for (int k = 0; k < 6; ++k) {
            const QChar a =
                firstOf(m_table.LookupProperty(*m_codons[size_t(v)].GetNeighbour(k), 1));
            if (a == letter || result.contains(a)) continue;
            result.append(a);
        }
    }
    return result;
}

// Letters are collected from the grid as it stands, but lines are copied back from the input, so
// lines sharing a letter return to input order whatever was reordered before.
void ReferenceBitOrder::reorder(int c) {
    QStringList letters;
    for (int r = 1; r <= m_n; ++r)
        if (!letters.contains(m_grid[size_t(r)][c])) letters << m_grid[size_t(r)][c];
    const int k = int(letters.size());
    std::vector<int> score(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) {
        // Other letters score 0 or more, so -1 puts the gap last.
        if (letters[i] == QLatin1String("-")) {
            score[size_t(i)] = -1;
            continue;
        }
        const QString list = OneBitNeighbourLetters(firstOf(letters[i]));
        int s = 0;
        for (QChar e : list)
            for (int o = 0; o < k; ++o)
                if (o != i && letters[o] == QString(e)) ++s;
        score[size_t(i)] = s;
    }
    // These swaps can reverse ties: x, y, z with scores 1, 1, 2 become z, y, x, where a stable
    // sort would give z, x, y. For K, E, -, D the scores 1, 2, -1, 1 give E, K, D, -.
    for (int i = 0; i <= k - 2; ++i)
        for (int j = i + 1; j <= k - 1; ++j)
            if (score[size_t(i)] < score[size_t(j)]) {
                std::swap(letters[i], letters[j]);
                std::swap(score[size_t(i)], score[size_t(j)]);
            }
    int next = 1;
    for (const QString& letter : letters)
        for (int line = 0; line < m_n; ++line)
            if (m_inputRows[line].mid(c - 1, 1) == letter) {
                m_grid[size_t(next)][0] = m_inputNames[line];
                for (int cc = 1; cc <= m_m; ++cc)
                    m_grid[size_t(next)][cc] = m_inputRows[line].mid(cc - 1, 1);
                ++next;
            }
}

float ReferenceBitOrder::LetterFrequency(QChar letter, int c) const {
    // A single line gives 0, so in FindSequence it passes only a threshold of 0 or less.
    if (m_n < 2 || letter == QLatin1Char('-')) return 0.0f;
    int count = 0;
    for (int r = 1; r <= m_n; ++r)
        if (m_grid[size_t(r)][c] == QString(letter)) ++count;
    return float(count) / float(m_n);
}

QStringList ReferenceBitOrder::FindSequence(int c, float threshold) const {
    QString letters;
    std::vector<float> freq;
    for (int r = 1; r <= m_n; ++r) {
        const QChar x = firstOf(m_grid[size_t(r)][c]);
        const float f = LetterFrequency(x, c);
        // The exact test: the frequency's count times 100 against threshold times lines.
        const bool passes = double(qRound(double(f) * m_n)) * 100.0 >= double(threshold) * m_n;
        if (x != QLatin1Char('-') && passes && !letters.contains(x)) {
            letters.append(x);
            freq.push_back(f);
        }
    }
    QStringList column;
    if (letters.isEmpty()) return column;
    // Only a strictly greater frequency replaces best, so a tie goes to the letter seen first: E,
    // E, K, D, D starts with E.
    int best = 0;
    for (int k = 1; k < letters.size(); ++k)
        if (freq[size_t(k)] > freq[size_t(best)]) best = k;
    if (best != 0) std::swap(letters[0], letters[best]);
    column << QString(letters[0]) << QStringLiteral("[1]");
    QList<bool> used(letters.size(), false);
    int row = 2;
    // The first pass rewrites the [1] already in place; by the second, row is one past the end, so
    // [2] is appended.
    for (int j = 1; j <= 2; ++j) {
        const QString marker = j == 1 ? QStringLiteral("[1]") : QStringLiteral("[2]");
        if (row - 1 < column.size())
            column[row - 1] = marker;
        else
            column << marker;
        ++row;
        int t = -1;
        for (int i = 0; i < 21; ++i)
            if (QLatin1String(NeighbourRows[i][0]) == QString(letters[0])) t = i;
        if (t < 0) continue;
        // One-bit neighbours are taken first, so a letter in both lists, such as D for E, shows
        // only under [1].
        for (int i = 1; i < letters.size(); ++i)
            if (!used[i] && QString::fromLatin1(NeighbourRows[t][j]).contains(letters[i])) {
                column << QString(letters[i]);
                ++row;
                used[i] = true;
            }
    }
    column << QStringLiteral("[+]");
    for (int i = 1; i < letters.size(); ++i)
        if (!used[i]) column << QString(letters[i]);
    return column;
}

QStringList ReferenceBitOrder::names() const {
    QStringList out;
    for (int r = 1; r <= m_n; ++r) out << m_grid[size_t(r)][0];
    return out;
}
