#include "model/OutputFile.h"

#include "model/TessaronError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

OutputFile::OutputFile(const QString& path) : m_path(path) {}

OutputFile::~OutputFile() = default;

bool OutputFile::open() {
    const QFileInfo info(m_path);
    m_direct = info.exists() && !info.isFile() && !info.isDir();
    if (m_direct)
        m_file = std::make_unique<QFile>(m_path);
    else
        m_file = std::make_unique<QSaveFile>(m_path);
    // A device or a pipe is not truncated; a regular file is new anyway.
    if (!m_file->open(QIODevice::WriteOnly | (m_direct ? QIODevice::Append : QIODevice::OpenMode()))) {
        m_failed = true;
        return false;
    }
    return true;
}

QIODevice* OutputFile::device() { return m_file.get(); }

bool OutputFile::write(QByteArrayView bytes) {
    if (m_failed || !m_file)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = m_file->write(bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            m_failed = true;
            return false;
        }
        done += qsizetype(n);
    }
    return true;
}

bool OutputFile::commit() {
    if (!m_file)
        return false;
    // commit() does not notice when the last buffered bytes fail to reach
    // the disk and would put the cut file in place of the old one: flush first.
    const bool flushed = m_file->flush() && m_file->error() == QFileDevice::NoError;
    auto* save = dynamic_cast<QSaveFile*>(m_file.get());
    if (m_failed || !flushed) {
        m_failed = true;
        if (save) {
            save->cancelWriting(); // the temporary file goes, the old one stays
            save->commit();
        } else {
            m_file->close();
        }
        return false;
    }
    if (save)
        return save->commit();
    m_file->close();
    return m_file->error() == QFileDevice::NoError;
}

void OutputFile::writeWhole(const QString& path, QByteArrayView bytes) {
    OutputFile f(path);
    if (!f.open() || !f.write(bytes) || !f.commit())
        throw FileError(QStringLiteral("Cannot create file ") + path, path,
                        f.m_file ? f.m_file->errorString() : QString());
}
