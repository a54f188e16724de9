/*
 * Reads and replaces whole workbook files, turning what goes wrong on the way into errors that
 * carry the path and a reason. Reading takes the bytes in with checks on the file's kind and size,
 * then hands them to XlsxReader. Writing builds all bytes in memory, puts them in a temporary file
 * and renames that over the target. writeSheet joins the two: it reads the sheets there, swaps or
 * adds one and writes them all back, first moving a file it cannot read out of the way.
 */
#include "props/PropertyWorkbook.h"

#include "props/XlsxReader.h"
#include "props/XlsxWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString reasonOf(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The reason is stored apart from the message as well, so writeSheet can pass it on without the
// path.
WorkbookError unreadable(const QString& path, const QString& reason) {
    return WorkbookError(WorkbookError::Problem::Unreadable,
                         QStringLiteral("Cannot read the workbook %1: %2").arg(path, reason), reason);
}

// The file's bytes, up to one more than the largest workbook read. The file
// is opened without waiting, so a pipe that took the place of a regular file
// since it was looked at cannot hold the reader up.
QByteArray readRegularFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        // The lstat below can overwrite errno, so the first error is saved. ENOENT has two
        // meanings here: when lstat fails too, nothing is there and the problem is Missing; when
        // it succeeds, the path is a link whose target does not exist, which counts as Unreadable.
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && ::lstat(name.constData(), &link) != 0)
            throw WorkbookError(WorkbookError::Problem::Missing, QStringLiteral("%1 does not exist").arg(path));
        throw unreadable(path, error == ENOENT ? QStringLiteral("it is a link to nothing") : reasonOf(error));
    }
    // Run twice: on the path before opening, so a folder or pipe is refused without being opened,
    // and on the descriptor afterwards, because the path may have come to name another file in
    // between.
    auto check = [&](const struct stat& s) {
        if (S_ISDIR(s.st_mode))
            throw unreadable(path, QStringLiteral("it is a folder"));
        if (!S_ISREG(s.st_mode))
            throw unreadable(path, QStringLiteral("it is not a regular file"));
        if (s.st_size > PropertyWorkbook::MaxFileSize)
            throw unreadable(path, QStringLiteral("it is larger than 64 MB"));
    };
    check(st);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw unreadable(path, reasonOf(errno));
    QByteArray bytes;
    try {
        if (::fstat(fd, &st) != 0)
            throw unreadable(path, reasonOf(errno));
        check(st);
        // One byte more than the reported size lets an unchanged file end without growing the
        // buffer: 1000 bytes go into 1001, and the next read returns 0. The size is only a first
        // guess, since the file may grow or shrink while it is read.
        bytes.resize(qsizetype(st.st_size) + 1);
        qsizetype have = 0;
        for (;;) {
            // A full buffer means the file is longer than reported, so it doubles, 1001 to 2002
            // for instance, up to one byte above MaxFileSize. Filling that last byte proves the
            // file is too large.
            if (have == bytes.size()) {
                if (have > PropertyWorkbook::MaxFileSize)
                    throw unreadable(path, QStringLiteral("it is larger than 64 MB"));
                bytes.resize(std::min<qsizetype>(have * 2, PropertyWorkbook::MaxFileSize + 1));
            }
            const ssize_t n = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw unreadable(path, reasonOf(errno));
            if (n == 0)
                break;
            have += n;
        }
        bytes.truncate(have);
    } catch (...) {
        ::close(fd);
        // The descriptor is closed on failure as well, including when the buffer cannot be
        // allocated.
        throw;
    }
    ::close(fd);
    return bytes;
}

} // namespace

// ----------------------------------------------------------------- workbook

