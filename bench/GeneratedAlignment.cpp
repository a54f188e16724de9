#include "GeneratedAlignment.h"

#include <QFile>

namespace {

// splitmix64: fast, and good enough for letters that only need to look random.
quint64 next(quint64& state) {
    quint64 z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

const QByteArray codeHeader = QByteArrayLiteral("Begin CODE");
const QByteArray aminoHeader = QByteArrayLiteral("Begin AMINO");
const QByteArray footer = QByteArrayLiteral("End");

} // namespace

GeneratedAlignment::GeneratedAlignment(int lines, int letters, quint64 start, Kind kind)
    : m_lines(lines), m_letters(letters), m_start(start), m_kind(kind) {}

void GeneratedAlignment::dataLine(int i, QByteArray& out, quint64& state) const {
    out = QByteArrayLiteral("Seq") + QByteArray::number(i + 1).rightJustified(5, '0') + ' ';
    const qsizetype start = out.size();
    out.resize(start + m_letters);
    char* d = out.data() + start;
    static constexpr char acgu[4] = {'A', 'C', 'G', 'U'};
    static constexpr char aminos[] = "KNRSIMTEDGVAYWCLFQHPt-";
    int k = 0;
    if (m_kind == Kind::Amino) {
        while (k < m_letters) {
            quint64 bits = next(state);
            // One draw gives eight letters, a byte each; the remainder by 22 leaves out the
            // array's closing NUL.
            for (int j = 0; j < 8 && k < m_letters; ++j, ++k, bits >>= 8) d[k] = aminos[(bits & 0xff) % 22];
        }
        return;
    }
    while (k < m_letters) {
        quint64 bits = next(state);
        // Two bits a letter: 300 letters take ten draws, and the last draw's 20 spare letters are
        // dropped.
        for (int j = 0; j < 32 && k < m_letters; ++j, ++k, bits >>= 2) d[k] = acgu[bits & 3];
    }
}

QString GeneratedAlignment::text() const {
    QString text;
    // Widened before multiplying, so large alignments do not overflow int.
    text.reserve(qsizetype(m_lines) * (m_letters + 16) + 32);
    text += QLatin1StringView(m_kind == Kind::Amino ? aminoHeader : codeHeader) + QLatin1Char('\n');
    quint64 state = m_start;
    QByteArray line;
    for (int i = 0; i < m_lines; ++i) {
        dataLine(i, line, state);
        text += QLatin1StringView(line);
        text += QLatin1Char('\n');
    }
    text += QLatin1StringView(footer) + QLatin1Char('\n');
    return text;
}

bool GeneratedAlignment::writeFile(const QString& path) const {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    bool ok = f.write((m_kind == Kind::Amino ? aminoHeader : codeHeader) + "\r\n") >= 0;
    quint64 state = m_start;
    QByteArray line;
    for (int i = 0; i < m_lines && ok; ++i) {
        dataLine(i, line, state);
        line += "\r\n";
        ok = f.write(line) == line.size();
    }
    ok = ok && f.write(footer + "\r\n") >= 0;
    // Buffered data may fail only when flushed, so that result counts too.
    return ok && f.flush();
}

bool GeneratedAlignment::writeFasta(const QString& path, int width) const {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    quint64 state = m_start;
    QByteArray line, record;
    bool ok = true;
    for (int i = 0; i < m_lines && ok; ++i) {
        dataLine(i, line, state);
        const qsizetype blank = line.indexOf(' ');
        record = '>' + line.left(blank) + '\n';
        // Width must be positive or k never advances; 130 letters at width 60 give lines of 60, 60
        // and 10.
        for (qsizetype k = blank + 1; k < line.size(); k += width) {
            record += line.mid(k, width);
            record += '\n';
        }
        if (m_kind == Kind::Nucleotide) record.replace('U', 'T');
        ok = f.write(record) == record.size();
    }
    return ok && f.flush();
}
