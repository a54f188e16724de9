#include "formats/Bytes.h"
#include "formats/FormatReaders.h"
#include "formats/LineSource.h"
#include "formats/SequenceSink.h"

#include <algorithm>
#include <cstring>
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
    bool interleavedOption = false; // "I"
    bool sequentialOption = false;  // "S"
};

std::optional<Header> header(QByteArrayView line) {
    const auto t = Bytes::words(line);
    if (t.size() < 2)
        return std::nullopt;
    const auto n = number(t[0]), m = number(t[1]);
    if (!n || !m)
        return std::nullopt;
    Header h{*n, *m};
    for (size_t i = 2; i < t.size(); ++i) {
        if (!Bytes::allOf(t[i], Bytes::letter))
            return std::nullopt;
        h.interleavedOption |= t[i].contains('I') || t[i].contains('i');
        h.sequentialOption |= t[i].contains('S') || t[i].contains('s');
    }
    return h;
}

// A line that begins with a blank carries no name: it goes on with a sequence.
bool indented(QByteArrayView l) { return !l.isEmpty() && Bytes::blank(l[0]); }

bool hasResidues(QByteArrayView l) {
    return std::any_of(l.begin(), l.end(), [](char c) { return !Bytes::blank(c) && !Bytes::digit(c); });
}

struct Sequence {
    QByteArray name;
    std::string residues;
    qint64 line = 0;   // where its name stands
    qint64 digits = 0; // digits among its letters, which are no residues
};

// The residues of a line, counting the digits left out.
void appendCounting(Sequence& s, QByteArrayView line) {
    appendResidues(s.residues, line);
    s.digits += std::count_if(line.begin(), line.end(), Bytes::digit);
}

struct Failure {
    qint64 line = 0;
    QString what;
};

// What a reading found besides the sequences.
struct Outcome {
    std::optional<Failure> failure;
    qint64 extraFrom = 0; // first line after the announced data (0: none)
    qint64 extraTo = 0;
    qint64 nextDataSet = 0; // the header line of a further data set (0: none)
};

// One way of reading the lines after the header.
class Reading {
public:
    Reading(const std::vector<QByteArray>& lines, size_t first, Header h, qint64 headerLine,
            bool strict, bool paml)
        : m_lines(lines), m_next(first), m_header(h), m_headerLine(headerLine), m_strict(strict),
          m_paml(paml) {}

    // The first lines name the sequences (PAML's layout gives the names
    // alone, one a line); the lines after them go to the sequences in turn.
    // Lines without residues (PAML's position numbers) take no turn.
    Outcome interleaved(std::vector<Sequence>& out) {
        out.clear();
        for (qint64 i = 0; i < m_header.sequences; ++i) {
            const QByteArray* l = nextLine();
            if (!l)
                return {endsEarly(out.size())};
            if (indented(*l))
                return {unnamed(out.size())};
            out.push_back(named(*l));
        }
        for (qint64 i = 0;;) {
            const QByteArray* l = nextLine();
            if (!l)
                break;
            if (!hasResidues(*l))
                continue;
            if (i % m_header.sequences == 0 && complete(out))
                return extra();
            appendCounting(out[size_t(i % m_header.sequences)], *l);
            ++i;
        }
        return finished(lengths(out));
    }

