#pragma once

#include "formats/SequenceSink.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

// How an import turns residues into letters of the program's alphabet.
struct ImportOptions {
    int kind = 0; // 0 decided from the letters, 1 nucleotides, 2 amino acids
    // Keep the ambiguity letters (R Y S W K M B D H V N, or X B Z J) instead
    // of replacing each with "-"; the parser then drops and reports them.
    bool keepAmbiguous = false;
};

// The program's own alignment text made from an imported file.
struct ConvertedAlignment {
    QByteArray text;         // UTF-8, lines ending in LF
    int kind = 1;            // 1 nucleotides ("Begin CODE"), 2 amino acids ("Begin AMINO")
    qint64 sequences = 0;    // data lines written
    qint64 emptyLeftOut = 0; // sequences without residues, which make no line
    qint64 ambiguous = 0;    // ambiguity letters replaced by "-" (or kept)
    qint64 unknown = 0;      // other characters outside the alphabet, replaced by "-"
    qsizetype shortest = 0;  // letters of the shortest line
    qsizetype longest = 0;
    // Lines shorter than the parser reads (name, blank and letters below 5
    // characters for nucleotides, 3 for amino acids): they stay in the text,
    // and the note names them.
    QList<QByteArray> tooShort;
    QStringList notes; // what the reader said of its reading
};

// Turns the sequences a reader hands over into the program's alignment text:
// a note line saying where it came from, "Begin CODE" or "Begin AMINO", one
// line "name letters" per sequence, and "End". Every residue becomes exactly
// one letter the parser accepts, so no later codon of a line shifts:
//   nucleotides: A C G U kept in their case, T to U; amino acids: the twenty
//   letters in upper case, "*" (the terminator) to "t";
//   gaps "-", ".", "~" and the missing "?" to "-";
//   ambiguity letters (R Y S W K M B D H V N; X B Z J) to "-" unless kept;
//   any other character to "-".
// Names lose their blanks (each becomes "_"), names that are not UTF-8 are
// read as Windows-1252, and an empty name becomes "seq" + its number.
// Without a kind in the options, the letters decide: nucleotides when at
// least 90 % of them are A C G T U or N (gaps not counted).
//
// A large file may be converted in parts, one converter each, on threads of
// their own, each writing into its own stretch of one shared block: each part
// is given the number of sequences before it, the kind is decided from the
// letters of all parts (settleKind), and join() closes the gaps between the
// stretches and makes one text of them in file order.
class AlignmentConverter : public SequenceSink {
public:
    explicit AlignmentConverter(ImportOptions options = {}, qsizetype expectedSize = 0);
    // A part writing into [room, room + size) of a block made by
    // roomForParts(); it raises std::length_error rather than write past it.
    AlignmentConverter(ImportOptions options, char* room, qsizetype size, qint64 sequencesBefore);

    void beginSequence(QByteArrayView name) override;
    void appendResidues(QByteArrayView residues) override;
    void endSequence() override;
    void declareKind(int kind) override;
    void note(const QString& text) override;

    // The finished text; its first line is
    // "Imported from <source> (<format>, <N> sequences[, ...])".
    ConvertedAlignment finish(const QString& source, const QString& formatName);

    // The kind the letters say: nucleotides when at least 90 % are nucleotide
    // letters; amino acids when there are no letters (gaps only).
    static int kindOfLetters(qint64 nucleotideLetters, qint64 letters);

    // For a part: ends its last sequence.
    void endPart();
    // The kind, 0 while the letters still decide, and the letters counted for that.
    int kind() const { return m_kind; }
    qint64 letterCount() const { return m_letters; }
    qint64 nucleotideLetterCount() const { return m_nucleotideLetters; }
    // Converts the letters copied while the kind was open (nothing when decided).
    void settleKind(int kind);
    // The bound of a part's text: of `bytes` of FASTA holding `headers` header
    // lines of `headerBytes` together (a name may grow to three bytes a byte,
    // an empty one to "seq" and a number).
    static qsizetype partBound(qsizetype bytes, qint64 headers, qsizetype headerBytes);
    // A block for parts of `size` bytes together; the parts' stretches begin
    // at partsBegin().
    static QByteArray roomForParts(qsizetype size);
    static char* partsBegin(QByteArray& room);
    // One text of the parts written into `room`, in file order, whose kinds
    // are settled alike.
    static ConvertedAlignment join(std::vector<std::unique_ptr<AlignmentConverter>>& parts,
                                   QByteArray room, const QString& source,
                                   const QString& formatName);

    // For readers that take the letters without the text (a threading's
    // coding sequences): what each byte of the residues becomes in a text
    // of the kind, 0 for a byte that is dropped.
    static std::array<char, 256> letterOf(int kind, bool keepAmbiguous);
    // How the letters of residues decide the kind, byte by byte: bit 0 a
    // byte that is kept (a residue), bit 1 a letter, bit 2 a nucleotide letter.
    static const std::array<unsigned char, 256>& residueClasses();
    // Writes a sequence's name as it stands in the text to `out`, which
    // holds at least nameRoom(name) bytes, and returns the bytes written;
    // `number` (from 1, among all sequences) names an empty one.
    static qsizetype writeName(QByteArrayView name, qint64 number, char* out);
    static qsizetype nameRoom(QByteArrayView name) { return std::max<qsizetype>(3 * name.size(), 24); }
    // The characters of the line "name letters" as the parser counts them,
    // for the lines too short to be read: below 5 for nucleotides, 3 for amino acids.
    static qsizetype lineLength(QByteArrayView name, qsizetype letters);

private:
    ConvertedAlignment finishText(const QString& source, const QString& formatName);
    void reserve(qsizetype more);
    void write(QByteArrayView bytes);
    void writeName(QByteArrayView name);
    void copyCounting(const char* src, qsizetype n);
    qsizetype convert(const char* src, qsizetype n, char* dst);
    void useKind(int kind);

    struct Span {
        qsizetype begin;
        qsizetype size;
    };
    // A line that may be too short for the parser, whatever the kind.
    struct ShortLine {
        QByteArray name;
        qsizetype length; // characters of "name letters"
    };

    ImportOptions m_options;
    int m_kind = 0; // decided; 0 while the letters still decide
    // Each entry: the letter written (low byte), then flags: kept, ambiguous, unknown.
    std::array<quint16, 256> m_table{};

    QByteArray m_buffer; // header room, then the lines
    qsizetype m_used = 0;
    char* m_data = nullptr;
    qsizetype m_capacity = 0;
    bool m_fixed = false; // a part's stretch, which cannot grow

    std::vector<Span> m_spans; // the letters of each line, while the kind is open
    std::vector<ShortLine> m_short;
    qsizetype m_lineStart = 0;
    qsizetype m_letterStart = 0;
    qint64 m_given = 0; // sequences handed over, empty ones included
    bool m_open = false;

    qint64 m_letters = 0;
    qint64 m_nucleotideLetters = 0;
    ConvertedAlignment m_result;
};