namespace PropertyWorkbook {

std::vector<WorkbookSheet> read(const QString& path) { return readBytes(readRegularFile(path), path); }

std::vector<WorkbookSheet> readBytes(const QByteArray& bytes, const QString& path) {
    // An empty file gets a reason of its own instead of whatever the reader would say about it.
    if (bytes.isEmpty())
        throw unreadable(path, QStringLiteral("the file is empty"));
    try {
        return XlsxReader::read(bytes);
    } catch (const TessaronError& e) {
        throw unreadable(path, e.message());
    } catch (const std::bad_alloc&) {
        throw unreadable(path, QStringLiteral("it needs more memory than there is"));
    }
}

// The pointer leads into the caller's vector, so it is valid only while that vector lives
// unchanged. The first match wins.
const WorkbookSheet* find(const std::vector<WorkbookSheet>& sheets, const QString& name) {
    for (const WorkbookSheet& s : sheets)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

void write(const QString& path, const std::vector<WorkbookSheet>& sheets) {
    // A link is followed, so the file it names is the one replaced.
    QString target = path;
    const QFileInfo info(path);
    // Renaming onto the link itself would replace the link and leave the file it points to
    // untouched.
    if (info.isSymLink() && !info.symLinkTarget().isEmpty())
        target = info.symLinkTarget();
    const QFileInfo targetInfo(target);
    auto failed = [&](const QString& reason) {
        return TessaronError(QStringLiteral("Cannot write the workbook %1: %2").arg(path, reason));
    };
    if (targetInfo.isDir())
        throw failed(QStringLiteral("a folder of that name is in the way"));
    // A pipe or a device is never replaced by a file.
    if (targetInfo.exists() && !targetInfo.isFile())
        throw failed(QStringLiteral("it is not a regular file"));
    // The bytes are made before any file is created, so a failure in XlsxWriter leaves nothing on
    // disk.
    QByteArray bytes;
    try {
        bytes = XlsxWriter::write(sheets);
    } catch (const TessaronError& e) {
        throw failed(e.message());
    }

    // The file is synced before the rename, so the rename never puts a
    // half-written file in the old one's place.
    QTemporaryFile temporary(targetInfo.absolutePath() + QLatin1Char('/') +
                             targetInfo.fileName() + QStringLiteral(".XXXXXX.tmp"));
    // The temporary file lies in the target's own folder because rename works only within one file
    // system. Until auto-removal is switched off at the end, any throw below deletes it again.
    if (!temporary.open())
        throw failed(temporary.errorString());
    const QString temporaryName = temporary.fileName();
    // Written through the descriptor, so a failure gives the system's reason.
    for (qsizetype done = 0; done < bytes.size();) {
        // One write may take fewer bytes than offered, so the loop goes on from `done`; an
        // interrupted call is simply repeated.
        const ssize_t n = ::write(temporary.handle(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw failed(n < 0 ? reasonOf(errno) : QStringLiteral("the disk takes no more"));
        done += n;
    }
    if (::fsync(temporary.handle()) != 0)
        throw failed(reasonOf(errno));
    temporary.close();
    // The new file takes the old one's permissions, or those a new file gets.
    if (targetInfo.exists()) {
        // A temporary file starts out accessible to its owner alone, and the rename would carry
        // that over to the workbook.
        QFile::setPermissions(temporaryName, targetInfo.permissions());
    } else {
        // umask returns the old mask only while setting a new one, so it is put back at once. A
        // mask of 022 gives the file 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(QFile::encodeName(temporaryName).constData(), 0666 & ~mask);
    }
    if (::rename(QFile::encodeName(temporaryName).constData(),
                 QFile::encodeName(target).constData()) != 0)
        throw failed(reasonOf(errno));
    // From here on the temporary name no longer belongs to this function, so the destructor must
    // not remove anything under it.
    temporary.setAutoRemove(false);
}

void writeSheet(const QString& path, const QString& name, const std::vector<QStringList>& rows,
                QString* keptAside, QString* why) {
    std::vector<WorkbookSheet> sheets;
    try {
        sheets = read(path);
    } catch (const WorkbookError& e) {
        // A Missing file is no failure: the sheet list stays empty and a new workbook is written.
        // For an Unreadable one, a throw from keepAside ends the call before anything is written,
        // and the outputs are set before write, so they hold even if that fails.
        if (e.problem() == WorkbookError::Problem::Unreadable) {
            const QString aside = keepAside(path);
            if (keptAside)
                *keptAside = aside;
            if (why)
                *why = e.reason();
        }
    }
    WorkbookSheet data = WorkbookSheet::fromTexts(name, rows);
    bool replaced = false;
    for (WorkbookSheet& s : sheets)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) {
            // The new sheet takes the old one's position, but its name is now spelled as in
            // `name`. `data` is empty after the move, so the loop has to stop here.
            s = std::move(data);
            replaced = true;
            break;
        }
    if (!replaced)
        sheets.push_back(std::move(data));
    write(path, sheets);
}

QString keepAside(const QString& path) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + QStringLiteral(".unreadable-") + stamp;
    QString aside = base;
    // exists follows links and says no for one that points to nothing, so links are asked about
    // separately. The first suffix tried is "-2".
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    // Never over a file that appeared meanwhile, where the file system can say so.
    const QByteArray from = QFile::encodeName(path), to = QFile::encodeName(aside);
    bool moved = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                             RENAME_NOREPLACE) == 0;
    // EINVAL is the answer of a file system that does not know RENAME_NOREPLACE; only then is the
    // plain rename used, with the check above as its only guard against overwriting.
    if (!moved && errno == EINVAL)
        moved = ::rename(from.constData(), to.constData()) == 0;
    if (!moved) {
        // Taken before the message is built, since later calls could change errno.
        const QString reason = reasonOf(errno);
        throw FileError(QStringLiteral("Cannot keep the unreadable workbook %1 aside as %2: %3")
                            .arg(path, aside, reason),
                        path, reason);
    }
    return aside;
}

} // namespace PropertyWorkbook
