#pragma once

#include <QByteArrayView>
#include <QString>

// Where a format reader hands the sequences it finds, in file order. The
// residues of a sequence may come in any number of pieces; blanks, control
// characters and digits among them are no residues and are dropped.
class SequenceSink {
public:
    virtual ~SequenceSink() = default;
    // A new sequence, with its name as the file gives it (it may hold blanks).
    virtual void beginSequence(QByteArrayView name) = 0;
    virtual void appendResidues(QByteArrayView residues) = 0;
    virtual void endSequence() = 0;
    // The kind the file itself declares (a NEXUS DATATYPE), before the first
    // sequence: 1 nucleotides, 2 amino acids.
    virtual void declareKind(int kind) { (void)kind; }
    // Something the person should know of how the file was read ("read as
    // interleaved ..."), for the note line.
    virtual void note(const QString& text) { (void)text; }
};
