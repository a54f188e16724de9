/*
 * Tracks a line and position in a parsed alignment and tells how often each codon or letter occurs
 * in the column there. The frequency queries go through countColumn(), which tallies the column
 * once and keeps the result until a parse, a reset or a changed position marks it stale. Codons
 * are packed into 32-bit keys and counted in a hash table that also remembers their first
 * appearance. The const queries fill this cache without a lock, so two threads must not query one
 * object at once.
 */
#include "alignment/AlignmentState.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

void AlignmentState::applyParse(ParsedAlignment parsed) {
    m_kind = parsed.alignmentKind;
    m_names = std::move(parsed.lineNames);
    m_sequences = std::move(parsed.lineSequences);
    using Both = std::pair<std::shared_ptr<const SequenceStore>, std::shared_ptr<const void>>;
    // One pointer holds both owners, since a line may lie in either. The old letters are released
    // only here, after the sequences that referred to them have been replaced.
    m_letters = std::make_shared<const Both>(std::move(parsed.store), std::move(parsed.source));
    m_positionCount = parsed.positionCount;
    m_codon.clear();
    // A parse can find a kind and still bring no lines; the kind then drops to 0 so that the state
    // counts as empty.
    if (m_sequences.empty()) {
        m_kind = 0;
        m_position = 0;
        m_line = -1;
    } else {
        m_position = 1;
        m_line = 0;
    }
    invalidateCounts();
}

void AlignmentState::reset() {
    m_kind = 0;
    m_names = LineNames();
    m_sequences = LineSequences();
    m_letters.reset();
    m_positionCount = 0;
    m_position = 0;
    m_line = -1;
    m_codon.clear();
    invalidateCounts();
}

void AlignmentState::setCurrentPosition(int p) {
    // Setting the same position again keeps the counts. The value is not checked against the
    // alignment; the readers below treat anything under 1 as 1.
    if (p != m_position)
        invalidateCounts();
    m_position = p;
}

void AlignmentState::setCurrentLine(int line) {
    // An index out of range becomes -1, for which readCurrentCodon() gives an empty codon. The
    // column counts do not depend on the line, so they stay.
    m_line = (line >= 0 && line < lineCount()) ? line : -1;
}

void AlignmentState::readCurrentCodon() {
    m_codon = m_line >= 0 ? readCodon(m_sequences[size_t(m_line)], m_position, codonLength())
                          : QString();
}

int AlignmentState::lastValidPosition() const {
    // With 10 nucleotide positions this is 8, whose codon covers 8 to 10. Fewer than 3 positions
    // give 0 or less.
    return m_kind == 2 ? m_positionCount : m_positionCount - 2;
}

bool AlignmentState::canGoNext() const {
    // The next nucleotide position must still have a whole codon: with 10 positions, 7 may move on
    // to 8, but 8 may not move on.
    return m_kind == 2 ? m_position + 1 <= m_positionCount : m_position + 3 <= m_positionCount;
}

int AlignmentState::positionFromEntry(const QString& text) const {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok)
        return 1;
    // Any text may come here (the command line too): no overflow at the extremes.
    qlonglong p = value < 0 ? (value == LLONG_MIN ? LLONG_MAX : -value) : value;
    // With 10 positions of kind 1, an entry of 7 stays and 8 or more gives 8. The cap also makes
    // the value fit the int returned below; an entry of 0 stays 0.
    const bool tooFar = m_kind == 1 ? p > qlonglong(m_positionCount) - 3 : p > m_positionCount;
    if (tooFar)
        p = m_kind == 1 ? m_positionCount - 2 : m_positionCount;
    return int(p);
}

QString AlignmentState::readCodon(const QByteArray& sequence, int p, int len) {
    const qsizetype start = std::max(1, p) - 1;
    if (start >= sequence.size())
        return QString();
    return QString::fromLatin1(sequence.constData() + start,
                               std::min<qsizetype>(len, sequence.size() - start));
}

