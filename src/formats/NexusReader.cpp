/*
 * Reads the matrix of a NEXUS text and hands its taxa to a SequenceSink. NexusScanner turns lines
 * into tokens and single characters, dropping comments; NexusReading pulls from it, walks the
 * blocks and acts on the commands of the first DATA or CHARACTERS block. DIMENSIONS and FORMAT set
 * fields that MATRIX uses as they stand at that moment, so they have to come before it. Residues
 * gather per taxon, since an interleaved matrix comes back to each one, and go to the sink only
 * when the block has been read to its END.
 */
#include "formats/Bytes.h"
#include "formats/FormatReaders.h"
#include "formats/LineSource.h"
#include "formats/SequenceSink.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

namespace FormatReaders {

namespace {

using Bytes::blank;
// These end a word and are tokens of their own, so "NTAX=5;" gives NTAX, =, 5 and ;.
bool punctuation(char c) {
    return c == ';' || c == '=' || c == ',' || c == '(' || c == ')' || c == '{' || c == '}';
}

// Messages quote at most 60 bytes from the file, however long a token runs.
QString shown(const QByteArray& bytes) { return QString::fromUtf8(bytes.left(60)); }

// Reads a NEXUS text byte by byte and token by token, leaving out bracketed
// comments (which nest and may run over lines).
class NexusScanner {
public:
    explicit NexusScanner(LineSource& lines) : m_lines(lines) {}

    qint64 line() const { return m_lines.lineNumber(); }
    bool atEnd() const { return m_eof; }

    // Moves to the next byte that is no blank and not in a comment: true
    // when there is one, false at the end of the file (or, `withinLine`, of
    // the line, after which the next call goes on to the next line).
    bool skip(bool withinLine = false) {
        for (;;) {
            if (m_pos >= m_line.size()) {
                // Within a line it stops without reading on, so the caller can tell the end of a
                // row from a further residue.
                if (withinLine || !nextLine())
                    return false;
                continue;
            }
            const char c = m_line[m_pos];
            if (blank(c)) {
                ++m_pos;
            } else if (c == '[') {
                skipComment();
            } else {
                return true;
            }
        }
    }
    // Whether the current line has been read to its end.
    bool atLineEnd() const { return m_pos >= m_line.size(); }
    // Needs a byte at m_pos, as there is after skip() has returned true.
    char peek() const { return m_line[m_pos]; }
    void advance() { ++m_pos; }

    // After skip(): a quoted word (without its quotes), a word, or one
    // punctuation character. Empty at the end of the file.
    QByteArray token() {
        // Cleared for each token, so lastWasQuoted() speaks of the latest one alone.
        m_quoted = false;
        if (!skip())
            return QByteArray();
        const char c = peek();
        if (c == '\'' || c == '"')
            return quoted(c);
        if (punctuation(c)) {
            advance();
            return QByteArray(1, c);
        }
        const qsizetype b = m_pos;
        // A bracket or a quote ends the word as well, without being consumed: A[x]B gives A, then
        // B.
        while (m_pos < m_line.size() && !blank(m_line[m_pos]) && !punctuation(m_line[m_pos]) &&
               m_line[m_pos] != '[' && m_line[m_pos] != '\'' && m_line[m_pos] != '"')
            ++m_pos;
        // Copied, because m_line is a view that goes stale once the next line is read.
        return m_line.sliced(b, m_pos - b).toByteArray();
    }
    bool lastWasQuoted() const { return m_quoted; }

    // Reads the next token and says whether it is the word (any case).
    bool expect(const char* word) {
        const QByteArray t = token();
        return t.compare(word, Qt::CaseInsensitive) == 0;
    }

private:
    bool nextLine() {
        if (m_eof || !m_lines.next(&m_line)) {
            // The end is remembered and the line emptied, so later calls return false without
            // asking the source again.
            m_eof = true;
            m_line = QByteArrayView();
            m_pos = 0;
            return false;
        }
        m_pos = 0;
        return true;
    }

