/*
 * Holds the alignment as read and shows it through m_order, a permutation from grid row to line,
 * so that reordering never moves a letter. setInput() has to come first, since the other methods
 * read what it stores. reorder() ranks the letters of a column by their neighbours on the
 * hypercube and rewrites the permutation, while the two text builders read the rows through it.
 * The codons, table and code are held as pointers; forgetCodons() swaps the hypercube for an own
 * copy before the original goes.
 */
#include "bitorder/BitOrderAnalysis.h"

#include "model/GeneticCode.h"
#include "model/PropertyTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

BitOrderAnalysis::BitOrderAnalysis() {
    // forgetCodons() later fills in names only, so the links between the vertices have to be made
    // here.
    Hypercube::LinkNeighbours(m_ownCodons);
}

void BitOrderAnalysis::setInput(BitOrderInput input) {
    m_input = std::move(input);
    // Every line needs a name and letters; a mismatch keeps the common part.
    const qsizetype n =
        std::min<qsizetype>(m_input.lineNames.size(), qsizetype(m_input.lineSequences.size()));
    m_input.lineNames = m_input.lineNames.mid(0, n);
    m_input.lineSequences.resize(size_t(n));
    // A negative count is taken as 0, which gives a grid without columns.
    m_input.positionCount = std::max(0, m_input.positionCount);
    rebuild();
}

void BitOrderAnalysis::rebuild() {
    m_order.resize(m_input.lineSequences.size());
    // The identity order: row r shows line r.
    std::iota(m_order.begin(), m_order.end(), 0);
    m_selectedColumn = 1;
}

QByteArrayView BitOrderAnalysis::lettersAtRow(int row) const {
    const QByteArray& s = m_input.lineSequences[size_t(lineAtRow(row))];
    // A line longer than the grid is cut at the last column and a shorter one stays short. The
    // view points into the stored input, so it must not be kept across setInput().
    return QByteArrayView(s.constData(), std::min<qsizetype>(s.size(), columnCount()));
}

const GeneticCode& BitOrderAnalysis::geneticCode() const {
    return m_input.code ? *m_input.code : GeneticCode::standard();
}

void BitOrderAnalysis::followCode(const CodonArray* codons, const GeneticCode* code) {
    // The hypercube is recognised by its address, so a call for another one changes nothing. The
    // present row order also stays until the next reorder().
    if (codons && m_input.codons == codons) m_input.code = code;
}

QChar BitOrderAnalysis::aminoLetterOf(QStringView codon) const {
    // Under another code a codon of the table reads as that code says (a
    // stop by context as its sense amino acid); under the standard code, and
    // for a text no code reads, as the table's letter column says.
    if (m_input.code && m_input.code->id != GeneticCode::standard().id) {
        const QChar a = m_input.code->letter(codon);
        // Even when the code can read the codon, it counts only if the table has a row for it;
        // otherwise it has no letter.
        if (!a.isNull()) return m_input.table->findRow(codon) > 0 ? a : QChar();
    }
    const QChar a = m_input.table->aminoOfCodon(codon);
    // The table's '*' becomes a null letter, which callers skip.
    return a == QLatin1Char('*') ? QChar() : a;
}

QString BitOrderAnalysis::OneBitNeighbourLetters(QChar letter) const {
    QString result;
    const CodonArray* codons = m_input.codons;
    if (!codons || !m_input.table || letter.isNull()) return result;
    for (int j = 1; j <= 64; ++j) {
        const QString& codon = m_input.table->cell(0, j);
        // All codons of the letter contribute, so the result is the union of their neighbours'
        // letters.
        if (aminoLetterOf(codon) != letter) continue;
        const int v = Hypercube::findVertex(*codons, codon);
        if (v < 0) continue;
        for (int k = 0; k < 6; ++k) {
            const nxCodon* neighbour = (*codons)[size_t(v)].GetNeighbour(k);
            if (!neighbour) continue;
            const QChar a = aminoLetterOf(neighbour->name());
            // A null or repeated letter is dropped here, so the length of the result is a count of
            // distinct neighbours.
            if (a.isNull() || a == letter || result.contains(a)) continue;
            result.append(a);
        }
    }
    return result;
}

