#pragma once

#include "alignment/LineNames.h"
#include "alignment/LineTable.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class ByteLines;
class TextLines;

// Where the letters of all lines live: a few large blocks instead of one
// allocation a line, so the letters of a large alignment are written in one
// sweep (the large blocks ask the system for huge pages).
class SequenceStore {
public:
    SequenceStore() = default;
    ~SequenceStore();
    SequenceStore(const SequenceStore&) = delete;
    SequenceStore& operator=(const SequenceStore&) = delete;

    // Room for up to n letters; keep(k) then keeps the first k of them.
    char* reserve(qsizetype n);
    void keep(qsizetype k);

private:
    struct Block {
        char* data;
        qsizetype size;
    };
    std::vector<Block> m_blocks;
    qsizetype m_used = 0;     // in the last block
    qsizetype m_reserved = 0; // where the reserved room starts
};

// What the parser found: kind 0 none, 1 nucleotides ("begin code"), 2 amino
// acids ("begin amino"); the accepted lines' names and filtered letters.
struct ParsedAlignment {
    int alignmentKind = 0;
    // The lines' names and letters (as typed, one byte each), both read from
    // one table of slices of `store`, or straight of the text's bytes that
    // `source` keeps; they live with them.
    LineNames lineNames;
    LineSequences lineSequences;
    std::shared_ptr<const SequenceStore> store;
    std::shared_ptr<const void> source;
    int positionCount = 0;                 // length of the shortest sequence
    // False when the text ends too soon after the start line: then no lines
    // were built and nothing else changes.
    bool linesBuilt = false;
};

// A rejected printable character.
struct DataError {
    QChar symbol;
    int position = 0; // count of accepted letters before it, plus one
    QString lineName;
    int line = 0; // which of the alignment's lines, from 0

    QString title() const { return QStringLiteral("Data error!"); }
    QString message() const;
};

namespace AlignmentParser {

inline constexpr char NucleotideAlphabet[] = "AaCcGgUu-";
inline constexpr char AminoAlphabet[] = "KNRSIMTEDGVAYWCLFQHRPt-";

// Finds the first alignment in the text and filters its data lines. Each
// rejected printable character is handed to onError as it is met.
ParsedAlignment parse(TextLines& lines, const std::function<void(const DataError&)>& onError);
// The same over a text that is still bytes: the letters are ASCII in either
// encoding, so they are read as bytes, and a line whose data holds letters
// only is taken as it stands in the text, without a copy.
ParsedAlignment parse(ByteLines& lines, const std::function<void(const DataError&)>& onError);

// Removes leading and trailing characters with codes 32 or below.
QStringView trimmed(QStringView s);

} // namespace AlignmentParser