    // Starts on the opening bracket itself, which brings the depth to 1; in [a[b]c] it goes 1, 2,
    // 1, 0 and the scan stops behind the last bracket. The starting line is kept for the message,
    // as the scanner is at the end of the file by the time the bracket proves missing.
    void skipComment() {
        const qint64 start = line();
        int depth = 0;
        for (;;) {
            if (m_pos >= m_line.size()) {
                if (!nextLine())
                    throw FormatError(start, QStringLiteral("the comment that begins here has no \"]\""));
                continue;
            }
            const char c = m_line[m_pos++];
            if (c == '[')
                ++depth;
            else if (c == ']' && --depth == 0)
                return;
        }
    }

    // Only the kind of quote that opened the word closes it, and doubled it stands for itself:
    // 'it''s' gives it's. A line end inside the name becomes one blank.
    QByteArray quoted(char quote) {
        const qint64 start = line();
        QByteArray word;
        advance();
        for (;;) {
            if (m_pos >= m_line.size()) {
                if (!nextLine())
                    throw FormatError(start, QStringLiteral("the quoted name that begins here has "
                                                            "no closing quote"));
                word.append(' ');
                continue;
            }
            const char c = m_line[m_pos++];
            if (c == quote) {
                if (m_pos < m_line.size() && m_line[m_pos] == quote) {
                    word.append(quote);
                    ++m_pos;
                    continue;
                }
                m_quoted = true;
                return word;
            }
            word.append(c);
        }
    }

    LineSource& m_lines;
    QByteArrayView m_line;
    qsizetype m_pos = 0;
    bool m_eof = false;
    bool m_quoted = false;
};

// Marks a match character until the first taxon's state replaces it.
constexpr char Match = '\x01';

// One row of the matrix; its residues grow each time the name turns up again.
struct Taxon {
    QByteArray name;
    std::string residues;
};

// Keeps what the commands announced and the taxa read so far. An object serves for one read(),
// since these fields are not reset.
class NexusReading {
public:
    explicit NexusReading(LineSource& lines) : m_s(lines) {}

    void read(SequenceSink& sink) {
        if (!m_s.expect("#NEXUS"))
            throw FormatError(m_s.line(), QStringLiteral("the file does not begin with #NEXUS"));
        // The first data block ends the reading, so whatever follows it in the file is not looked
        // at.
        for (;;) {
            QByteArray t = m_s.token();
            if (t.isEmpty())
                break;
            if (t.compare("BEGIN", Qt::CaseInsensitive) != 0)
                continue; // text between blocks
            const qint64 blockLine = m_s.line();
            const QByteArray name = m_s.token().toUpper();
            if (m_s.token() != ";")
                throw FormatError(blockLine, QStringLiteral("\"BEGIN %1\" should end with \";\"")
                                                 .arg(shown(name)));
            if (name == "DATA" || name == "CHARACTERS") {
                block(blockLine, name, true);
                handOver(sink);
                return;
            }
            // Other blocks are walked to their END for the sake of DIMENSIONS: an NTAX given in a
            // TAXA block is still held when the matrix is checked.
            block(blockLine, name, false);
        }
        throw FormatError(0, QStringLiteral("there is no DATA or CHARACTERS block"));
    }

private:
    // The commands of a block up to its END; the data block's are read.
    void block(qint64 blockLine, const QByteArray& name, bool data) {
        // Each round starts on a command word, since the handlers below consume their command
        // together with its ";". An empty token means that the file ended inside the block.
        for (;;) {
            const QByteArray command = m_s.token().toUpper();
            const qint64 commandLine = m_s.line();
            if (command.isEmpty())
                throw FormatError(blockLine, QStringLiteral("the %1 block that begins here has no "
                                                            "END")
                                                 .arg(shown(name)));
            if (command == "END" || command == "ENDBLOCK") {
                m_s.token(); // its ";"
                return;
            }
            if (command == ";")
                continue;
            if (command == "DIMENSIONS")
                dimensions();
            else if (data && command == "FORMAT")
                format(commandLine);
            else if (data && command == "MATRIX")
                matrix(blockLine, name, commandLine);
            else
                skipCommand(blockLine, name);
        }
    }

    // The rest of a command up to its ";".
    void skipCommand(qint64 blockLine, const QByteArray& name) {
        for (;;) {
            const QByteArray t = m_s.token();
            if (t.isEmpty())
                throw FormatError(blockLine, QStringLiteral("the %1 block that begins here has no "
                                                            "END")
                                                 .arg(shown(name)));
            // A quoted ";" is text and does not end the command.
            if (t == ";" && !m_s.lastWasQuoted())
                return;
        }
    }