namespace {

// A codon read at a position, packed: its length and up to three letters.
quint32 codonKeyAt(QByteArrayView seq, int p) {
    const qsizetype start = std::max(1, p) - 1;
    quint32 key = 0;
    int len = 0;
    for (int k = 0; k < 3 && start + k < seq.size(); ++k, ++len)
        key = (key << 8) | quint8(seq[start + k]);
    // "ACG" packs to 0x03414347 and "AC" to 0x02004143. The length in the top byte keeps short
    // codons apart from full ones, and a line that ends before the position gives key 0.
    return key | (quint32(len) << 24);
}

bool codonKeyOf(QStringView codon, quint32* key) {
    // Must pack exactly as codonKeyAt() does. Text that is too long or has a character beyond one
    // byte cannot occur in a column, so the caller answers 0.
    if (codon.size() > 3)
        return false;
    quint32 k = 0;
    for (QChar c : codon) {
        if (c.unicode() > 255)
            return false;
        k = (k << 8) | c.unicode();
    }
    *key = k | (quint32(codon.size()) << 24);
    return true;
}

int letterAtPosition(QByteArrayView seq, int p) {
    const qsizetype i = std::max(1, p) - 1;
    return i < seq.size() ? quint8(seq[i]) : -1;
}

} // namespace

void AlignmentState::countColumn() const {
    if (m_countsValid)
        return;
    m_letterCounts.fill(0);
    m_codonCounts.clear();
    const qsizetype start = std::max(1, m_position) - 1;
    const size_t n = m_sequences.size();
    // The letters of one column lie a line apart; fetching a few lines ahead
    // keeps the loop from waiting on each of them.
    constexpr size_t Ahead = 32;
    // No codon has this key, so the first line always fetches a slot and lastCount is set before
    // it is used.
    quint32 lastKey = ColumnCounts::NoKey;
    int* lastCount = nullptr;
    for (size_t i = 0; i < n; ++i) {
        if (i + Ahead < n) {
            const QByteArrayView later = m_sequences.view(i + Ahead);
            if (start < later.size())
                __builtin_prefetch(later.data() + start);
        }
        const QByteArrayView seq = m_sequences.view(i);
        quint32 key;
        // Lines with a full codon take this short way; it must build the same key as codonKeyAt().
        if (start + 3 <= seq.size()) {
            const auto* d = reinterpret_cast<const quint8*>(seq.data()) + start;
            ++m_letterCounts[d[0]];
            key = (quint32(d[0]) << 16) | (quint32(d[1]) << 8) | d[2] | (3u << 24);
        } else {
            const int letter = letterAtPosition(seq, m_position);
            if (letter >= 0)
                ++m_letterCounts[size_t(letter)];
            // A line too short for a full codon is still counted, under its shorter or empty key,
            // so the codon counts add up to the number of lines. Its letter counts only if there
            // is one.
            key = codonKeyAt(seq, m_position);
        }
        // Lines of a column often share their codon with the line before.
        if (key != lastKey) {
            // slot() may move the table, but it is called only here, where the pointer is renewed,
            // so a pointer reused for equal keys stays good.
            lastCount = &m_codonCounts.slot(key);
            lastKey = key;
        }
        ++*lastCount;
    }
    m_countsValid = true;
}

namespace {

// The first slot to try for a key in a table of mask + 1 slots.
size_t home(quint32 key, size_t mask) {
    quint32 h = key * 0x9e3779b1u;
    // The mask keeps low bits, and the low 8 bits of the product depend on the last letter alone.
    // Folding higher bits down lets the other letters choose the slot too.
    h ^= h >> 15;
    return h & mask;
}

} // namespace

int& AlignmentState::ColumnCounts::slot(quint32 key) {
    // At most half the slots are filled, so a probe always meets a free one and ends: 256 slots
    // take 128 codons, and the next call doubles them. Growing moves the counts, so a returned
    // reference holds only until the next call.
    if (2 * (m_order.size() + 1) > m_keys.size())
        grow();
    const size_t mask = m_keys.size() - 1;
    for (size_t i = home(key, mask);; i = (i + 1) & mask) {
        if (m_keys[i] == key)
            return m_counts[i];
        if (m_keys[i] == NoKey) {
            m_keys[i] = key;
            m_order.push_back(key);
            return m_counts[i];
        }
    }
}

int AlignmentState::ColumnCounts::count(quint32 key) const {
    // Without slots, size() - 1 would wrap around and the probe would read past the end.
    if (m_keys.empty())
        return 0;
    const size_t mask = m_keys.size() - 1;
    for (size_t i = home(key, mask);; i = (i + 1) & mask) {
        if (m_keys[i] == key)
            return m_counts[i];
        if (m_keys[i] == NoKey)
            return 0;
    }
}

