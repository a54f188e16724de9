#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <atomic>
#include <span>
#include <vector>

// How often each codon (or amino-acid letter) occurs in an alignment: in the
// whole alignment, and column by column in the order of each column's lines.
//
// Codons are read in frame: letters F..F+2, F+3..F+5, ... of every line for
// frame F (1, 2 or 3), upper-cased, T read as U. A codon with a gap or any
// other letter is not counted. The whole-alignment counts take every line to
// its own end (a trailing part codon is dropped); the columns are the codon
// starts p = F, F+3, ... while a whole codon fits in the shortest line, so
// every line has three letters in every column.
//
// In an amino-acid alignment every letter but the gap is counted, letter
// case kept (T threonine, t the terminator), and every position 1 ... the
// shortest line's length is a column.
class CodonTally {
public:
    // Codon symbols 0..63 in UCAG order, first base slowest (the order of
    // GeneticCode::codonIndex); amino-acid symbols 0..20 index AminoLetters.
    static constexpr const char* AminoLetters = "ACDEFGHIKLMNPQRSTVWYt";
    static constexpr int AminoSymbols = 21;

    // Shared with a count that runs on other threads: how far it has come
    // (codons or letters of the columns) and whether to give up.
    struct Control {
        std::atomic<bool> cancel{false};
        std::atomic<qint64> done{0};
        std::atomic<qint64> total{0};
    };

    // Counts the lines (of the parsed alignment: kind 1 nucleotides, 2 amino
    // acids) with frame F and positionCount the length of the shortest line.
    // A cancelled count comes back with cancelled() true and no columns.
    static CodonTally count(const std::vector<QByteArray>& lines, int kind, int frame,
                            int positionCount, Control* control = nullptr);

    int kind() const { return m_kind; }
    int frame() const { return m_frame; }
    int lineCount() const { return m_lines; }
    bool cancelled() const { return m_cancelled; }
    // The number of symbols: 64 codons or 21 letters.
    int symbolCount() const { return m_kind == 2 ? AminoSymbols : 64; }

    // Whole-alignment count of a symbol, and of all together.
    qint64 usage(int symbol) const { return m_usage[size_t(symbol)]; }
    qint64 totalUsage() const;

    int columnCount() const { return int(m_offsets.size()) - 1; }
    // The 1-based letter position where column c starts.
    int positionOf(int column) const { return m_kind == 2 ? column + 1 : m_frame + 3 * column; }
    // The column holding a position (the codon it is part of); -1 outside.
    int columnOfPosition(int position) const;

    // The symbols of a column with their counts, in the order of their first line.
    struct Entry {
        quint8 symbol;
        quint32 count;
    };
    std::span<const Entry> column(int c) const {
        return {m_entries.data() + m_offsets[size_t(c)],
                size_t(m_offsets[size_t(c) + 1] - m_offsets[size_t(c)])};
    }

    // The text of a symbol: "AUG" or "K".
    QString symbolText(int symbol) const;
    static QString codonText(int codon);
    // The symbol of a codon text (three letters, any case, T as U) or of a
    // letter; -1 when it is none.
    static int codonSymbol(QStringView codon);
    static int aminoSymbol(QChar letter);

private:
    int m_kind = 0;
    int m_frame = 1;
    int m_lines = 0;
    bool m_cancelled = false;
    std::array<qint64, 64> m_usage{};
    std::vector<qint64> m_offsets{0}; // columnCount() + 1 entries
    std::vector<Entry> m_entries;
};