    // "KEY=value" pairs (or bare KEYs) of a command, up to its ";".
    template <typename Take>
    void pairs(Take take) {
        for (;;) {
            QByteArray key = m_s.token();
            if (key.isEmpty() || (key == ";" && !m_s.lastWasQuoted()))
                return;
            key = key.toUpper();
            // If the file ends here the key is dropped; block() then gets an empty token and
            // raises the missing END.
            if (!m_s.skip())
                return;
            QByteArray value;
            // Without a "=" the value stays empty and nothing more is consumed: in "INTERLEAVE
            // DATATYPE=DNA" the D after INTERLEAVE shows that it is a bare key.
            if (m_s.peek() == '=') {
                m_s.advance();
                value = m_s.token();
            }
            take(key, value);
        }
    }

    // A number that does not parse comes out as 0, which counts as not announced: the taxa are
    // then not checked against NTAX, or the matrix is read line by line for want of NCHAR.
    void dimensions() {
        pairs([this](const QByteArray& key, const QByteArray& value) {
            if (key == "NTAX")
                m_ntax = value.toLongLong();
            else if (key == "NCHAR")
                m_nchar = value.toLongLong();
        });
    }

    void format(qint64 line) {
        pairs([&](const QByteArray& key, const QByteArray& value) {
            // A type not named here leaves m_kind as it is; while that is 0, the sink is told no
            // kind.
            if (key == "DATATYPE") {
                const QByteArray type = value.toUpper();
                if (type == "DNA" || type == "RNA" || type == "NUCLEOTIDE")
                    m_kind = 1;
                else if (type == "PROTEIN")
                    m_kind = 2;
                else if (type == "STANDARD" || type == "CONTINUOUS" || type == "RESTRICTION")
                    throw FormatError(line, QStringLiteral("DATATYPE=%1 is no nucleotide or amino-acid "
                                                           "data")
                                                .arg(shown(value)));
            } else if (key == "MISSING" && value.size() == 1) {
                m_missing = value[0];
            } else if (key == "GAP" && value.size() == 1) {
                m_gap = value[0];
            } else if (key == "MATCHCHAR" && value.size() == 1) {
                m_match = value[0];
            } else if (key == "INTERLEAVE") {
                // A bare INTERLEAVE or INTERLEAVE=YES switches it on, any other value off.
                m_interleave = value.isEmpty() || value.compare("YES", Qt::CaseInsensitive) == 0;
            } else if (key == "TRANSPOSE" || key == "NOLABELS") {
                throw FormatError(line, QStringLiteral("%1 matrices are not read").arg(shown(key)));
            }
        });
    }

    // In a NEXUS name an underscore is a blank: 't2 the name' and
    // t2_the_name are one taxon. The first spelling is kept.
    size_t taxonIndex(const QByteArray& name) {
        // The key serves the lookup alone. The index it leads to stays right because taxa are only
        // ever appended.
        std::string key = name.toStdString();
        std::replace(key.begin(), key.end(), '_', ' ');
        // A known name keeps its index, so a row in a later block goes on with the same taxon.
        auto [it, added] = m_index.try_emplace(std::move(key), m_taxa.size());
        if (added)
            m_taxa.push_back(Taxon{name, {}});
        return it->second;
    }

    // One residue of the matrix at the scanner's position; false at its ";".
    bool residue(std::string& to, qint64 blockLine) {
        // Needs skip() to have returned true. The ";" is left in place for matrix() to see.
        const char c = m_s.peek();
        if (c == ';')
            return false;
        m_s.advance();
        if (c == '{' || c == '(') {
            // One position that is any of a set of states.
            const char close = c == '{' ? '}' : ')';
            // However many states it lists, the set fills one column: {AG} becomes a single "?".
            // It may run over several lines.
            for (;;) {
                if (!m_s.skip())
                    throw FormatError(blockLine, QStringLiteral("the MATRIX ends inside a set of states"));
                const char d = m_s.peek();
                m_s.advance();
                if (d == close)
                    break;
            }
            to.push_back('?');
            return true;
        }
        // m_match and m_gap are 0 until FORMAT names them, and the second test keeps a zero byte
        // in the text from matching then. The symbols are tried before digits are dropped, so a
        // digit can serve as one.
        if (c == m_match && m_match)
            to.push_back(Match); // resolved against the first taxon below
        else if (c == m_gap && m_gap)
            to.push_back('-');
        else if (c == m_missing)
            to.push_back('?');
        else if (!(c >= '0' && c <= '9'))
            to.push_back(c);
        return true;
    }

