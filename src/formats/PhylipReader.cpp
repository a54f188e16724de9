#include "formats/Bytes.h"
#include "formats/FormatReaders.h"
#include "formats/LineSource.h"
#include "formats/SequenceSink.h"

#include <optional>
#include <vector>

namespace FormatReaders {

namespace {

std::optional<qint64> number(QByteArrayView s) {
    if (!Bytes::allOf(s, Bytes::digit) || s.size() > 12)
        return std::nullopt;
    return s.toLongLong();
}

// "ntax nchar", optionally followed by option letters.
struct Header {
    qint64 sequences = 0;
    qint64 letters = 0;
};

std::optional<Header> header(QByteArrayView line) {
    const auto t = Bytes::words(line);
    if (t.size() < 2)
        return std::nullopt;
    const auto n = number(t[0]), m = number(t[1]);
    if (!n || !m)
        return std::nullopt;
    for (size_t i = 2; i < t.size(); ++i)
        if (!Bytes::allOf(t[i], Bytes::letter))
            return std::nullopt;
    return Header{*n, *m};
}

struct Sequence {
    QByteArray name;
    std::string residues;
    qint64 line = 0; // where its name stands
};

struct Failure {
    qint64 line = 0;
    QString what;
};

// One way of reading the lines after the header.
class Reading {
public:
    Reading(const std::vector<QByteArray>& lines, size_t first, Header h, qint64 headerLine,
            bool strict)
        : m_lines(lines), m_next(first), m_header(h), m_headerLine(headerLine), m_strict(strict) {}

    std::optional<Failure> interleaved(std::vector<Sequence>& out) {
        out.clear();
        for (qint64 i = 0; i < m_header.sequences; ++i) {
            const QByteArray* l = nextLine();
            if (!l)
                return endsEarly(out.size());
            out.push_back(named(*l));
        }
        for (qint64 i = 0;; ++i) {
            const QByteArray* l = nextLine();
            if (!l)
                break;
            appendResidues(out[size_t(i % m_header.sequences)].residues, *l);
        }
        return lengths(out);
    }

    std::optional<Failure> sequential(std::vector<Sequence>& out) {
        out.clear();
        for (qint64 i = 0; i < m_header.sequences; ++i) {
            const QByteArray* l = nextLine();
            if (!l)
                return endsEarly(out.size());
            out.push_back(named(*l));
            Sequence& s = out.back();
            while (qint64(s.residues.size()) < m_header.letters) {
                const QByteArray* more = nextLine();
                if (!more)
                    break;
                appendResidues(s.residues, *more);
            }
            if (qint64(s.residues.size()) != m_header.letters)
                return wrongLength(s);
        }
        if (nextLine())
            return Failure{m_lineNumber,
                           QStringLiteral("there are more lines than the %1 sequences of %2 "
                                          "letters the header on line %3 announces")
                               .arg(m_header.sequences)
                               .arg(m_header.letters)
                               .arg(m_headerLine)};
        return std::nullopt;
    }

private:
    // The next line that is not blank, up to the header of a next data set.
    const QByteArray* nextLine() {
        while (m_next < m_lines.size()) {
            const QByteArray& l = m_lines[m_next++];
            if (Bytes::isBlankLine(l))
                continue;
            m_lineNumber = qint64(m_next);
            if (header(l)) {
                m_next = m_lines.size();
                return nullptr;
            }
            return &l;
        }
        return nullptr;
    }

    Sequence named(const QByteArray& l) {
        Sequence s;
        s.line = m_lineNumber;
        qsizetype rest = 0;
        if (m_strict) {
            // Ten characters, blanks and all.
            rest = std::min<qsizetype>(10, l.size());
            s.name = l.left(rest).trimmed();
        } else {
            const qsizetype b = l.size() - Bytes::trimmedStart(l).size();
            rest = Bytes::wordEnd(l, b);
            s.name = l.mid(b, rest - b);
        }
        appendResidues(s.residues, Bytes::mid(l, rest));
        return s;
    }

    Failure endsEarly(size_t found) const {
        return Failure{qint64(m_lines.size()),
                       QStringLiteral("the file ends after %1 of the %2 sequences the header on "
                                      "line %3 announces")
                           .arg(found)
                           .arg(m_header.sequences)
                           .arg(m_headerLine)};
    }

    Failure wrongLength(const Sequence& s) const {
        return Failure{s.line, QStringLiteral("sequence \"%1\" has %2 letters where the header on "
                                              "line %3 announces %4")
                                   .arg(QString::fromUtf8(s.name))
                                   .arg(s.residues.size())
                                   .arg(m_headerLine)
                                   .arg(m_header.letters)};
    }

    std::optional<Failure> lengths(const std::vector<Sequence>& out) const {
        for (const Sequence& s : out)
            if (qint64(s.residues.size()) != m_header.letters)
                return wrongLength(s);
        return std::nullopt;
    }

    const std::vector<QByteArray>& m_lines;
    size_t m_next;
    Header m_header;
    qint64 m_headerLine;
    bool m_strict;
    qint64 m_lineNumber = 0;
};

} // namespace

bool isPhylipHeader(QByteArrayView line) { return header(line).has_value(); }

void readPhylip(LineSource& lines, SequenceSink& sink) {
    std::vector<QByteArray> all;
    QByteArrayView line;
    while (lines.next(&line)) all.push_back(line.toByteArray());
    size_t first = 0;
    while (first < all.size() && Bytes::isBlankLine(all[first])) ++first;
    if (first == all.size())
        throw FormatError(0, QStringLiteral("the file is empty"));
    const qint64 headerLine = qint64(first) + 1;
    const std::optional<Header> h = header(all[first]);
    if (!h || h->sequences < 1 || h->letters < 1)
        throw FormatError(headerLine, QStringLiteral("the header should give the number of "
                                                     "sequences and of letters, both from 1"));
    // Relaxed names first, interleaved first; a reading that fits the
    // counts of the header is the one meant (the readings that fit agree).
    std::vector<Sequence> sequences;
    std::optional<Failure> latest;
    bool found = false;
    for (const bool strict : {false, true}) {
        for (const bool interleaved : {true, false}) {
            Reading r(all, first + 1, *h, headerLine, strict);
            const std::optional<Failure> f = interleaved ? r.interleaved(sequences) : r.sequential(sequences);
            if (!f) {
                found = true;
                break;
            }
            if (!latest || f->line > latest->line)
                latest = f;
        }
        if (found)
            break;
    }
    if (!found)
        throw FormatError(latest->line, latest->what);
    for (const Sequence& s : sequences) {
        sink.beginSequence(s.name);
        sink.appendResidues(QByteArrayView(s.residues));
        sink.endSequence();
    }
}

} // namespace FormatReaders
