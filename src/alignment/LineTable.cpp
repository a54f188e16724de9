/*
 * Stores each line as a pointer to its letters, their count and a word holding the name's size and
 * flags. A name that doesn't stand right before its letters goes into m_apart, which name()
 * searches by line number.
 */
#include "alignment/LineTable.h"

#include <algorithm>
#include <cstring>

QByteArrayView LineTable::name(qsizetype i) const {
    const quint32 n = m_name[size_t(i)];
    if (!(n & ApartName)) {
        const qsizetype size = qsizetype(n & SizeBits);
        // For "seq1 ACGU" the letters start at 5 and the size is 4, so the name starts at 5 - 1 -
        // 4 = 0.
        return QByteArrayView(m_letters[size_t(i)] - 1 - size, size);
    }
    // The search relies on m_apart being sorted by line, which holds because lines are only
    // appended.
    const auto found =
        std::lower_bound(m_apart.begin(), m_apart.end(), i,
                         [](const Apart& a, qsizetype line) { return a.line < line; });
    return QByteArrayView(found->data, found->size);
}

void LineTable::reserve(qsizetype lines) {
    const size_t n = size_t(std::max<qsizetype>(lines, 0));
    m_letters.reserve(n);
    m_letterCount.reserve(n);
    m_name.reserve(n);
}

void LineTable::add(QByteArrayView name, TextEncoding nameEncoding, QByteArrayView letters) {
    const quint32 flags = nameEncoding == TextEncoding::Windows1252 ? Windows1252Name : 0;
    // A name one blank before its letters is found from them.
    if (name.size() <= qsizetype(SizeBits) && letters.data() &&
        name.data() + name.size() + 1 == letters.data()) {
        m_letters.push_back(letters.data());
        m_letterCount.push_back(quint32(letters.size()));
        m_name.push_back(quint32(name.size()) | flags);
        return;
    }
    addApart(name, flags, letters);
}

void LineTable::addApart(QByteArrayView name, quint32 flags, QByteArrayView letters) {
    // Must come before m_letters grows: size() counts m_letters, and is the new line's index only
    // until then.
    m_apart.push_back({size(), name.data(), name.size()});
    m_letters.push_back(letters.data());
    m_letterCount.push_back(quint32(letters.size()));
    m_name.push_back(ApartName | flags);
}

void LineTable::addNamed(const QString& name, QByteArrayView letters) {
    const QByteArray utf8 = name.toUtf8();
    const size_t n = size_t(utf8.size());
    // What is left of the old block stays unused. Blocks never move when m_own grows, so pointers
    // to earlier names stay valid.
    if (m_own.empty() || m_ownSize - m_ownUsed < n) {
        // Blocks of 64 KiB; a longer name has one of its own.
        const size_t block = std::max<size_t>(n, 64 * 1024);
        m_own.push_back(std::unique_ptr<char[]>(new char[block]));
        m_ownSize = block;
        m_ownUsed = 0;
    }
    char* at = m_own.back().get() + m_ownUsed;
    if (n) std::memcpy(at, utf8.constData(), n);
    m_ownUsed += n;
    addApart(QByteArrayView(at, qsizetype(n)), 0, letters);
}

void LineTable::keep(std::shared_ptr<const void> bytes, std::shared_ptr<const void> copies) {
    m_bytes = std::move(bytes);
    m_copies = std::move(copies);
}

std::vector<QByteArray> LineSequences::toVector() const {
    std::vector<QByteArray> out;
    out.reserve(size());
    // These arrays refer to the table's bytes without owning them, so the table must outlive the
    // vector.
    for (size_t i = 0; i < size(); ++i) out.push_back((*this)[i]);
    return out;
}
