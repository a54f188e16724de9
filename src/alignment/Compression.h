#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Compressed files, known by their first bytes whatever their name, and
// unpacked whole with the libraries of their formats.
namespace Compression {

enum class Kind { None, Gzip, Bzip2, Xz, Zstd };

// The kind the first bytes say.
Kind detect(QByteArrayView head);

// "gzip", "bzip2", "xz", "Zstandard".
QString name(Kind kind);

// The file-name endings of the kind (".gz" ...), for the names of files
// written from an unpacked one.
QStringView suffix(Kind kind);

// Unpacked data is refused past 16 times the packed size or 4 GiB,
// whichever is smaller, so a small file cannot fill the memory.
qint64 unpackedLimit(qint64 packedSize);

// A block of unpacked bytes (from malloc, for the caller to free) and its size.
struct Unpacked {
    char* data = nullptr;
    qint64 size = 0;
};

// Unpacks the whole of `packed`, every member or frame of it. Raises a
// TessaronError whose text is the reason, for the caller to put after the
// file's name: damaged data, data cut short, bytes after the end, or more
// than unpackedLimit(). `allocate` makes room for n bytes; the block it gives
// is handed back through Unpacked or freed with std::free on a failure.
Unpacked unpack(QByteArrayView packed, Kind kind, char* (*allocate)(qint64 n));

// The kind a file name's ending asks for ("x.txt.gz": gzip), or None.
Kind fromName(QStringView fileName);

// Packs `plain` whole as a file of that kind (a single member, stream or
// frame), at a fast level: 100 MB of letters take about half a second in gzip.
QByteArray pack(QByteArrayView plain, Kind kind);

} // namespace Compression
