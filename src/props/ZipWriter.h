#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <string>
#include <vector>

// Builds a ZIP package in memory, every part deflated.
class ZipWriter {
public:
    void add(const std::string& name, QByteArrayView data);
    // The whole package; the writer is empty afterwards.
    QByteArray finish();

private:
    struct Entry {
        std::string name;
        std::uint32_t crc = 0;
        std::uint64_t packed = 0, unpacked = 0, offset = 0;
        std::uint16_t method = 0;
        unsigned time = 0, date = 0; // when it was added, as MS-DOS writes them
    };
    static void putShared(QByteArray& out, const Entry& e);
    QByteArray m_out;
    std::vector<Entry> m_entries;
};
