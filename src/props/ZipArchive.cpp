/*
 * Finds the end record by searching back from the tail, follows it to the directory, and turns
 * each directory entry into an Entry that locates the part's packed bytes. All of this happens in
 * the constructor, which throws at the first mismatch, so read() uses the stored offsets and sizes
 * without testing them again. Lookups go by exact name through find(), and each read() unpacks the
 * part anew and keeps nothing. The object only views the bytes it was given, so the caller must
 * keep them alive and unchanged for as long as it reads parts.
 */
#include "props/ZipArchive.h"

#include "model/TessaronError.h"

#include <algorithm>
#include <unordered_set>
#include <zlib.h>

namespace {

constexpr std::uint32_t LocalSignature = 0x04034b50;
constexpr std::uint32_t DirectorySignature = 0x02014b50;
constexpr std::uint32_t EndSignature = 0x06054b50;
constexpr std::uint32_t DescriptorSignature = 0x08074b50;
// The fixed portions only; names, extra fields and comments of variable length follow them.
constexpr std::uint64_t LocalHeader = 30, DirectoryHeader = 46, EndRecord = 22;
// Deflate cannot pack more than about 1032 bytes into one.
constexpr std::uint64_t MaxRatio = 1032;

[[noreturn]] void refuse(const QString& reason) {
    throw TessaronError(reason);
}
[[noreturn]] void damaged(const char* what) {
    refuse(QStringLiteral("it is damaged: %1").arg(QLatin1String(what)));
}

// Little-endian access to the package. Only fits() tests bounds, so a caller must establish the
// range before using the other accessors.
class Reader {
public:
    explicit Reader(QByteArrayView b) : m_b(b) {}
    std::uint64_t size() const { return std::uint64_t(m_b.size()); }
    // Subtracting after the first test keeps at + n from wrapping. With 100 bytes, at 90 and n 20,
    // 20 exceeds the 10 that remain and the answer is false.
    bool fits(std::uint64_t at, std::uint64_t n) const { return at <= size() && n <= size() - at; }
    unsigned u8(std::uint64_t at) const { return static_cast<unsigned char>(m_b[qsizetype(at)]); }
    unsigned u16(std::uint64_t at) const { return u8(at) | u8(at + 1) << 8; }
    std::uint32_t u32(std::uint64_t at) const {
        return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16;
    }
    std::string text(std::uint64_t at, std::uint64_t n) const {
        return std::string(m_b.data() + at, size_t(n));
    }
    const unsigned char* bytes(std::uint64_t at) const {
        return reinterpret_cast<const unsigned char*>(m_b.data() + at);
    }

private:
    QByteArrayView m_b;
};

} // namespace