void AlignmentState::ColumnCounts::clear() {
    // A table of 2048 slots shrinks to 256 if it held fewer than 256 codons; a fuller one is kept,
    // as the next column may need it.
    if (m_keys.size() > 4 * MinSlots && 8 * m_order.size() < m_keys.size()) {
        // A column with many kinds of codon does not keep a large table for the next.
        m_keys.assign(MinSlots, NoKey);
        m_counts.assign(MinSlots, 0);
    } else {
        std::fill(m_keys.begin(), m_keys.end(), NoKey);
        std::fill(m_counts.begin(), m_counts.end(), 0);
    }
    m_order.clear();
}

void AlignmentState::ColumnCounts::grow() {
    const std::vector<quint32> keys = std::move(m_keys);
    const std::vector<int> counts = std::move(m_counts);
    const size_t size = std::max(MinSlots, 2 * keys.size());
    m_keys.assign(size, NoKey);
    m_counts.assign(size, 0);
    const size_t mask = size - 1;
    for (size_t k = 0; k < keys.size(); ++k) {
        if (keys[k] == NoKey)
            continue;
        // A larger mask changes where keys belong, so each is placed anew. The keys are distinct,
        // so the first free slot will do, and m_order holds keys, not slots, so it needs no
        // change.
        size_t i = home(keys[k], mask);
        while (m_keys[i] != NoKey) i = (i + 1) & mask;
        m_keys[i] = keys[k];
        m_counts[i] = counts[k];
    }
}

float AlignmentState::keyFrequency(quint32 key) const {
    // This also keeps an empty alignment from dividing by zero.
    if (lineCount() < 2)
        return 0.0f;
    countColumn();
    return float(m_codonCounts.count(key)) / float(lineCount());
}

float AlignmentState::CodonFrequency(QStringView codon) const {
    quint32 key = 0;
    if (!codonKeyOf(codon, &key))
        return 0.0f;
    return keyFrequency(key);
}

float AlignmentState::AminoFrequency(QChar letter) const {
    // Code 0 is what letterAt() gives for a missing letter, so it has no share.
    if (lineCount() < 2 || letter.unicode() == 0 || letter.unicode() > 255)
        return 0.0f;
    countColumn();
    return float(m_letterCounts[letter.unicode()]) / float(lineCount());
}

bool AlignmentState::passesNoise(float frequency, float threshold) {
    // The comparison is strict: one line in four does not pass a threshold of 25. Threshold 0 also
    // lets a frequency of 0 pass, which is what a single line gets.
    return threshold == 0.0f || frequency > threshold / 100.0f;
}

QStringList AlignmentState::columnCodons(float threshold) const {
    QStringList out;
    // No frequency exceeds 1, so nothing could pass and the count is spared.
    if (threshold == 100.0f)
        return out;
    // Needed before order() is read, which may otherwise belong to an earlier position. The calls
    // in the loop then find valid counts and leave the order alone while it is walked.
    countColumn();
    // The counts keep the codons in the order of their first line.
    for (quint32 key : m_codonCounts.order()) {
        if (!passesNoise(keyFrequency(key), threshold))
            continue;
        // Undoes the packing: 0x03414347 has length 3, and shifts of 16, 8 and 0 give A, C and G.
        // Key 0 gives an empty string.
        const int len = int(key >> 24);
        QString codon(len, Qt::Uninitialized);
        for (int k = 0; k < len; ++k)
            codon[k] = QChar(char16_t((key >> (8 * (len - 1 - k))) & 0xff));
        out.append(codon);
    }
    return out;
}

QChar AlignmentState::letterAt(int line) const {
    if (line < 0 || line >= lineCount())
        return QChar();
    const int letter = letterAtPosition(m_sequences[size_t(line)], m_position);
    return letter < 0 ? QChar() : QChar(char16_t(letter));
}

QString AlignmentState::columnLetters(float threshold) const {
    QString out;
    if (threshold == 100.0f)
        return out;
    std::array<bool, 256> handled{};
    for (const QByteArray& seq : m_sequences) {
        const int letter = letterAtPosition(seq, m_position);
        if (letter < 0 || handled[size_t(letter)])
            continue;
        // Marked before the test, so a letter that fails is not tested again on later lines.
        handled[size_t(letter)] = true;
        if (passesNoise(AminoFrequency(QChar(char16_t(letter))), threshold))
            out.append(QChar(char16_t(letter)));
    }
    return out;
}
