#pragma once

#include "alignment/AlignmentFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <iterator>
#include <memory>
#include <vector>

// The lines of a parse: each line's letters and its name, where they stand
// in the text's bytes (or in a store of copies), at 16 bytes a line: a
// million lines take 16 MB besides the text, where a string and a byte array
// each took over 80. A name that stands just before its letters, one blank
// apart (as almost all do), is found from them; any other is noted apart.
// It keeps what its slices are in alive; it does not change once built.
class LineTable {
public:
    qsizetype size() const { return qsizetype(m_letters.size()); }
    bool isEmpty() const { return m_letters.empty(); }
    QByteArrayView letters(qsizetype i) const {
        return QByteArrayView(m_letters[size_t(i)], qsizetype(m_letterCount[size_t(i)]));
    }
    QByteArrayView name(qsizetype i) const;
    TextEncoding nameEncoding(qsizetype i) const {
        return (m_name[size_t(i)] & Windows1252Name) ? TextEncoding::Windows1252
                                                     : TextEncoding::Utf8;
    }

    void reserve(qsizetype lines);
    // A line whose name and letters stand in bytes that keep() keeps alive.
    void add(QByteArrayView name, TextEncoding nameEncoding, QByteArrayView letters);
    // A line whose name is given as text (copied, as UTF-8).
    void addNamed(const QString& name, QByteArrayView letters);
    void keep(std::shared_ptr<const void> bytes, std::shared_ptr<const void> copies);

private:
    static constexpr quint32 ApartName = 1u << 31;
    static constexpr quint32 Windows1252Name = 1u << 30;
    static constexpr quint32 SizeBits = Windows1252Name - 1;
    struct Apart {
        qsizetype line;
        const char* data;
        qsizetype size;
    };
    void addApart(QByteArrayView name, quint32 flags, QByteArrayView letters);

    std::vector<const char*> m_letters;
    std::vector<quint32> m_letterCount;
    std::vector<quint32> m_name;                // the name's size, or ApartName; Windows1252Name
    std::vector<Apart> m_apart;                 // by line
    std::vector<std::unique_ptr<char[]>> m_own; // names given as text, in blocks
    size_t m_ownUsed = 0;
    size_t m_ownSize = 0;
    std::shared_ptr<const void> m_bytes;
    std::shared_ptr<const void> m_copies;
};

// The letters of each line of a table, as byte arrays that refer to them
// (valid while the table lives); copies share the table.
class LineSequences {
public:
    LineSequences() = default;
    explicit LineSequences(std::shared_ptr<const LineTable> table) : m_table(std::move(table)) {}

    size_t size() const { return m_table ? size_t(m_table->size()) : 0; }
    bool empty() const { return size() == 0; }
    QByteArray operator[](size_t i) const {
        const QByteArrayView v = m_table->letters(qsizetype(i));
        return QByteArray::fromRawData(v.data(), v.size());
    }
    QByteArray front() const { return (*this)[0]; }
    QByteArrayView view(size_t i) const { return m_table->letters(qsizetype(i)); }
    std::vector<QByteArray> toVector() const;
    const std::shared_ptr<const LineTable>& table() const { return m_table; }

    // The same letters, line by line.
    friend bool operator==(const LineSequences& a, const LineSequences& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a.view(i) != b.view(i))
                return false;
        return true;
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QByteArray;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = QByteArray;
        const_iterator(const LineSequences* s, size_t i) : m_s(s), m_i(i) {}
        QByteArray operator*() const { return (*m_s)[m_i]; }
        const_iterator& operator++() {
            ++m_i;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++m_i;
            return old;
        }
        bool operator==(const const_iterator& o) const { return m_i == o.m_i; }
        bool operator!=(const const_iterator& o) const { return m_i != o.m_i; }

    private:
        const LineSequences* m_s;
        size_t m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    std::shared_ptr<const LineTable> m_table;
};
