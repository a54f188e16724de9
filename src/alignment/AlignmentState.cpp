#include "alignment/AlignmentState.h"

#include <QHash>
#include <climits>
#include <cstdlib>

void AlignmentState::applyParse(ParsedAlignment parsed) {
    m_kind = parsed.alignmentKind;
    m_names = std::move(parsed.lineNames);
    m_sequences = std::move(parsed.lineSequences);
    using Both = std::pair<std::shared_ptr<const SequenceStore>, std::shared_ptr<const void>>;
    m_letters = std::make_shared<const Both>(std::move(parsed.store), std::move(parsed.source));
    m_positionCount = parsed.positionCount;
    m_codon.clear();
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
    m_names.clear();
    m_sequences.clear();
    m_letters.reset();
    m_positionCount = 0;
    m_position = 0;
    m_line = -1;
    m_codon.clear();
    invalidateCounts();
}

void AlignmentState::setCurrentPosition(int p) {
    if (p != m_position)
        invalidateCounts();
    m_position = p;
}

void AlignmentState::setCurrentLine(int line) {
    m_line = (line >= 0 && line < lineCount()) ? line : -1;
}

void AlignmentState::readCurrentCodon() {
    m_codon = m_line >= 0 ? readCodon(m_sequences[size_t(m_line)], m_position, codonLength())
                          : QString();
}

int AlignmentState::lastValidPosition() const {
    return m_kind == 2 ? m_positionCount : m_positionCount - 2;
}

bool AlignmentState::canGoNext() const {
    return m_kind == 2 ? m_position + 1 <= m_positionCount : m_position + 3 <= m_positionCount;
}

int AlignmentState::positionFromEntry(const QString& text) const {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok)
        return 1;
    // Any text may come here (the command line too): no overflow at the extremes.
    qlonglong p = value < 0 ? (value == LLONG_MIN ? LLONG_MAX : -value) : value;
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
quint32 codonKeyAt(const QByteArray& seq, int p) {
    const qsizetype start = std::max(1, p) - 1;
    quint32 key = 0;
    int len = 0;
    for (int k = 0; k < 3 && start + k < seq.size(); ++k, ++len)
        key = (key << 8) | quint8(seq[start + k]);
    return key | (quint32(len) << 24);
}

bool codonKeyOf(QStringView codon, quint32* key) {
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

int letterAtPosition(const QByteArray& seq, int p) {
    const qsizetype i = std::max(1, p) - 1;
    return i < seq.size() ? quint8(seq[i]) : -1;
}

} // namespace

void AlignmentState::countColumn() const {
    if (m_countsValid)
        return;
    m_letterCounts.fill(0);
    m_codonHash.clear();
    for (const QByteArray& seq : m_sequences) {
        const int letter = letterAtPosition(seq, m_position);
        if (letter >= 0)
            ++m_letterCounts[size_t(letter)];
        ++m_codonHash[codonKeyAt(seq, m_position)];
    }
    m_countsValid = true;
}

float AlignmentState::CodonFrequency(QStringView codon) const {
    if (lineCount() < 2)
        return 0.0f;
    quint32 key = 0;
    if (!codonKeyOf(codon, &key))
        return 0.0f;
    countColumn();
    return float(m_codonHash.value(key, 0)) / float(lineCount());
}

float AlignmentState::AminoFrequency(QChar letter) const {
    if (lineCount() < 2 || letter.unicode() == 0 || letter.unicode() > 255)
        return 0.0f;
    countColumn();
    return float(m_letterCounts[letter.unicode()]) / float(lineCount());
}

bool AlignmentState::passesNoise(float frequency, float threshold) {
    return threshold == 0.0f || frequency > threshold / 100.0f;
}

QStringList AlignmentState::columnCodons(float threshold) const {
    QStringList out;
    if (threshold == 100.0f)
        return out;
    QHash<quint32, bool> seen;
    for (const QByteArray& seq : m_sequences) {
        const quint32 key = codonKeyAt(seq, m_position);
        if (seen.contains(key))
            continue;
        seen.insert(key, true);
        const QString codon = readCodon(seq, m_position, 3);
        if (passesNoise(CodonFrequency(codon), threshold))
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
        handled[size_t(letter)] = true;
        if (passesNoise(AminoFrequency(QChar(char16_t(letter))), threshold))
            out.append(QChar(char16_t(letter)));
    }
    return out;
}