    void matrix(qint64 blockLine, const QByteArray& blockName, qint64 matrixLine) {
        // Without a usable NCHAR only the line end tells where a row stops, so the matrix is read
        // as an interleaved one is.
        const bool lineWise = m_interleave || m_nchar <= 0;
        for (;;) {
            if (!m_s.skip())
                throw FormatError(blockLine, QStringLiteral("the %1 block that begins here has no END")
                                                 .arg(shown(blockName)));
            if (m_s.peek() == ';') {
                m_s.advance();
                break;
            }
            const qint64 nameLine = m_s.line();
            const QByteArray name = m_s.token();
            if (name == ";" || name == "," || name == "=")
                throw FormatError(nameLine, QStringLiteral("a taxon name is expected, not \"%1\"")
                                                .arg(shown(name)));
            std::string& to = m_taxa[taxonIndex(name)].residues;
            if (lineWise) {
                // The line number is compared as well, because a comment inside the row can carry
                // the scanner onto a later line; the row ends there.
                while (m_s.skip(true) && m_s.line() == nameLine && residue(to, blockLine)) {
                }
            } else {
                // Counts on from what the taxon already has. With NCHAR=4 a row may hold AC on one
                // line and GT on the next: the loop crosses the line end until 4 are in. Digits
                // add nothing, so a position number uses up no column.
                const size_t want = to.size() + size_t(m_nchar);
                while (to.size() < want && m_s.skip() && residue(to, blockLine)) {
                }
            }
        }
        // Taxa are counted by distinct name: 3 taxa interleaved over 10 blocks count as 3. Without
        // an NTAX there is nothing to compare.
        if (m_ntax > 0 && qint64(m_taxa.size()) != m_ntax)
            throw FormatError(matrixLine, QStringLiteral("the MATRIX holds %1 taxa where DIMENSIONS "
                                                         "announces %2")
                                              .arg(m_taxa.size())
                                              .arg(m_ntax));
        m_matrixRead = true;
    }

    void handOver(SequenceSink& sink) {
        if (!m_matrixRead || m_taxa.empty())
            throw FormatError(0, QStringLiteral("the data block has no MATRIX"));
        if (m_kind)
            sink.declareKind(m_kind);
        // A reference, so later rows see the first one with its own match characters already
        // turned into "?".
        const std::string& first = m_taxa[0].residues;
        // With a first row ACGT and "." as the match character, the row "..A." becomes ACAT. Where
        // a row runs past the end of the first, a match character there becomes "?".
        for (size_t i = 0; i < m_taxa.size(); ++i) {
            std::string& r = m_taxa[i].residues;
            // The match character stands for the first taxon's state.
            if (m_match)
                for (size_t k = 0; k < r.size(); ++k)
                    if (r[k] == Match)
                        r[k] = i > 0 && k < first.size() && first[k] != Match ? first[k] : '?';
            sink.beginSequence(QByteArrayView(m_taxa[i].name));
            sink.appendResidues(QByteArrayView(r));
            sink.endSequence();
        }
    }

    NexusScanner m_s;
    // This and m_nchar stay 0 as long as no DIMENSIONS gives a count.
    qint64 m_ntax = 0;
    qint64 m_nchar = 0;
    int m_kind = 0;
    char m_missing = '?';
    char m_gap = 0;
    char m_match = 0;
    bool m_interleave = false;
    bool m_matrixRead = false;
    std::vector<Taxon> m_taxa;
    // From a name, with blanks for its underscores, to the taxon's place in m_taxa.
    std::unordered_map<std::string, size_t> m_index;
};

} // namespace

void readNexus(LineSource& lines, SequenceSink& sink) { NexusReading(lines).read(sink); }

} // namespace FormatReaders
