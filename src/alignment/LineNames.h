#pragma once

#include "alignment/AlignmentFile.h"

#include <QByteArrayView>
#include <QDebug>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class LineTable;

// The names of an alignment's lines, kept as slices of the text's bytes (or
// of a store of their own for names given as text) and decoded only when a
// name is asked for: a million names take a slice each instead of a string
// each. Copies share the names; they do not change once built.
class LineNames {
public:
    LineNames() = default;
    // The names of a parse's lines.
    explicit LineNames(std::shared_ptr<const LineTable> table);
    // The names of a list, kept as UTF-8.
    static LineNames fromList(const QStringList& names);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // Name i, decoded as the editor shows it.
    QString at(qsizetype i) const;
    QString operator[](qsizetype i) const { return at(i); }
    QStringList toList() const;
    // Name i as it stands in its bytes, and their encoding.
    QByteArrayView bytes(qsizetype i) const;
    TextEncoding encoding(qsizetype i) const;

    // Decodes bytes of a line of a text in that encoding as the editor shows
    // them (a mark at the start is a character of the line).
    static QString decode(QByteArrayView bytes, TextEncoding encoding);

    // The same names, one by one.
    friend bool operator==(const LineNames& a, const QStringList& b);
    friend bool operator==(const LineNames& a, const LineNames& b);

    // Gathers the names of a parse.
    class Builder {
    public:
        Builder();
        void reserve(qsizetype n);
        // A name that stands in bytes that `keep` (below) keeps alive.
        void addSlice(QByteArrayView bytes, TextEncoding encoding);
        // A name given as text, copied.
        void addText(const QString& name);
        void keep(std::shared_ptr<const void> bytes);
        qsizetype size() const;
        LineNames build();

    private:
        std::shared_ptr<struct LineNamesData> m_d;
    };

private:
    std::shared_ptr<const LineTable> m_table;
    std::shared_ptr<const struct LineNamesData> m_d;
};

QDebug operator<<(QDebug debug, const LineNames& names);

// What LineNames share: a slice per name, and what the slices are in.
struct LineNamesData {
    struct Name {
        const char* data;
        quint32 size;
        TextEncoding encoding;
    };
    std::vector<Name> names;
    std::shared_ptr<const void> bytes;        // the text's bytes the slices are in
    std::vector<std::unique_ptr<char[]>> own; // names given as text, in blocks
    size_t ownUsed = 0;                       // in the last block
    size_t ownSize = 0;                       // of the last block
};
