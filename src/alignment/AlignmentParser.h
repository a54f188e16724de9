#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TextLines;

// What the parser found: kind 0 none, 1 nucleotides ("begin code"), 2 amino
// acids ("begin amino"); the accepted lines' names and filtered letters.
struct ParsedAlignment {
    int alignmentKind = 0;
    QStringList lineNames;
    std::vector<QByteArray> lineSequences; // letters as typed, one byte each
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

    QString title() const { return QStringLiteral("Data error!"); }
    QString message() const;
};

namespace AlignmentParser {

inline constexpr char NucleotideAlphabet[] = "AaCcGgUu-";
inline constexpr char AminoAlphabet[] = "KNRSIMTEDGVAYWCLFQHRPt-";

// Finds the first alignment in the text and filters its data lines. Each
// rejected printable character is handed to onError as it is met.
ParsedAlignment parse(TextLines& lines, const std::function<void(const DataError&)>& onError);

// Removes leading and trailing characters with codes 32 or below.
QStringView trimmed(QStringView s);

} // namespace AlignmentParser
