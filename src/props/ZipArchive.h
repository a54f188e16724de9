#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

// A ZIP package held in memory, as workbooks are stored. Its directory is
// checked whole before any part is unpacked: the counts and sizes must agree,
// the parts must lie one after the other without overlapping, and all of
// them together may unpack to at most MaxUnpacked bytes. Each part then
// unpacks to exactly the size the directory gives it, checked against its
// CRC-32, so no file makes the reader do more work than its directory says.
// Every refusal is a TessaronError whose message is the reason ("it is
// damaged (its parts overlap)"), for the caller to put after the file name.
class ZipArchive {
public:
    static constexpr qint64 MaxUnpacked = 64 * 1024 * 1024;

    explicit ZipArchive(QByteArrayView bytes);

    // The parts' names as the directory lists them.
    std::vector<std::string> names() const;
    bool contains(const std::string& name) const;
    // The part unpacked; raises when it is damaged or missing.
    QByteArray read(const std::string& name) const;

private:
    struct Entry {
        std::string name;
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        std::uint64_t packed = 0, unpacked = 0;
        std::uint64_t data = 0; // where the packed bytes start
    };
    const Entry* find(const std::string& name) const;

    QByteArrayView m_bytes;
    std::vector<Entry> m_entries;
};
