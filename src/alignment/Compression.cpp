/*
 * Recognises, unpacks and packs gzip, bzip2, xz and Zstandard data held in memory. unpack()
 * derives a size limit from the packed size and picks a decoder; each decoder writes into a Room
 * that grows until the data ends or the limit is reached, then hands the block over to the caller.
 * Errors leave as exceptions, and the guards in each decoder free its state and the block on the
 * way out. detect() goes by leading bytes, fromName() by the file name's ending alone.
 */
#include "alignment/Compression.h"

#include "model/TessaronError.h"

#include <algorithm>
#include <bzlib.h>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <lzma.h>
#include <memory>
#include <zstd.h>

namespace Compression {

namespace {

constexpr qint64 MostUnpacked = qint64(4) << 30;
// xz may ask for a dictionary of up to 4 GiB; what an alignment needs is far less.
constexpr uint64_t XzMemory = uint64_t(1) << 30;

// The length is passed in because the xz magic contains a zero byte; checking the size first keeps
// short input from being read past its end.
bool startsWith(QByteArrayView b, const char* magic, qsizetype n) {
    return b.size() >= n && std::memcmp(b.data(), magic, size_t(n)) == 0;
}

// Being noreturn lets unpack() end in a call to this without returning a value.
[[noreturn]] void fail(const QString& reason) { throw TessaronError(reason); }

QString tooLarge(qint64 limit) {
    return QStringLiteral("it unpacks to more than %1 bytes (16 times its own size, at most 4 GiB), "
                          "which is more than is read from a compressed file")
        .arg(limit);
}

// Room that grows by doubling up to the limit; freed unless handed over.
class Room {
public:
    // The clamp gives even empty input a block of one byte and keeps a first guess from exceeding
    // the limit. `allocate` must hand out memory that std::free() can give back.
    Room(qint64 first, qint64 limit, char* (*allocate)(qint64))
        : m_limit(limit), m_allocate(allocate) {
        m_capacity = std::clamp<qint64>(first, 1, limit);
        m_data = allocate(m_capacity);
    }
    ~Room() { std::free(m_data); }
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    char* at(qint64 offset) { return m_data + offset; }
    qint64 capacity() const { return m_capacity; }
    // Doubles the room, keeping the first `used` bytes; false at the limit.
    bool grow(qint64 used) {
        if (m_capacity >= m_limit)
            return false;
        // Small rooms jump straight to 64 KiB, if the limit allows, instead of doubling many
        // times.
        const qint64 bigger = std::min(m_limit, std::max<qint64>(2 * m_capacity, 1 << 16));
        // The old block stays owned until the new one is filled, so an exception from `allocate`
        // leaves it to the destructor. Pointers obtained from at() are invalid after a successful
        // grow.
        char* d = m_allocate(bigger);
        std::memcpy(d, m_data, size_t(used));
        std::free(m_data);
        m_data = d;
        m_capacity = bigger;
        return true;
    }
    // Clearing the pointer stops the destructor from freeing what the caller now owns. The block
    // is not shrunk, so it may be larger than `size`.
    Unpacked release(qint64 size) {
        Unpacked u{m_data, size};
        m_data = nullptr;
        return u;
    }

private:
    qint64 m_limit;
    char* (*m_allocate)(qint64);
    char* m_data = nullptr;
    qint64 m_capacity = 0;
};

bool onlyZeros(QByteArrayView b) {
    return std::all_of(b.begin(), b.end(), [](char c) { return c == 0; });
}

// gzip, member after member (bgzip writes many), each at once with libdeflate.
Unpacked gunzip(QByteArrayView in, qint64 limit, char* (*allocate)(qint64)) {
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> d(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!d)
        throw std::bad_alloc();
    // The last four bytes give the size of the last member (modulo 4 GiB):
    // of the whole for a file of one member.
    qint64 guess = 0;
    // A gzip member has at least a 10-byte header and an 8-byte trailer, whose last field is the
    // size in little-endian order: bytes 00 01 00 00 mean 256. The value only sets the starting
    // room, so a wrong one costs extra growing or memory, not correctness.
    if (in.size() >= 18) {
        const auto* t = reinterpret_cast<const unsigned char*>(in.data() + in.size() - 4);
        guess = qint64(t[0]) | qint64(t[1]) << 8 | qint64(t[2]) << 16 | qint64(t[3]) << 24;
    }
    Room room(std::max(guess, qint64(in.size()) * 4), limit, allocate);
    qint64 used = 0;
    qsizetype pos = 0;
    while (pos < in.size()) {
        const QByteArrayView rest = in.sliced(pos);
        if (!startsWith(rest, "\x1F\x8B", 2)) {
            if (onlyZeros(rest))
                break; // padding, as tape and some writers leave
            fail(QStringLiteral("%1 bytes follow the end of the gzip data").arg(rest.size()));
        }
        size_t inUsed = 0, outUsed = 0;
        // The _ex form reports how much input the member took, which is how the start of the next
        // member is found.
        const libdeflate_result r = libdeflate_gzip_decompress_ex(
            d.get(), rest.data(), size_t(rest.size()), room.at(used), size_t(room.capacity() - used),
            &inUsed, &outUsed);
        if (r == LIBDEFLATE_INSUFFICIENT_SPACE) {
            if (!room.grow(used))
                fail(tooLarge(limit));
            // Neither `used` nor `pos` has moved, so the retry overwrites the partial output, at
            // an address taken afresh from the new block.
            continue; // the member again, with more room
        }
        if (r != LIBDEFLATE_SUCCESS)
            fail(QStringLiteral("its gzip data is damaged or cut short"));
        used += qint64(outUsed);
        pos += qsizetype(inUsed);
    }
    return room.release(used);
}

Unpacked bunzip2(QByteArrayView in, qint64 limit, char* (*allocate)(qint64)) {
    Room room(qint64(in.size()) * 5, limit, allocate);
    qint64 used = 0;
    qsizetype pos = 0;
    // One stream after another (parallel bzip2 writers concatenate them).
    while (pos < in.size()) {
        const QByteArrayView rest = in.sliced(pos);
        if (!startsWith(rest, "BZh", 3)) {
            if (onlyZeros(rest))
                break;
            fail(QStringLiteral("%1 bytes follow the end of the bzip2 data").arg(rest.size()));
        }
        // The zeroed struct also leaves the allocator hooks null, which makes bzip2 use its
        // default ones.
        bz_stream s{};
        if (BZ2_bzDecompressInit(&s, 0, 0) != BZ_OK)
            throw std::bad_alloc();
        // Owns no memory itself: it ends the stream at the close of each round of the outer loop,
        // also when fail() throws.
        const std::unique_ptr<bz_stream, int (*)(bz_stream*)> end(&s, BZ2_bzDecompressEnd);
        s.next_in = const_cast<char*>(rest.data());
        int r = BZ_OK;
        qsizetype left = rest.size();
        while (r != BZ_STREAM_END) {
            // Growing before the call guarantees some output space, which the test for cut-short
            // data below depends on.
            if (used == room.capacity() && !room.grow(used))
                fail(tooLarge(limit));
            // The library's counters are 32-bit, so larger buffers are passed in steps of at most
            // 1 GiB. next_in is not set again because the library advances it.
            const unsigned inStep = unsigned(std::min<qsizetype>(left, 1 << 30));
            const unsigned outStep = unsigned(std::min<qint64>(room.capacity() - used, 1 << 30));
            s.avail_in = inStep;
            s.next_out = room.at(used);
            s.avail_out = outStep;
            r = BZ2_bzDecompress(&s);
            left -= qsizetype(inStep - s.avail_in);
            used += qint64(outStep - s.avail_out);
            if (r != BZ_OK && r != BZ_STREAM_END)
                fail(QStringLiteral("its bzip2 data is damaged"));
            // With output space to spare and no input left, the decoder can only be waiting for
            // bytes that do not exist. If the output is full instead, more may still be pending,
            // so the loop goes on.
            if (r == BZ_OK && left == 0 && s.avail_out > 0)
                fail(QStringLiteral("its bzip2 data is cut short"));
        }
        // `left` holds what this stream did not consume, so the next one starts right behind it.
        pos += rest.size() - left;
    }
    return room.release(used);
}

Unpacked unxz(QByteArrayView in, qint64 limit, char* (*allocate)(qint64)) {
    lzma_stream s = LZMA_STREAM_INIT;
    // LZMA_CONCATENATED makes the decoder go on through several streams in a row; it then reports
    // the end only when called with LZMA_FINISH, as below.
    if (lzma_stream_decoder(&s, XzMemory, LZMA_CONCATENATED) != LZMA_OK)
        throw std::bad_alloc();
    const std::unique_ptr<lzma_stream, void (*)(lzma_stream*)> end(&s, lzma_end);
    Room room(qint64(in.size()) * 5, limit, allocate);
    qint64 used = 0;
    s.next_in = reinterpret_cast<const uint8_t*>(in.data());
    s.avail_in = size_t(in.size());
    for (;;) {
        if (used == room.capacity() && !room.grow(used))
            fail(tooLarge(limit));
        s.next_out = reinterpret_cast<uint8_t*>(room.at(used));
        s.avail_out = size_t(room.capacity() - used);
        const size_t before = s.avail_out;
        const lzma_ret r = lzma_code(&s, LZMA_FINISH);
        used += qint64(before - s.avail_out);
        if (r == LZMA_STREAM_END)
            break;
        // A first call without progress still returns LZMA_OK; the next one gives LZMA_BUF_ERROR.
        // As there is always output space, that error means the input ran out.
        if (r == LZMA_OK)
            continue;
        if (r == LZMA_BUF_ERROR)
            fail(QStringLiteral("its xz data is cut short"));
        if (r == LZMA_MEMLIMIT_ERROR)
            fail(QStringLiteral("its xz data asks for more than %1 bytes of memory to unpack")
                     .arg(XzMemory));
        fail(QStringLiteral("its xz data is damaged"));
    }
    return room.release(used);
}

Unpacked unzstd(QByteArrayView in, qint64 limit, char* (*allocate)(qint64)) {
    const std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> d(ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!d)
        throw std::bad_alloc();
    const unsigned long long content = ZSTD_getFrameContentSize(in.data(), size_t(in.size()));
    // The "unknown" and "error" answers are huge unsigned values, so the comparison sends them to
    // the estimate. The extra byte keeps the room from counting as full if another round is needed
    // after the last byte of content.
    const qint64 guess = content < (1ull << 40) ? qint64(content) + 1 : qint64(in.size()) * 5;
    Room room(guess, limit, allocate);
    qint64 used = 0;
    ZSTD_inBuffer input{in.data(), size_t(in.size()), 0};
    // Frame after frame; an answer of 0 says a frame ended last. After the
    // last input, what is buffered still comes out.
    size_t r = 1;
    while (input.pos < input.size || r != 0) {
        if (used == room.capacity() && !room.grow(used))
            fail(tooLarge(limit));
        const bool more = input.pos < input.size;
        ZSTD_outBuffer output{room.at(used), size_t(room.capacity() - used), 0};
        r = ZSTD_decompressStream(d.get(), &output, &input);
        used += qint64(output.pos);
        if (ZSTD_isError(r))
            fail(QStringLiteral("its Zstandard data is damaged (%1)")
                     .arg(QString::fromUtf8(ZSTD_getErrorName(r))));
        // `more` was taken before the call: no input was left, nothing came out and the frame is
        // still open, so further rounds would not end it.
        if (!more && r != 0 && output.pos == 0)
            fail(QStringLiteral("its Zstandard data is cut short"));
    }
    return room.release(used);
}

} // namespace

Kind detect(QByteArrayView head) {
    if (startsWith(head, "\x1F\x8B", 2))
        return Kind::Gzip;
    // The fourth byte of a bzip2 stream is its block size digit, 1 to 9; testing it keeps plain
    // text that merely begins with "BZh" from matching.
    if (startsWith(head, "BZh", 3) && head.size() > 3 && head[3] >= '1' && head[3] <= '9')
        return Kind::Bzip2;
    // The literal is split because 7 is a hex digit and would otherwise be read as part of the
    // \xFD escape.
    if (startsWith(head, "\xFD" "7zXZ\0", 6))
        return Kind::Xz;
    if (startsWith(head, "\x28\xB5\x2F\xFD", 4))
        return Kind::Zstd;
    return Kind::None;
}

QString name(Kind kind) {
    switch (kind) {
    case Kind::Gzip:
        return QStringLiteral("gzip");
    case Kind::Bzip2:
        return QStringLiteral("bzip2");
    case Kind::Xz:
        return QStringLiteral("xz");
    case Kind::Zstd:
        return QStringLiteral("Zstandard");
    default:
        return QString();
    }
}

QStringView suffix(Kind kind) {
    switch (kind) {
    case Kind::Gzip:
        return u".gz";
    case Kind::Bzip2:
        return u".bz2";
    case Kind::Xz:
        return u".xz";
    case Kind::Zstd:
        return u".zst";
    default:
        return {};
    }
}

Kind fromName(QStringView fileName) {
    // Kind::None is not in the list: its empty suffix would match every name.
    for (const Kind k : {Kind::Gzip, Kind::Bzip2, Kind::Xz, Kind::Zstd})
        if (fileName.endsWith(suffix(k), Qt::CaseInsensitive))
            return k;
    return Kind::None;
}

QByteArray pack(QByteArrayView plain, Kind kind) {
    QByteArray out;
    const size_t n = size_t(plain.size());
    switch (kind) {
    case Kind::Gzip: {
        const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> c(
            libdeflate_alloc_compressor(1), libdeflate_free_compressor);
        if (!c)
            throw std::bad_alloc();
        // The buffer is first sized for the worst case, so the packed data is sure to fit, and
        // then cut to the length written.
        out.resize(qsizetype(libdeflate_gzip_compress_bound(c.get(), n)));
        out.resize(qsizetype(libdeflate_gzip_compress(c.get(), plain.data(), n, out.data(), size_t(out.size()))));
        break;
    }
    case Kind::Bzip2: {
        // bzip2 asks for room of the input plus 1% plus 600 bytes: 1000 bytes need 1610. For the
        // largest text let through below, the sum still fits in 32 bits.
        unsigned room = unsigned(std::min<size_t>(n + n / 100 + 600, 0xFFFFFFFFu));
        if (n > 0xF0000000u)
            fail(QStringLiteral("the text is too large for one bzip2 stream"));
        out.resize(qsizetype(room));
        if (BZ2_bzBuffToBuffCompress(out.data(), &room, const_cast<char*>(plain.data()), unsigned(n), 9,
                                     0, 0) != BZ_OK)
            fail(QStringLiteral("bzip2 could not pack the text"));
        out.resize(qsizetype(room));
        break;
    }
    case Kind::Xz: {
        out.resize(qsizetype(lzma_stream_buffer_bound(n)));
        // The encoder writes from this offset and advances it, so it must start at 0.
        size_t written = 0;
        if (lzma_easy_buffer_encode(1, LZMA_CHECK_CRC64, nullptr,
                                    reinterpret_cast<const uint8_t*>(plain.data()), n,
                                    reinterpret_cast<uint8_t*>(out.data()), &written,
                                    size_t(out.size())) != LZMA_OK)
            fail(QStringLiteral("xz could not pack the text"));
        out.resize(qsizetype(written));
        break;
    }
    case Kind::Zstd: {
        out.resize(qsizetype(ZSTD_compressBound(n)));
        const size_t r = ZSTD_compress(out.data(), size_t(out.size()), plain.data(), n, 3);
        if (ZSTD_isError(r))
            fail(QStringLiteral("Zstandard could not pack the text"));
        out.resize(qsizetype(r));
        break;
    }
    default:
        return plain.toByteArray();
    }
    return out;
}

qint64 unpackedLimit(qint64 packedSize) {
    // A 1 MiB file may unpack to 16 MiB; from 256 MiB on, the 4 GiB cap decides. Empty input
    // counts as one byte, which keeps the limit above zero as Room's clamp needs.
    return std::min(MostUnpacked, std::max<qint64>(packedSize, 1) * 16);
}

// The caller owns the returned block and must release it in a way that matches `allocate`.
Unpacked unpack(QByteArrayView packed, Kind kind, char* (*allocate)(qint64)) {
    const qint64 limit = unpackedLimit(packed.size());
    switch (kind) {
    case Kind::Gzip:
        return gunzip(packed, limit, allocate);
    case Kind::Bzip2:
        return bunzip2(packed, limit, allocate);
    case Kind::Xz:
        return unxz(packed, limit, allocate);
    case Kind::Zstd:
        return unzstd(packed, limit, allocate);
    default:
        fail(QStringLiteral("it is not compressed"));
    }
}

} // namespace Compression
