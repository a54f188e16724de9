#include "alignment/TextBytes.h"

#include "model/TessaronError.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// Room for n bytes. Large blocks are aligned to and advised for huge pages:
// the pages are then mapped and cleared 2 MB at a time instead of 4 KB.
char* allocate(qint64 n) {
    constexpr qint64 Huge = qint64(2) << 20;
    char* block = nullptr;
    if (n >= Huge) {
        const qint64 size = (n + Huge - 1) / Huge * Huge;
        block = static_cast<char*>(std::aligned_alloc(size_t(Huge), size_t(size)));
#if defined(MADV_HUGEPAGE)
        if (block)
            ::madvise(block, size_t(size), MADV_HUGEPAGE);
#endif
    } else {
        block = static_cast<char*>(std::malloc(size_t(std::max<qint64>(n, 1))));
    }
    if (!block)
        throw std::bad_alloc();
    return block;
}

// What the readers found in one piece of the file.
struct Piece {
    qint64 start = 0;
    qint64 end = 0;  // as asked
    qint64 got = 0;  // as read
    // UTF-8: the piece's own characters run from `head` (after the ends of a
    // character begun in the piece before) to `tail` (where a character
    // begins that ends in the next piece).
    qint64 head = 0;
    qint64 tail = 0;
    bool utf8 = true;
};

// The file read in pieces by a few threads, each checking the UTF-8 of the
// pieces it read while they are still in its cache; the calling thread
// reports progress. Returns false when cancelled.
bool readPieces(int fd, char* to, qint64 size, std::vector<Piece>& pieces, bool* utf8,
                int* error, const ProgressStep& progress) {
    constexpr qint64 PieceSize = qint64(8) << 20;
    for (qint64 s = 0; s < size; s += PieceSize)
        pieces.push_back({s, std::min(size, s + PieceSize), 0, 0, 0, true});
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false}, anyInvalid{false};
    std::atomic<int> firstError{0};
    std::mutex m;
    std::condition_variable changed;
    qint64 done = 0; // under m
    size_t finished = 0;
    const auto readOne = [&](Piece& p) {
        const qint64 got = readAt(fd, to + p.start, p.end - p.start, p.start);
        if (got < 0) {
            int expected = 0;
            firstError.compare_exchange_strong(expected, errno ? errno : EIO);
            stop = true;
        } else {
            p.got = got;
            if (!anyInvalid) {
                const qint64 e = p.start + got;
                qint64 h = p.start;
                while (h < e && h < p.start + 4 && (uchar(to[h]) & 0xC0) == 0x80) ++h;
                const qsizetype checked =
                    AlignmentFile::checkUtf8(QByteArrayView(to + h, e - h), false);
                p.head = h;
                p.tail = checked < 0 ? e : h + checked;
                // No character has more than three bytes after its first.
                p.utf8 = checked >= 0 && (h - p.start < 4 || h == e);
                if (!p.utf8)
                    anyInvalid = true;
            }
        }
        const std::lock_guard<std::mutex> lock(m);
        done += std::max<qint64>(got, 0);
        ++finished;
    };
    const size_t threads = std::min<size_t>(
        pieces.size(), std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 4));
    bool cancelled = false;
    if (threads <= 1) {
        for (Piece& p : pieces) {
            readOne(p);
            if (stop)
                break;
            if (progress && !progress(p.end, size)) {
                cancelled = true;
                break;
            }
        }
    } else {
        const auto work = [&] {
            while (!stop) {
                const size_t k = next++;
                if (k >= pieces.size())
                    break;
                readOne(pieces[k]);
                changed.notify_one();
            }
        };
        std::vector<std::thread> readers;
        for (size_t t = 0; t < threads; ++t) readers.emplace_back(work);
        {
            std::unique_lock<std::mutex> lock(m);
            while (finished < pieces.size() && !stop) {
                changed.wait(lock);
                if (progress && !stop) {
                    const qint64 now = done;
                    lock.unlock();
                    if (!progress(now, size)) {
                        cancelled = true;
                        stop = true;
                    }
                    lock.lock();
                }
            }
        }
        for (std::thread& t : readers) t.join();
    }
    *error = firstError;
    *utf8 = !anyInvalid;
    return !cancelled;
}

} // namespace

TextBytes::~TextBytes() { std::free(m_block); }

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

    std::shared_ptr<TextBytes> t(new TextBytes);
    qint64 size = qint64(st.st_size);
    t->m_block = allocate(size);
    std::vector<Piece> pieces;
    bool utf8 = true;
    int error = 0;
    if (!readPieces(file.fd(), t->m_block, size, pieces, &utf8, &error, progress))
        return nullptr;
    if (error)
        cannotOpen(path, systemReason(error));
    bool changedSize = false;
    for (const Piece& p : pieces)
        if (p.got < p.end - p.start) { // the file shrank while it was read
            size = p.start + p.got;
            changedSize = true;
            break;
        }
    // It may also have grown since it was measured (a file that is being
    // written, or one of those that say they are empty). The room grows by
    // doubling, so a file that grew a lot costs no more than reading it, and
    // the person can still cancel one that keeps on growing.
    char probe[65536];
    const qint64 more = readAt(file.fd(), probe, sizeof probe, size);
    if (more < 0)
        cannotOpen(path, systemReason(errno));
    if (more > 0) {
        qint64 room = std::max<qint64>(2 * size, size + qint64(sizeof probe));
        char* bigger = allocate(room);
        std::memcpy(bigger, t->m_block, size_t(size));
        std::memcpy(bigger + size, probe, size_t(more));
        std::free(t->m_block);
        t->m_block = bigger;
        size += more;
        changedSize = true;
        for (;;) {
            if (room - size < qint64(sizeof probe)) {
                room *= 2;
                bigger = allocate(room);
                std::memcpy(bigger, t->m_block, size_t(size));
                std::free(t->m_block);
                t->m_block = bigger;
            }
            const qint64 got = readAt(file.fd(), t->m_block + size, room - size, size);
            if (got < 0)
                cannotOpen(path, systemReason(errno));
            if (got == 0)
                break;
            size += got;
            if (progress && !progress(size, size))
                return nullptr;
        }
    }
    t->m_all = QByteArrayView(t->m_block, size);
    if (changedSize) {
        t->m_encoding = AlignmentFile::detectEncoding(t->m_all);
    } else {
        // Each piece was checked on its own; the characters across their
        // borders are checked here.
        for (size_t k = 0; utf8 && k < pieces.size(); ++k) {
            const qint64 from = pieces[k].tail;
            const qint64 to = k + 1 < pieces.size() ? pieces[k + 1].head : size;
            utf8 = AlignmentFile::checkUtf8(t->m_all.sliced(from, to - from), true) == to - from;
        }
        const bool bom = t->m_all.startsWith("\xEF\xBB\xBF");
        t->m_encoding = !utf8 ? TextEncoding::Windows1252
                        : bom ? TextEncoding::Utf8WithBom
                              : TextEncoding::Utf8;
    }
    return t;
}

std::shared_ptr<const TextBytes> TextBytes::fromBytes(QByteArray bytes) {
    std::shared_ptr<TextBytes> t(new TextBytes);
    t->m_array = std::move(bytes);
    t->m_all = QByteArrayView(t->m_array);
    t->m_encoding = AlignmentFile::detectEncoding(t->m_all);
    return t;
}

QByteArrayView TextBytes::text() const {
    const qsizetype skip = m_encoding == TextEncoding::Utf8WithBom ? 3 : 0;
    return m_all.sliced(skip);
}