    // Each sequence is a line with its name, then as many lines as its
    // letters need.
    Outcome sequential(std::vector<Sequence>& out) {
        out.clear();
        for (qint64 i = 0; i < m_header.sequences; ++i) {
            const QByteArray* l = nextLine();
            if (!l)
                return {endsEarly(out.size())};
            if (indented(*l)) {
                if (out.empty())
                    return {unnamed(0)};
                return {tooLong(out.back(), m_lineNumber)};
            }
            out.push_back(named(*l));
            Sequence& s = out.back();
            while (qint64(s.residues.size()) < m_header.letters) {
                const QByteArray* more = nextLine();
                if (!more)
                    break;
                appendCounting(s, *more);
            }
            if (qint64(s.residues.size()) != m_header.letters)
                return {wrongLength(s)};
        }
        if (nextLine())
            return extra();
        return finished(std::nullopt);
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
                m_nextDataSet = m_lineNumber;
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
            rest = Bytes::wordEnd(l, 0);
            s.name = l.left(rest);
        }
        appendCounting(s, Bytes::mid(l, rest));
        return s;
    }

    bool complete(const std::vector<Sequence>& out) const {
        return std::all_of(out.begin(), out.end(), [this](const Sequence& s) {
            return qint64(s.residues.size()) >= m_header.letters;
        });
    }

    // Lines after the sequences the header announces: PAML reads no further
    // (its files may end in notes); PHYLIP's would be data of no sequence.
    Outcome extra() {
        if (!m_paml)
            return {Failure{m_lineNumber,
                            QStringLiteral("there are more lines than the %1 sequences of %2 "
                                           "letters the header on line %3 announces")
                                .arg(m_header.sequences)
                                .arg(m_header.letters)
                                .arg(m_headerLine)}};
        Outcome o;
        o.extraFrom = m_lineNumber;
        for (size_t i = m_lines.size(); i > 0 && !o.extraTo; --i)
            if (!Bytes::isBlankLine(m_lines[i - 1]))
                o.extraTo = qint64(i);
        return o;
    }

    Outcome finished(std::optional<Failure> f) const {
        Outcome o;
        o.failure = std::move(f);
        o.nextDataSet = m_nextDataSet;
        return o;
    }

    Failure endsEarly(size_t found) const {
        return Failure{qint64(m_lines.size()),
                       QStringLiteral("the file ends after %1 of the %2 sequences the header on "
                                      "line %3 announces")
                           .arg(found)
                           .arg(m_header.sequences)
                           .arg(m_headerLine)};
    }

    Failure unnamed(size_t index) const {
        return Failure{m_lineNumber, QStringLiteral("the line of sequence %1 begins with a blank, "
                                                    "so it has no name")
                                         .arg(index + 1)};
    }

    Failure tooLong(const Sequence& s, qint64 line) const {
        return Failure{line, QStringLiteral("this line begins with a blank, so it goes on with "
                                            "sequence \"%1\", which has its %2 letters already")
                                 .arg(QString::fromUtf8(s.name))
                                 .arg(m_header.letters)};
    }

    Failure wrongLength(const Sequence& s) const {
        QString what = QStringLiteral("sequence \"%1\" has %2 letters where the header on line %3 "
                                      "announces %4")
                           .arg(QString::fromUtf8(s.name))
                           .arg(s.residues.size())
                           .arg(m_headerLine)
                           .arg(m_header.letters);
        // PHYLIP's discrete characters (0 and 1) are no nucleotides or amino acids.
        if (qint64(s.residues.size()) < m_header.letters && s.digits >= m_header.letters)
            what += QStringLiteral("; its digits are no residues (discrete characters are not read)");
        return Failure{s.line, what};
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
    bool m_paml;
    qint64 m_lineNumber = 0;
    qint64 m_nextDataSet = 0;
};

// How well a reading fits what its writer meant: names that look like
// names, and letters that need no replacing. Lower is better.
struct Fit {
    qint64 namesOfResidues = 0;
    qint64 replaced = 0;
    bool operator<(const Fit& o) const {
        return namesOfResidues != o.namesOfResidues ? namesOfResidues < o.namesOfResidues
                                                    : replaced < o.replaced;
    }
    bool operator==(const Fit& o) const {
        return namesOfResidues == o.namesOfResidues && replaced == o.replaced;
    }
};

bool nucleotide(char c) {
    switch (c | 0x20) {
    case 'a': case 'c': case 'g': case 't': case 'u': case 'n':
        return true;
    default:
        return false;
    }
}
bool aminoAcid(char c) {
    const char u = char(c & ~0x20);
    return Bytes::letter(c) && !std::strchr("BJOUXZ", u);
}
bool gap(char c) { return c == '-' || c == '.' || c == '~' || c == '?'; }

Fit fitOf(const std::vector<Sequence>& sequences) {
    // The kind as the converter decides it: nucleotides when nine letters
    // in ten are.
    qint64 letters = 0, nucleotides = 0;
    for (const Sequence& s : sequences)
        for (const char c : s.residues) {
            letters += Bytes::letter(c);
            nucleotides += nucleotide(c);
        }
    const bool amino = letters == 0 || nucleotides * 10 < letters * 9;
    Fit f;
    for (const Sequence& s : sequences) {
        for (const char c : s.residues)
            if (!gap(c) && !(amino ? aminoAcid(c) || c == '*' : nucleotide(c) && (c | 0x20) != 'n'))
                ++f.replaced;
        // A long name of nothing but residue letters is most likely a piece
        // of a sequence ("FLEFQDKFNK") read as a name.
        const QByteArrayView n(s.name);
        if (n.size() >= 8 && Bytes::allOf(n, amino ? aminoAcid : nucleotide))
            ++f.namesOfResidues;
    }
    return f;
}

bool sameSequences(const std::vector<Sequence>& a, const std::vector<Sequence>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].residues != b[i].residues)
            return false;
    return true;
}

