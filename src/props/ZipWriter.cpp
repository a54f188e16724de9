#include "props/ZipWriter.h"

#include "model/TessaronError.h"

#include <QDateTime>
#include <stdexcept>
#include <tuple>
#include <zlib.h>

namespace {

void put16(QByteArray& out, unsigned v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}
void put32(QByteArray& out, std::uint64_t v) {
    put16(out, unsigned(v & 0xFFFF));
    put16(out, unsigned((v >> 16) & 0xFFFF));
}

// The time of the save in the package's own form, as spreadsheet programs set it.
std::pair<unsigned, unsigned> dosTime() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    const unsigned date =
        unsigned(std::max(d.year() - 1980, 0)) << 9 | unsigned(d.month()) << 5 | unsigned(d.day());
    const unsigned time =
        unsigned(t.hour()) << 11 | unsigned(t.minute()) << 5 | unsigned(t.second() / 2);
    return {time, date};
}

} // namespace

// The fields a part's own header and its directory entry both hold, from
// the version needed to the name's length.
void ZipWriter::putShared(QByteArray& out, const Entry& e) {
    put16(out, 20);       // version needed: deflate
    put16(out, 1u << 11); // names in UTF-8
    put16(out, e.method);
    put16(out, e.time);
    put16(out, e.date);
    put32(out, e.crc);
    put32(out, e.packed);
    put32(out, e.unpacked);
    put16(out, unsigned(e.name.size()));
}

void ZipWriter::add(const std::string& name, QByteArrayView data) {
    // Without ZIP64 a package holds 65535 parts of less than 4 GB each.
    if (m_entries.size() >= 0xFFFF ||
        std::uint64_t(m_out.size()) + std::uint64_t(data.size()) >= 0xFFFFFFFFu)
        throw TessaronError(QStringLiteral("it would be larger than a workbook can be"));
    Entry e;
    e.name = name;
    e.unpacked = std::uint64_t(data.size());
    e.crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
    e.offset = std::uint64_t(m_out.size());
    e.method = Z_DEFLATED;

    QByteArray packed(qsizetype(compressBound(uLong(data.size()))) + 16, Qt::Uninitialized);
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::bad_alloc();
    z.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = uInt(packed.size());
    const int status = deflate(&z, Z_FINISH);
    packed.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    if (status != Z_STREAM_END) // the bound is zlib's own: this cannot be short
        throw std::logic_error("deflate stopped short");
    e.packed = std::uint64_t(packed.size());

    std::tie(e.time, e.date) = dosTime();
    put32(m_out, 0x04034b50);
    putShared(m_out, e);
    put16(m_out, 0); // extra
    m_out.append(name.data(), qsizetype(name.size()));
    m_out.append(packed);
    m_entries.push_back(std::move(e));
}

QByteArray ZipWriter::finish() {
    const std::uint64_t directory = std::uint64_t(m_out.size());
    for (const Entry& e : m_entries) {
        put32(m_out, 0x02014b50);
        put16(m_out, 20); // made by: version 2.0, MS-DOS attributes
        putShared(m_out, e);
        put16(m_out, 0); // extra
        put16(m_out, 0); // comment
        put16(m_out, 0); // disk
        put16(m_out, 0); // internal attributes
        put32(m_out, 0); // external attributes
        put32(m_out, e.offset);
        m_out.append(e.name.data(), qsizetype(e.name.size()));
    }
    const std::uint64_t directorySize = std::uint64_t(m_out.size()) - directory;
    put32(m_out, 0x06054b50);
    put16(m_out, 0);
    put16(m_out, 0);
    put16(m_out, unsigned(m_entries.size()));
    put16(m_out, unsigned(m_entries.size()));
    put32(m_out, directorySize);
    put32(m_out, directory);
    put16(m_out, 0);
    m_entries.clear();
    QByteArray out;
    out.swap(m_out);
    return out;
}
