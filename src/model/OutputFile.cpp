#include "model/OutputFile.h"

#include "model/TessaronError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// What writers (image, SVG and PDF writers, the text save) write to. A file
// that takes only part of a write (a full disk, the file-size limit) says so
// only by the count, without an error, and writers such as the PDF writer
// ignore the count: here every byte is handed on or the whole file fails.
class OutputFile::CheckedDevice : public QIODevice {
public:
    explicit CheckedDevice(OutputFile& owner) : m_owner(owner) { QIODevice::open(WriteOnly | Unbuffered); }
    // Writers write straight on; nothing seeks back into the file.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (m_owner.m_failed)
            return -1;
        qint64 done = 0;
        while (done < size) {
            // Asked again for the rest, the file gives its reason.
            const qint64 n = m_owner.m_file->write(data + done, size - done);
            if (n <= 0) {
                m_owner.fail();
                return -1;
            }
            done += n;
        }
        return size;
    }

private:
    OutputFile& m_owner;
};

OutputFile::OutputFile(const QString& path) : m_path(path) {}

OutputFile::~OutputFile() = default;

bool OutputFile::open() {
    const QFileInfo info(m_path);
    m_direct = info.exists() && !info.isFile() && !info.isDir();
    if (m_direct)
        m_file = std::make_unique<QFile>(m_path);
    else
        m_file = std::make_unique<QSaveFile>(m_path);
    m_device = std::make_unique<CheckedDevice>(*this);
    // A device or a pipe is not truncated; a regular file is new anyway.
    if (!m_file->open(QIODevice::WriteOnly | (m_direct ? QIODevice::Append : QIODevice::OpenMode()))) {
        fail();
        return false;
    }
    return true;
}

void OutputFile::fail() {
    // Cancelling a QSaveFile puts its own words in place of the system's reason.
    if (!m_failed && m_file)
        m_reason = m_file->errorString();
    m_failed = true;
}

QString OutputFile::errorString() const { return m_reason; }

QIODevice* OutputFile::device() { return m_device.get(); }

bool OutputFile::write(QByteArrayView bytes) {
    if (m_failed || !m_device)
        return false;
    return m_device->write(bytes.data(), bytes.size()) == bytes.size();
}

bool OutputFile::commit() {
    if (!m_file)
        return false;
    // commit() does not notice when the last buffered bytes fail to reach
    // the disk and would put the cut file in place of the old one: flush
    // first. (The error state is not asked: opening a pipe to append leaves
    // a failed seek there, which matters to nobody.)
    const bool flushed = !m_failed && m_file->flush();
    auto* save = dynamic_cast<QSaveFile*>(m_file.get());
    if (!flushed) {
        fail();
        if (save) {
            save->cancelWriting(); // the temporary file goes, the old one stays
            save->commit();
        } else {
            m_file->close();
        }
        return false;
    }
    bool done = false;
    if (save) {
        done = save->commit();
    } else {
        m_file->close();
        done = m_file->error() == QFileDevice::NoError;
    }
    if (!done)
        fail();
    return done;
}

void OutputFile::writeWhole(const QString& path, QByteArrayView bytes) {
    OutputFile f(path);
    if (!f.open() || !f.write(bytes) || !f.commit())
        throw FileError(QStringLiteral("Cannot create file ") + path, path, f.errorString());
}
