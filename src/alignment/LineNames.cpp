/*
 * Gives access to line names held as byte slices, either in a parse's LineTable or in a
 * LineNamesData filled by the Builder. bytes() and encoding() choose between the two stores, and
 * the rest goes through them, so a name becomes a string only in at(). The Builder collects slices
 * of outside bytes or copies of given text, then build() hands the store over to be shared
 * read-only.
 */
#include "alignment/LineNames.h"

#include "alignment/LineTable.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

LineNames LineNames::fromList(const QStringList& names) {
    Builder b;
    b.reserve(names.size());
    for (const QString& n : names) b.addText(n);
    return b.build();
}

LineNames::LineNames(std::shared_ptr<const LineTable> table) : m_table(std::move(table)) {}

// The table comes first when there is one; a default-constructed object has neither store and
// counts as empty.
qsizetype LineNames::size() const {
    return m_table ? m_table->size() : m_d ? qsizetype(m_d->names.size()) : 0;
}

// i must be from 0 to size() - 1, as nothing here checks it. The view does not own its bytes, so
// some copy of these names has to outlive it.
QByteArrayView LineNames::bytes(qsizetype i) const {
    if (m_table) return m_table->name(i);
    const LineNamesData::Name& n = m_d->names[size_t(i)];
    return QByteArrayView(n.data, qsizetype(n.size));
}

TextEncoding LineNames::encoding(qsizetype i) const {
    return m_table ? m_table->nameEncoding(i) : m_d->names[size_t(i)].encoding;
}

// Decodes anew on every call; a caller that needs the name repeatedly should keep the string.
QString LineNames::at(qsizetype i) const {
    return decode(bytes(i), encoding(i));
}

QStringList LineNames::toList() const {
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i) out.append(at(i));
    return out;
}

bool operator==(const LineNames& a, const QStringList& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i) != b[i]) return false;
    return true;
}

// Compares decoded text rather than bytes, so equal names match even when their encodings differ.
bool operator==(const LineNames& a, const LineNames& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i)) return false;
    return true;
}

QDebug operator<<(QDebug debug, const LineNames& names) {
    return debug << names.toList();
}

QString LineNames::decode(QByteArrayView part, TextEncoding encoding) {
    bool ascii = true;
    for (char c : part)
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    // Bytes below 0x80 mean the same in both encodings, so most of the decoding work can be
    // skipped for such a part.
    if (ascii) return QString::fromLatin1(part);
    if (encoding == TextEncoding::Windows1252) {
        QString out(part.size(), Qt::Uninitialized);
        auto* d = reinterpret_cast<char16_t*>(out.data());
        for (qsizetype k = 0; k < part.size(); ++k)
            d[k] = AlignmentFile::windows1252Char(uchar(part[k]));
        return out;
    }
    // A U+FEFF that begins the part is a character of the line, not a mark.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(part);
}

LineNames::Builder::Builder() : m_d(std::make_shared<LineNamesData>()) {}

void LineNames::Builder::reserve(qsizetype n) {
    m_d->names.reserve(size_t(std::max<qsizetype>(n, 0)));
}

void LineNames::Builder::addSlice(QByteArrayView bytes, TextEncoding encoding) {
    // Only the pointer and a 32-bit size are stored: the bytes must stay alive through keep(), and
    // a name must be shorter than 4 GiB.
    m_d->names.push_back({bytes.data(), quint32(bytes.size()), encoding});
}

void LineNames::Builder::addText(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    const size_t n = size_t(utf8.size());
    LineNamesData& d = *m_d;
    // The test for no block matters for an empty first name, which would otherwise pass the size
    // test and reach back() on an empty vector.
    if (d.own.empty() || d.ownSize - d.ownUsed < n) {
        // Blocks of 64 KiB; a longer name has one of its own.
        const size_t block = std::max<size_t>(n, 64 * 1024);
        // Earlier slices stay valid when `own` grows, because only the pointers to the blocks
        // move. With 65530 bytes used, a name of 10 starts a new block and the last 6 bytes stay
        // unused.
        d.own.push_back(std::make_unique<char[]>(block));
        d.ownSize = block;
        d.ownUsed = 0;
    }
    char* at = d.own.back().get() + d.ownUsed;
    if (n) std::memcpy(at, utf8.constData(), n);
    d.ownUsed += n;
    d.names.push_back({at, quint32(n), TextEncoding::Utf8});
}

void LineNames::Builder::keep(std::shared_ptr<const void> bytes) {
    // Holds a single owner: a second call replaces the first, so all slices must lie in what the
    // last one keeps alive.
    m_d->bytes = std::move(bytes);
}

qsizetype LineNames::Builder::size() const {
    return qsizetype(m_d->names.size());
}

LineNames LineNames::Builder::build() {
    LineNames out;
    out.m_d = std::move(m_d);
    // A fresh store leaves the builder usable and keeps later additions out of the names just
    // handed over.
    m_d = std::make_shared<LineNamesData>();
    return out;
}
