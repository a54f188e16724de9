#pragma once

#include "formats/SequenceSink.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// Keeps what a reader hands over: names as given, residues without the
// blanks and digits that the sink contract drops.
class RecordingSink : public SequenceSink {
public:
    QList<QByteArray> names;
    QList<QByteArray> residues;
    int declaredKind = 0;
    QStringList notes;

    void beginSequence(QByteArrayView name) override {
        names.append(name.toByteArray());
        residues.append(QByteArray());
    }
    void appendResidues(QByteArrayView r) override {
        for (const char c : r)
            if (static_cast<unsigned char>(c) > 32 && !(c >= '0' && c <= '9'))
                residues.last().append(c);
    }
    void endSequence() override {}
    void declareKind(int kind) override { declaredKind = kind; }
    void note(const QString& text) override { notes << text; }
};