ZipArchive::ZipArchive(QByteArrayView bytes) : m_bytes(bytes) {
    const Reader r(bytes);
    // A package without parts starts directly with its end record, so that signature is accepted
    // too. The size test comes first because u32(0) reads four bytes.
    if (r.size() < 4 || (r.u32(0) != LocalSignature && r.u32(0) != EndSignature))
        refuse(QStringLiteral("it is not a workbook: it is not even a ZIP package"));
    if (r.size() < EndRecord) damaged("cut short, or not a whole package");

    // The end record stands in the last 22 bytes plus at most a comment of 65535.
    std::uint64_t end = r.size() - EndRecord;
    // The lowest offset worth trying: 34443 for a package of 100000 bytes, where the search starts
    // at 99978, and 0 for a short one.
    const std::uint64_t stop = end > 65535 ? end - 65535 : 0;
    while (r.u32(end) != EndSignature) {
        if (end == stop) damaged("cut short, or not a whole package");
        --end;
    }
    const unsigned disk = r.u16(end + 4), directoryDisk = r.u16(end + 6);
    const unsigned onDisk = r.u16(end + 8), total = r.u16(end + 10);
    const std::uint64_t directorySize = r.u32(end + 12), directory = r.u32(end + 16);
    // A field with all bits set is the ZIP64 mark that the real value stands elsewhere, so it must
    // not be used as a count or an offset.
    if (total == 0xFFFF || directorySize == 0xFFFFFFFF || directory == 0xFFFFFFFF)
        refuse(QStringLiteral("it is a ZIP64 package, which this reader does not take"));
    if (disk != 0 || directoryDisk != 0)
        refuse(QStringLiteral("it is one volume of a package spread over several"));
    // A reader that walks by the one count runs past the directory of the other.
    if (onDisk != total) damaged("its directory's two counts of parts differ");
    if (directory > end || directorySize > end - directory)
        damaged("its directory lies outside the package");

    struct Span {
        std::uint64_t from, to;
    };
    std::vector<Span> spans;
    std::unordered_set<std::string> seen;
    std::uint64_t declared = 0;
    std::uint64_t at = directory;
    for (unsigned i = 0; i < total; ++i) {
        // The signature is read last, once the fixed header is known to lie inside both the
        // package and the directory.
        if (!r.fits(at, DirectoryHeader) || at + DirectoryHeader > directory + directorySize ||
            r.u32(at) != DirectorySignature)
            damaged("its directory is cut short");
        const unsigned flags = r.u16(at + 8), method = r.u16(at + 10);
        const std::uint64_t nameLength = r.u16(at + 28);
        // The extra field and the comment are skipped unread, but their lengths decide where the
        // next entry starts.
        const std::uint64_t next =
            at + DirectoryHeader + nameLength + r.u16(at + 30) + r.u16(at + 32);
        if (next > directory + directorySize) damaged("its directory is cut short");
        Entry e;
        e.name = r.text(at + DirectoryHeader, nameLength);
        e.method = std::uint16_t(method);
        e.crc = r.u32(at + 16);
        e.packed = r.u32(at + 20);
        e.unpacked = r.u32(at + 24);
        const std::uint64_t local = r.u32(at + 42);
        if (e.packed == 0xFFFFFFFF || e.unpacked == 0xFFFFFFFF || local == 0xFFFFFFFF)
            refuse(QStringLiteral("it is a ZIP64 package, which this reader does not take"));
        if (flags & 1) refuse(QStringLiteral("it is encrypted"));
        if (method != 0 && method != Z_DEFLATED)
            refuse(QStringLiteral("its part %1 is packed by a method this reader does not take")
                       .arg(QString::fromStdString(e.name)));
        // Names must be unique because find() returns the first match; a second part of the same
        // name could never be reached.
        if (e.name.empty() || !seen.insert(e.name).second)
            damaged("its directory names a part twice, or one without a name");
        // A stored part has equal sizes, which read() relies on when it copies. A deflated part of
        // 100 packed bytes may claim at most 100 * 1032 + 1024 = 104224.
        if ((method == 0 && e.packed != e.unpacked) ||
            (method != 0 && e.unpacked > e.packed * MaxRatio + 1024))
            damaged("its parts claim sizes they cannot hold");
        declared += e.unpacked;
        if (declared > std::uint64_t(MaxUnpacked))
            refuse(QStringLiteral("it would unpack to more than 64 MB"));

        // The part's own header must agree with the directory.
        if (!r.fits(local, LocalHeader) || r.u32(local) != LocalSignature)
            damaged("a part's header is missing");
        const std::uint64_t localName = r.u16(local + 26), localExtra = r.u16(local + 28);
        if (localName != nameLength || !r.fits(local + LocalHeader, localName) ||
            r.text(local + LocalHeader, localName) != e.name)
            damaged("a part's header names another part");
        // Flag bit 3 says the checksum and sizes follow the data, so the header's own fields need
        // not hold them and are compared only when the bit is clear.
        if (!(r.u16(local + 6) & 8) &&
            (r.u32(local + 14) != e.crc || r.u32(local + 18) != e.packed ||
             r.u32(local + 22) != e.unpacked))
            damaged("a part's header and the directory differ");
        // The extra field's length comes from the part's own header, since it may differ from the
        // one in the directory.
        e.data = local + LocalHeader + localName + localExtra;
        if (!r.fits(e.data, e.packed)) damaged("cut short, or not a whole package");
        std::uint64_t to = e.data + e.packed;
        // The descriptor is a checksum and two sizes, 12 bytes, optionally preceded by a 4-byte
        // signature.
        if (r.u16(local + 6) & 8) // a descriptor follows the packed bytes
            to += r.fits(to, 4) && r.u32(to) == DescriptorSignature ? 16 : 12;
        spans.push_back({local, to});
        m_entries.push_back(std::move(e));
        at = next;
    }
    // Walked by its size, the directory must give the same parts.
    if (at != directory + directorySize)
        damaged("its directory's size and its count of parts differ");
    // Parts that share bytes make a small file unpack many times over.
    spans.push_back({directory, directory + directorySize});
    // Directory order need not be file order. Once sorted, comparing neighbours is enough; spans
    // that merely touch, such as 0 to 60 and 60 to 130, pass.
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.from < b.from; });
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].from < spans[i - 1].to) damaged("its parts overlap");
}

std::vector<std::string> ZipArchive::names() const {
    std::vector<std::string> n;
    n.reserve(m_entries.size());
    for (const Entry& e : m_entries) n.push_back(e.name);
    return n;
}

// The pointer stays valid because the entries are no longer changed after construction.
const ZipArchive::Entry* ZipArchive::find(const std::string& name) const {
    for (const Entry& e : m_entries)
        if (e.name == name) return &e;
    return nullptr;
}

bool ZipArchive::contains(const std::string& name) const {
    return find(name) != nullptr;
}

QByteArray ZipArchive::read(const std::string& name) const {
    const Entry* e = find(name);
    if (!e) refuse(QStringLiteral("its part %1 is missing").arg(QString::fromStdString(name)));
    const Reader r(m_bytes);
    auto broken = [&] {
        refuse(QStringLiteral("it is damaged: its part %1 does not unpack to what it should")
                   .arg(QString::fromStdString(name)));
    };
    QByteArray out;
    if (e->method == 0) {
        out = QByteArray(reinterpret_cast<const char*>(r.bytes(e->data)), qsizetype(e->unpacked));
    } else {
        // One byte more than declared, to see whether the data would go on.
        out = QByteArray(qsizetype(e->unpacked) + 1, Qt::Uninitialized);
        z_stream z{};
        // Negative window bits select raw deflate, as ZIP parts carry no zlib header or trailer.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
        // zlib counts in 32 bits; the sizes here are under 64 MB anyway.
        z.next_in = const_cast<Bytef*>(r.bytes(e->data));
        z.avail_in = uInt(e->packed);
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        // One call suffices, as all input and the whole output buffer are present. With 10 bytes
        // declared the buffer holds 11: a stream of 11 ends with the wrong count, and a longer one
        // never reaches its end.
        const int status = inflate(&z, Z_FINISH);
        const std::uint64_t produced = z.total_out;
        inflateEnd(&z);
        // Short data leaves bytes unwritten, which the checksum must not read.
        if (status != Z_STREAM_END || produced != e->unpacked) broken();
        out.truncate(qsizetype(e->unpacked));
    }
    // Stored and deflated parts both pass through this check.
    if (std::uint32_t(
            crc32(0, reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size()))) != e->crc)
        broken();
    return out;
}
