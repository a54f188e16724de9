#pragma once

#include <QByteArrayView>
#include <QString>
#include <memory>

class QFileDevice;
class QIODevice;

// A file written whole. A regular file (or a new one) is written to a
// temporary file in the same folder that replaces it only when everything
// was written, so a failed write leaves the old file as it was. A target
// that exists and is not a regular file (a device such as /dev/stdout, a
// pipe) is written directly: it is never replaced by a file.
class OutputFile {
public:
    explicit OutputFile(const QString& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool open();
    // Where to write between open() and commit().
    QIODevice* device();
    bool write(QByteArrayView bytes);
    // Puts the written file in place; false when anything failed on the way,
    // and then the old file stays.
    bool commit();
    // The system's reason for the first failure ("No space left on device").
    QString errorString() const;

    // The whole of `bytes` into `path`; raises "Cannot create file <path>".
    static void writeWhole(const QString& path, QByteArrayView bytes);

private:
    class CheckedDevice;
    void fail();

    QString m_path;
    QString m_reason;
    std::unique_ptr<QFileDevice> m_file;
    std::unique_ptr<QIODevice> m_device;
    bool m_direct = false;
    bool m_failed = false;
};
