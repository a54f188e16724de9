#include "view/PngWriter.h"

#include <QIODevice>
#include <QImage>

#include <algorithm>
#include <thread>
#include <vector>
#include <zlib.h>

namespace {

// Below this many bytes of rows a second thread costs more than it saves.
constexpr size_t BytesPerBand = 512 * 1024;
constexpr int MostBands = 4;

void putBigEndian(std::vector<unsigned char>& out, quint32 v) {
    out.push_back((unsigned char)(v >> 24));
    out.push_back((unsigned char)(v >> 16));
    out.push_back((unsigned char)(v >> 8));
    out.push_back((unsigned char)v);
}

// One chunk: length, type, data and the CRC of type and data.
bool writeChunk(QIODevice& out, const char type[4], const unsigned char* data, size_t size) {
    std::vector<unsigned char> head;
    putBigEndian(head, quint32(size));
    head.insert(head.end(), type, type + 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    if (size) crc = crc32_z(crc, data, size);
    std::vector<unsigned char> tail;
    putBigEndian(tail, quint32(crc));
    return out.write(reinterpret_cast<const char*>(head.data()), qint64(head.size())) ==
               qint64(head.size()) &&
           (size == 0 ||
            out.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size)) &&
           out.write(reinterpret_cast<const char*>(tail.data()), 4) == 4;
}

// Rows [first, last) as PNG scan lines (filter byte 0, then R G B), raw
// deflated; the last band finishes the stream, the others end on a byte
// boundary with a sync flush so that the next band's blocks follow on.
struct Band {
    int first = 0;
    int last = 0;
    bool final = false;
    std::vector<unsigned char> deflated;
    uLong adler = 1;
    size_t rawSize = 0;
    bool ok = false;
};

void compressBand(const QImage& picture, Band& band) {
    const int width = picture.width();
    const size_t rowBytes = 1 + size_t(width) * 3;
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    band.rawSize = rowBytes * size_t(band.last - band.first);
    // A picture of lines on white packs to a few percent: the room grows as
    // the output needs it rather than being the worst case from the start.
    size_t written = 0;
    const auto room = [&] {
        if (band.deflated.size() - written < 4096)
            band.deflated.resize(std::max<size_t>(band.deflated.size() * 2, 64 * 1024));
        z.next_out = band.deflated.data() + written;
        z.avail_out = uInt(band.deflated.size() - written);
    };
    std::vector<unsigned char> row(rowBytes);
    bool ok = true;
    for (int y = band.first; y < band.last && ok; ++y) {
        const auto* line = reinterpret_cast<const quint32*>(picture.constScanLine(y));
        unsigned char* p = row.data();
        *p++ = 0; // no filter
        for (int x = 0; x < width; ++x, p += 3) {
            const quint32 c = line[x];
            p[0] = (unsigned char)(c >> 16);
            p[1] = (unsigned char)(c >> 8);
            p[2] = (unsigned char)c;
        }
        band.adler = adler32_z(band.adler, row.data(), rowBytes);
        z.next_in = row.data();
        z.avail_in = uInt(rowBytes);
        const bool end = y + 1 == band.last;
        const int flush = !end ? Z_NO_FLUSH : band.final ? Z_FINISH : Z_SYNC_FLUSH;
        // Until the row is taken and, at the end, everything is out.
        int status = Z_OK;
        do {
            room();
            status = deflate(&z, flush);
            written = size_t(z.next_out - band.deflated.data());
        } while ((status == Z_OK || status == Z_BUF_ERROR) && z.avail_out == 0);
        ok = z.avail_in == 0 &&
             (status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR) &&
             (!end || !band.final || status == Z_STREAM_END);
    }
    band.deflated.resize(written);
    deflateEnd(&z);
    band.ok = ok;
}

bool writeRgb(const QImage& picture, QIODevice& out, int maxBands) {
    const int width = picture.width(), height = picture.height();
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (out.write(reinterpret_cast<const char*>(signature), 8) != 8) return false;
    std::vector<unsigned char> header;
    putBigEndian(header, quint32(width));
    putBigEndian(header, quint32(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filters, no interlace
    if (!writeChunk(out, "IHDR", header.data(), header.size())) return false;
    if (picture.dotsPerMeterX() > 0 && picture.dotsPerMeterY() > 0) {
        std::vector<unsigned char> phys;
        putBigEndian(phys, quint32(picture.dotsPerMeterX()));
        putBigEndian(phys, quint32(picture.dotsPerMeterY()));
        phys.push_back(1); // per metre
        if (!writeChunk(out, "pHYs", phys.data(), phys.size())) return false;
    }

    const size_t rowBytes = 1 + size_t(width) * 3;
    const size_t total = rowBytes * size_t(height);
    const int hardware = int(std::max(1u, std::thread::hardware_concurrency()));
    const int count = int(std::clamp<size_t>(
        total / BytesPerBand, 1, size_t(std::min({maxBands, MostBands, hardware, height}))));
    auto bands = std::vector<Band>(size_t(count));
    for (int k = 0; k < count; ++k) {
        bands[size_t(k)].first = int(qint64(height) * k / count);
        bands[size_t(k)].last = int(qint64(height) * (k + 1) / count);
        bands[size_t(k)].final = k + 1 == count;
    }
    std::vector<std::thread> helpers;
    for (int k = 1; k < count; ++k) {
        try {
            helpers.emplace_back(compressBand, std::cref(picture), std::ref(bands[size_t(k)]));
        } catch (const std::system_error&) {
            compressBand(picture, bands[size_t(k)]); // no thread to be had: here, then
        }
    }
    compressBand(picture, bands[0]);
    for (std::thread& t : helpers) t.join();

    // The zlib stream: its header (fastest level), the bands, and the
    // Adler-32 of all rows.
    std::vector<unsigned char> stream{0x78, 0x01};
    uLong adler = adler32(0, nullptr, 0);
    for (const Band& b : bands) {
        if (!b.ok) return false;
        stream.insert(stream.end(), b.deflated.begin(), b.deflated.end());
        adler = adler32_combine(adler, b.adler, z_off_t(b.rawSize));
    }
    putBigEndian(stream, quint32(adler));
    // IDAT chunks of at most 1 MiB each.
    constexpr size_t Chunk = 1 << 20;
    for (size_t at = 0; at < stream.size(); at += Chunk)
        if (!writeChunk(out, "IDAT", stream.data() + at, std::min(Chunk, stream.size() - at)))
            return false;
    return writeChunk(out, "IEND", nullptr, 0);
}

} // namespace

bool writeFastPng(const QImage& picture, QIODevice& out) {
    return writeFastPng(picture, out, MostBands);
}

bool writeFastPng(const QImage& picture, QIODevice& out, int maxBands) {
    if (picture.isNull()) return false;
    if (picture.hasAlphaChannel()) return picture.save(&out, "PNG");
    if (picture.format() == QImage::Format_RGB32)
        return writeRgb(picture, out, std::max(1, maxBands));
    return writeRgb(picture.convertToFormat(QImage::Format_RGB32), out, std::max(1, maxBands));
}
