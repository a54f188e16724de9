/*
 * Reads an interleaved alignment block by block and hands complete sequences to the sink. The
 * first block fixes the names and their order, and each later line is matched to them by its
 * position in its block. Residues are gathered per row in memory, because a sequence is whole only
 * after the last block; the sink therefore receives nothing until all checks have passed.
 */
#include "formats/Bytes.h"
#include "formats/FormatReaders.h"
#include "formats/LineSource.h"
#include "formats/SequenceSink.h"

#include <vector>

namespace FormatReaders {

bool isClustalHeader(QByteArrayView line) {
    for (const char* w : {"CLUSTAL", "MUSCLE", "PROBCONS", "MSAPROBS", "Kalign"})
        if (Bytes::startsWithNoCase(line, w))
            return true;
    return false;
}

namespace {

QString text(QByteArrayView bytes) { return QString::fromUtf8(Bytes::left(bytes, 60)); }

} // namespace

void readClustal(LineSource& lines, SequenceSink& sink) {
    std::vector<std::string> names;
    std::vector<std::string> residues;
    bool firstBlock = true;
    bool inBlock = false;
    size_t row = 0; // line of the current block
    qint64 blockStart = 0;
    bool seenContent = false;
    QByteArrayView line;
    // Does nothing when no block is open, so several blank lines in a row count as one break.
    const auto endBlock = [&] {
        if (!inBlock)
            return;
        // Extra rows are refused as they are read, so this catches missing ones: with 3 names and
        // 2 rows, the error points at the block's first line.
        if (!firstBlock && row != names.size())
            throw FormatError(blockStart, QStringLiteral("the block starting here has %1 of the %2 "
                                                         "sequences of the first block")
                                              .arg(row)
                                              .arg(names.size()));
        firstBlock = false;
        inBlock = false;
    };
    while (lines.next(&line)) {
        if (Bytes::isBlankLine(line)) {
            endBlock();
            continue;
        }
        if (isClustalHeader(line)) {
            if (seenContent)
                break; // a second alignment follows; the first is the one read
            seenContent = true;
            continue;
        }
        seenContent = true;
        // The line is not blank, so it has a first byte to test.
        if (Bytes::blank(line[0]))
            continue; // a consensus line
        const qsizetype e = Bytes::wordEnd(line, 0);
        const QByteArrayView name = line.first(e);
        if (!inBlock) {
            inBlock = true;
            row = 0;
            blockStart = lines.lineNumber();
        }
        if (firstBlock) {
            names.emplace_back(name.data(), size_t(name.size()));
            residues.emplace_back();
        } else if (row >= names.size()) {
            throw FormatError(lines.lineNumber(),
                              QStringLiteral("this block has more sequences than the first (%1)")
                                  .arg(names.size()));
        } else if (name != QByteArrayView(names[row])) {
            // Comparing by position lets two rows of the first block share a name.
            throw FormatError(lines.lineNumber(),
                              QStringLiteral("\"%1\" stands where \"%2\" was expected")
                                  .arg(text(name), text(QByteArrayView(names[row]))));
        }
        appendResidues(residues[row], line.sliced(e));
        ++row;
    }
    // The last block may end without a blank line, at the end of the input or at a second header.
    endBlock();
    if (names.empty())
        throw FormatError(0, QStringLiteral("there are no sequence lines"));
    for (size_t i = 0; i < names.size(); ++i) {
        sink.beginSequence(QByteArrayView(names[i]));
        sink.appendResidues(QByteArrayView(residues[i]));
        sink.endSequence();
    }
}

} // namespace FormatReaders