void BitOrderAnalysis::reorder(int column) {
    if (column < 1 || column > columnCount()) return;
    m_selectedColumn = column;
    const int n = lineCount();

    // The distinct letters of the column, in the order they first appear
    // going down the grid as it stands.
    std::array<int, 256> slot;
    // -1 marks a byte the column does not hold; the scoring below uses this as its membership
    // test. Lines too short for the column share byte 0, which forms a group of its own.
    slot.fill(-1);
    std::array<unsigned char, 256> letters{};
    int k = 0;
    for (int row = 0; row < n; ++row) {
        const auto b = static_cast<unsigned char>(letterAt(row, column));
        if (slot[b] < 0) {
            slot[b] = k;
            letters[size_t(k++)] = b;
        }
    }

    // Score: how many of a letter's one-bit neighbours the column holds; gaps -1.
    std::array<int, 256> scores{};
    for (int i = 0; i < k; ++i) {
        if (letters[size_t(i)] == '-') {
            // Below the lowest real score, 0, so gaps go last. Byte 0 has no neighbours and scores
            // 0, which puts the short lines ahead of the gaps.
            scores[size_t(i)] = -1;
            continue;
        }
        int score = 0;
        for (QChar e : OneBitNeighbourLetters(QChar(char16_t(letters[size_t(i)]))))
            if (e.unicode() < 256 && slot[e.unicode()] >= 0) ++score;
        scores[size_t(i)] = score;
    }

    // This exchange sort, not a stable one: it decides the order of equal scores.
    for (int i = 0; i + 1 < k; ++i)
        for (int j = i + 1; j < k; ++j)
            if (scores[size_t(i)] < scores[size_t(j)]) {
                // Letters and scores are swapped together to stay paired. Letters A, B, C with
                // scores 1, 1, 2 end as C, B, A: bringing C forward sends A behind its equal B.
                std::swap(letters[size_t(i)], letters[size_t(j)]);
                std::swap(scores[size_t(i)], scores[size_t(j)]);
            }

    // The groups in sorted order, each in alignment order: one counting pass.
    std::array<int, 256> rank{};
    for (int i = 0; i < k; ++i) rank[letters[size_t(i)]] = i;
    // Counts are stored one place up, so that the running sum turns them into first rows: groups
    // of 2 and 3 lines give 0, 2, 5. With up to 256 groups this takes 257 places.
    std::array<int, 257> start{};
    for (int line = 0; line < n; ++line)
        ++start[size_t(rank[static_cast<unsigned char>(letterOfLine(line, column))]) + 1];
    for (int i = 0; i < k; ++i) start[size_t(i) + 1] += start[size_t(i)];
    for (int line = 0; line < n; ++line) {
        const int group = rank[static_cast<unsigned char>(letterOfLine(line, column))];
        // Each line takes its group's next free row. Letters are read by line and not by row, so
        // overwriting m_order here does not disturb the pass.
        m_order[size_t(start[size_t(group)]++)] = line;
    }
}

QStringList BitOrderAnalysis::orderReport() const {
    QStringList out;
    out.reserve(lineCount() + 4);
    out << QString() << QString()
        << QStringLiteral("=====  Order according to the column: ") +
               QString::number(m_selectedColumn) + QStringLiteral("  =====");
    for (int row = 0; row < lineCount(); ++row)
        out << nameAtRow(row) + QStringLiteral(" \t ") + QString::fromLatin1(lettersAtRow(row));
    out << QString();
    return out;
}

QByteArray BitOrderAnalysis::gridText() const {
    const int m = columnCount();
    const int n = lineCount();
    QByteArray header = QByteArrayLiteral("Line name");
    for (int c = 1; c <= m; ++c) header += '\t' + QByteArray::number(c);
    header += "\r\n";

    std::vector<QByteArray> names(static_cast<size_t>(n));
    qsizetype size = header.size();
    for (int row = 0; row < n; ++row) {
        names[size_t(row)] = nameAtRow(row).toUtf8();
        // An upper bound: a tab and a letter for each column, then CR LF. The name "ab" with 3
        // columns takes 2 + 6 + 2 = 10 bytes. The names are converted beforehand because their
        // UTF-8 length is what counts.
        size += names[size_t(row)].size() + 2 * qsizetype(m) + 2;
    }
    QByteArray text(size, Qt::Uninitialized);
    char* d = text.data();
    std::memcpy(d, header.constData(), size_t(header.size()));
    d += header.size();
    for (int row = 0; row < n; ++row) {
        const QByteArray& name = names[size_t(row)];
        std::memcpy(d, name.constData(), size_t(name.size()));
        d += name.size();
        const QByteArrayView letters = lettersAtRow(row);
        for (qsizetype c = 0; c < m; ++c) {
            *d++ = '\t';
            // A missing letter still leaves its tab, which keeps the columns aligned.
            if (c < letters.size()) *d++ = letters[c];
        }
        *d++ = '\r';
        *d++ = '\n';
    }
    // Short lines wrote fewer bytes than were reserved, so the unused, uninitialised tail is cut
    // off.
    text.truncate(d - text.constData());
    return text;
}

void BitOrderAnalysis::forgetCodons(const CodonArray* codons) {
    if (!codons || m_input.codons != codons) return;
    // The names are read from the given hypercube, so this has to run while it still exists.
    for (size_t v = 0; v < m_ownCodons.size(); ++v) m_ownCodons[v].SetName((*codons)[v].name());
    m_input.codons = &m_ownCodons;
}

int BitOrderAnalysis::rowOfLine(int line) const {
    const auto at = std::find(m_order.begin(), m_order.end(), line);
    return at == m_order.end() ? -1 : int(at - m_order.begin());
}
