#include "alignment/TextBytes.h"

#include "model/TessaronError.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

[[noreturn]] void cannotOpen(const QString& path, const QString& reason) {
    throw FileError(QStringLiteral("Cannot open file ") + path, path, reason);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Reads up to n bytes at offset; the count read (less only at the end of the
// file), or -1 with errno set.
qint64 readAt(int fd, char* to, qint64 n, qint64 offset) {
    qint64 done = 0;
    while (done < n) {
        const ssize_t r = ::pread(fd, to + done, size_t(n - done), off_t(offset + done));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (r == 0)
            break;
        done += r;
    }
    return done;
}

} // namespace

std::shared_ptr<const TextBytes> TextBytes::read(const QString& path, const ProgressStep& progress) {
    const QByteArray name = QFile::encodeName(path);
    // Without blocking: opening a pipe for reading would wait for a writer.
    Descriptor file(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.fd() < 0)
        cannotOpen(path, systemReason(errno));
    struct stat st {};
    if (::fstat(file.fd(), &st) != 0)
        cannotOpen(path, systemReason(errno));
    if (S_ISDIR(st.st_mode))
        throw FileError(QStringLiteral("Cannot open file ") + path + QStringLiteral(": it is a folder"),
                        path, QStringLiteral("it is a folder"));
    if (!S_ISREG(st.st_mode))
        throw FileError(QStringLiteral("Cannot open file ") + path +
                            QStringLiteral(": it is not a regular file"),
                        path, QStringLiteral("it is not a regular file"));

    // Pieces of 16 MB, so that progress can be shown and the read cancelled.
    constexpr qint64 Piece = qint64(16) << 20;
    qint64 expected = qint64(st.st_size);
    QByteArray bytes(qsizetype(expected), Qt::Uninitialized);
    qint64 done = 0;
    while (true) {
        if (done == qint64(bytes.size())) {
            // The file may have grown since it was measured: look for more.
            char probe[4096];
            const qint64 more = readAt(file.fd(), probe, sizeof probe, done);
            if (more < 0)
                cannotOpen(path, systemReason(errno));
            if (more == 0)
                break;
            bytes.append(probe, qsizetype(more));
            done += more;
            expected = done;
            continue;
        }
        const qint64 n = std::min<qint64>(Piece, qint64(bytes.size()) - done);
        const qint64 got = readAt(file.fd(), bytes.data() + done, n, done);
        if (got < 0)
            cannotOpen(path, systemReason(errno));
        done += got;
        if (got < n) { // the file shrank
            bytes.truncate(qsizetype(done));
            break;
        }
        if (progress && !progress(done, expected))
            return nullptr;
    }
    return fromBytes(std::move(bytes));
}

std::shared_ptr<const TextBytes> TextBytes::fromBytes(QByteArray bytes) {
    const TextEncoding encoding = AlignmentFile::detectEncoding(bytes);
    return std::make_shared<const TextBytes>(std::move(bytes), encoding);
}

QByteArrayView TextBytes::text() const {
    const qsizetype skip = m_encoding == TextEncoding::Utf8WithBom ? 3 : 0;
    return QByteArrayView(m_bytes.constData() + skip, m_bytes.size() - skip);
}
