#include "alignment/AlignmentParser.h"

#include "alignment/TextLines.h"

#include <array>
#include <climits>
#include <limits>

QString DataError::message() const {
    return QStringLiteral("The simbol: ") + symbol + QStringLiteral("  at position:") +
           QString::number(position) + QStringLiteral("  in ") + lineName +
           QStringLiteral(" was ignored. It represents lose of data.");
}

namespace AlignmentParser {

namespace {

enum CharClass : unsigned char { Drop = 0, Accept = 1, Report = 2 };

// Class of every code below 128; 128 and above are dropped silently.
std::array<unsigned char, 128> classTable(const char* alphabet) {
    std::array<unsigned char, 128> t{};
    for (int c = 33; c < 127; ++c) t[size_t(c)] = Report;
    for (const char* a = alphabet; *a; ++a) t[size_t(static_cast<unsigned char>(*a))] = Accept;
    return t;
}

bool equalsLower(QStringView line, QLatin1StringView keyword) {
    return line.compare(keyword, Qt::CaseInsensitive) == 0;
}

// Filters one data text into `out`; reports rejected printable characters.
void filterData(QStringView data, const std::array<unsigned char, 128>& classes, QByteArray& out,
                const QString& name, const std::function<void(const DataError&)>& onError) {
    out.resize(data.size());
    char* dst = out.data();
    qsizetype accepted = 0;
    const char16_t* src = reinterpret_cast<const char16_t*>(data.data());
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        const unsigned char k = c < 128 ? classes[c] : (unsigned char)Drop;
        if (k == Accept) {
            dst[accepted++] = char(c);
        } else if (k == Report && onError) {
            onError(DataError{QChar(c), int(std::min<qsizetype>(accepted + 1, INT_MAX)), name});
        }
    }
    out.resize(accepted);
}

} // namespace

QStringView trimmed(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32) ++b;
    while (e > b && s[e - 1].unicode() <= 32) --e;
    return s.mid(b, e - b);
}

ParsedAlignment parse(TextLines& lines, const std::function<void(const DataError&)>& onError) {
    ParsedAlignment result;
    const qsizetype n = lines.count();
    qsizetype start = n;
    for (qsizetype i = 0; i < n; ++i) {
        const QStringView l = lines.line(i);
        if (equalsLower(l, QLatin1StringView("begin code"))) {
            result.alignmentKind = 1;
            start = i;
            break;
        }
        if (equalsLower(l, QLatin1StringView("begin amino"))) {
            result.alignmentKind = 2;
            start = i;
            break;
        }
    }
    // At least two lines must follow the start line.
    if (start < n && start + 2 >= n) {
        result.alignmentKind = 0;
        return result;
    }
    result.linesBuilt = true;
    const int kind = result.alignmentKind;
    static const auto nucleotides = classTable(NucleotideAlphabet);
    static const auto aminos = classTable(AminoAlphabet);
    const auto& classes = kind == 2 ? aminos : nucleotides;
    const qsizetype minLength = kind == 2 ? 3 : 5;
    qsizetype shortest = std::numeric_limits<qsizetype>::max();
    for (qsizetype i = start + 1; i < n; ++i) {
        const QStringView raw = lines.line(i);
        if (equalsLower(raw, QLatin1StringView("end")))
            break;
        const QStringView l = trimmed(raw);
        if (l.size() < minLength)
            continue;
        const qsizetype blank = l.indexOf(QLatin1Char(' '));
        if (blank < 0)
            continue;
        const QString name = l.left(blank).toString();
        result.lineNames.append(name);
        QByteArray sequence;
        filterData(l.mid(blank + 1), classes, sequence, name, onError);
        shortest = std::min(shortest, sequence.size());
        result.lineSequences.push_back(std::move(sequence));
    }
    if (result.lineSequences.empty()) {
        result.alignmentKind = 0;
        result.positionCount = 0;
    } else {
        result.positionCount = int(std::min<qsizetype>(shortest, INT_MAX));
    }
    return result;
}

} // namespace AlignmentParser
