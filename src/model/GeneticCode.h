#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <vector>

// A translation table as NCBI publishes it: its id, its name, and for the 64
// codons in TCAG order (first base slowest) the amino-acid letter ('*' for a
// stop), whether the codon may start translation, and whether a sense codon
// is also read as a stop by context (codes 27, 28 and 31).
class GeneticCode {
public:
    int id = 1;
    QString name;

    // Every table NCBI defines, in id order: 1-6, 9-16, 21-33.
    static const std::vector<GeneticCode>& all();
    // The table with that id; nullptr when there is none.
    static const GeneticCode* byId(int id);
    static const GeneticCode& standard();
    // "1, 2, 3, ..." for messages.
    static QString idList();

    // Index 0..63 of a codon in TCAG order; T and U both read as U. -1 when
    // the text is not three letters over A, C, G, T/U (upper case).
    static int codonIndex(QStringView codon);

    // The amino-acid letter of the codon as the program writes it: the
    // one-letter code, 't' for a stop; '\0' for a text that is no codon. A
    // codon that is a stop only by context reads as its sense amino acid.
    QChar letter(QStringView codon) const;
    bool stopByContext(QStringView codon) const;
    bool isStart(QStringView codon) const;
    // Whether the code reads the codon otherwise than the standard code does:
    // another amino acid, or a stop only by context.
    bool differsFromStandard(QStringView codon) const;

    // "2 Vertebrate Mitochondrial", as the lists show it.
    QString listName() const { return QString::number(id) + QLatin1Char(' ') + name; }

    const char* aminos = nullptr;       // 64 letters, '*' stop
    const char* starts = nullptr;       // 64 of 'M' or '-'
    const char* contextStops = nullptr; // 64 of '*' or '-'
};