// "." for the letter of the first sequence, where the first has none: the
// dotted alignments of PAML (and of PHYLIP's earlier versions). Whether
// that reading was taken.
bool resolveDots(std::vector<Sequence>& sequences) {
    if (sequences.size() < 2 || sequences[0].residues.find('.') != std::string::npos)
        return false;
    const std::string& first = sequences[0].residues;
    bool any = false;
    for (size_t i = 1; i < sequences.size(); ++i)
        for (size_t k = 0; k < sequences[i].residues.size(); ++k)
            if (sequences[i].residues[k] == '.' && k < first.size()) {
                sequences[i].residues[k] = first[k];
                any = true;
            }
    return any;
}

QString readingName(bool strict, bool interleaved) {
    return QStringLiteral("%1 with %2 names")
        .arg(interleaved ? QStringLiteral("interleaved") : QStringLiteral("sequential"),
             strict ? QStringLiteral("ten-character") : QStringLiteral("blank-ended"));
}

void read(LineSource& lines, SequenceSink& sink, bool paml) {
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
    // Every reading that fits the counts of the header is weighed; the one
    // whose names look like names and whose letters need no replacing is
    // taken. The header's option letter (I or S) says which to try first.
    const bool interleavedFirst = h->interleavedOption || !h->sequentialOption;
    std::vector<Sequence> best, candidate;
    Outcome bestOutcome;
    Fit bestFit;
    bool found = false, bestStrict = false, bestInterleaved = false;
    QString alsoReadsAs;
    std::optional<Failure> latest;
    for (const bool strict : {false, true}) {
        for (const bool interleaved : {interleavedFirst, !interleavedFirst}) {
            Reading r(all, first + 1, *h, headerLine, strict, paml);
            const Outcome o = interleaved ? r.interleaved(candidate) : r.sequential(candidate);
            if (o.failure) {
                if (!latest || o.failure->line > latest->line)
                    latest = o.failure;
                continue;
            }
            const Fit f = fitOf(candidate);
            if (!found || f < bestFit) {
                found = true;
                best.swap(candidate);
                bestOutcome = o;
                bestFit = f;
                bestStrict = strict;
                bestInterleaved = interleaved;
                alsoReadsAs.clear();
            } else if (f == bestFit && alsoReadsAs.isEmpty() && !sameSequences(best, candidate)) {
                alsoReadsAs = readingName(strict, interleaved);
            }
        }
    }
    if (!found)
        throw FormatError(latest->line, latest->what);
    if (!alsoReadsAs.isEmpty())
        sink.note(QStringLiteral("read as %1; it reads as %2 as well")
                      .arg(readingName(bestStrict, bestInterleaved), alsoReadsAs));
    if (resolveDots(best) && !paml)
        sink.note(QStringLiteral("\".\" read as the letter of the first sequence"));
    if (bestOutcome.nextDataSet > 0)
        sink.note(QStringLiteral("the data sets from line %1 on not read").arg(bestOutcome.nextDataSet));
    if (bestOutcome.extraFrom > 0)
        sink.note(bestOutcome.extraFrom == bestOutcome.extraTo
                      ? QStringLiteral("line %1, after the sequences, not read")
                            .arg(bestOutcome.extraFrom)
                      : QStringLiteral("lines %1 to %2, after the sequences, not read")
                            .arg(bestOutcome.extraFrom)
                            .arg(bestOutcome.extraTo));
    for (const Sequence& s : best) {
        sink.beginSequence(s.name);
        sink.appendResidues(QByteArrayView(s.residues));
        sink.endSequence();
    }
}

} // namespace

bool isPhylipHeader(QByteArrayView line) { return header(line).has_value(); }

bool looksLikePamlLayout(QByteArrayView head) {
    MemoryLines lines(head);
    QByteArrayView l;
    while (lines.next(&l) && Bytes::isBlankLine(l)) {
    }
    const std::optional<Header> h = header(l);
    if (!h || h->sequences < 1)
        return false;
    // The names alone, one a line, then the position number of the first block.
    qint64 names = 0;
    while (lines.next(&l)) {
        if (Bytes::isBlankLine(l))
            continue;
        const auto w = Bytes::words(l);
        if (names == h->sequences)
            return w.size() == 1 && Bytes::allOf(w[0], Bytes::digit);
        if (w.size() != 1 || indented(l) || Bytes::allOf(w[0], Bytes::digit))
            return false;
        ++names;
    }
    return false;
}

void readPhylip(LineSource& lines, SequenceSink& sink) { read(lines, sink, false); }

void readPaml(LineSource& lines, SequenceSink& sink) { read(lines, sink, true); }

} // namespace FormatReaders
