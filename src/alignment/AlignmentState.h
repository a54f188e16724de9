#pragma once

#include "alignment/AlignmentParser.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The alignment a work window holds and where it stands in it: kind, line
// names and letters, the current line and position, the current codon, and
// the column counts of the current position.
class AlignmentState {
public:
    AlignmentState() = default;

    // Takes a parse's lines; selects the first line at position 1, or no
    // line and position 0 when there are none.
    void applyParse(ParsedAlignment parsed);
    // Back to the state without alignment (kind 0, no lines, position 0).
    void reset();

    int alignmentKind() const { return m_kind; }
    const LineNames& lineNames() const { return m_names; }
    // The letters of each line; they stay valid until the next parse or reset.
    const LineSequences& lineSequences() const { return m_sequences; }
    int lineCount() const { return int(m_sequences.size()); }
    // What the letters of lineSequences() live in (a store of copies, the
    // text's own bytes, or both); holding it keeps them valid.
    const std::shared_ptr<const void>& sequenceStore() const { return m_letters; }
    int positionCount() const { return m_positionCount; }

    int currentPosition() const { return m_position; }
    void setCurrentPosition(int p);
    int currentLine() const { return m_line; }
    void setCurrentLine(int line);
    const QString& currentCodon() const { return m_codon; }
    void setCurrentCodon(const QString& c) { m_codon = c; }
    // Length of the current codon: 1 in an amino-acid alignment, 3 otherwise.
    int codonLength() const { return m_kind == 2 ? 1 : 3; }
    // Reads the codon of the current line at the current position into currentCodon.
    void readCurrentCodon();

    // The highest valid position: positionCount - 2 for nucleotides (the last
    // complete codon of the shortest line), positionCount for amino acids.
    int lastValidPosition() const;
    bool canGoNext() const;
    bool canGoPrevious() const { return m_position >= 2; }

    // The position the field's text asks for: not an integer gives 1; the
    // absolute value, lowered to the last valid position.
    int positionFromEntry(const QString& text) const;

    // Letters of a sequence from 1-based position p for len letters; a start
    // below 1 counts as 1, and the piece is cut at the end of the sequence.
    static QString readCodon(const QByteArray& sequence, int p, int len);

    // Share of the lines whose codon (3 letters, exact case) at the current
    // position equals the argument; 0 with fewer than 2 lines.
    float CodonFrequency(QStringView codon) const;
    // Share of the lines whose letter at the current position equals the argument.
    float AminoFrequency(QChar letter) const;

    // A frequency passes the noise threshold (a percentage) when it is greater
    // than threshold / 100, or when the threshold is 0.
    static bool passesNoise(float frequency, float threshold);

    // Distinct codons of the current column that pass the threshold, in the
    // order of their first line (the Column view and its Fix it).
    QStringList columnCodons(float threshold) const;
    // Distinct letters of the current column that pass, in line order.
    QString columnLetters(float threshold) const;

    // Letter of a line at the current position (read as codons are); none
    // when the line has no letter there.
    QChar letterAt(int line) const;

    bool parsePending = true;
    bool reportWriting = false;

private:
    void invalidateCounts() { m_countsValid = false; }
    void countColumn() const;
    float keyFrequency(quint32 key) const;

    // How many lines hold each codon (packed as its length and letters) at
    // the current position, and the codons in the order of their first line.
    class ColumnCounts {
    public:
        static constexpr quint32 NoKey = 0xffffffffu; // no codon packs to this
        int& slot(quint32 key);
        int count(quint32 key) const;
        const std::vector<quint32>& order() const { return m_order; }
        void clear();

    private:
        static constexpr size_t MinSlots = 256;
        void grow();
        std::vector<quint32> m_keys; // open addressing, a power of two in size
        std::vector<int> m_counts;
        std::vector<quint32> m_order;
    };

    int m_kind = 0;
    LineNames m_names;
    LineSequences m_sequences; // refer to m_letters
    std::shared_ptr<const void> m_letters;
    int m_positionCount = 0;
    int m_position = 0;
    int m_line = -1;
    QString m_codon;

    // Column counts of the current position, kept until the position or the lines change.
    mutable bool m_countsValid = false;
    mutable ColumnCounts m_codonCounts;
    mutable std::array<int, 256> m_letterCounts{};
};
